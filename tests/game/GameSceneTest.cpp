// The game scene with its real design and content, headless, on the editor platform (so the
// start-up makes no ad calls, as the game skips them inside the editor): the start-up and its
// input lock, the navigation buttons rule, the way back through the rooms, the view changes and
// their tags, the restoration from the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "audio/PL00_SoundManager.h"
#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "platform/Log.h"
#include "puzzles/PL00_ItemManager.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

using test::World;
using test::gameScene;
using Zoom = PL00_GameObject::zoomState;

// Pictures keep the content pack's lower-case names.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string pictureOf(World& w, const std::string& name) {
    Image* img = w.get(name).image();
    return img && img->sprite ? lower(img->sprite->name) : "";
}

// A started scene with input released (the 2 s lock is over).
struct Started {
    World w;
    explicit Started(Platform p = Platform::Editor) : w(gameScene(p)) {
        w.startGame();
        w.advance(2.1);
    }
    PL00_GameObject& g() { return w.game(); }
    // Opens a view through the controller and lets the change complete.
    void open(const std::string& view, const std::string& tag) { w.openView(view, tag); }
    void back() {
        g().zoomDown();
        w.step();
    }
};

TEST(GameScene, InputIsRefusedForTwoSecondsThenTheMusicPlays) {
    World w(gameScene());
    w.startGame();
    PL00_GameObject& g = w.game();
    auto* sound = PL00_SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(g.isMove);
    EXPECT_FALSE(sound->music().isPlaying());
    // Taps on a hotspot, turn and back do nothing during the lock.
    EXPECT_TRUE(w.tap("Btn_R00_R00Wall00_00"));
    g.turnL();
    g.zoomDown();
    w.advance(1.8);
    EXPECT_EQ(g.nowZoomState, Zoom::NORMAL);
    EXPECT_FALSE(w.shown("R00_R00Wall00_00"));
    EXPECT_EQ(g.roomNum, 0);
    // The buttons are already there (the start-up shows them); they only do nothing yet.
    EXPECT_TRUE(w.tap("turnLBtn"));
    w.step();
    EXPECT_EQ(g.roomNum, 0);

    w.advance(0.3);
    EXPECT_TRUE(g.isMove);
    EXPECT_TRUE(sound->music().isPlaying());
    EXPECT_TRUE(w.shown("turnLBtn"));
    EXPECT_TRUE(w.shown("turnRBtn"));
    EXPECT_FALSE(w.shown("zoomDBtn"));
    EXPECT_TRUE(w.tap("Btn_R00_R00Wall00_00"));
    w.step();
    EXPECT_EQ(g.nowZoomState, Zoom::ZOOM1);
    EXPECT_TRUE(w.shown("R00_R00Wall00_00"));
}

TEST(GameScene, StartUpLeavesRoomZeroTheListsAndThePictures) {
    World w(gameScene());
    w.startGame();
    PL00_GameObject& g = w.game();
    EXPECT_TRUE(w.shown("Room00"));
    Vec3 p = w.get("Room00").rect().localPosition();
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
    ASSERT_EQ(g.roomObjects.size(), 6u);
    EXPECT_FALSE(g.roomObjects[1]->activeSelf());
    EXPECT_EQ(w.engine.time().targetFrameRate, 24);
    EXPECT_EQ(w.engine.time().vSyncCount, 0);

    std::string list = w.store.GetString("PL00_zoomList");
    std::string ng = w.store.GetString("PL00_zoomNGList");
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), 104);
    EXPECT_EQ(std::count(ng.begin(), ng.end(), ','), 37);
    EXPECT_EQ(list.find(' '), std::string::npos);
    EXPECT_EQ(ng.find(' '), std::string::npos);
    EXPECT_EQ(list.substr(0, 28), "R00_Door00_01,R00_Door00_02,");
    EXPECT_EQ(ng.substr(ng.size() - 14), ",R03_Game00_01");

    // Every table object was found and every picture given; the overlays and extras are hidden.
    for (auto& v : views()) EXPECT_EQ(pictureOf(w, std::string(v.name)), lower(std::string(v.name))) << v.name;
    for (auto& h : boundHotspotNames()) EXPECT_EQ(g.getField(h + "_Obj"), h);
    EXPECT_EQ(pictureOf(w, "Room00"), "room00_00");
    EXPECT_EQ(pictureOf(w, "img_turnLBtn"), "button_left");
    EXPECT_EQ(pictureOf(w, "Image_Get_Scissors00_00"), "get_scissors00_00");
    for (auto o : overlays()) EXPECT_EQ(w.engine.Find(std::string(o)), nullptr) << o;
    EXPECT_EQ(w.engine.Find("Image_Get_ExtraItem00_00"), nullptr);
    EXPECT_EQ(w.engine.Find("Movie_Panel"), nullptr);
    EXPECT_EQ(lower(g.getField("sp_Room03_02").get<std::string>()), "room03_02");
}

