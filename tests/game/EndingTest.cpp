// The way out of the coffee house, with the real scene and content: the bonus stage's set-up,
// the five hats and the completion check, both endings up to the credits' fade, and the front
// door on the bonus stage.
#include <gtest/gtest.h>

#include <set>

#include "ads/GoogleMobileAdsBanner.h"
#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "platform/Log.h"
#include "puzzles/Catalogue.h"
#include "puzzles/PL00_ItemManager.h"
#include "scenes/FadeManager.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

using test::World;
using test::gameScene;

std::string extraKey(int k) { return "PL00_" + std::string(extraItems()[k].item); }
std::string extraButton(int k) { return std::string(extraItems()[k].button); }
std::string extraPicture(int k) { return lyingItemObjectName(extraItems()[k].item); }
std::string extraWall(int k) {
    std::string r = "R0" + std::to_string(extraItems()[k].room);
    return r + "_" + r + "Wall00_00";
}

// A game scene started on a store seeded with integer keys (and the slot keys given), with
// input released.
struct Stage {
    World w;
    explicit Stage(const std::vector<std::pair<std::string, int>>& keys, const std::vector<std::string>& slots = {},
                   Platform p = Platform::Editor)
        : w(gameScene(p)) {
        for (auto& [k, v] : keys) w.store.SetInt(k, v);
        for (size_t n = 0; n < slots.size(); ++n) w.store.SetString("PL00_item" + std::to_string(n), slots[n]);
        w.store.Save();
    }
    void start() {
        w.startGame();
        w.advance(2.1);
    }
    PL00_GameObject& g() { return w.game(); }
    void open(const std::string& view, const std::string& tag) { w.openView(view, tag); }
    // Opens extra item k's wall and taps its hat there, as a player would.
    bool pickExtra(int k) {
        open(extraWall(k), "ZOOM01");
        bool tapped = w.tap(extraButton(k));
        g().zoomDown();
        w.step(2);
        return tapped;
    }
    // A fade manager for the whole run, as the loading scene leaves one.
    FadeManager& fader() {
        GameObject& o = w.engine.Instantiate("FadeManager");
        FadeManager& f = o.AddComponent<FadeManager>();
        w.step();
        return f;
    }
};

std::vector<std::pair<std::string, int>> bonusWith(std::set<int> found) {
    std::vector<std::pair<std::string, int>> keys = {{"PL00_BonusGame", 1}};
    for (int k : found) keys.push_back({extraKey(k), 1});
    if (found.size() == 5) keys.push_back({"PL00_isExtraEnd", 1});
    return keys;
}

// ---- the bonus stage's set-up ----

TEST(BonusStage, StartsWithTheHouseSolvedAndTheHatsNotYetFoundShown) {
    const std::vector<std::set<int>> cases = {{}, {0, 3}, {0, 1, 2, 3, 4}};
    for (const auto& found : cases) {
        SCOPED_TRACE(testing::PrintToString(found));
        Stage s(bonusWith(found), {"Item_Scissors00_00", "Item_LastKey00_00", "Item_Umbrella00_00"});
        s.start();
        for (const std::string& key : solvedHouseKeys()) EXPECT_EQ(s.w.store.GetInt(key), 1) << key;
        EXPECT_EQ(s.w.store.unsaved(), 0u);
        for (int k = 0; k < 5; ++k) {
            s.open(extraWall(k), "ZOOM01");
            EXPECT_EQ(s.w.shown(extraButton(k)), !found.count(k)) << k;
            EXPECT_EQ(s.w.shown(extraPicture(k)), !found.count(k)) << k;
            // and on its room's picture, where it lies as on the wall
            ASSERT_NE(s.g().extraRoomImages[k], nullptr);
            EXPECT_EQ(s.g().extraRoomImages[k]->activeSelf(), !found.count(k)) << k;
            EXPECT_EQ(s.g().extraRoomImages[k]->parent(), s.g().roomObjects.at(size_t(extraItems()[k].room)));
            s.g().zoomDown();
            s.w.step(2);
        }
        // The exit key is gone from the bar, whatever its slot key said; its slot stays empty
        // until the next start closes the gap.
        EXPECT_EQ(s.w.items().itemInSlot(0), "Item_Scissors00_00");
        EXPECT_EQ(s.w.items().itemInSlot(1), "");
        EXPECT_EQ(s.w.items().itemInSlot(2), "Item_Umbrella00_00");
        EXPECT_FALSE(s.w.store.HasKey("PL00_item1"));
    }
}

