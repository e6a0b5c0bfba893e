// The game scene's start-up with the full content pack, headless: building the scene from its
// design (most of the cost) and the frame in which the controller runs its start-up (steps 1 to
// 15: the view lists, finding and binding every object, the item bar, the sounds, every picture,
// the lock displays, saveLoad; step 16 only schedules startConf), beside the inventory's and the
// sound manager's Start. The time reported is both together, what the player waits for; the
// counters build_ms and start_ms split it. The goal: under 50 ms, 2.5% of the 2 s input lock.
//
// The pack comes from PELORA_PACK or <source>/build/content (scripts/content.sh builds it); the
// benchmark says so and skips when there is none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "content/StartAssetBundleManager.h"
#include "game/PL00_GameObject.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace pelora {
namespace {

std::string packRoot() {
    if (const char* p = std::getenv("PELORA_PACK")) return p;
    return std::string(PELORA_SOURCE_DIR) + "/build/content";
}

// One engine for the whole run: the content is fetched once into the surviving manager, as the
// loading scene does, and each iteration starts the game scene afresh.
struct GameRig {
    std::string dir;
    HeadlessBackend backend;
    std::unique_ptr<OperatingSystem> os;
    Store store;
    std::unique_ptr<Engine> engine;
    bool ok = false;

    GameRig() {
        dir = (fs::temp_directory_path() / "pelora-game-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) return;
        OperatingSystem::Settings s;
        s.platform = Platform::Editor;  // no ad networks in the measure
        s.dataPath = dir;
        s.cachePath = dir + "/cache";
        os = std::make_unique<OperatingSystem>(s, backend);
        store.open(dir + "/store.sqlite");
        Engine::Settings es;
        es.sceneDir = std::string(PELORA_SOURCE_DIR) + "/data/scenes";
        es.resourceDir = std::string(PELORA_SOURCE_DIR) + "/data/resources";
        engine = std::make_unique<Engine>(es, backend, store, *os);
        std::string boot = dir + "/boot.json";
        std::ofstream(boot) << R"({"objects": [{"name": "AssetBundleManager", "persistent": true, "behaviours": [
            {"type": "StartAssetBundleManager", "fields": {"baseContentUrl": "file://)" + packRoot() + R"(/", "ProJectName": "pelora"}}]}]})";
        engine->loadSceneFile(boot);
        engine->step(1.0 / 24);
        auto* m = StartAssetBundleManager::Instance();
        if (!m) return;
        RoutineRef run = m->StartCoroutine(m->LoadData());
        for (int i = 0; i < 100000 && !run.done(); ++i) engine->step(1.0 / 24);
        ok = m->isSpriteLoad && m->isSoundLoad;
    }
    ~GameRig() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_GameSceneStartUp(benchmark::State& state) {
    if (!fs::exists(packRoot() + "/pelora/Android/spritebundle.bundle")) {
        state.SkipWithError(("no content pack at " + packRoot() + " (run scripts/content.sh or set PELORA_PACK)").c_str());
        return;
    }
    setLogToStderr(false);
    static GameRig rig;
    if (!rig.ok) {
        state.SkipWithError("the content pack did not load");
        return;
    }
    double buildMs = 0, startMs = 0;
    for (auto _ : state) {
        auto b0 = std::chrono::steady_clock::now();
        rig.engine->startScene("PL00_GameScene");
        auto b1 = std::chrono::steady_clock::now();
        rig.engine->step(1.0 / 24);  // Start: the start-up
        auto b2 = std::chrono::steady_clock::now();
        buildMs += std::chrono::duration<double, std::milli>(b1 - b0).count();
        startMs += std::chrono::duration<double, std::milli>(b2 - b1).count();
        state.SetIterationTime(std::chrono::duration<double>(b2 - b0).count());
        auto* game = rig.engine->FindObjectOfType<PL00_GameObject>();
        // The start-up ran in the measured frame: the rooms are set up and startConf is pending.
        if (!game || game->roomObjects.size() != 6 || !game->IsInvoking("startConf")) {
            state.SkipWithError("the start-up did not run in the measured frame");
            break;
        }
    }
    state.counters["build_ms"] = buildMs / double(state.iterations());
    state.counters["start_ms"] = startMs / double(state.iterations());
    setLogToStderr(true);
}
BENCHMARK(BM_GameSceneStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace pelora
