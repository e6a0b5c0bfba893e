// The game scene in a real window under a virtual X server: room 0, a wall view and a close-up,
// as a player sees them after the loading scene, with the pictures decoded at the window's scale.
#include <gtest/gtest.h>

#include "support/GamePack.h"
#include "support/Process.h"
#include "support/VirtualDisplay.h"
#include "support/World.h"

namespace pelora {
namespace {

using test::Screenshot;

TEST(GameWindowTest, RoomZeroAWallViewAndACloseUpShowWhatIsThere) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    test::VirtualDisplay x;
    ASSERT_TRUE(x.ready());
    test::TempDir dir;
    const std::string room = dir.file("room0.png"), wall = dir.file("wall.png"), closeUp = dir.file("closeup.png");
    dir.write("script.txt",
              "wait 5.5\n"
              "screenshot " + room + "\n"
              "tap Btn_R00_R00Wall00_00\n"
              "wait 0.6\n"
              "expect shown R00_R00Wall00_00\n"
              "screenshot " + wall + "\n"
              "tap Btn_R00_Sign00_01\n"
              "wait 0.6\n"
              "expect shown R00_Sign00_01\n"
              "screenshot " + closeUp + "\n");
    auto r = test::runPelora({"--window", "450x800", "--platform", "editor", "--data-dir", dir.file("data"),
                              "--cache-dir", dir.file("cache"), "--content-url", "file://" + test::gamePack() + "/",
                              "--scene", std::string(PELORA_SOURCE_DIR) + "/data/scenes/LoadPeloraScene.json",
                              "--script", dir.file("script.txt")},
                             x.environment());
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    Screenshot a = Screenshot::load(room), b = Screenshot::load(wall), c = Screenshot::load(closeUp);
    ASSERT_EQ(a.w, 450);
    ASSERT_EQ(a.h, 800);
    // Each shows a picture of its own, not the one before it nor an empty canvas.
    EXPECT_GT(a.differenceFrom(b), 0.2);
    EXPECT_GT(b.differenceFrom(c), 0.2);
    for (const Screenshot* s : {&a, &b, &c}) {
        auto middle = s->mean(0, 100, 450, 500);
        EXPECT_GT(middle[0] + middle[1] + middle[2], 150) << "not black";
    }
    // The dark footer bar under the picture, in every view.
    for (const Screenshot* s : {&a, &b, &c}) {
        auto bar = s->mean(0, 700, 450, 100);
        EXPECT_LT(bar[0] + bar[1] + bar[2], 200);
    }
}

}  // namespace
}  // namespace pelora
