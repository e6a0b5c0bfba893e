/*
 * Runs the title scene in an engine of its own, with a headless backend, a store on disk and a
 * temporary directory that holds its files. The constructor wires these together and opens the
 * store; start then builds the scene, and only after that do the lookups and taps have objects to
 * work on. Time moves through step alone, in frames of 1/24 s, and advance and tap are built on
 * it.
 */
#include "scenes/TitleWorld.h"

#include <filesystem>
#include <stdexcept>

namespace pelora::test {
namespace fs = std::filesystem;
namespace {

const std::string kScenes = std::string(PELORA_SOURCE_DIR) + "/data/scenes";

// Scenes the title can lead to that belong to other parts of the game.
const char* const kStandIns[] = {"NowLoadingScene"};

std::string sceneFolder(const TempDir& d) {
    std::string out = d.file("scenes");
    fs::create_directories(out);
    for (auto& e : fs::directory_iterator(kScenes)) fs::create_symlink(e.path(), out + "/" + e.path().filename().string());
    for (const char* name : kStandIns)
        if (!fs::exists(out + "/" + name + ".json"))
            d.write(std::string("scenes/") + name + ".json",
                    std::string(R"({"scene": ")") + name + R"(", "objects": [{"name": "StandIn"}]})");
    return out;
}

Engine::Settings engineSettings(const TempDir& d) {
    Engine::Settings s;
    s.sceneDir = sceneFolder(d);
    s.buildList = {"PL00_TitleScene", "LoadPeloraScene", "PL00_GameScene"};
    s.resourceDir = d.path();
    // Nothing listens here: the loading scene, once reached, fails quietly.
    s.contentUrl = "http://127.0.0.1:9/";
    s.deployment = TitleWorld::deployment();
    return s;
}

}  // namespace

Deployment TitleWorld::deployment() {
    Deployment d;
    d.set("shareText", "脱出ゲーム【テスト】Android版 https://example.com/t #脱出ゲーム #escape #脱出");
    d.set("reviewUrlIos", "https://example.com/ios-review");
    d.set("reviewUrlAndroid", "https://example.com/android-review");
    d.set("otherGamesUrl", "https://example.com/other-games");
    d.set("lineUrl", "https://example.com/line");
    d.set("privacyPolicyUrl", "https://example.com/privacy");
    return d;
}

// Members are built in the order the class declares them: the directory and backend come before
// os, which needs both, and the engine comes last because it takes the backend, store and os.
TitleWorld::TitleWorld(Options o) : os(osSettingsFor(dir.path(), o.platform, o.language), backend), engine(engineSettings(dir), backend, store, os) {
    store.open(dir.file("store.sqlite"));
    // The callback holds this, so the world must stay at its address while the backend can still
    // call it.
    backend.setAudioClock([this] { return engine.time().unscaledTime; });
}

void TitleWorld::start() {
    engine.startScene("PL00_TitleScene");
    step();
}

void TitleWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(1.0 / 24);
}

void TitleWorld::advance(double seconds) {
    // The slack keeps rounding in the summed frame times from adding a frame. Waits end on whole
    // frames: advance(0.1) from a frame boundary runs three, 0.125 s.
    double until = now() + seconds - 1e-9;
    while (now() < until) step();
}

std::string TitleWorld::sceneName() const { return engine.activeScene() ? engine.activeScene()->name() : ""; }

bool TitleWorld::shown(const std::string& name) const {
    GameObject* o = engine.Find(name);
    return o && o->visible();
}

bool TitleWorld::tap(const std::string& name) {
    GameObject* o = engine.Find(name);
    if (!o || !engine.tapCentre(*o)) return false;
    // A frame runs after an accepted tap, so its effects can be checked as soon as this returns.
    step();
    return true;
}

GameObject& TitleWorld::get(const std::string& name) {
    GameObject* o = engine.Find(name);
    if (!o) throw std::runtime_error("no active object " + name);
    return *o;
}

GameObject& TitleWorld::any(const std::string& name) {
    // Looks in the active scene only, so an object that has moved to the persistent scene is not
    // found here.
    auto& all = engine.activeScene()->all(name);
    if (all.empty()) throw std::runtime_error("no object " + name);
    return *all.front();
}

}  // namespace pelora::test
