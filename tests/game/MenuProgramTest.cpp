// The in-game menu through the real program on Android with the simulated ad networks: the
// menu's button below the top banner, the app-open ad kept away while the menu is open, the coin
// hint paid with a video, sharing and the way out. The ad components come with the first scenes
// of a run; here they ride along with the loading scene, which then opens the game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/GamePack.h"
#include "support/Process.h"

namespace pelora {
namespace {

// The loading scene with the ad components of the run added, in a folder of its own (its
// pictures are found through a link to the scene's folder).
std::string bootDesign(const test::TempDir& dir) {
    const std::string scenes = std::string(PELORA_SOURCE_DIR) + "/data/scenes";
    std::ifstream in(scenes + "/LoadPeloraScene.json");
    nlohmann::json d = nlohmann::json::parse(in);
    for (const char* type : {"AdUnitIdManager", "AdMobReward", "GoogleMobileAdsBanner"})
        d["objects"].push_back({{"name", type}, {"persistent", true}, {"behaviours", {{{"type", type}}}}});
    std::filesystem::create_directory_symlink(scenes + "/LoadPeloraScene", dir.file("LoadPeloraScene"));
    std::ofstream(dir.file("boot.json")) << d.dump();
    return dir.file("boot.json");
}

TEST(MenuProgram, TheMenuKeepsTheAppOpenAdAwayAndPaysAHintWithAVideo) {
    test::TempDir dir;
    dir.write("menu.txt", R"(# the loading scene, then the game scene's start-up
wait 5.5
expect scene PL00_GameScene
tap MenuBtn
wait 0.1
expect shown MenuCanvas
pause
resume
wait 0.5
expect hidden AdOverlay
tap Hint02BtnObj
tap Hint01Btn
expect shown Hint01CoinOrAdsPanel
expect hidden Hint01Color_CoinHintButton
tap LoadReward_Hint01
expect shown nowLoadingPanel
wait 8
expect shown hintCanvas
expect hidden nowLoadingPanel
tap hintCloseBtn
expect key isHint = 0
tap shareBtn
wait 0.1
expect log filePath:
tap menuClose
wait 0.1
expect hidden MenuCanvas
# with the menu closed the way back from the background shows the app-open ad
pause
resume
wait 0.5
expect shown AdOverlay
)");
    auto r = test::runPelora({"--headless", "--platform", "android", "--ads", "fill", "--scene", bootDesign(dir),
                              "--data-dir", dir.file("data"), "--content-url", "file://" + test::gamePack() + "/",
                              "--script", dir.file("menu.txt")});
    EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
}

}  // namespace
}  // namespace pelora
