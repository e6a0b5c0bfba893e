// Loading the content pack from a warm device cache into the asset bundle manager's tables,
// against the floor: opening the same bundles and reading what the load must read of them (the
// pictures' headers, the other files whole).
//
// Two packs: a synthetic one made here with the zip tool (so the benchmark always runs), and
// the built pack of the content builder, from PELORA_PACK or <source>/build/content (skipped
// with a message when it is absent). Counters per pack: floor_ms, load_ms, ratio (load / floor),
// pack_MB (the bundle files), tables_MB (the bytes the tables hold: the pictures' and sounds' files
// stay in their bundles), peak_rss_MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "content/StartAssetBundleManager.h"
#include "platform/Bundle.h"
#include "platform/BundleCache.h"
#include "platform/Engine.h"
#include "platform/Program.h"
#include "platform/headless/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace pelora {
namespace {

const char* const kBundles[] = {"spritebundle.bundle", "soundbundle.bundle", "csvbundle.bundle", "moviebundle.bundle"};

std::string makeTempDir(const char* what) {
    std::string t = (fs::temp_directory_path() / (std::string("pelora-") + what + "-XXXXXX")).string();
    if (!mkdtemp(t.data())) std::abort();
    return t;
}

// A pack shaped like the built one, only larger: hundreds of pictures, some dozens of sounds, a
// few hint tables and a video. PNG, MP3 and MP4 are stored (they are compressed already), CSV
// deflated, as the content builder packs them. Made once, removed when the benchmark ends.
struct SyntheticPack {
    std::string root = make();
    ~SyntheticPack() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static std::string make();
};

std::string SyntheticPack::make() {
    const std::string dir = makeTempDir("bench-pack");
    const std::string stage = dir + "/stage";
    std::mt19937 rng(7);
    auto noise = [&](size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = char(rng());
        return s;
    };
    auto put = [&](const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(stage + "/" + path).parent_path());
        std::ofstream(stage + "/" + path, std::ios::binary) << bytes;
    };
    auto png = [&](size_t n) {
        std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\xee\0\0\x05\x36\x08\x06\0\0\0\0\0\0\0", 33);
        return s + noise(n - s.size());
    };
    for (int i = 0; i < 400; ++i)
        put("pictures/R" + std::to_string(i) + "_View00_00.png", png(60'000 + (i % 7) * 9'000));
    // MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz (417 bytes each), as the encoder writes.
    auto mp3 = [&](size_t frames) {
        std::string s;
        for (size_t f = 0; f < frames; ++f) s += std::string("\xff\xfb\x90\x64", 4) + noise(413);
        return s;
    };
    for (int i = 0; i < 60; ++i) put("sounds/se" + std::to_string(i) + ".mp3", mp3(100 + (i % 5) * 50));
    std::string table;
    for (int row = 0; row < 500; ++row)
        table += std::to_string(row) + ",step,見てみよう ここを調べる hint " + std::to_string(row * 7) + "\n";
    for (int i = 0; i < 4; ++i) put("tables/PL00_Hints0" + std::to_string(i) + ".csv", table);
    put("movies/Movie00.mp4", noise(1'000'000));
    const std::string out = dir + "/pelora/Android/";
    fs::create_directories(out);
    const std::pair<const char*, const char*> bundles[] = {
        {"spritebundle.bundle", "pictures"}, {"soundbundle.bundle", "sounds"},
        {"csvbundle.bundle", "tables"}, {"moviebundle.bundle", "movies"}};
    for (auto [file, folder] : bundles) {
        const std::string cmd =
            "cd '" + stage + "' && zip -q -X -D -r -n .png:.mp3:.mp4 '" + out + file + "' " + folder;
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "content_bench: the zip tool failed: %s\n", cmd.c_str());
            std::abort();
        }
    }
    fs::remove_all(stage);
    // The manifest the content builder publishes beside its bundles, so the warm cache keeps
    // every bundle as it does with the built pack.
    std::ofstream manifest(out + "manifest.json");
    manifest << "{\"bundles\": {";
    for (size_t i = 0; i < std::size(bundles); ++i) {
        std::string hex, error;
        if (!sha256OfFile(out + bundles[i].first, hex, error)) {
            std::fprintf(stderr, "content_bench: %s\n", error.c_str());
            std::abort();
        }
        manifest << (i ? ", " : "") << '"' << bundles[i].first << "\": {\"sha256\": \"" << hex
                 << "\", \"size\": " << fs::file_size(out + bundles[i].first) << "}";
    }
    manifest << "}}\n";
    return dir;
}

const std::string& syntheticPack() {
    static const SyntheticPack pack;
    return pack.root;
}

std::string builtPack() {
    const char* env = std::getenv("PELORA_PACK");
    return env && *env ? env : std::string(PELORA_SOURCE_DIR) + "/build/content";
}

double peakRssMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The floor: the least the load itself must do. Each bundle opened as the warm cache opens it
// (the three cached ones trusted, the video file verified) and its directory listed; of every
// picture only its header, as the load reads it; sounds, hint tables and the video whole, since
// the load keeps or measures them. With a manifest, that is read and the kept video file's
// SHA-256 taken, as the load does to know it is still the one named. Nothing decoded, nothing kept.
size_t openAndRead(const std::string& android) {
    size_t bytes = 0;
    Bytes out;
    std::string error;
    if (std::ifstream manifest{android + "manifest.json", std::ios::binary}) {
        const std::string text{std::istreambuf_iterator<char>(manifest), {}};
        std::string hex;
        if (sha256OfFile(android + "moviebundle.bundle", hex, error)) bytes += text.size() + hex.size();
    }
    for (const char* name : kBundles) {
        const std::string path = android + name;
        const bool video = std::string(name) == "moviebundle.bundle";
        auto b = video ? Bundle::open(path, error) : Bundle::openTrusted(path, error);
        if (!b) continue;
        for (const std::string& entry : b->paths()) {
            const bool picture = entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".png") == 0;
            if (picture ? b->readHead(entry, 24, out, error) : b->read(entry, out, error)) bytes += out.size();
        }
    }
    return bytes;
}

// A headless engine whose cache is warmed by one run; each load is a fresh manager in a fresh
// loading scene, as when the game starts again with the content on the device.
struct Rig {
    std::string dir = makeTempDir("bench-run");
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;
    std::string design;

    explicit Rig(const std::string& pack)
        : os(settings(dir), backend), engine({dir, {}, dir}, backend, store, os) {
        store.open(dir + "/store.sqlite");
        design = dir + "/loading.json";
        std::ofstream(design) << R"({"objects": [{"name": "AssetBundleManager", "behaviours": [
            {"type": "StartAssetBundleManager", "fields": {"baseContentUrl": "file://)" + pack + R"(/",
             "ProJectName": "pelora", "isCSVLoad": true, "isMovieLoad": true}}]}]})";
    }
    ~Rig() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static OperatingSystem::Settings settings(const std::string& dir) {
        OperatingSystem::Settings s;
        s.dataPath = dir;
        s.cachePath = dir + "/cache";
        return s;
    }
    StartAssetBundleManager* load() {
        engine.loadSceneFile(design);
        engine.step(0);
        StartAssetBundleManager* m = StartAssetBundleManager::Instance();
        RoutineRef run = m->StartCoroutine(m->LoadData());
        while (!run.done()) engine.step(0);
        return m;
    }
    void unload(StartAssetBundleManager* m) {
        m->UnloadAssetBundle();
        engine.step(0);
    }
};

size_t tableBytes(const StartAssetBundleManager& m) {
    size_t n = 0;
    for (auto& [k, s] : m.roomSpriteList) n += s->png->held() ? s->png->size() : 0;  // else read when decoded
    for (auto& [k, c] : m.soundAudioList) n += c->mp3->held() ? c->mp3->size() : 0;
    for (auto& [k, t] : m.csvFileList) n += t.size();
    for (auto& [k, v] : m.MovieList00) n += v->bytes->size();
    return n;
}

void loadFromWarmCache(benchmark::State& state, const std::string& pack) {
    const std::string android = pack + "/pelora/Android/";
    if (!fs::exists(android + "spritebundle.bundle")) {
        state.SkipWithError(("no content pack at " + pack + " (build it, or set PELORA_PACK)").c_str());
        return;
    }
    double packBytes = 0;
    for (const char* f : kBundles)
        if (fs::exists(android + f)) packBytes += double(fs::file_size(android + f));

    settleTimeZone();  // as the game's process does first
    Rig rig(pack);
    StartAssetBundleManager* warm = rig.load();
    if (!warm->isSpriteLoad || !warm->isSoundLoad) {
        state.SkipWithError("the pack did not load");
        return;
    }
    rig.unload(warm);

    using Clock = std::chrono::steady_clock;
    double floorSeconds = 0, loadSeconds = 0, tables = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(openAndRead(android));
        auto t1 = Clock::now();
        StartAssetBundleManager* m = rig.load();
        auto t2 = Clock::now();
        tables = double(tableBytes(*m));
        rig.unload(m);
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const double n = double(state.iterations());
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["load_ms"] = loadSeconds / n * 1e3;
    state.counters["ratio"] = loadSeconds / floorSeconds;
    state.counters["pack_MB"] = packBytes / 1e6;
    state.counters["tables_MB"] = tables / 1e6;
    state.counters["tables_per_pack"] = tables / packBytes;
    state.counters["peak_rss_MB"] = peakRssMB();
}

void BM_ContentLoadSyntheticPack(benchmark::State& state) { loadFromWarmCache(state, syntheticPack()); }
BENCHMARK(BM_ContentLoadSyntheticPack)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ContentLoadBuiltPack(benchmark::State& state) { loadFromWarmCache(state, builtPack()); }
BENCHMARK(BM_ContentLoadBuiltPack)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelora
