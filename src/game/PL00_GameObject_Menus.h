#pragma once
// The in-game menus over the scene: the menu and camera overlays, the native panels while they
// are open, the banner calls and the way back to the title.
//
// A part of the game scene's controller: PL00_GameObject derives from it, so its fields and
// operations are the controller's own and reachable under their names.
namespace pelora {

class PL00_GameObject;
struct ClassInfo;
template <class T> class ClassBuilder;

class Menus {
protected:
    PL00_GameObject& game();
    const PL00_GameObject& game() const;
};

// Adds this part's fields and operations to the controller's class table.
void describeMenus(ClassBuilder<PL00_GameObject>& c, ClassInfo& info);

}  // namespace pelora
