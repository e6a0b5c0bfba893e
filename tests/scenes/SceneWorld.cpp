/*
 * Runs an engine without a window for tests, in frames of 1/24 s, on a scene folder and build list
 * given by the caller. The constructor turns empty folder names into the temporary folder, where
 * writeScene puts its designs. All waiting and tapping goes through step, and the limits are
 * measured in unscaled time, so they still run out while the game clock stands.
 */
#include "scenes/SceneWorld.h"

namespace pelora::test {
namespace {

Engine::Settings engineSettings(const TempDir& d, std::vector<std::string> build, std::string sceneDir,
                                std::string contentUrl, std::string resourceDir) {
    Engine::Settings s;
    s.sceneDir = sceneDir.empty() ? d.path() : sceneDir;
    s.buildList = std::move(build);
    s.resourceDir = resourceDir.empty() ? d.path() : resourceDir;
    s.contentUrl = std::move(contentUrl);
    return s;
}

}  // namespace

SceneWorld::SceneWorld(std::vector<std::string> buildList, std::string sceneDir, std::string contentUrl,
                       std::string resourceDir, Platform platform)
    : os(osSettingsFor(dir.path(), platform), backend),
      engine(engineSettings(dir, std::move(buildList), std::move(sceneDir), std::move(contentUrl), std::move(resourceDir)),
             backend, store, os) {
    // The engine already holds the store, which is opened here before a caller can start a scene.
    store.open(dir.file("store.sqlite"));
    backend.setAudioClock([this] { return engine.time().unscaledTime; });
}

void SceneWorld::writeScene(const std::string& name, const std::string& designJson) const {
    dir.write(name + ".json", designJson);
}

void SceneWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(1.0 / 24);
}

void SceneWorld::advance(double seconds) {
    // The small margin keeps rounding from adding a frame: 0.5 s is 12 steps.
    double until = now() + seconds - 1e-9;
    while (now() < until) step();
}

bool SceneWorld::stepUntil(const std::function<bool()>& done, double limit) {
    double until = now() + limit;
    // The condition is tested before the first step, so one that already holds costs no frame.
    while (!done()) {
        if (now() > until) return false;
        step();
    }
    return true;
}

std::string SceneWorld::sceneName() const {
    return engine.activeScene() ? engine.activeScene()->name() : std::string();
}

bool SceneWorld::shown(const std::string& name) const {
    GameObject* o = engine.Find(name);
    return o && o->visible();
}

bool SceneWorld::tap(const std::string& name) {
    GameObject* o = engine.Find(name);
    if (!o || !engine.tapCentre(*o)) return false;
    step();
    return true;
}

}  // namespace pelora::test
