// The game scene in a real window under a virtual X server: room 0, a wall view and a close-up,
// as a player sees them after the loading scene, with the pictures decoded at the window's scale;
// and a cut-in, which the window must draw where the headless canvas draws it.
#include <gtest/gtest.h>

#include <cmath>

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

// The share of cells of a grid over the canvas whose mean colours differ by more than
// `tolerance` in some channel between two pictures of it at any sizes: scaling, smoothing and
// text rasterized at another size move single pixels, a misplaced panel moves whole cells.
double cellsApart(const Screenshot& a, const Screenshot& b, int columns = 25, int rows = 40, double tolerance = 30) {
    int apart = 0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            auto cell = [&](const Screenshot& s) {
                int x0 = i * s.w / columns, y0 = j * s.h / rows;
                return s.mean(x0, y0, (i + 1) * s.w / columns - x0, (j + 1) * s.h / rows - y0);
            };
            auto p = cell(a), q = cell(b);
            for (int c = 0; c < 3; ++c)
                if (std::fabs(p[size_t(c)] - q[size_t(c)]) > tolerance) {
                    ++apart;
                    break;
                }
        }
    return double(apart) / double(columns * rows);
}

// The scissors on the umbrella stand start the first cut-in of the game; both banners are up.
TEST(GameWindowTest, ACutInFrameIsDrawnInTheWindowWhereTheHeadlessCanvasDrawsIt) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    test::VirtualDisplay x;
    ASSERT_TRUE(x.ready());
    test::TempDir dir;
    const std::string inWindow = dir.file("window.png"), headless = dir.file("headless.png");
    auto script = [](const std::string& shot) {
        return "wait 5.5\n"
               "expect scene PL00_GameScene\n"
               "tap Btn_R00_R00Wall00_00\nwait 0.2\ntap Btn_R00_Plant00_01\nwait 0.2\ntap Btn_R00_Plant00_02\nwait 0.2\n"
               "tap Btn_R00_Get_Scissors00_00\nwait 0.2\n"
               "tap zoomDBtn\nwait 0.2\ntap zoomDBtn\nwait 0.2\ntap zoomDBtn\nwait 0.2\n"
               "tap turnLBtn\nwait 0.8\ntap Btn_R01_R01Wall00_00\nwait 0.2\ntap Btn_R01_UmbrellaStand00_01\nwait 0.2\n"
               "tap-item Item_Scissors00_00\ntap Btn_R01_UmbrellaStand00_02\nwait 0.8\n"
               "expect shown Movie_UmbrellaStand00_00\n"
               "screenshot " + shot + "\n";
    };
    dir.write("window.txt", script(inWindow));
    dir.write("headless.txt", script(headless));
    auto run = [&](const std::string& name, std::vector<std::string> extra, const std::vector<std::string>& env) {
        std::vector<std::string> args = {"--platform", "android", "--lang", "en", "--data-dir", dir.file(name + "-data"),
                                         "--cache-dir", dir.file(name + "-cache"), "--content-url", "file://" + test::gamePack() + "/",
                                         "--scene", std::string(PELORA_SOURCE_DIR) + "/data/scenes/LoadPeloraScene.json",
                                         "--script", dir.file(name + ".txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        return test::runPelora(args, env);
    };
    auto w = run("window", {"--window", "450x800"}, x.environment());
    ASSERT_EQ(w.status, 0) << w.err.substr(w.err.size() > 3000 ? w.err.size() - 3000 : 0);
    auto h = run("headless", {"--headless"}, {});
    ASSERT_EQ(h.status, 0) << h.err.substr(h.err.size() > 3000 ? h.err.size() - 3000 : 0);
    Screenshot a = Screenshot::load(inWindow), b = Screenshot::load(headless);
    ASSERT_EQ(a.w, 450);
    ASSERT_EQ(b.w, int(kCanvasWidth));
    EXPECT_LT(cellsApart(a, b), 0.02) << "the window draws the cut-in elsewhere than the canvas";
    // The frame's pale wall reaches from its left edge to its right one in both, under the caption.
    for (const Screenshot* s : {&a, &b})
        for (double left : {0.08, 0.78}) {
            auto wall = s->mean(int(left * s->w), int(0.25 * s->h), int(0.12 * s->w), int(0.1 * s->h));
            EXPECT_GT(wall[0] + wall[1] + wall[2], 500) << (s == &a ? "window" : "headless") << " at x " << left;
        }
}

}  // namespace
}  // namespace pelora
