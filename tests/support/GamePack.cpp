/*
 * Builds the full content pack on disk and loads it into an engine, then starts the game scene on
 * top. gamePack finds or builds a folder named after a stamp of its inputs, and loadGamePack makes
 * a manager from a small design and steps the engine until its download ends. World::startGame
 * runs both through loadContent before it starts the scene; game, items and openView need that
 * scene to be there.
 */
#include "support/GamePack.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <stdexcept>

#include "content/StartAssetBundleManager.h"
#include "game/PL00_GameObject.h"
#include "puzzles/PL00_ItemManager.h"
#include "support/Process.h"

namespace pelora::test {
namespace {

namespace fs = std::filesystem;

// What the pack is made from: the builder and the content design. A change to either makes a
// new pack; the same inputs share one, across the test processes ctest starts.
std::string packStamp() {
    std::size_t h = 0;
    auto mix = [&](const fs::path& p) {
        // With an error code the call does not throw; a file whose time cannot be read still adds
        // its path and a fixed value to the stamp.
        std::error_code ec;
        auto t = fs::last_write_time(p, ec).time_since_epoch().count();
        h = h * 1000003u ^ std::hash<std::string>()(p.string()) ^ std::size_t(t);
    };
    mix(PELORA_CONTENT_TOOL);
    for (auto& e : fs::recursive_directory_iterator(std::string(PELORA_SOURCE_DIR) + "/data/content")) mix(e.path());
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016zx", h);
    return hex;
}

}  // namespace

const std::string& gamePack() {
    // Worked out once per process. If the builder throws, the static stays unset and the next call
    // tries again.
    static const std::string root = [] {
        fs::path base = fs::path(PELORA_BINARY).parent_path() / "test-game-pack";
        fs::path final = base / packStamp();
        // One bundle is enough to recognise a finished pack, because the folder gets its final
        // name only after the builder has succeeded.
        if (fs::exists(final / "pelora/Android/spritebundle.bundle")) return final.string();
        // Built beside, then moved into place whole: a process that loses the race uses the winner's.
        fs::create_directories(base);
        std::string stage = (base / ("building-XXXXXX")).string();
        // mkdtemp replaces the six X in place, so stage holds the real folder name from here on.
        if (!mkdtemp(stage.data())) throw std::runtime_error("cannot make " + stage);
        ProcessResult r = runProcess({PELORA_CONTENT_TOOL, "--out", stage, "--resources", stage + "/resources", "--jobs", "2"});
        if (r.status != 0) throw std::runtime_error("the content builder failed: " + r.err);
        std::error_code ec;
        // Renaming onto a folder that already has files in it fails, which is how a process learns
        // that another finished first; it then deletes its own copy.
        fs::rename(stage, final, ec);
        if (ec) fs::remove_all(stage, ec);
        return final.string();
    }();
    return root;
}


WorldOptions gameScene(Platform platform, const std::string& dataDir) {
    WorldOptions o;
    o.platform = platform;
    o.sceneDir = std::string(PELORA_SOURCE_DIR) + "/data/scenes";
    o.buildList = {"PL00_GameScene"};
    o.resourceDir = gamePack() + "/resources";
    o.dataDir = dataDir;
    o.gameContent = true;
    return o;
}

StartAssetBundleManager& loadGamePack(Engine& engine, const TempDir& bootDir) {
    std::string design = bootDir.file("boot.json");
    std::ofstream(design) << R"({"objects": [{"name": "AssetBundleManager", "persistent": true, "behaviours": [
        {"type": "StartAssetBundleManager", "fields": {"baseContentUrl": "file://)" + gamePack() + R"(/", "ProJectName": "pelora"}}]}]})";
    engine.loadSceneFile(design);
    engine.step(1.0 / 24);
    StartAssetBundleManager* m = StartAssetBundleManager::Instance();
    if (!m) throw std::runtime_error("no asset bundle manager");
    RoutineRef run = m->StartCoroutine(m->LoadData());
    // The coroutine advances only when the engine steps. The limit turns a download that never
    // ends into an error, after about 4,200 s of game time.
    for (long frame = 0; !run.done(); ++frame) {
        if (frame > 100000) throw std::runtime_error("the content download does not end");
        engine.step(1.0 / 24);
    }
    if (!m->isSpriteLoad || !m->isSoundLoad) throw std::runtime_error("the content pack did not load");
    return *m;
}

void World::loadContent() {
    if (!options_.gameContent) throw std::runtime_error("this world has no game content (gameScene())");
    // Makes repeated calls harmless: startGame can run again in the same world without making a
    // second manager.
    if (contentLoaded_) return;
    loadGamePack(engine, dir);
    contentLoaded_ = true;
}

void World::startGame() {
    loadContent();
    engine.startScene("PL00_GameScene");
    step();
}

PL00_GameObject& World::game() {
    auto* g = engine.FindObjectOfType<PL00_GameObject>();
    if (!g) throw std::runtime_error("no PL00_GameObject in the scene");
    return *g;
}

PL00_ItemManager& World::items() {
    auto* m = engine.FindObjectOfType<PL00_ItemManager>();
    if (!m) throw std::runtime_error("no PL00_ItemManager in the scene");
    return *m;
}

void World::openView(const std::string& view, const std::string& tag) {
    game().fadeInModule00(&get(view), tag);
    step();
}

}  // namespace pelora::test