TEST(BonusStage, TheSeventyFiveKeysAreTheMainGamesAndNothingElse) {
    std::vector<std::string> keys = solvedHouseKeys();
    ASSERT_EQ(keys.size(), 75u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 75u);
    EXPECT_EQ(keys.front(), "PL00_Item_Scissors00_00");
    EXPECT_EQ(keys[30], "PL00_Item_LastKey00_00");
    EXPECT_EQ(keys[59], "PL00_Set_Item_LastKey00_00");
    EXPECT_EQ(keys.back(), "PL00_CheckRecordPlayer00");
    for (auto& k : keys) EXPECT_EQ(k.find("ExtraItem"), std::string::npos) << k;
    // The play-through writes exactly these keys, each once.
    std::multiset<std::string> written;
    for (const PlayStep& step : playThrough())
        for (auto k : step.keys) written.insert(std::string(k));
    EXPECT_EQ(written, std::multiset<std::string>(keys.begin(), keys.end()));
}

TEST(BonusStage, AStartOnASolvedStoreChangesNothingButTheExitKeysSlot) {
    std::vector<std::pair<std::string, int>> keys = bonusWith({1});
    for (auto& k : solvedHouseKeys()) keys.push_back({k, 1});
    keys.push_back({"PL00_HintCt", 46});
    Stage s(keys, {"Item_LastKey00_00", "Item_Record00_00"});
    s.start();
    for (auto& [k, v] : keys) EXPECT_EQ(s.w.store.GetInt(k), v) << k;
    EXPECT_FALSE(s.w.store.HasKey("PL00_isExtraEnd"));
    EXPECT_FALSE(s.w.store.HasKey("PL00_BonusEnd"));
    EXPECT_EQ(s.w.items().itemInSlot(0), "");
    EXPECT_EQ(s.w.items().itemInSlot(1), "Item_Record00_00");
    EXPECT_FALSE(s.w.store.HasKey("PL00_item0"));
    EXPECT_EQ(s.w.store.GetString("PL00_item1"), "Item_Record00_00");
}

TEST(BonusStage, TheMainGameShowsNoHats) {
    Stage s({{"PL00_Set_Item_LastKey00_00", 1}});
    s.start();
    for (int k = 0; k < 5; ++k) {
        s.open(extraWall(k), "ZOOM01");
        EXPECT_FALSE(s.w.shown(extraButton(k)));
        EXPECT_FALSE(s.w.shown(extraPicture(k)));
        EXPECT_FALSE(s.g().extraRoomImages[k]->activeSelf());
        s.g().zoomDown();
        s.w.step(2);
    }
    EXPECT_FALSE(s.w.store.HasKey("PL00_Item_Scissors00_00"));
}

// ---- the hats and the completion check ----

TEST(ExtraItems, EachHatGoesIntoTheBarOnceAndOnlyTheFifthCompletesTheStage) {
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        Stage s(bonusWith({}));
        s.start();
        int hint = s.w.store.GetInt("PL00_HintCt");
        for (size_t n = 0; n < order.size(); ++n) {
            int k = order[n];
            EXPECT_FALSE(s.w.store.HasKey("PL00_isExtraEnd")) << "before hat " << k;
            ASSERT_TRUE(s.pickExtra(k)) << k;
            EXPECT_EQ(s.w.store.GetInt(extraKey(k)), 1);
            EXPECT_EQ(s.w.items().itemInSlot(int(n)), std::string(extraItems()[k].item));
            s.open(extraWall(k), "ZOOM01");
            EXPECT_FALSE(s.w.shown(extraButton(k)));
            EXPECT_FALSE(s.w.shown(extraPicture(k)));
            EXPECT_FALSE(s.g().extraRoomImages[k]->activeSelf());
            s.g().zoomDown();
            s.w.step(2);
        }
        EXPECT_EQ(s.w.store.GetInt("PL00_isExtraEnd"), 1);
        EXPECT_EQ(s.w.store.unsaved(), 0u);
        // No milestone comes with a hat.
        EXPECT_EQ(s.w.store.GetInt("PL00_HintCt"), hint);
    }
}

