/*
 * Drives a headless engine together with the simulated ad networks, one frame at a time. A test
 * loads a scene from JSON text, asks for an ad and then steps; taps are queued as input and take
 * effect in the frame that follows. All the stepping helpers go through frame(), which drains the
 * networks' worker before the engine advances, so stepping the engine directly would lose the
 * fixed arrival frame.
 */
#include "ads/AdWorld.h"

#include <algorithm>

namespace pelora::test {

ads::AdSettings AdWorld::instant(double showSeconds) {
    ads::AdSettings s;
    std::string error;
    ads::AdSettings::forMode("fill", false, s, error);
    s.showSeconds = showSeconds;
    // The worker answers while the test goes on (each frame waits for it first), so that the
    // thread sanitizer sees the hand-over as it happens on a phone.
    s.handOverBeforeReturning = false;
    return s;
}

AdWorld::AdWorld(ads::AdSettings settings, Platform platform)
    : os(osSettingsFor(dir.path(), platform), backend),
      engine(engineSettingsFor(dir.path()), backend, store, os),
      ads(engine, std::move(settings)) {
    store.open(dir.file("store.sqlite"));
    backend.setAudioClock([this] { return engine.time().unscaledTime; });
}

Scene& AdWorld::load(const std::string& designJson) {
    dir.write("scene.json", designJson);
    return engine.loadSceneFile(dir.file("scene.json"));
}

void AdWorld::frame() {
    ads.waitIdle();
    engine.step(0);
}

void AdWorld::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void AdWorld::run(double seconds) {
    // The small allowance keeps rounding in the summed frame times from costing an extra frame.
    double until = engine.time().time + seconds - 1e-9;
    while (engine.time().time < until) frame();
}

bool AdWorld::until(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        frame();
    }
    // The last frame may have met the condition, so it is tested once more.
    return condition();
}

GameObject& AdWorld::get(const std::string& name) {
    GameObject* o = engine.Find(name);
    if (!o) throw std::runtime_error("no active object " + name);
    return *o;
}

void AdWorld::tap(const std::string& name) {
    GameObject& o = get(name);
    // The rectangle's centre is local to the object; the world matrix turns it into the point
    // where input is given.
    Vec2 p = o.rect().worldMatrix().apply(o.rect().rect().center());
    engine.queueInput({InputEvent::Kind::PointerDown, p});
    engine.queueInput({InputEvent::Kind::PointerUp, p});
    frame();
}

void AdWorld::closeOverlay() { tap("AdOverlayClose"); }

int AdWorld::audioEvents(const std::string& channel, AudioEvent::Kind kind) {
    auto& h = backend.audio().history();
    return int(std::count_if(h.begin(), h.end(),
                             [&](const AudioEvent& e) { return e.channelName == channel && e.kind == kind; }));
}

}  // namespace pelora::test
