// Taps of a player in a real window: the game under a virtual X server in a window wider than
// the canvas (so it is letterboxed), and a mouse click from outside (xdotool) at the window
// pixel where a part of a close-up is drawn, worked out from the design's canvas and the pack's
// drawn.json as the window fits the canvas. Each click must open the view or do the action the
// drawing promises; the game's script waits for each click and says whether it came through.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/GamePack.h"
#include "support/Process.h"
#include "support/VirtualDisplay.h"
#include "support/World.h"

namespace pelora {
namespace {

constexpr int kWindowW = 600, kWindowH = 800;

struct Click {
    const char* before;  // script lines that lead to the close-up
    const char* hotspot;  // the hotspot whose drawing is clicked ...
    const char* part;     // ... or a part drawn on the view ("view|mark"), when not ""
    const char* expect;   // the script line that checks what the click did
};

const Click kClicks[] = {
    {"tap Btn_R00_R00Wall00_00\nwait 0.6\n", "Btn_R00_Sign00_01", "", "expect shown R00_Sign00_01"},
    {"tap zoomDBtn\nwait 0.6\n", "Btn_R00_Plant00_01", "", "expect shown R00_Plant00_01"},
    {"", "Btn_R00_Plant00_02", "", "expect shown R00_Plant00_02"},
    {"", "Btn_R00_Get_Scissors00_00", "", "expect key PL00_Item_Scissors00_00 = 1"},
    {"tap zoomDBtn\nwait 0.6\ntap zoomDBtn\nwait 0.6\ntap zoomDBtn\nwait 0.6\ntap Btn_R00_R00Wall01_00\nwait 0.6\n",
     "Btn_R00_Box00_01", "", "expect shown R00_Box00_01"},
    {"", "", "R00_Box00_01|Box00/clasp", "expect shown R00_Box00_02"},
    {"tap zoomDBtn\nwait 0.6\ntap zoomDBtn\nwait 0.6\ntap Btn_R00_Sample00_01\nwait 0.6\n", "", "R00_Sample00_01|Sample00/keyhole",
     "expect shown R00_Sample00_02"},
};

// Where a rectangle of the canvas (top-left origin) has its centre in the window: the canvas is
// fitted into the window whole and centred, the rest letterboxed.
std::pair<int, int> windowPixel(const nlohmann::json& r) {
    double scale = std::min(double(kWindowW) / kCanvasWidth, double(kWindowH) / kCanvasHeight);
    double left = (kWindowW - kCanvasWidth * scale) / 2, top = (kWindowH - kCanvasHeight * scale) / 2;
    double cx = r[0].get<double>() + r[2].get<double>() / 2, cy = r[1].get<double>() + r[3].get<double>() / 2;
    return {int(std::lround(left + cx * scale)), int(std::lround(top + cy * scale))};
}

bool waitForFile(const std::string& path, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(HotspotWindowTest, AClickAtTheWindowPixelWhereAPartIsDrawnDoesWhatThePartPromises) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (test::runProcess({"sh", "-c", "command -v xdotool"}).status != 0) GTEST_SKIP() << "xdotool is not installed";
    test::VirtualDisplay x;
    ASSERT_TRUE(x.ready());
    test::TempDir dir;
    std::ifstream in(test::gamePack() + "/drawn.json");
    nlohmann::json drawn = nlohmann::json::parse(in);

    // The script leads to each close-up, says it is ready (a screenshot the test waits for),
    // gives the click two seconds and checks what it did.
    std::string script = "wait 5.5\nexpect scene PL00_GameScene\n";
    for (size_t i = 0; i < std::size(kClicks); ++i)
        script += std::string(kClicks[i].before) + "screenshot " + dir.file("ready" + std::to_string(i) + ".png") +
                  "\nwait 2\n" + kClicks[i].expect + "\n";
    dir.write("script.txt", script);

    test::ProcessResult game;
    std::thread run([&] {
        game = test::runPelora({"--window", std::to_string(kWindowW) + "x" + std::to_string(kWindowH), "--platform", "editor",
                                "--lang", "en", "--data-dir", dir.file("data"), "--cache-dir", dir.file("cache"),
                                "--content-url", "file://" + test::gamePack() + "/", "--scene",
                                std::string(PELORA_SOURCE_DIR) + "/data/scenes/LoadPeloraScene.json", "--script",
                                dir.file("script.txt")},
                               x.environment());
    });
    std::vector<std::string> env = x.environment();
    for (size_t i = 0; i < std::size(kClicks); ++i) {
        const Click& c = kClicks[i];
        SCOPED_TRACE(c.expect);
        if (!waitForFile(dir.file("ready" + std::to_string(i) + ".png"), std::chrono::seconds(60))) {
            ADD_FAILURE() << "the game did not get to the click";
            break;
        }
        nlohmann::json rect;
        if (*c.part) {
            std::string p = c.part;
            rect = drawn.at("pictures").at(p.substr(0, p.find('|'))).at(p.substr(p.find('|') + 1));
        } else {
            rect = drawn.at("hotspots").at(c.hotspot).at("rect");
        }
        auto [px, py] = windowPixel(rect);
        auto click = test::runProcess({"xdotool", "search", "--sync", "--name", "Escape from", "mousemove", "--window", "%1",
                                       std::to_string(px), std::to_string(py), "click", "1"},
                                      env);
        EXPECT_EQ(click.status, 0) << click.err;
    }
    run.join();
    EXPECT_EQ(game.status, 0) << game.err.substr(game.err.size() > 3000 ? game.err.size() - 3000 : 0);
}

}  // namespace
}  // namespace pelora
