// The engine's hot paths: building a scene, finding names, one busy frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"

namespace pelora {
namespace {

// Counts calls so that the buttons' onClick and the delayed calls have a real method to reach.
// bigDesign puts one on the object named Ctl.
class BenchTicker : public Behaviour {
    PELORA_BEHAVIOUR(BenchTicker)
public:
    int ticks = 0;
    void tick() { ++ticks; }
};
// The string is what the JSON design and Invoke use to name the method, so renaming it here means
// renaming it in both places.
void BenchTicker::describe(ClassBuilder<BenchTicker>& c) { c.op("tick", &BenchTicker::tick); }
PELORA_REGISTER(BenchTicker);

// A scene of `count` objects: groups of views, each with pictures, labels and buttons, as the
// game scene has them. Only the first group shows, as one view of the game does, unless
// allShown.
std::string bigDesign(int count, bool allShown = false) {
    Json objects = Json::array();
    Json ctl = {{"name", "Ctl"}, {"behaviours", Json::array({{{"type", "BenchTicker"}}})}};
    objects.push_back(ctl);
    // Starts at 1 because Ctl already counts as an object, so the total comes out at exactly
    // count. For 1000 that is Ctl, ten groups, nine times 99 children and 98 in the last group.
    int made = 1;
    for (int g = 0; made < count; ++g) {
        Json group = {{"name", "Group" + std::to_string(g)},
                      {"rect", {{"anchor", "stretch"}}},
                      {"group", {{"alpha", g == 0 || allShown ? 1 : 0}, {"interactable", g == 0},
                                 {"blocksRaycasts", g == 0}}}};
        ++made;
        Json children = Json::array();
        // Both limits matter: 99 children plus their group make a round hundred, and made stops
        // the last group early when count is reached.
        for (int i = 0; i < 99 && made < count; ++i, ++made) {
            Json o = {{"name", "Obj_" + std::to_string(g) + "_" + std::to_string(i)},
                      {"rect", {{"pos", {i * 5, g * 7}}, {"size", {50, 50}}}},
                      {"image", {{"color", "#808080"}}}};
            // In a full group 33 children get a button (0, 3, ... 96) and 20 get a label (0, 5,
            // ... 95); child 0 and every fifteenth after it have both.
            if (i % 3 == 0) o["button"] = {{"onClick", {{"target", "Ctl"}, {"op", "tick"}}}};
            if (i % 5 == 0) o["text"] = {{"text", "label " + std::to_string(i)}, {"size", 20}};
            children.push_back(o);
        }
        group["children"] = children;
        objects.push_back(group);
    }
    return Json{{"objects", objects}}.dump();
}

// Members are built in the order declared: dir, backend, os and store must come before engine,
// whose constructor receives them. On destruction engine goes first.
struct Rig {
    std::string dir;
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;
    static std::string makeDir() {
        std::string t = (std::filesystem::temp_directory_path() / "pelora-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, which is why it gets the
        // string's own buffer.
        if (!mkdtemp(t.data())) std::abort();
        return t;
    }
    Rig() : dir(makeDir()), os({}, backend), engine({dir, {}, dir}, backend, store, os) {
        store.open(dir + "/store.sqlite");
    }
    ~Rig() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string write(const std::string& design) {
        std::string path = dir + "/big.json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a caller loads it.
        std::ofstream(path) << design;
        return path;
    }
};

void BM_BuildScene1000(benchmark::State& state) {
    Rig rig;
    // The design is generated and written once, outside the timed loop.
    std::string path = rig.write(bigDesign(1000));
    for (auto _ : state) {
        Scene& s = rig.engine.loadSceneFile(path);
        benchmark::DoNotOptimize(&s);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BuildScene1000)->Unit(benchmark::kMillisecond);

void BM_Find400Names(benchmark::State& state) {
    Rig rig;
    rig.engine.loadSceneFile(rig.write(bigDesign(1000)));
    std::vector<std::string> names;
    // The group cycles through 10 and the child through 99, so the 400 names are all different,
    // and all exist: i = 13 gives Obj_3_91. The one child the last group lacks, Obj_9_98, is never
    // asked for.
    for (int i = 0; i < 400; ++i) names.push_back("Obj_" + std::to_string(i % 10) + "_" + std::to_string((i * 7) % 99));
    for (auto _ : state)
        for (auto& n : names) benchmark::DoNotOptimize(rig.engine.Find(n));
    state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_Find400Names)->Unit(benchmark::kMicrosecond);

// One frame of the game's clock (1/24 s) with 200 tweens moving and 100 delayed calls waiting.
// The tweens loop back and forth over 2 s, so every frame moves every one of them.
void BM_FrameWith200TweensAnd100DelayedCalls(benchmark::State& state) {
    Rig rig;
    rig.engine.loadSceneFile(rig.write(bigDesign(1000)));
    rig.engine.step(1.0 / 24);
    auto& ctl = *rig.engine.Find("Ctl")->GetComponent<BenchTicker>();
    std::vector<TweenPtr> tweens;
    for (int i = 0; i < 200; ++i) {
        // Only group 0 is used, the one that shows. 200 tweens over 99 objects give each at least
        // two: Obj_0_1 is moved by tweens 1 and 199 and turned by tween 100.
        GameObject* o = rig.engine.Find("Obj_0_" + std::to_string(i % 99));
        auto t = i % 2 ? tween::LocalMoveX(*o, 300, 2) : tween::RotateZ(*o, -1080, 2, RotateMode::FastBeyond360);
        t->SetLoops(-1, LoopType::Yoyo);
        tweens.push_back(t);
    }
    // Delays of a million seconds and more keep the calls waiting for the whole run, so each frame
    // has all 100 pending.
    for (int i = 0; i < 100; ++i) ctl.Invoke("tick", 1e6 + i);
    GameObject* moved = rig.engine.Find("Obj_0_1");
    const float before = moved->rect().localPosition().x;
    for (auto _ : state) rig.engine.step(1.0 / 24);
    // Guards the measurement: a finished tween or a fired call would make later frames cheaper
    // than the name of the benchmark says.
    if (rig.engine.tweens().active() != 200 || rig.engine.pendingInvokes() != 100) state.SkipWithError("the load changed");
    if (moved->rect().localPosition().x == before) state.SkipWithError("nothing moved");
}
BENCHMARK(BM_FrameWith200TweensAnd100DelayedCalls)->Unit(benchmark::kMicrosecond);

// The draw list of a scene whose 1,000 objects all show.
void BM_DrawListOf1000Objects(benchmark::State& state) {
    Rig rig;
    rig.engine.loadSceneFile(rig.write(bigDesign(1000, true)));
    size_t commands = 0;
    for (auto _ : state) {
        DrawList list = rig.engine.drawList();
        commands = list.size();
        benchmark::DoNotOptimize(list);
    }
    // The design holds 989 pictures and 200 labels when every group shows, so a shorter list means
    // that part of the scene was left out.
    if (commands < 1000) state.SkipWithError("fewer than 1000 objects drawn");
    state.counters["commands"] = double(commands);
}
BENCHMARK(BM_DrawListOf1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelora
