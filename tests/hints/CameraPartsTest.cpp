// The photo targets by part: buttons of the scene that put a given picture into the album, shown
// one part of the game at a time (a small scene with 24 targets and two slots).
#include <gtest/gtest.h>

#include <filesystem>

#include "hints/PL00_HintCameraObject.h"
#include "platform/Log.h"
#include "support/World.h"

namespace pelora {
namespace {

// Writes the scene as JSON with targets T0 to T23 and pictures P0 to P23, paired by index. The
// object text ends in a comma because Slot0 follows it, while the two name lists put the comma
// before each entry but the first.
std::string scene() {
    std::string objects, targets, pictures;
    for (int i = 0; i < 24; ++i) {
        std::string n = std::to_string(i);
        objects += R"({"name": "T)" + n + R"("}, {"name": "P)" + n + R"(", "image": {"sprite": "checker.png"}},)";
        targets += std::string(i ? ", " : "") + "\"T" + n + "\"";
        pictures += std::string(i ? ", " : "") + "\"P" + n + "\"";
    }
    return R"({"objects": [)" + objects + R"(
      {"name": "Slot0", "image": {}, "children": [{"name": "Img0", "image": {}}]},
      {"name": "Slot1", "image": {}, "children": [{"name": "Img1", "image": {}}]},
      {"name": "NoImage"},
      {"name": "CameraManager", "behaviours": [{"type": "PL00_HintCameraObject", "fields": {
        "CameraListButton": ["Slot0", "Slot1"], "CameraListImage": ["Img0", "Img1"], "NoImagePanel": "NoImage",
        "BtnCameraObject": [)" + targets + R"(], "BtnCameraTarObject": [)" + pictures + R"(]}}]}]})";
}

// The world is a member and cam points into it, so the pointer is good as long as the struct
// lives. The picture has to be in the world's directory before the scene that names it is loaded.
struct Parts {
    test::World w;
    PL00_HintCameraObject* cam;
    Parts() {
        std::filesystem::copy_file(std::string(PELORA_TEST_DATA) + "/pictures/checker.png", w.dir.file("checker.png"));
        w.load(scene());
        w.step();
        cam = &w.behaviour<PL00_HintCameraObject>("CameraManager");
    }
    // Returns the indices of the active targets in rising order, so a test can compare them with a
    // plain list.
    std::vector<int> shown() {
        std::vector<int> out;
        for (int i = 0; i < 24; ++i)
            if (cam->BtnCameraObject[size_t(i)]->activeSelf()) out.push_back(i);
        return out;
    }
};

TEST(CameraParts, EachPartShowsItsOwnTargets) {
    struct Case {
        int part;
        std::vector<int> shown;
    };
    // Part 3, for example, shows targets 2 and 3 and hides the other 22. Parts 0 to 12 are known,
    // and part 0 simply has no targets. Parts 13 and -1 show nothing either, but are reported in
    // the log.
    const Case cases[] = {
        {0, {}}, {1, {0}}, {2, {1}}, {3, {2, 3}}, {8, {9}}, {9, {10, 11, 12}}, {12, {19, 20, 21, 22, 23}}, {13, {}}, {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        Parts p;
        LogCapture log;
        // SavePart records the part and checkPartObjectActiev then shows its targets, so the order
        // matters. Even an unknown part is stored as given.
        p.cam->SavePart(c.part);
        p.cam->checkPartObjectActiev();
        EXPECT_EQ(p.shown(), c.shown);
        EXPECT_EQ(p.cam->getNowPart(), c.part);
        EXPECT_EQ(p.w.store.GetInt("PL00_HintCameraPart"), c.part);
        EXPECT_TRUE(log.contains("BtnCameraObject.Length:24"));
        EXPECT_EQ(log.contains("there is no part"), c.part < 0 || c.part > 12);
    }
}

// Slots are filled in the order of the taps, not by target number: target 5 goes to slot 0 and
// target 6 to slot 1. Target 7 finds no slot and stays visible, so it isn't used up.
TEST(CameraParts, ATargetFillsTheNextSlotWithItsPictureUntilTheAlbumIsFull) {
    Parts p;
    p.cam->reload_getItem(5);
    EXPECT_FALSE(p.cam->BtnCameraObject[5]->activeSelf());
    EXPECT_EQ(p.cam->CameraListImage[0]->image()->sprite, p.cam->BtnCameraTarObject[5]->image()->sprite);
    EXPECT_FLOAT_EQ(p.cam->CameraListButton[0]->image()->color.a, 0.6f);
    EXPECT_FALSE(p.cam->NoImagePanel->activeSelf());
    // 112 commas are 113 empty entries: the picture is in the slot, but the stored album doesn't
    // know of it.
    EXPECT_EQ(p.w.store.GetString("PL00_CameraSpriteStr"), std::string(112, ',')) << "not stored";
    p.cam->reload_getItem(6);
    p.cam->reload_getItem(7);  // no slot left
    EXPECT_EQ(p.cam->photoCount(), 2);
    EXPECT_TRUE(p.cam->BtnCameraObject[7]->activeSelf());
    LogCapture log;
    // The targets are numbered 0 to 23, so 24 is the first one out of range and is only logged.
    p.cam->reload_getItem(24);
    EXPECT_TRUE(log.contains("there is no photo target 24"));
}

}  // namespace
}  // namespace pelora
