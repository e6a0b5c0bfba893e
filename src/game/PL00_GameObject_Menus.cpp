/*
 * Runs the buttons that open and close the menu and camera overlays, and the one that leaves for
 * the title scene. Opening and closing work on the same things in opposite directions: the
 * overlay's canvas, the top banner, the ad coordinator's flag and the native panels. Singletons
 * and canvases are null-checked, so a missing one skips its own step and the rest still runs. Each
 * close relies on its open, since the panels come back from what the open recorded.
 */
#include "game/PL00_GameObject_Menus.h"

#include "ads/AdMobReward.h"
#include "ads/GoogleMobileAdsBanner.h"
#include "audio/PL00_SoundManager.h"
#include "game/PL00_GameObject.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/FadeManager.h"

namespace pelora {

// The downcast is valid only when this object is the base part of a PL00_GameObject; on a Menus
// created alone it would be undefined behaviour.
PL00_GameObject& Menus::game() { return static_cast<PL00_GameObject&>(*this); }
const PL00_GameObject& Menus::game() const { return static_cast<const PL00_GameObject&>(*this); }

void describeMenus(ClassBuilder<PL00_GameObject>& c, ClassInfo&) {
    c.op("menuOpen", &Menus::menuOpen)
        .op("menuClose", &Menus::menuClose)
        .op("CameramenuOpen", &Menus::CameramenuOpen)
        .op("CameraMenuClose", &Menus::CameraMenuClose)
        .op("goTitleBtn", &Menus::goTitleBtn);
}

namespace {

void playDecision() {
    if (auto* sound = PL00_SoundManager::Instance()) sound->PlayDecisionAudio();
}

// One flag serves both overlays and is not a count, so the latest call decides.
void setOverlayOpen(bool open) {
    if (auto* ads = AdMobReward::Instance()) ads->isNowLoadingManager = open;
}

void removeTopBanner() {
    if (auto* banner = GoogleMobileAdsBanner::Instance()) banner->BannaerInvisible();
}

void showTopBanner() {
    if (auto* banner = GoogleMobileAdsBanner::Instance()) banner->ShowBanner01();
}

// The camera album is a part of its own: it is told through its operations by name, so an album
// that is not there (or not built yet) is simply not told.
void tellAlbum(PL00_GameObject& g, const std::string& op, const Arg& arg = {}) {
    if (!g.cameraManager) return;
    // The first behaviour whose class has the operation gets the call and the search ends there,
    // so one tell runs it at most once.
    for (auto& b : g.cameraManager->behaviours())
        if (b->classInfo().findOp(op)) {
            b->call(op, arg);
            return;
        }
}

}  // namespace

// ---- the two overlays ----

void Menus::menuOpen() {
    PL00_GameObject& g = game();
    playDecision();
    if (!g.inEditor()) removeTopBanner();
    if (g.MenuCanvas) g.MenuCanvas->SetActive(true);
    if (!g.inEditor()) setOverlayOpen(true);
    g.invisibleNativePanel();
}

void Menus::menuClose() {
    PL00_GameObject& g = game();
    playDecision();
    if (g.MenuCanvas) g.MenuCanvas->SetActive(false);
    Log("banner ad no ipad");
    if (!g.inEditor()) {
        setOverlayOpen(false);
        showTopBanner();
        Log("banner ad no ipad showbanner01");
    }
    g.visibleNativePanel();
}

void Menus::CameramenuOpen() {
    PL00_GameObject& g = game();
    playDecision();
    if (g.CameraMenuCanvas) g.CameraMenuCanvas->SetActive(true);
    tellAlbum(g, "CheckCompletePanel");
    if (!g.inEditor()) {
        setOverlayOpen(true);
        removeTopBanner();
    }
    g.invisibleNativePanel();
}

void Menus::CameraMenuClose() {
    PL00_GameObject& g = game();
    // Sent while the camera canvas is still active; allReset follows only after the canvas has
    // been switched off.
    tellAlbum(g, "CheckCameraObject00", Arg(g.targetObject00));
    playDecision();
    if (g.CameraMenuCanvas) g.CameraMenuCanvas->SetActive(false);
    tellAlbum(g, "allReset");
    Log("isNativePaneled00 03");
    if (!g.inEditor()) {
        setOverlayOpen(false);
        showTopBanner();
        g.visibleNativePanel();
        Log("isNativePaneled00 04");
    }
}

// ---- back to the title ----

void Menus::goTitleBtn() {
    PL00_GameObject& g = game();
    Log("goTitleBtn");
    if (!g.inEditor()) {
        // menuClose does not run on this way out, so the flag is lowered here; one raised by an
        // open overlay would otherwise stay raised.
        setOverlayOpen(false);
        removeTopBanner();
    }
    Log("goTitleBtn00");
    playDecision();
    g.engine().UnloadUnusedAssets();
    if (auto* fade = FadeManager::Instance()) fade->LoadScene("PL00_TitleScene", 1.0f);
    // Without the fade manager (it comes with the first scene) the way back still works, unfaded.
    else g.engine().LoadScene("PL00_TitleScene");
}

}  // namespace pelora
