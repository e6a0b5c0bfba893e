// The one layout description and what is made from it: the checked-in game scene design is what
// the generator makes now, and every object drawn on a wall has its hotspot on that wall, over
// the same rectangle, so the player taps what the picture shows.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "names/ViewTable.h"
#include "support/Process.h"
#include "support/World.h"

namespace pelora {
namespace {

const std::string kSource = PELORA_SOURCE_DIR;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(GameLayout, TheCheckedInDesignIsWhatTheGeneratorMakes) {
    test::TempDir dir;
    auto r = test::runProcess({PELORA_SCENE_TOOL, "--out", dir.file("scene.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(readAll(dir.file("scene.json")) == readAll(kSource + "/data/scenes/PL00_GameScene.json"))
        << "data/scenes/PL00_GameScene.json is stale: run pelora_scene";
}

TEST(GameLayout, ALayoutThatNamesAMissingViewIsRefusedByName) {
    test::TempDir dir;
    auto layout = nlohmann::json::parse(readAll(kSource + "/data/content/layout.json"));
    layout["spots"]["Btn_R00_Box00_02"]["on"] = "R00_Box99_01";
    dir.write("layout.json", layout.dump());
    auto r = test::runProcess({PELORA_SCENE_TOOL, "--layout", dir.file("layout.json"), "--out", dir.file("scene.json")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("'Btn_R00_Box00_02' lies on 'R00_Box99_01', which does not exist"), std::string::npos) << r.err;
}

TEST(GameLayout, EveryWallObjectHasItsHotspotOverItOnItsWall) {
    auto layout = nlohmann::json::parse(readAll(kSource + "/data/content/layout.json"));
    int objects = 0;
    for (auto& [wall, list] : layout.at("walls").items()) {
        std::string room = wall.substr(0, 3);  // "R00"
        for (auto& o : list) {
            std::string spot = "Btn_" + room + "_" + o.at("object").get<std::string>() + "_01";
            ASSERT_TRUE(layout["spots"].contains(spot)) << spot;
            EXPECT_EQ(layout["spots"][spot]["on"], wall + "_00") << spot;
            EXPECT_EQ(layout["spots"][spot]["box"], o.at("box")) << spot;
            ++objects;
        }
    }
    EXPECT_EQ(objects, 38);
    // Each room's two wall hotspots lie on the room, side by side.
    for (auto& r : rooms()) {
        std::string n = std::string(r.object).substr(4);
        for (const char* w : {"00", "01"}) EXPECT_EQ(layout["spots"]["Btn_R" + n + "_R" + n + "Wall" + w + "_00"]["on"], r.object);
    }
}

}  // namespace
}  // namespace pelora
