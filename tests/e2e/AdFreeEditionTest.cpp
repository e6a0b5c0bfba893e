// The edition without ads, through the real pelora binary, headless, on android (where the
// game asks the networks for every video): with the networks off, each rewarded unlock of the
// game (a hint step, an album row, the menu's video hint) is given at once, writes what a
// finished video writes, and no loading cover or no-video notice comes up. The same flows with
// networks that fill nothing still end at the notice.
#include <gtest/gtest.h>

#include "support/GamePack.h"
#include "support/Process.h"
#include "support/World.h"

namespace pelora {
namespace {

// The loading scene (about 2.4 s), then the game scene's 2 s start-up.
const char* kStart = "wait 5.5\nexpect scene PL00_GameScene\n";

const char* kHintStep =
    "tap MenuBtn\n"
    "wait 0.5\n"
    "tap Hint00BtnObj\n"
    "wait 0.5\n"
    "tap HintButton_0\n"
    "expect hidden HintNowLoadingPanel\n"
    "wait 0.1\n"
    "expect key PL00_HintAdWatched_PL00_Hints00.csv_0 = 1\n"
    "expect hidden HintNowLoadingPanel\n"
    "expect hidden HintImageInterneNG\n"
    // the step is open: the next tap shows its hint
    "tap HintButton_0\n"
    "expect shown HintImageCSVBackPanel\n";

const char* kAlbumRow =
    "tap CameraMenuBtn\n"
    "wait 0.2\n"
    "tap pushCloseRewardPanelBtn\n"
    "tap Color_AdHint_Btn_0\n"
    "expect hidden NowLoadingCameraPanel\n"
    "wait 0.1\n"
    "expect key PL00_isCameraList = 1\n"
    "expect key PL00_intCameraList = 10\n"
    "expect key PL00_RowCt = 0\n"
    "expect hidden CameraBlindPanel_0\n"
    "expect shown CameraRowList_1\n"
    "expect hidden NowLoadingCameraPanel\n"
    "expect hidden CameraInternetNG\n";

const char* kCoinHint =
    "tap MenuBtn\n"
    "wait 0.5\n"
    "tap Hint02BtnObj\n"
    "tap HintYesBtn\n"
    "tap LoadReward_Hint00\n"
    "expect hidden nowLoadingPanel\n"
    "wait 0.1\n"
    "expect shown hintCanvas\n"
    "expect hidden nowLoadingPanel\n";

TEST(AdFreeEdition, EveryRewardedUnlockIsGivenAtOnceWithoutACover) {
    struct Case {
        const char* flow;
        const char* script;
        std::vector<std::string> args;
        std::vector<std::string> env;
    };
    const Case cases[] = {
        {"hint step", kHintStep, {"--ads", "off"}, {}},
        {"album row", kAlbumRow, {"--ads", "off"}, {}},
        {"coin hint", kCoinHint, {"--ads", "off"}, {}},
        // a packaged edition says it in its deployment settings, or its environment
        {"hint step, deployment", kHintStep, {"--set", "ads=off"}, {}},
        {"album row, environment", kAlbumRow, {}, {"PELORA_ADS=off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        test::TempDir dir;
        dir.write("script.txt", std::string(kStart) + c.script);
        std::vector<std::string> args = {"--headless", "--platform", "android", "--data-dir", dir.file("data"),
                                         "--content-url", "file://" + test::gamePack() + "/", "--scene",
                                         std::string(PELORA_SOURCE_DIR) + "/data/scenes/LoadPeloraScene.json",
                                         "--script", dir.file("script.txt")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = test::runPelora(args, c.env);
        EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
        EXPECT_EQ(r.err.find("Rewarded ad full screen content opened"), std::string::npos) << "no video plays";
    }
}

// The deployment says off here, and --ads, which wins, says nofill.
TEST(AdFreeEdition, WithNetworksThatFillNothingTheUnlocksStillEndAtTheNotice) {
    struct Case {
        const char* flow;
        const char* script;
    };
    const Case cases[] = {
        {"hint step",
         "tap MenuBtn\nwait 0.5\ntap Hint00BtnObj\nwait 0.5\ntap HintButton_0\nwait 1\n"
         "expect shown HintImageInterneNG\nexpect nokey PL00_HintAdWatched_PL00_Hints00.csv_0\n"},
        {"album row",
         "tap CameraMenuBtn\nwait 0.2\ntap pushCloseRewardPanelBtn\ntap Color_AdHint_Btn_0\nwait 2\n"
         "expect shown CameraInternetNG\nexpect nokey PL00_intCameraList\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        test::TempDir dir;
        dir.write("script.txt", std::string(kStart) + c.script);
        auto r = test::runPelora({"--headless", "--platform", "android", "--ads", "nofill", "--set", "ads=off",
                                  "--data-dir", dir.file("data"), "--content-url", "file://" + test::gamePack() + "/",
                                  "--scene", std::string(PELORA_SOURCE_DIR) + "/data/scenes/LoadPeloraScene.json",
                                  "--script", dir.file("script.txt")});
        EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    }
}

TEST(AdFreeEdition, ADeploymentWithAnUnknownAdModeStopsTheProgram) {
    test::TempDir dir;
    auto r = test::runPelora({"--headless", "--data-dir", dir.file("data"), "--set", "ads=sometimes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("\"ads\": the ad mode must be fill, nofill or off, not 'sometimes'"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pelora
