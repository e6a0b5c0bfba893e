// The pelora program with its simulated ad networks: the rewarded-video test scene played by a
// script, and the ad settings it takes from the command line and the settings file.
#include <gtest/gtest.h>

#include "support/Process.h"
#include "support/World.h"

namespace pelora {
namespace {

const std::string kData = std::string(PELORA_TEST_DATA) + "/ads/";

// Runs the real program as a separate process for each script. Script, data and cache lie in a
// temporary directory made for the test, so saved data from one test does not reach another.
class AdProgramTest : public ::testing::Test {
protected:
    test::ProcessResult play(const std::string& script, std::vector<std::string> extra = {},
                             std::vector<std::string> env = {}) {
        dir.write("script.txt", script);
        std::vector<std::string> args = {"--headless",          "--data-dir", dir.file("data"),        "--cache-dir",
                                         dir.file("cache"),     "--scene",    kData + "rewarded.json", "--script",
                                         dir.file("script.txt")};
        // Added after the fixed arguments; a test passes for example {"--ads", "nofill"} here,
        // while the settings file goes in through env.
        args.insert(args.end(), extra.begin(), extra.end());
        return test::runPelora(args, env);
    }
    test::TempDir dir;
};

// The expectations are in the script file, so the test only looks at the exit status and prints
// the error output when it is not 0.
TEST_F(AdProgramTest, TheTestSceneShowsARewardedVideoAndCountsTheReward) {
    auto r = play(test::readText(kData + "rewarded.script"));
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(AdProgramTest, WithoutFillTheSceneHasNoVideoToShow) {
    const std::pair<const char*, const char*> cases[] = {
        {"nofill", "Code: 3, Message: No fill."},
        {"off", "Code: 2, Message: Network error: the ad networks are off."},
    };
    for (auto [mode, error] : cases) {
        // The row's error is joined to the log prefix to make one expected line: for "nofill" it
        // ends in "with error : Code: 3, Message: No fill."
        auto r = play(std::string("wait 0.5\n"
                                  "tap watch\n"
                                  "expect hidden AdOverlay\n"
                                  "expect log Rewarded ad failed to load an ad with error : ") +
                          error +
                          "\n"
                          "expect log pelora-demo-reward: 準備失敗\n",
                      {"--ads", mode});
        EXPECT_EQ(r.status, 0) << mode << ": " << r.err;
    }
}

TEST_F(AdProgramTest, TheSettingsFileChangesWhatTheNetworksDo) {
    // The load is left alone and only the show fails, so the tap gets as far as opening the video
    // and the overlay stays hidden.
    dir.write("ads.json", R"({"showSeconds": 1, "admob": {"rewarded": {"showFailure": true}}})");
    auto r = play(
        "wait 0.5\n"
        "tap watch\n"
        "wait 0.2\n"
        "expect hidden AdOverlay\n"
        "expect log Rewarded ad failed to open full screen content with error : \n",
        {}, {"PELORA_AD_SETTINGS=" + dir.file("ads.json")});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(AdProgramTest, ABadSettingsFileStopsTheProgramWithAMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    // One row for each kind of mistake: an unknown field, an unknown format, a number out of
    // range, a word outside the allowed ones, and text that is not JSON. Where a setting is at
    // fault, the message gives the path to it.
    const Case cases[] = {
        {R"({"admob": {"rewarded": {"fil": true}}})", "admob.rewarded: unknown field 'fil'"},
        {R"({"adfurikun": {"native": {}}})", "adfurikun: unknown format 'native'"},
        {R"({"admob": {"all": {"latency": -1}}})", "admob.all.latency: expects seconds from 0 to 120"},
        {R"({"mode": "sometimes"})", "mode: expects \"fill\", \"nofill\" or \"off\""},
        {"{not json", "bad JSON"},
    };
    for (const Case& k : cases) {
        dir.write("ads.json", k.text);
        auto r = play("wait 0.1\n", {}, {"PELORA_AD_SETTINGS=" + dir.file("ads.json")});
        EXPECT_EQ(r.status, 1) << k.text;
        EXPECT_NE(r.err.find(k.message), std::string::npos) << k.text << "\n" << r.err;
        // The message must also name the settings file itself.
        EXPECT_NE(r.err.find(dir.file("ads.json")), std::string::npos) << r.err;
    }
    // This file was never written: a path that leads nowhere stops the program too, and does not
    // fall back to default settings.
    auto missing = play("wait 0.1\n", {}, {"PELORA_AD_SETTINGS=" + dir.file("none.json")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read the ad settings"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace pelora
