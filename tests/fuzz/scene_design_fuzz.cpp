// Scene designs from anywhere: the loader must answer every input with a scene or a
// SceneDesignError, never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Engine.h"
#include "platform/SceneDesign.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

struct Rig {
    pelora::HeadlessBackend backend;
    pelora::OperatingSystem os{{}, backend};
    pelora::Store store;
    pelora::Engine engine{{"/nonexistent", {}, "/nonexistent"}, backend, store, os};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig* rig = new Rig();  // one engine for the whole run, as in the game
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto scene = pelora::buildSceneFromText(rig->engine, text, "fuzz.json", "/nonexistent", "Fuzz");
        (void)scene;
    } catch (const pelora::SceneDesignError&) {
    }
    return 0;
}
