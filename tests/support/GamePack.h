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

// A world of the game scene with the pack's resources: World::startGame loads the pack (once)
// and starts the scene. dataDir: reuse a data folder (and its store) of an earlier world.
WorldOptions gameScene(Platform platform = Platform::Editor, const std::string& dataDir = "");

}  // namespace pelora::test