// A bar kept full (five items never used) cannot take a hat, and nothing can be dropped: the
// hat is found all the same, without a slot, and the fifth still opens the way to the ending.
TEST(ExtraItems, WithTheBarFullAHatIsFoundWithoutASlot) {
    const std::vector<std::string> full = {"Item_Scissors00_00", "Item_Cookie00_00", "Item_Battery00_00",
                                           "Item_Knob00_00", "Item_Driver00_00"};
    Stage s(bonusWith({0, 1, 2, 3}), full);
    s.start();
    ASSERT_TRUE(s.pickExtra(4));
    EXPECT_EQ(s.w.store.GetInt(extraKey(4)), 1);
    EXPECT_EQ(s.w.store.GetInt("PL00_isExtraEnd"), 1);
    EXPECT_EQ(s.w.store.unsaved(), 0u);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(s.w.items().itemInSlot(n), full[size_t(n)]) << "slot " << n;
    s.open(extraWall(4), "ZOOM01");
    EXPECT_FALSE(s.w.shown(extraButton(4))) << "taken";
    EXPECT_FALSE(s.w.shown(extraPicture(4)));
}

TEST(ExtraItems, EndCheckWantsAllFiveKeysAtExactlyOne) {
    struct Case {
        std::vector<std::pair<std::string, int>> keys;
        bool complete;
    };
    auto allBut = [](int k, int value) {
        std::vector<std::pair<std::string, int>> keys;
        for (int n = 0; n < 5; ++n) keys.push_back({extraKey(n), n == k ? value : 1});
        return keys;
    };
    const Case cases[] = {{allBut(-1, 1), true}, {allBut(2, 0), false}, {allBut(4, 2), false}, {{}, false}};
    for (const Case& c : cases) {
        Stage s(c.keys);
        s.start();
        s.g().endCheck();
        EXPECT_EQ(s.w.store.HasKey("PL00_isExtraEnd"), c.complete);
        if (c.complete) EXPECT_EQ(s.w.store.GetInt("PL00_isExtraEnd"), 1);
    }
}

// ---- the front door and the endings ----

// The closed door's hotspot: a close look in the main game (the keyhole is there), and on the
// bonus stage nothing until every hat is found, then the opened door and the bonus ending.
TEST(Endings, TheFrontDoorOnTheBonusStageOpensOnlyOnceEveryHatIsFound) {
    enum Ending { None, Bonus };
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> keys;
        const char* shown;  // after the tap on the closed door's hotspot
        Ending ending;
    };
    std::vector<std::pair<std::string, int>> afterTheKey = {{"PL00_Set_Item_LastKey00_00", 1}};
    std::vector<std::pair<std::string, int>> fourHatsAfterTheKey = bonusWith({0, 1, 2, 3});
    fourHatsAfterTheKey.push_back({"PL00_Set_Item_LastKey00_00", 1});
    const Case cases[] = {
        {"main game", {}, "R00_Door00_02", None},
        {"main game, the exit key used", afterTheKey, "R00_Door00_02", None},
        {"bonus, four hats", fourHatsAfterTheKey, nullptr, None},
        {"bonus, five hats", bonusWith({0, 1, 2, 3, 4}), "R00_Door00_03", Bonus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s(c.keys);
        s.start();
        FadeManager& fade = s.fader();
        s.open("R00_R00Wall00_00", "ZOOM01");
        s.open("R00_Door00_01", "ZOOM02");
        s.w.backend.recorder().clearHistory();
        ASSERT_TRUE(s.w.tap("Btn_R00_Door00_02"));
        s.w.step();
        if (c.shown) EXPECT_TRUE(s.w.shown(c.shown));
        else EXPECT_EQ(s.g().nowZoomState, PL00_GameObject::zoomState::ZOOM2);
        if (c.ending == None) EXPECT_FALSE(s.w.shown("R00_Door00_03"));
        EXPECT_EQ(s.w.backend.recorder().history().empty(), c.ending == None) << "the door sound";
        s.w.advance(1.3);
        EXPECT_FALSE(fade.isFading);
        s.w.advance(0.2);
        EXPECT_EQ(fade.isFading, c.ending != None);
        EXPECT_EQ(s.w.store.GetInt("PL00_BonusEnd"), c.ending == Bonus ? 1 : 0);
    }
}

// Both endings fade to the credits in 1.2 s; only the bonus ending marks itself, unsaved.
TEST(Endings, EachEndingFadesToTheCreditsAfterTheOpenedDoor) {
    struct Case {
        const char* tag;
        bool bonusEnd;
    };
    for (const Case& c : {Case{"Btn_R00_End", false}, Case{"Btn_R00_Extra", true}}) {
        SCOPED_TRACE(c.tag);
        Stage s({});
        s.start();
        FadeManager& fade = s.fader();
        LogCapture log;
        s.open("R00_Door00_03", c.tag);
        EXPECT_TRUE(s.w.shown("R00_Door00_03"));
        s.w.advance(1.35);
        EXPECT_FALSE(fade.isFading);
        s.w.advance(0.1);
        ASSERT_TRUE(fade.isFading);
        // The fade's target shows in the manager's answer to a second request.
        fade.LoadScene("PL00_TitleScene", 1);
        EXPECT_TRUE(log.contains("a fade to PL00_CreditScene is running"));
        EXPECT_EQ(s.w.store.HasKey("PL00_BonusEnd"), c.bonusEnd);
        if (c.bonusEnd) EXPECT_GT(s.w.store.unsaved(), 0u);
        // Under the full cover the credits come.
        s.w.advance(0.9);
        EXPECT_EQ(s.w.engine.activeScene()->name(), "PL00_GameScene");
        s.w.advance(0.5);
        EXPECT_EQ(s.w.engine.activeScene()->name(), "PL00_CreditScene");
    }
}

TEST(Endings, OutsideTheEditorBothEndingsTakeBothBannersDown) {
    for (const char* tag : {"Btn_R00_End", "Btn_R00_Extra"}) {
        for (Platform p : {Platform::Android, Platform::Editor}) {
            SCOPED_TRACE(std::string(tag) + (p == Platform::Editor ? " editor" : " android"));
            Stage s({}, {}, p);
            GameObject& o = s.w.engine.Instantiate("Banners");
            GoogleMobileAdsBanner& banner = o.AddComponent<GoogleMobileAdsBanner>();
            s.start();
            banner.ShowBanner();
            banner.ShowBanner01();
            ASSERT_TRUE(banner.bannerView && banner.bannerView01);
            s.g().call(tag);
            EXPECT_EQ(banner.bannerView == nullptr, p != Platform::Editor);
            EXPECT_EQ(banner.bannerView01 == nullptr, p != Platform::Editor);
        }
    }
}

// ---- the handlers nothing calls ----

TEST(LeftoverHandlers, ExistAndDoWhatLittleTheyDo) {
    Stage s({});
    s.start();
    PL00_GameObject& g = s.g();
    for (const char* op : {"Script_Btn_R00_Door00_00", "delayelevatordoor", "Btn_R06_Game00_00"}) {
        ASSERT_NE(g.classInfo().findOp(op), nullptr) << op;
        g.call(op);
    }
    EXPECT_EQ(g.nowZoomState, PL00_GameObject::zoomState::NORMAL);

    g.call("Script_Btn_R02_RecordPlayer00_03");
    s.w.step();
    EXPECT_TRUE(s.w.shown("R02_RecordPlayer00_03"));
    EXPECT_EQ(g.fadeInObj02, &s.w.get("R02_RecordPlayer00_03"));

    g.Movie_Panel->SetActive(true);
    g.fadeInModule00(&s.w.get("Movie_Door00_00"), "none");
    s.w.step();
    EXPECT_TRUE(s.w.shown("Movie_Door00_00"));
    s.w.backend.recorder().clearHistory();
    g.call("soundMovie_LastKeyDoor00_00");
    s.w.advance(0.9);
    EXPECT_TRUE(s.w.shown("Movie_Door00_00"));
    s.w.advance(0.2);
    EXPECT_FALSE(s.w.shown("Movie_Door00_00"));
    EXPECT_FALSE(g.Movie_Panel->activeSelf());
    EXPECT_FALSE(s.w.backend.recorder().history().empty());
}

}  // namespace
}  // namespace pelora