TEST(GameScene, StartingTwiceKeepsTheHintStepAndSaveDestroyMarksTheStart) {
    World first(gameScene());
    first.store.SetInt("PL00_HintCt", 17);
    first.store.SetInt("PL00_saveDestroy", 1);
    first.store.Save();
    first.startGame();
    first.advance(0.5);
    World second(gameScene(Platform::Editor, first.dataDir()));
    second.startGame();
    EXPECT_EQ(second.store.GetInt("PL00_HintCt"), 17);
    EXPECT_EQ(second.store.GetInt("PL00_start"), 1);
}

// The buttons rule: turn buttons only in rooms 0 and 1 with nothing open; the back button
// otherwise, and alone while the item close-up is open at any level.
TEST(GameScene, OnlyTheBackButtonShowsWhereTurningMakesNoSense) {
    struct Case {
        const char* what;
        int level;            // views opened in room 0 before the check
        bool itemPanel;       // the item close-up is opened
        const char* floor;    // a room flag set, as after a door
        bool turns;
    };
    const Case cases[] = {
        {"room 0", 0, false, nullptr, true},
        {"wall view", 1, false, nullptr, false},
        {"item close-up in the room", 0, true, nullptr, false},
        {"item close-up at level 3", 3, true, nullptr, false},
        {"room 2", 0, false, "isFloor02", false},
        {"room 3", 0, false, "isFloor03", false},
        {"room 4", 0, false, "isFloor04", false},
        {"room 5", 0, false, "isFloor05", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started s;
        const char* path[] = {"R00_R00Wall00_00", "R00_Door00_01", "R00_Door00_02"};
        const char* tags[] = {"ZOOM01", "ZOOM02", "ZOOM03"};
        for (int i = 0; i < c.level; ++i) s.open(path[i], tags[i]);
        if (c.itemPanel) {
            s.g().getItem("Item_Scissors00_00");
            s.w.items().visibleItemPanel("Item_Scissors00_00");
            s.w.step();
        }
        if (c.floor) {
            std::string e;
            ASSERT_TRUE(s.g().setField(c.floor, true, e)) << e;
            s.g().visibleBtn();
        }
        EXPECT_EQ(s.w.shown("turnLBtn"), c.turns);
        EXPECT_EQ(s.w.shown("turnRBtn"), c.turns);
        EXPECT_EQ(s.w.shown("zoomDBtn"), !c.turns);
        if (c.itemPanel) {
            // Back closes only the close-up; the views stay where they were.
            s.back();
            EXPECT_FALSE(s.g().itemPanelOpen());
            EXPECT_EQ(int(s.g().nowZoomState), c.level);
        }
    }
}

TEST(GameScene, BackLeadsThroughTheDoorsTheWayTheyCameIn) {
    Started s;
    PL00_GameObject& g = s.g();
    // A door is used from its view, opened from a wall view, as in play.
    auto enter = [&](const char* wall, const char* doorView, void (PL00_GameObject::*door)(), int room) {
        s.open(wall, "ZOOM01");
        s.open(doorView, "ZOOM02");
        (g.*door)();
        s.w.step();
        EXPECT_EQ(g.roomNum, room);
        EXPECT_TRUE(s.w.shown("Room0" + std::to_string(room)));
        EXPECT_FALSE(s.w.shown(wall));
        EXPECT_FALSE(s.w.shown(doorView));
        EXPECT_EQ(g.nowZoomState, Zoom::NORMAL);
        EXPECT_TRUE(s.w.shown("zoomDBtn"));
        EXPECT_FALSE(s.w.shown("turnLBtn"));
    };
    auto backTo = [&](int room, int left) {
        s.back();
        EXPECT_EQ(g.roomNum, room);
        EXPECT_TRUE(s.w.shown("Room0" + std::to_string(room)));
        EXPECT_FALSE(s.w.shown("Room0" + std::to_string(left)));
        EXPECT_EQ(g.nowZoomState, Zoom::NORMAL);
    };
    g.turnL();  // to room 1, where the door to room 2 is
    s.w.advance(0.5);
    ASSERT_EQ(g.roomNum, 1);
    enter("R01_R01Wall00_00", "R01_Room02Door00_03", &PL00_GameObject::Btn_R01_GoRoom02, 2);
    EXPECT_FALSE(g.roomObjects[1]->activeSelf());
    enter("R02_R02Wall00_00", "R02_Room03Door00_01", &PL00_GameObject::Btn_R02_GoRoom03, 3);
    enter("R03_R03Wall00_00", "R03_Room04Door00_04", &PL00_GameObject::Btn_R03_GoRoom04, 4);
    backTo(3, 4);
    EXPECT_FALSE(g.isFloor04);
    enter("R03_R03Wall00_00", "R03_Room05Door00_04", &PL00_GameObject::Btn_R03_GoRoom05, 5);
    backTo(3, 5);  // not 4, though room 4 was visited
    backTo(2, 3);
    EXPECT_TRUE(g.isFloor02);
    backTo(1, 2);
    EXPECT_FALSE(g.isNextStage);
    EXPECT_FALSE(g.isFloor02);
    EXPECT_TRUE(s.w.shown("turnLBtn"));
    EXPECT_FALSE(s.w.shown("zoomDBtn"));
}

TEST(GameScene, ATurnSlidesForAFewFramesAndRefusesASecondTap) {
    Started s;
    PL00_GameObject& g = s.g();
    ASSERT_TRUE(s.w.tap("turnLBtn"));
    EXPECT_EQ(g.roomNum, 1);
    EXPECT_TRUE(s.w.shown("Room00"));  // still sliding out
    EXPECT_TRUE(s.w.tap("turnRBtn"));  // shown, but refused until the slide ends
    s.w.advance(0.5);
    EXPECT_EQ(g.roomNum, 1);
    EXPECT_FALSE(g.roomObjects[0]->activeSelf());
    EXPECT_NEAR(s.w.get("Room01").rect().position().x, 0, 0.5);
    EXPECT_TRUE(s.w.shown("turnRBtn"));
    ASSERT_TRUE(s.w.tap("turnRBtn"));
    s.w.advance(0.5);
    EXPECT_EQ(g.roomNum, 0);
    EXPECT_FALSE(g.roomObjects[1]->activeSelf());
    EXPECT_NEAR(s.w.get("Room00").rect().position().x, 0, 0.5);
}

// The arrow keys and the mouse wheel (the window turns both into arrows) press the turn buttons:
// only where a tap could reach them, and a turn under way refuses the next one as a tap would.
TEST(GameScene, TheArrowsPressTheTurnButtonsWhereATapCouldReachThem) {
    using Kind = InputEvent::Kind;
    struct Case {
        const char* what;
        std::function<void(Started&)> before;
        std::vector<Kind> arrows;
        int room;
    };
    const Case cases[] = {
        {"left", nullptr, {Kind::ArrowLeft}, 1},
        {"right", nullptr, {Kind::ArrowRight}, 1},
        {"there and back", nullptr, {Kind::ArrowLeft, Kind::ArrowRight}, 0},
        {"in a wall view, without turn buttons", [](Started& s) { s.open("R00_R00Wall00_00", "ZOOM01"); },
         {Kind::ArrowLeft}, 0},
        {"under the menu", [](Started& s) { ASSERT_TRUE(s.w.tap("MenuBtn")); }, {Kind::ArrowRight}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started s;
        if (c.before) c.before(s);
        s.w.step();
        for (Kind arrow : c.arrows) {
            s.w.engine.queueInput({arrow, {}});
            s.w.advance(0.6);
        }
        EXPECT_EQ(s.g().roomNum, c.room);
        EXPECT_TRUE(s.g().isMove);
    }
    // Two arrows in one slide: the second is refused, as the second tap is.
    Started s;
    s.w.engine.queueInput({Kind::ArrowLeft, {}});
    s.w.step();
    s.w.engine.queueInput({Kind::ArrowRight, {}});
    s.w.advance(0.6);
    EXPECT_EQ(s.g().roomNum, 1);
}

TEST(GameScene, ASecondViewChangeInTheSameFrameIsDropped) {
    Started s;
    PL00_GameObject& g = s.g();
    g.fadeInModule00(&s.w.get("R00_R00Wall00_00"), "ZOOM01");
    g.fadeInModule00(&s.w.get("R00_Door00_01"), "ZOOM02");
    g.zoomDown();
    s.w.step();
    EXPECT_EQ(g.nowZoomState, Zoom::ZOOM1);
    EXPECT_EQ(g.fadeInObj01, &s.w.get("R00_R00Wall00_00"));
    EXPECT_EQ(g.fadeInObj02, nullptr);
    EXPECT_FALSE(s.w.shown("R00_Door00_01"));
    EXPECT_EQ(g.targetObject00, g.fadeInObj01);
}

// Each combined or door tag from a stack of open views: which views are left in which slots,
// which are shown, and the zoom state.
TEST(GameScene, CombinedAndDoorTagsLeaveTheirSlots) {
    struct Case {
        std::string tag;
        int openLevels;                       // views opened first along the path below
        std::string target;
        std::vector<std::string> slots;       // fadeInObj01 .. 04 afterwards ("" for none)
        std::vector<std::string> hidden;      // views no longer shown
        Zoom state;
        bool zoomUp;
    };
    // Room 0's path: wall, sample case, its detail, its closer detail.
    const std::vector<std::string> path = {"R00_R00Wall01_00", "R00_Sample00_01", "R00_Sample00_02", "R00_Sample00_03"};
    const Case cases[] = {
        {"ZOOM02_02", 2, "R00_Sample00_04", {path[0], "R00_Sample00_04", "", ""}, {path[1]}, Zoom::ZOOM2, true},
        {"ZOOM03_03", 3, "R00_Box00_02", {path[0], path[1], "R00_Box00_02", ""}, {path[2]}, Zoom::ZOOM3, true},
        {"ZOOM04_02", 3, "R00_Sample00_04", {path[0], "R00_Sample00_04", path[2], ""}, {path[1], path[2]}, Zoom::ZOOM2, true},
        {"ZOOM05_02", 4, "R00_Sample00_04", {path[0], "R00_Sample00_04", path[2], path[3]}, {path[1], path[2], path[3]},
         Zoom::ZOOM2, true},
        {"DOOR00", 2, "Room02", {"Room02", path[1], "", ""}, {path[0], path[1]}, Zoom::NORMAL, false},
    };
    const char* tags[] = {"ZOOM01", "ZOOM02", "ZOOM03", "ZOOM04"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Started s;
        for (int i = 0; i < c.openLevels; ++i) s.open(path[i], tags[i]);
        if (c.tag == "DOOR00") {
            // The door handler sets the room's flag and number, then opens the room with the tag.
            s.g().Btn_R01_GoRoom02();
            s.w.step();
        } else {
            s.open(c.target, c.tag);
        }
        PL00_GameObject& g = s.g();
        GameObject* slots[] = {g.fadeInObj01, g.fadeInObj02, g.fadeInObj03, g.fadeInObj04};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[i] ? slots[i]->name() : "", c.slots[i]) << "slot " << i + 1;
        for (auto& h : c.hidden) EXPECT_FALSE(s.w.shown(h)) << h;
        EXPECT_TRUE(s.w.shown(c.target));
        EXPECT_EQ(g.nowZoomState, c.state);
        EXPECT_EQ(g.isZoomUp, c.zoomUp);
        EXPECT_TRUE(s.w.shown("zoomDBtn"));
        if (c.tag == "DOOR00") EXPECT_FALSE(g.roomObjects[1]->activeSelf());
    }
}

TEST(GameScene, BackAfterACombinedTagReturnsToTheWallView) {
    Started s;
    s.open("R00_R00Wall01_00", "ZOOM01");
    s.open("R00_Sample00_01", "ZOOM02");
    s.open("R00_Sample00_02", "ZOOM03");
    s.open("R00_Sample00_04", "ZOOM04_02");
    s.back();
    EXPECT_EQ(s.g().nowZoomState, Zoom::ZOOM1);
    EXPECT_FALSE(s.w.shown("R00_Sample00_04"));
    EXPECT_TRUE(s.w.shown("R00_R00Wall01_00"));
    EXPECT_EQ(s.g().targetObject00, &s.w.get("R00_R00Wall01_00"));
    s.back();
    EXPECT_EQ(s.g().nowZoomState, Zoom::NORMAL);
    EXPECT_FALSE(s.g().isZoomUp);
    EXPECT_TRUE(s.w.shown("turnLBtn"));
}

TEST(GameScene, CutInTagsScheduleTheirStepsByName) {
    Started s;
    const PL00_GameObject& g = s.g();
    struct Case {
        const char* frame;
        const char* op;
        float seconds;
    };
    const Case cases[] = {
        {"Movie_Dog00_00", "movie_Movie_Dog00_01", 2.0f},
        {"Movie_Dog00_02", "end_Movie_Dog00_00", 2.0f},
        {"Movie_Bear01_00", "movie_Movie_Bear01_00", 2.0f},
        {"Movie_Bear01_01", "end_Movie_Bear01_00", 2.0f},
        {"Movie_Envelope00_00", "delaySoundMovie_Envelope00_00", 1.0f},
        {"Movie_Light00_01", "delaySoundMovie_Light00_01", 1.0f},
        {"Movie_Mill00_01", "delaySoundMovie_Mill00_00", 1.0f},
        {"Movie_RoastingMachine00_01", "delaySoundMovie_RoastingMachine00_00", 1.0f},
        {"Movie_Camera00_01", "end_Movie_Camera00_00", 2.0f},
    };
    for (const Case& c : cases) {
        auto step = g.cutInStep(c.frame);
        EXPECT_EQ(step.op, c.op) << c.frame;
        EXPECT_FLOAT_EQ(step.seconds, c.seconds) << c.frame;
    }
    // Every step a frame leads to is an operation of the controller.
    for (auto frame : cutInFrames()) {
        auto step = g.cutInStep(frame);
        if (!step.op.empty()) EXPECT_NE(g.classInfo().findOp(step.op), nullptr) << frame << " -> " << step.op;
    }
    // While the cut-in runs, the navigation stays hidden.
    s.g().visibleMoviePanel();
    s.open("Movie_Dog00_00", "Movie_Dog00_00");
    EXPECT_TRUE(s.g().isMove);
    EXPECT_FALSE(s.w.shown("zoomDBtn"));
    EXPECT_FALSE(s.w.shown("FooterPanel"));
}

// saveLoad from the store as it was left: the pick-ups made, the rooms changed.
TEST(GameScene, SaveLoadRestoresPickUpsAndChangedRooms) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> keys;
        std::vector<std::string> hiddenPickUps;
        std::vector<std::pair<std::string, std::string>> pictures;  // object -> picture
    };
    const Case cases[] = {
        {"no keys", {}, {},
         {{"Room00", "room00_00"}, {"Room01", "room01_00"}, {"R00_R00Wall01_00", "R00_R00Wall01_00"},
          {"R01_R01Wall00_00", "R01_R01Wall00_00"}}},
        {"some",
         {{"PL00_Item_Scissors00_00", 1}, {"PL00_Item_Envelope00_00", 1}, {"PL00_Set_Item_SmallKey00_00", 1}},
         {"Scissors00_00", "Envelope00_00"},
         {{"Room00", "Room00_01"}, {"R00_R00Wall01_00", "R00_R00Wall01_01"}, {"R00_R00Wall00_00", "R00_R00Wall00_00"}}},
        {"both room-1 changes",
         {{"PL00_Set_Item_Scissors00_00", 1}, {"PL00_Set_Item_Handle00_00", 1}},
         {},
         {{"Room01", "Room01_02"}, {"R01_R01Wall00_00", "R01_R01Wall00_02"}, {"R01_R01Wall00_01", "R01_R01Wall00_01"}}},
        {"a flag stored as 2",
         {{"PL00_Item_Scissors00_00", 2}, {"PL00_Set_Item_Pudding00_00", 2}},
         {},
         {{"Room05", "room05_00"}, {"R05_R05Wall01_00", "R05_R05Wall01_00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w(gameScene());
        for (auto& [k, v] : c.keys) w.store.SetInt(k, v);
        w.store.Save();
        w.startGame();
        PL00_GameObject& g = w.game();
        for (auto& p : pickUps()) {
            std::string item(p.item.substr(5));
            bool hidden = std::find(c.hiddenPickUps.begin(), c.hiddenPickUps.end(), item) != c.hiddenPickUps.end();
            GameObject* spot = g.hotspot(p.hotspot);
            ASSERT_NE(spot, nullptr) << p.hotspot;
            EXPECT_EQ(spot->activeSelf(), !hidden) << p.hotspot;
            auto& lying = w.engine.activeScene()->all("Image_Get_" + item);
            ASSERT_EQ(lying.size(), 1u) << item;
            EXPECT_EQ(lying.front()->activeSelf(), !hidden) << item;
        }
        for (auto& [object, pic] : c.pictures) {
            GameObject* o = object.rfind("Room", 0) == 0 ? g.roomObjects[object[5] - '0'] : g.view(object);
            ASSERT_NE(o, nullptr) << object;
            ASSERT_TRUE(o->image() && o->image()->sprite) << object;
            EXPECT_EQ(lower(o->image()->sprite->name), lower(pic)) << object;
        }
    }
}

TEST(GameScene, GettingAndDroppingAnItemGoesThroughTheBar) {
    Started s;
    PL00_GameObject& g = s.g();
    s.w.backend.recorder().clearHistory();
    g.getItem("Item_Cookie00_00");
    EXPECT_EQ(s.w.store.GetInt("PL00_Item_Cookie00_00"), 1);
    EXPECT_EQ(s.w.store.unsaved(), 0u);
    EXPECT_EQ(s.w.items().itemInSlot(0), "Item_Cookie00_00");
    EXPECT_FALSE(s.w.backend.recorder().history().empty());
    g.delItem("Item_Cookie00_00");
    EXPECT_EQ(s.w.items().itemInSlot(0), "");
    EXPECT_EQ(s.w.store.GetInt("PL00_Item_Cookie00_00"), 1);
}

TEST(GameScene, NativePanelsFollowTheirWallViewsOutsideTheEditor) {
    Started s(Platform::Android);
    PL00_GameObject& g = s.g();
    s.open("R03_R03Wall00_00", "ZOOM01");
    EXPECT_TRUE(s.w.shown("NativePanel01"));
    s.open("R03_ShelfAll00_01", "ZOOM02");
    EXPECT_FALSE(s.w.shown("NativePanel01"));
    EXPECT_TRUE(s.w.shown("NativePanel02"));
    // A menu hides the shown panel and brings it back.
    g.invisibleNativePanel();
    EXPECT_FALSE(s.w.shown("NativePanel02"));
    g.visibleNativePanel();
    EXPECT_TRUE(s.w.shown("NativePanel02"));
    s.open("R03_Shelf00_02", "ZOOM03");
    EXPECT_FALSE(s.w.shown("NativePanel02"));
    s.back();
    EXPECT_TRUE(s.w.shown("NativePanel02"));
    s.back();
    EXPECT_TRUE(s.w.shown("NativePanel01"));
    EXPECT_FALSE(s.w.shown("NativePanel02"));
    s.back();
    EXPECT_FALSE(s.w.shown("NativePanel01"));
    EXPECT_EQ(g.isNativePanel, (std::array<bool, 5>{}));
}

TEST(GameScene, InTheEditorThePanelsStayAsTheyAre) {
    Started s;
    s.open("R03_R03Wall00_00", "ZOOM01");
    EXPECT_FALSE(s.w.shown("NativePanel01"));
    EXPECT_FALSE(s.g().isNativePanel[1]);
}

}  // namespace
}  // namespace pelora
