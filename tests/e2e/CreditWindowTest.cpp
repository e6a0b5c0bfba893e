// The credits in a window under a virtual X server: dark while they wait, then the ending picture
// with its button panel; the share button writes the screenshot into the data folder.
// The way in is a loading scene of the test's own whose download leads to the credits instead of
// the game, so the credits have the content as after a real ending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/GamePack.h"
#include "support/Process.h"
#include "support/VirtualDisplay.h"
#include "support/World.h"

namespace pelora {
namespace {

using test::Screenshot;

const char* kToTheCredits = R"({"objects": [
    {"name": "AssetBundleManager", "persistent": true,
     "behaviours": [{"type": "StartAssetBundleManager", "fields": {"ProJectName": "pelora"}}]},
    {"name": "FadeManager", "persistent": true, "behaviours": [{"type": "FadeManager", "fields": {"fadeColor": "#000000"}}]},
    {"name": "LoadController", "behaviours": [{"type": "LoadZelvinScene", "fields": {"SceneName": "PL00_CreditScene"}}]}]})";

bool orange(std::array<int, 3> c) { return c[0] > 200 && c[1] > 130 && c[2] < 120; }

TEST(CreditWindowTest, TheCreditsFadeInTheEndingPictureShowTheButtonsAndShareAScreenshot) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    const std::string pack = test::gamePack();
    test::VirtualDisplay x;
    ASSERT_TRUE(x.ready());
    test::TempDir dir;
    dir.write("boot.json", kToTheCredits);
    const std::string waiting = dir.file("waiting.png"), credits = dir.file("credits.png");
    // The credits start about 2.3 s in (1 s, the download, the fade out of 1.2 s); their buttons
    // come 7 s later.
    dir.write("script.txt",
              "wait 3.2\n"
              "expect scene PL00_CreditScene\n"
              "screenshot " + waiting + "\n"
              "wait 7.5\n"
              "expect shown goBonusBtn\n"
              "screenshot " + credits + "\n"
              "tap OnPushShare\n"
              "wait 3\n"
              "expect log あるよ！\n");
    auto r = test::runPelora({"--window", "375x667", "--data-dir", dir.file("data"), "--cache-dir", dir.file("cache"),
                              "--content-url", "file://" + pack + "/", "--scene", dir.file("boot.json"), "--script",
                              dir.file("script.txt")},
                             x.environment());
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    // PELORA_KEEP_SCREENSHOTS=DIR keeps the two pictures for a person to look at.
    if (const char* keep = std::getenv("PELORA_KEEP_SCREENSHOTS"))
        for (const std::string& f : {waiting, credits})
            std::filesystem::copy_file(f, std::string(keep) + "/" + std::filesystem::path(f).filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);

    Screenshot before = Screenshot::load(waiting), after = Screenshot::load(credits);
    ASSERT_EQ(after.w, 375);
    ASSERT_EQ(after.h, 667);
    // The upper half: the dark background while the ending waits, the light wall of the ending
    // picture (beside its door) once it has faded in.
    auto dark = before.mean(0, 0, 375, 300), wall = after.mean(104, 170, 20, 80);
    EXPECT_LT(dark[0] + dark[1] + dark[2], 120);
    EXPECT_GT(wall[0], 200);
    EXPECT_GT(wall[1], 180);
    // The bonus button (left of its label), orange, under the ending's texts.
    EXPECT_TRUE(orange(after.at(30, 497)));

    // The shared picture: the frame without the button panel.
    Screenshot shared = Screenshot::load(dir.file("data") + "/clear_quenra.png");
    EXPECT_FALSE(orange(shared.at(shared.w * 30 / 375, shared.h * 497 / 667)));
    EXPECT_NE(r.err.find("share: text copied to the clipboard: ペローラ珈琲店からの脱出 をクリア！"), std::string::npos);
}

}  // namespace
}  // namespace pelora
