// The hint panel through the real pelora binary, headless, with the simulated ad networks
// filling every request and their videos cut to one second: at three milestones of the play
// (the store seeded with what the play has written up to there) the scripts open the panel
// from the in-game menu, unlock every step by video and open each hint, in Japanese and in
// English. Their screenshots are kept in <build>/hint-screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Store.h"
#include "puzzles/Catalogue.h"
#include "support/GamePack.h"
#include "support/Process.h"
#include "support/Runs.h"

namespace pelora {
namespace {

const std::string kScripts = test::scriptsDir();

std::string screenshotDir() {
    auto dir = std::filesystem::path(PELORA_BINARY).parent_path() / "hint-screenshots";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// What the play has written when the milestone is reached: the keys of every step up to it, and
// the title's first-launch notice and consent answered as on any later start.
void seedMilestone(const std::string& dataDir, int milestone) {
    Store store;
    ASSERT_TRUE(store.open(dataDir + "/store.sqlite"));
    for (const char* key : {"StartInit", "StartInitATT", "CachDel00"}) store.SetInt(key, 1);
    store.SetInt("npa", 0);
    for (const PlayStep& step : playThrough()) {
        if (step.hintStep > milestone) break;
        for (auto key : step.keys) store.SetInt(std::string(key), 1);
    }
    store.SetInt("PL00_HintCt", milestone);
    ASSERT_TRUE(store.Save());
}

// The script with its screenshots sent to the screenshot folder, named for the language.
std::string placeScreenshots(const std::string& script, const std::string& lang) {
    std::ifstream in(kScripts + script);
    std::stringstream out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("screenshot ", 0) == 0) {
            std::string name = line.substr(11);
            name.insert(name.rfind('.'), "_" + lang);
            line = "screenshot " + screenshotDir() + "/" + name;
        }
        out << line << "\n";
    }
    return out.str();
}

TEST(HintScripts, AtThreeMilestonesEveryStepUnlocksByVideoAndOpensInBothLanguages) {
    struct Case {
        const char* script;
        int milestone;
    };
    const Case cases[] = {{"hints_m03.txt", 3}, {"hints_m12.txt", 12}, {"hints_m18.txt", 18}};
    for (const Case& c : cases)
        for (const char* lang : {"ja", "en"}) {
            SCOPED_TRACE(std::string(c.script) + " " + lang);
            test::TempDir data;
            seedMilestone(data.path(), c.milestone);
            data.write("ads.json", R"({"mode": "fill", "showSeconds": 1})");
            data.write("script.txt", placeScreenshots(c.script, lang));
            auto r = test::runPelora({"--headless", "--platform", "editor", "--lang", lang, "--ads", "fill",
                                      "--data-dir", data.path(), "--content-url", "file://" + test::gamePack() + "/",
                                      "--script", data.file("script.txt")},
                                     {"PELORA_AD_SETTINGS=" + data.file("ads.json")});
            EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
            // Every step was paid for by the primary network's own hint videos.
            EXPECT_NE(r.err.find("LoadRewardedAd: buttonIndex:"), std::string::npos);
            EXPECT_EQ(r.err.find("AdMobもAdfurikunも再生できません"), std::string::npos);
        }
}

}  // namespace
}  // namespace pelora
