/*
 * Turns the device's safe area into anchors, fractions of the screen size, and writes them once to
 * the object's own rectangle in Start.
 */
#include "device/SafeAreaAdjuster.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void SafeAreaAdjuster::describe(ClassBuilder<SafeAreaAdjuster>& c) {
    c.field("left", &SafeAreaAdjuster::left)
        .field("right", &SafeAreaAdjuster::right)
        .field("top", &SafeAreaAdjuster::top)
        .field("bottom", &SafeAreaAdjuster::bottom)
        .field("HeaderPanel", &SafeAreaAdjuster::HeaderPanel);
}
PELORA_REGISTER(SafeAreaAdjuster);

void safeAreaAnchors(Rect s, Vec2 screen, SafeAreaEdges e, Vec2& anchorMin, Vec2& anchorMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // A screen without size (a window being made) has no safe area to follow yet.
    if (!(screen.x > 0) || !(screen.y > 0)) return;
    // On a 1000 by 2000 screen with a safe area at (0, 100) sized 1000 by 1800 and all edges
    // chosen, the anchors become (0, 0.05) and (1, 0.95). With top off, the upper one is (1, 1).
    anchorMin = {e.left ? s.x / screen.x : 0, e.bottom ? s.y / screen.y : 0};
    anchorMax = {e.right ? (s.x + s.w) / screen.x : 1, e.top ? (s.y + s.h) / screen.y : 1};
}

void SafeAreaAdjuster::Start() {
    OperatingSystem& os = engine().os();
    Vec2 screen = os.screenSize();
    if (!(screen.x > 0) || !(screen.y > 0)) LogWarning("SafeAreaAdjuster on " + gameObject().name() + ": the screen has no size yet; the whole screen is used");
    RectTransform& r = gameObject().rect();
    safeAreaAnchors(os.safeArea(), screen, {left, right, top, bottom}, r.anchorMin, r.anchorMax);
}

}  // namespace pelora
