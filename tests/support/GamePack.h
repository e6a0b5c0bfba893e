#pragma once
// The game scene with its real content: the full content pack, built once per test run by the
// content builder, loaded into a persistent asset bundle manager, then the scene's generated
// design. The platform is the editor by default, so the start-up makes no ad calls (the game's
// "unless running inside the editor" rule); a test of the ad calls passes another platform.
#include <string>

#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/World.h"

namespace pelora {
class PL00_GameObject;
class PL00_ItemManager;
class StartAssetBundleManager;
}

namespace pelora::test {

// The folder the pack was built into (its pelora/Android/*.bundle and its resources/), built on
// the first call with PELORA_CONTENT_TOOL. Throws with the builder's output when it fails.
const std::string& gamePack();

// The pack loaded into a persistent StartAssetBundleManager of this engine, as the loading scene
// leaves it (the small design that makes the manager is written into bootDir). Throws when the
// pack does not load.
StartAssetBundleManager& loadGamePack(Engine& engine, const TempDir& bootDir);

class GameWorld {
public:
    // dataDir: reuse a data folder (and its store) of an earlier world; empty: a fresh one.
    explicit GameWorld(Platform platform = Platform::Editor, const std::string& dataDir = "");
    ~GameWorld();

    // A persistent StartAssetBundleManager reading the pack, its LoadData run to the end.
    void loadContent();
    // loadContent (once) and the game scene, run up to and including the first frame's Start.
    void startGame();

    PL00_GameObject& game();
    PL00_ItemManager& items();
    void step(int frames = 1);
    // Opens a view (or room, or frame) through the controller with that tag and lets the change
    // complete in the next frame.
    void openView(const std::string& view, const std::string& tag);
    void advance(double seconds);
    // Taps the centre of the active object through the input queue; false when something else
    // (or nothing) would take the tap there.
    bool tap(const std::string& name);
    GameObject& get(const std::string& name);
    // Shown: active in the hierarchy and not faded out by an opacity group.
    bool shown(const std::string& name);
    const std::string& dataDir() const { return dataDir_; }

    TempDir dir;
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;

private:
    std::string dataDir_;
    bool contentLoaded_ = false;
};

}  // namespace pelora::test
