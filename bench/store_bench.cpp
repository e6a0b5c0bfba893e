#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/Store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;

// A store file in a temporary folder of its own, holding about as many keys as a long game.
class BenchStore {
public:
    BenchStore() {
        std::string tmpl = (fs::temp_directory_path() / "pelora-store-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
        dir_ = tmpl;
        path_ = (dir_ / "store.db").string();
        store.open(path_);
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = "PL00_Key" + std::to_string(i);
            if (i % 3 == 0) store.SetInt(key, i);
            else if (i % 3 == 1) store.SetFloat(key, i * 0.25f);
            else store.SetString(key, "value " + std::to_string(i));
        }
        store.Save();
    }
    ~BenchStore() {
        store.close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string& path() const { return path_; }

    pelora::Store store;

private:
    fs::path dir_;
    std::string path_;
};

// The game saves after a puzzle step: a handful of keys changed, one synced transaction.
void BM_StoreSaveTenChangedKeys(benchmark::State& state) {
    BenchStore b;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < 10; ++k) b.store.SetInt("PL00_Key" + std::to_string(k * 97), round);
        if (!b.store.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_StoreSaveTenChangedKeys)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    BenchStore b;
    const std::string key = "PL00_Key" + std::to_string(kKeys / 2 / 3 * 3);
    for (auto _ : state) benchmark::DoNotOptimize(b.store.GetInt(key));
}
BENCHMARK(BM_StoreGetInt);

// Start-up cost: open, integrity check and load of the whole store.
void BM_StoreOpenThousandKeys(benchmark::State& state) {
    BenchStore b;
    b.store.close();
    pelora::Store s;
    for (auto _ : state) {
        if (!s.open(b.path())) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(s.size());
    }
}
BENCHMARK(BM_StoreOpenThousandKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
