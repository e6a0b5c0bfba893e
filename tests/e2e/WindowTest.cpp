// The game window under a virtual X server: what a screenshot shows, before and after a tap.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "platform/Program.h"
#include "platform/Store.h"
#include "support/Process.h"
#include "support/VirtualDisplay.h"
#include "support/World.h"

namespace pelora {
namespace {

using test::Screenshot;

TEST(WindowTest, TheDemoWindowShowsItsPicturesAndATapChangesThem) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    test::VirtualDisplay x;
    ASSERT_TRUE(x.ready());
    test::TempDir dir;
    dir.write("script.txt",
              "wait 0.5\n"
              "screenshot " + dir.file("before.png") + "\n"
              "tap NextButton\n"
              "wait 0.5\n"
              "screenshot " + dir.file("after.png") + "\n");
    auto r = test::runPelora({"--window", "375x667", "--data-dir", dir.file("data"), "--scene",
                              std::string(PELORA_TEST_DATA) + "/demo/demo.json", "--script", dir.file("script.txt")},
                             x.environment());
    ASSERT_EQ(r.status, 0) << r.err;
    Screenshot before = Screenshot::load(dir.file("before.png")), after = Screenshot::load(dir.file("after.png"));
    ASSERT_EQ(before.w, 375);
    ASSERT_EQ(before.h, 667);
    // The red button near the bottom, the room's warm background at the top.
    auto button = before.at(375 / 2, 667 - 100);
    EXPECT_GT(button[0], 150);
    EXPECT_LT(button[1], 90);
    auto wall = before.at(20, 20);
    EXPECT_GT(wall[0], 200);
    // The cup's white body became the leaf's green, left of the picture's centre.
    auto cupSpot = before.at(149, 269);
    auto leafSpot = after.at(149, 269);
    EXPECT_NE(cupSpot, leafSpot);
    EXPECT_GT(leafSpot[1], leafSpot[0]) << "green";
}

// The window keeps its size and full-screen state in the store's settings keys; the next start
// opens it so again, unless the command line says otherwise.
TEST(WindowTest, TheWindowOpensAgainAsItWasLeft) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    test::VirtualDisplay x;
    ASSERT_TRUE(x.ready());
    test::TempDir dir;
    dir.write("script.txt", "wait 0.2\nscreenshot " + dir.file("shot.png") + "\n");
    auto start = [&](std::vector<std::string> args) {
        std::vector<std::string> all = {"--data-dir", dir.file("data"), "--scene",
                                        std::string(PELORA_TEST_DATA) + "/demo/demo.json", "--script",
                                        dir.file("script.txt")};
        all.insert(all.end(), args.begin(), args.end());
        auto r = test::runPelora(all, x.environment());
        EXPECT_EQ(r.status, 0) << r.err;
        Screenshot shot = Screenshot::load(dir.file("shot.png"));
        return std::pair{shot.w, shot.h};
    };
    auto stored = [&] {
        Store store;
        EXPECT_TRUE(store.open(dir.file("data/store.sqlite")));
        return std::tuple{store.GetInt(kWindowWidthKey), store.GetInt(kWindowHeightKey),
                          store.GetInt(kWindowFullScreenKey, -1)};
    };
    EXPECT_EQ(start({"--window", "375x667"}), std::pair(375, 667));
    EXPECT_EQ(stored(), std::tuple(375, 667, 0));
    EXPECT_EQ(start({}), std::pair(375, 667)) << "the remembered size";
    EXPECT_EQ(start({"--window", "400x600"}), std::pair(400, 600)) << "the command line wins";
    EXPECT_EQ(stored(), std::tuple(400, 600, 0));
    // Full screen fills the virtual screen; the size under it is kept for when it ends.
    EXPECT_EQ(start({"--fullscreen"}), std::pair(1280, 1024));
    EXPECT_EQ(stored(), std::tuple(400, 600, 1));
    EXPECT_EQ(start({}), std::pair(1280, 1024)) << "full screen again";
}

}  // namespace
}  // namespace pelora
