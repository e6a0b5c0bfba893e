#pragma once
// The in-game menus over the scene: the menu and camera overlays, the native panels while they
// are open, the banner calls and the way back to the title.
//
// A part of the game scene's controller: PL00_GameObject derives from it, so its fields and
// operations are the controller's own and reachable under their names.
//
// While an overlay is open the top banner is gone, the native panels of the view are hidden and
// the ad coordinator's isNowLoadingManager keeps the app-open ad and a new bottom banner away
// when the player comes back from the background (the pause handler reads it). None of the ad
// calls are made inside the editor.
namespace pelora {

class PL00_GameObject;
struct ClassInfo;
template <class T> class ClassBuilder;

class Menus {
public:
    void menuOpen();
    void menuClose();
    void CameramenuOpen();
    void CameraMenuClose();
    void goTitleBtn();

protected:
    PL00_GameObject& game();
    const PL00_GameObject& game() const;
};

// Adds this part's fields and operations to the controller's class table.
void describeMenus(ClassBuilder<PL00_GameObject>& c, ClassInfo& info);

}  // namespace pelora
