// Taking and using items in the real game scene, by taps: every pick-up, every item placed at
// once, every use that plays a cut-in, the dog, the buttons on the item close-ups; with the
// wrong item, with none, and with a full bar; what each stores, the hint step, and the room
// pictures after the use and after a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "puzzles/CutInTable.h"
#include "puzzles/ItemUseTable.h"
#include "puzzles/ItemUsePlay.h"

namespace pelora {
namespace {

using test::Play;
using test::Seed;

const std::vector<std::string> kFiveOthers = {"Item_Cookie01_00", "Item_Battery00_00", "Item_Record00_00",
                                              "Item_BigFork00_00", "Item_Pudding00_00"};

// ---- pick-ups ----

TEST(ItemUse, EveryPickUpTakesItsItemHidesItselfAndWritesItsHintStep) {
    for (const PickUpRow& p : pickUpRows()) {
        SCOPED_TRACE(std::string(p.handler));
        Seed seed;
        std::string item(p.item);
        std::string lying = "Image_" + lyingItemPictureName(item);
        // The paper lies on the pen's close-up: the pen must be in the bar to show it.
        if (item == "Item_Paper00_00") seed.bar = {"Item_FountainPen00_00"};
        Play play(seed);
        if (item == "Item_Paper00_00") {
            play.items().visibleItemPanel("Item_FountainPen00_00");
            play.step();
        } else {
            play.openFor(std::string(p.handler));
        }
        ASSERT_TRUE(play.shown(lying));
        ASSERT_TRUE(play.tap(std::string(p.handler)));
        EXPECT_EQ(play.key("PL00_" + item), 1);
        EXPECT_TRUE(play.inBar(item));
        EXPECT_EQ(play.key("PL00_HintCt"), p.hint);
        EXPECT_EQ(play.store().unsaved(), 0u);
        EXPECT_FALSE(play.shown(std::string(p.handler)));
        EXPECT_FALSE(play.shown(lying));
        EXPECT_TRUE(play.heard("PlayGetItemAudio"));
    }
}

TEST(ItemUse, APickUpWithFiveItemsInTheBarStaysWhereItLies) {
    Play play(Seed{{}, kFiveOthers});
    play.openFor("Btn_R00_Get_Scissors00_00");
    ASSERT_TRUE(play.tap("Btn_R00_Get_Scissors00_00"));
    EXPECT_FALSE(play.store().HasKey("PL00_Item_Scissors00_00"));
    EXPECT_EQ(play.key("PL00_HintCt"), 0);
    EXPECT_FALSE(play.inBar("Item_Scissors00_00"));
    for (size_t s = 0; s < kFiveOthers.size(); ++s) EXPECT_EQ(play.items().itemInSlot(int(s)), kFiveOthers[s]);
    EXPECT_TRUE(play.shown("Btn_R00_Get_Scissors00_00"));
    EXPECT_TRUE(play.shown("Image_Get_Scissors00_00"));
    EXPECT_TRUE(play.heard("PlayDoNotOpenAudio"));
    EXPECT_FALSE(play.heard("PlayGetItemAudio"));
    // With a slot free again the same tap takes it.
    play.g().delItem("Item_Record00_00");
    ASSERT_TRUE(play.tap("Btn_R00_Get_Scissors00_00"));
    EXPECT_EQ(play.items().itemInSlot(2), "Item_Scissors00_00");
}

// ---- placed at once ----

TEST(ItemUse, EveryPlacedItemShowsAtOnceAndItsAfterViewASecondLater) {
    for (const PlacedUseRow& u : placedUseRows()) {
        SCOPED_TRACE(std::string(u.view));
        std::string item(u.item), hotspot = hotspotObjectName(u.view);
        Play play(Seed{{}, {item, "Item_Umbrella00_00"}});
        ASSERT_TRUE(play.use(item, hotspot));
        EXPECT_EQ(play.key(std::string(u.useKey)), 1);
        EXPECT_EQ(play.store().unsaved(), 0u);
        EXPECT_FALSE(play.inBar(item));
        EXPECT_TRUE(play.inBar("Item_Umbrella00_00"));
        EXPECT_EQ(play.key("PL00_HintCt"), u.hint);
        EXPECT_TRUE(play.shown(std::string(u.overlay)));
        if (!u.sound.empty()) { EXPECT_TRUE(play.heard(u.sound)); }
        EXPECT_FALSE(play.shown("zoomDBtn"));
        EXPECT_FALSE(play.shown(std::string(u.view)));
        play.advance(0.9);
        EXPECT_FALSE(play.shown(std::string(u.view)));
        play.quiet();
        play.advance(0.2);
        EXPECT_TRUE(play.shown(std::string(u.view)));
        EXPECT_EQ(play.g().targetObject00, &play.world().get(std::string(u.view)));
        EXPECT_TRUE(play.shown("zoomDBtn"));
        if (!u.thenSound.empty()) { EXPECT_TRUE(play.heard(u.thenSound)); }
    }
}

TEST(ItemUse, AUseWithTheWrongItemOrNoneOrTwiceDoesNothing) {
    struct Case {
        const char* what;
        const char* select;  // "" for none
        bool usedBefore;
    };
    const Case cases[] = {
        {"no item selected", "", false},
        {"the wrong item", "Item_Umbrella00_00", false},
        {"placed already", "Item_Battery00_00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed seed{{}, {"Item_Battery00_00", "Item_Umbrella00_00"}};
        if (c.usedBefore) seed.keys = {{"PL00_Set_Item_Battery00_00", 1}};
        Play play(seed);
        ASSERT_TRUE(play.use(c.select, "Btn_R03_Clock00_03"));
        play.advance(1.5);
        EXPECT_EQ(play.key("PL00_Set_Item_Battery00_00"), c.usedBefore ? 1 : 0);
        EXPECT_TRUE(play.inBar("Item_Battery00_00"));
        EXPECT_FALSE(play.shown("Set_Battery00_00"));
        EXPECT_FALSE(play.shown("R03_Clock00_03"));
        EXPECT_TRUE(play.sounds().empty());
        EXPECT_EQ(play.key("PL00_HintCt"), 0);
    }
    // A cut-in use with the wrong item starts nothing either.
    Play play(Seed{{}, {"Item_Knob00_00", "Item_Scissors00_00"}});
    ASSERT_TRUE(play.use("Item_Scissors00_00", "Btn_R01_Mailbox00_02"));
    EXPECT_FALSE(play.shown("Movie_Panel"));
    EXPECT_FALSE(play.store().HasKey("PL00_Set_Item_Knob00_00"));
}

// ---- where the item goes ----

// Where on its close-up the player brings each item: the drawn part ("" for the whole object its
// hotspot stands for). Several of these parts open a closer look of their own and lie over the
// use's hotspot; with the item selected a tap there is still the use.
struct WhereItGoes {
    std::string_view use;   // the use's view: "Script_Btn_" + use is its handler
    std::string_view part;  // a mark of drawn.json on the close-up's picture
};
constexpr WhereItGoes kWhereItGoes[] = {
    {"R01_Room02Door00_03", "Room02Door00/socket"}, {"R03_Clock00_03", "Clock00/face"},
    {"R03_Shelf00_03", ""}, {"R00_Box00_03", "Box00/clasp"},
    {"R03_Room04Door00_03", "Room04Door00/lock"}, {"R03_Shelf01_03", ""},
    {"R03_Room05Door00_03", "Room05Door00/lock"}, {"R03_Shelf02_03", ""},
    {"R03_Shelf03_03", ""}, {"R02_RecordPlayer00_02", ""},
    {"R01_UmbrellaStand00_02", ""}, {"R00_Light00_03", "Light00/top"},
    {"R01_Mailbox00_02", ""}, {"R01_Note00_03", "Note00/marks"},
    {"R04_Roaster00_03", "Roaster00/burner"}, {"R04_Mill00_02", ""},
    {"R02_Bear00_02", ""}, {"R03_Pig00_02", ""},
    {"R00_Sample00_04", "Sample00/keyhole"}, {"R05_Box03_03", "Box03/lid"},
    {"R00_Sign00_03", "Sign00/panel"}, {"R05_Camera00_03", "Camera00/frame"},
    {"R05_Seal00_02", ""}, {"R00_Door00_03", "Door00/lock"},
    {"R01_Dog00_02", ""},
};

nlohmann::json drawnJson() {
    std::ifstream in(test::gamePack() + "/drawn.json");
    return nlohmann::json::parse(in);
}

struct UseCase {
    std::string hotspot, item, useKey;
};
std::vector<UseCase> everyUse() {
    std::vector<UseCase> out;
    for (const PlacedUseRow& u : placedUseRows())
        out.push_back({hotspotObjectName(u.view), std::string(u.item), std::string(u.useKey)});
    for (const CutInUseRow& u : cutInUseRows())
        out.push_back({hotspotObjectName(u.view), std::string(u.item), std::string(u.useKey)});
    const DogRow& dog = dogRows()[0];
    out.push_back({"Btn_R01_Dog00_02", std::string(dog.cookie), std::string(dog.useKey)});
    return out;
}

const WhereItGoes* whereItGoes(const std::string& hotspot) {
    for (const WhereItGoes& w : kWhereItGoes)
        if (hotspotObjectName(w.use) == hotspot) return &w;
    return nullptr;
}

// The centre of the drawn part, in canvas coordinates (y up).
Vec2 drawnCentre(const nlohmann::json& drawn, const std::string& hotspot, const std::string& view, std::string_view part) {
    const nlohmann::json& r = part.empty() ? drawn.at("hotspots").at(hotspot).at("rect")
                                           : drawn.at("pictures").at(view).at(std::string(part));
    return {r[0].get<float>() + r[2].get<float>() / 2, 1334 - (r[1].get<float>() + r[3].get<float>() / 2)};
}

void tapAt(Play& play, Vec2 p) {
    play.world().engine.queueInput({InputEvent::Kind::PointerDown, p});
    play.world().engine.queueInput({InputEvent::Kind::PointerUp, p});
    play.step();
}

TEST(ItemUse, EveryUseHappensWhereTheItemGoesAlsoOnAPartThatOpensACloserLook) {
    nlohmann::json drawn = drawnJson();
    for (const UseCase& u : everyUse()) {
        SCOPED_TRACE(u.hotspot + " with " + u.item);
        const WhereItGoes* where = whereItGoes(u.hotspot);
        ASSERT_NE(where, nullptr) << "say where " << u.item << " goes for " << u.hotspot;
        Play play(Seed{{}, {u.item}});
        play.openFor(u.hotspot);
        std::string view = play.world().get(u.hotspot).parent()->name();
        ASSERT_TRUE(play.shown(view));
        ASSERT_TRUE(play.tapItem(u.item));
        Vec2 at = drawnCentre(drawn, u.hotspot, view, where->part);
        GameObject* target = play.world().engine.clickTarget(at);
        ASSERT_NE(target, nullptr) << "nothing takes a tap at " << where->part;
        tapAt(play, at);
        EXPECT_EQ(play.key(u.useKey), 1) << "a tap at " << (where->part.empty() ? "the object" : where->part) << " ("
                                          << target->name() << ") does not use " << u.item;
        EXPECT_EQ(play.items().getSelectItemName(), "");
    }
}

// The part keeps its closer look for a tap with nothing selected or with an item it does not take.
TEST(ItemUse, APartOverAUseOpensItsCloserLookWithNoItemOrAnother) {
    nlohmann::json drawn = drawnJson();
    int parts = 0;
    for (const UseCase& u : everyUse()) {
        const WhereItGoes* where = whereItGoes(u.hotspot);
        if (!where || where->part.empty()) continue;
        for (const char* other : {"", "Item_Record00_00"}) {
            SCOPED_TRACE(u.hotspot + " with " + (*other ? other : "nothing"));
            Play play(Seed{{}, {u.item, "Item_Record00_00"}});
            play.openFor(u.hotspot);
            std::string view = play.world().get(u.hotspot).parent()->name();
            if (*other) { ASSERT_TRUE(play.tapItem(other)); }
            Vec2 at = drawnCentre(drawn, u.hotspot, view, where->part);
            GameObject* target = play.world().engine.clickTarget(at);
            ASSERT_NE(target, nullptr);
            if (target->name() == u.hotspot) break;  // the use's own spot lies there: nothing to open
            ++parts;
            std::string closer = target->name().substr(4);  // "Btn_R01_Room02Door00_02" opens its view
            tapAt(play, at);
            play.advance(1.5);
            EXPECT_TRUE(play.shown(closer)) << target->name() << " does not open " << closer;
            EXPECT_EQ(play.key(u.useKey), 0);
            EXPECT_TRUE(play.inBar(u.item));
        }
    }
    EXPECT_GE(parts, 16);  // 8 parts, each with no item and with another
}

// A part's closer look shows where the item goes as large as the hint's picture does: the item
// the close-up waits for, brought to that spot there, is the same use. Anything else does
// nothing there, as before.
TEST(ItemUse, TheItemAlsoGoesInOnThePartsCloserLook) {
    nlohmann::json drawn = drawnJson();
    int closerLooks = 0;
    for (const UseCase& u : everyUse()) {
        // The spot of the closer look calls the use's own handler: "Script_" + the use's spot.
        std::string spot = "Script_" + u.hotspot;
        if (!drawn.at("hotspots").contains(spot)) continue;
        std::string closer = drawn.at("hotspots").at(spot).at("on").get<std::string>();
        SCOPED_TRACE(closer + " with " + u.item);
        ++closerLooks;
        for (const char* selected : {"", "Item_Record00_00", u.item.c_str()}) {
            bool right = selected == u.item;
            Play play(Seed{{}, {u.item, "Item_Record00_00"}});
            play.openFor(spot);
            ASSERT_TRUE(play.shown(closer));
            if (*selected) { ASSERT_TRUE(play.tapItem(selected)); }
            std::string drawnPart = drawn.at("hotspots").at(spot).at("draws").get<std::string>();
            Vec2 at = drawnCentre(drawn, spot, closer, drawnPart);
            GameObject* target = play.world().engine.clickTarget(at);
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->name(), spot);
            tapAt(play, at);
            EXPECT_EQ(play.key(u.useKey), right ? 1 : 0) << (*selected ? selected : "nothing");
            if (!right) { EXPECT_TRUE(play.inBar(u.item)); }
        }
    }
    EXPECT_GE(closerLooks, 12);
}

// The front door's first close-up opens the closer look of its lock; the key selected and brought
// to the lock drawn there goes in at once, as it would on the closer look. Anything else still
// opens the closer look.
TEST(ItemUse, TheKeyBroughtToTheFrontDoorsLockOnTheDoorItselfGoesIn) {
    nlohmann::json drawn = drawnJson();
    struct Case {
        const char* selected;  // "" for nothing
        bool used;
    };
    for (const Case& c : {Case{"Item_LastKey00_00", true}, Case{"Item_Record00_00", false}, Case{"", false}}) {
        SCOPED_TRACE(*c.selected ? c.selected : "nothing");
        Play play(Seed{{}, {"Item_LastKey00_00", "Item_Record00_00"}});
        play.openFor("Btn_R00_Door00_02");
        ASSERT_TRUE(play.shown("R00_Door00_01"));
        if (*c.selected) { ASSERT_TRUE(play.tapItem(c.selected)); }
        tapAt(play, drawnCentre(drawn, "Btn_R00_Door00_02", "R00_Door00_01", "Door00/lock"));
        play.advance(1.5);
        EXPECT_EQ(play.key("PL00_Set_Item_LastKey00_00"), c.used ? 1 : 0);
        EXPECT_EQ(play.shown("Movie_Panel"), c.used);
        EXPECT_EQ(play.shown("R00_Door00_02"), !c.used);
        EXPECT_EQ(play.inBar("Item_LastKey00_00"), !c.used);
    }
}

// A view change still under way would drop the cut-in's first frame after its key was stored.
TEST(ItemUse, AUseDuringAViewChangeIsDroppedBeforeAnythingIsStored) {
    for (const char* handler : {"Script_Btn_R01_Mailbox00_02", "Script_Btn_R03_Clock00_03"}) {
        SCOPED_TRACE(handler);
        Play play(Seed{{}, {"Item_Knob00_00", "Item_Battery00_00"}});
        ASSERT_TRUE(play.tapItem(std::string(handler).find("Mailbox") != std::string::npos ? "Item_Knob00_00" : "Item_Battery00_00"));
        play.g().fadeInModule00(&play.world().get("R00_R00Wall00_00"), "ZOOM01");
        ASSERT_FALSE(play.g().isMove);
        play.g().call(handler);
        play.advance(1.5);
        EXPECT_FALSE(play.store().HasKey("PL00_Set_Item_Knob00_00"));
        EXPECT_FALSE(play.store().HasKey("PL00_Set_Item_Battery00_00"));
        EXPECT_TRUE(play.inBar("Item_Knob00_00"));
        EXPECT_TRUE(play.inBar("Item_Battery00_00"));
        EXPECT_FALSE(play.shown("Movie_Panel"));
    }
}

// ---- uses that play a cut-in ----

TEST(ItemUse, EveryCutInUseStoresFirstAndTheCutInGivesTheRewardAtItsEnd) {
    for (const CutInUseRow& u : cutInUseRows()) {
        if (u.cutIn == "Movie_Door00_00") continue;  // its end leads into the ending: CutInTest
        SCOPED_TRACE(std::string(u.view));
        const CutInRow* c = findCutIn(u.cutIn);
        ASSERT_NE(c, nullptr);
        std::string item(u.item), hotspot = hotspotObjectName(u.view), reward(c->reward);
        Play play(Seed{{}, {item}});
        ASSERT_TRUE(play.use(item, hotspot));
        EXPECT_EQ(play.key(std::string(u.useKey)), 1);
        EXPECT_EQ(play.store().unsaved(), 0u);
        EXPECT_EQ(play.inBar(item), !u.usedUp);
        if (u.hint != kNoHint) { EXPECT_EQ(play.key("PL00_HintCt"), u.hint); }
        if (!u.sound.empty()) { EXPECT_TRUE(play.heard(u.sound)); }
        if (u.change) {
            EXPECT_EQ(play.roomPicture(u.change->room), test::lowerCase(std::string(u.change->picture)));
            EXPECT_EQ(play.picture(std::string(u.change->wall)), play.picture(std::string(u.change->sibling)));
        }
        EXPECT_TRUE(play.shown("Movie_Panel"));
        play.step();
        EXPECT_TRUE(play.shown(std::string(u.cutIn)));
        EXPECT_FALSE(play.shown("zoomDBtn"));
        // The reward comes only at the end.
        if (!reward.empty()) { EXPECT_FALSE(play.store().HasKey("PL00_" + reward)); }
        play.advance(12);
        EXPECT_FALSE(play.shown("Movie_Panel"));
        EXPECT_FALSE(play.shown(std::string(u.cutIn)));
        if (c->hint >= 0) { EXPECT_EQ(play.key("PL00_HintCt"), c->hint); }
        if (!reward.empty()) {
            EXPECT_EQ(play.key("PL00_" + reward), 1);
            EXPECT_TRUE(play.inBar(reward));
            EXPECT_EQ(play.closeUp(), reward);
        }
        if (!c->view.empty()) { EXPECT_TRUE(play.shown(std::string(c->view))); }
        EXPECT_TRUE(play.shown("zoomDBtn"));
    }
}

TEST(ItemUse, TheScissorsAndTheUmbrellaStayForTheirSecondUse) {
    Play play(Seed{{}, {"Item_Scissors00_00"}});
    ASSERT_TRUE(play.use("Item_Scissors00_00", "Btn_R01_UmbrellaStand00_02"));
    play.advance(5);
    EXPECT_TRUE(play.inBar("Item_Scissors00_00"));
    EXPECT_TRUE(play.inBar("Item_Umbrella00_00"));
    play.backToRoom();
    ASSERT_TRUE(play.use("Item_Umbrella00_00", "Btn_R00_Light00_03"));
    play.advance(5);
    EXPECT_TRUE(play.inBar("Item_Umbrella00_00"));
    EXPECT_TRUE(play.inBar("Item_Knob00_00"));
    EXPECT_EQ(play.key("PL00_HintCt"), 3);
    play.backToRoom();
    ASSERT_TRUE(play.use("Item_Umbrella00_00", "Btn_R05_Box03_03"));
    EXPECT_FALSE(play.inBar("Item_Umbrella00_00"));
    EXPECT_EQ(play.key("PL00_Set_Item_Umbrella01_00"), 1);
    EXPECT_EQ(play.key("PL00_HintCt"), 32);
}

// A use whose reward would find no slot is refused before anything is stored; one that takes
// its item away makes its own room.
TEST(ItemUse, AUseWhoseRewardWouldNotFitIsRefusedBeforeAnythingIsStored) {
    struct Case {
        const char* item;
        const char* hotspot;
        const char* key;
        const char* reward;  // "" when the use is refused
    };
    const Case cases[] = {
        {"Item_Scissors00_00", "Btn_R01_UmbrellaStand00_02", "PL00_Set_Item_Scissors00_00", ""},
        {"Item_Umbrella00_00", "Btn_R00_Light00_03", "PL00_Set_Item_Umbrella00_00", ""},
        {"Item_Cookie01_00", "Btn_R01_Dog00_02", "PL00_Set_Item_Cookie01_00", "Item_Driver00_00"},
        {"Item_IcedCoffee00_00", "Btn_R03_Pig00_02", "PL00_Set_Item_IcedCoffee00_00", "Item_SmallKey00_00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        bool refused = !*c.reward;
        Play play(Seed{{}, {c.item, "Item_Battery00_00", "Item_Record00_00", "Item_BigFork00_00", "Item_Pudding00_00"}});
        ASSERT_TRUE(play.use(c.item, c.hotspot));
        EXPECT_EQ(play.store().HasKey(c.key), !refused);
        EXPECT_EQ(play.shown("Movie_Panel"), !refused);
        EXPECT_EQ(play.heard("PlayDoNotOpenAudio"), refused);
        if (refused) {
            EXPECT_TRUE(play.inBar(c.item));
            EXPECT_EQ(play.key("PL00_HintCt"), 0);
            EXPECT_EQ(play.roomPicture(1), "room01_00");
        } else {
            play.advance(8);
            EXPECT_EQ(play.items().itemInSlot(0), c.reward);
        }
    }
}

// ---- the dog ----

TEST(ItemUse, TheDogTakesEachCookieInTurnAndOtherwiseBarksOrWhines) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> keys;
        const char* select;
        const char* sound;  // "" when a cut-in plays instead
        const char* reward;
    };
    const Case cases[] = {
        {"nothing selected", {}, "", "Play_dog1", ""},
        {"something else", {}, "Item_Battery00_00", "Play_dog1", ""},
        {"the first cookie", {}, "Item_Cookie00_00", "", "Item_Handle00_00"},
        {"the second cookie", {{"PL00_Set_Item_Cookie00_00", 1}}, "Item_Cookie01_00", "", "Item_Driver00_00"},
        {"fed twice, nothing", {{"PL00_Set_Item_Cookie01_00", 1}}, "", "Play_dog_whine2", ""},
        {"fed twice, a cookie", {{"PL00_Set_Item_Cookie01_00", 1}}, "Item_Cookie00_00", "Play_dog_whine2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play play(Seed{c.keys, {"Item_Cookie00_00", "Item_Cookie01_00", "Item_Battery00_00"}});
        play.g().fadeInModule00(&play.world().get("R01_Dog00_01"), "ZOOM02");
        play.step();
        if (*c.select) { ASSERT_TRUE(play.tapItem(c.select)); }
        ASSERT_TRUE(play.tap("Btn_R01_Dog00_02"));
        if (*c.sound) {
            EXPECT_EQ(play.sounds(), std::vector<std::string>{test::clipOf(c.sound)});
            EXPECT_FALSE(play.shown("Movie_Panel"));
            EXPECT_TRUE(play.inBar("Item_Cookie00_00"));
            EXPECT_TRUE(play.inBar("Item_Cookie01_00"));
            continue;
        }
        EXPECT_EQ(play.key(std::string("PL00_Set_") + c.select), 1);
        EXPECT_FALSE(play.inBar(c.select));
        EXPECT_TRUE(play.shown("Movie_Panel"));
        play.advance(7);
        // The view the cookie was given from stays, with the new item's close-up over it.
        EXPECT_TRUE(play.shown("R01_Dog00_01"));
        EXPECT_EQ(play.closeUp(), c.reward);
        EXPECT_TRUE(play.inBar(c.reward));
    }
}

// ---- the buttons on the item close-ups ----

TEST(ItemUse, ExaminingAnItemTurnsItIntoItsExaminedSelfOnce) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> keys;
        const char* item;
        const char* button;
        const char* becomes;  // "" when nothing changes
        int hint;
    };
    const Case cases[] = {
        {"the pen", {{"PL00_Item_Paper00_00", 1}}, "Item_FountainPen00_00", "Btn_Item_Get_FountainPen01_00",
         "Item_FountainPen01_00", 0},
        {"the pen with the paper still on it", {}, "Item_FountainPen00_00", "Btn_Item_Get_FountainPen01_00", "", 0},
        {"the pen examined before", {{"PL00_Item_Paper00_00", 1}, {"PL00_Item_FountainPen01_00", 1}},
         "Item_FountainPen00_00", "Btn_Item_Get_FountainPen01_00", "", 0},
        {"the name tag", {}, "Item_NameTag00_00", "Btn_Item_Get_NameTag01_00", "Item_NameTag01_00", 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play play(Seed{c.keys, {c.item, "Item_Scissors00_00"}});
        LogCapture log;
        ASSERT_TRUE(play.tapItem(c.item));
        ASSERT_TRUE(play.tapItem(c.item));
        ASSERT_EQ(play.closeUp(), c.item);
        if (play.shown("Btn_Item_Get_Paper00_00")) {
            // The paper lies over a corner of the pen; the pen's own button is the rest of it.
            GameObject& pen = play.world().get(c.button);
            Vec2 at = pen.rect().worldMatrix().apply({pen.rect().rect().x + 40, pen.rect().rect().y + pen.rect().rect().h - 40});
            play.world().engine.queueInput({InputEvent::Kind::PointerDown, at});
            play.world().engine.queueInput({InputEvent::Kind::PointerUp, at});
            play.step();
        } else {
            ASSERT_TRUE(play.tap(c.button));
        }
        if (!*c.becomes) {
            // Refused by the button itself, not missed: the refusal for the lying paper says so.
            if (c.keys.empty()) { EXPECT_TRUE(log.contains("Item_Paper00_00 still lies on this close-up")); }
            EXPECT_TRUE(play.inBar(c.item));
            EXPECT_EQ(play.closeUp(), c.item);
            continue;
        }
        EXPECT_FALSE(play.inBar(c.item));
        EXPECT_TRUE(play.inBar(c.becomes));
        EXPECT_EQ(play.key(std::string("PL00_") + c.becomes), 1);
        EXPECT_EQ(play.closeUp(), c.becomes);
        EXPECT_EQ(play.key("PL00_HintCt"), c.hint);
        EXPECT_TRUE(play.heard("PlayGetItemAudio"));
    }
}

TEST(ItemUse, CombiningTwoItemsOnACloseUpPlaysTheirCutIn) {
    struct Case {
        const char* closeUp;
        const char* second;
        const char* button;
        std::vector<std::string> usedUp;
        const char* key;
        const char* reward;
        int hint;
    };
    const Case cases[] = {
        {"Item_Paper00_00", "Item_Scissors00_00", "Btn_Item_Paper00_00", {"Item_Paper00_00"}, "PL00_Set_Item_Paper00_00",
         "Item_Paper01_00", 14},
        {"Item_FountainPen01_00", "Item_InkConverter00_00", "Btn_Item_FountainPen01_00",
         {"Item_FountainPen01_00", "Item_InkConverter00_00"}, "PL00_Set_Item_InkConverter00_00", "Item_InkFountainPen00_00",
         22},
        {"Item_Scissors00_00", "Item_Envelope00_00", "Btn_Item_Scissors00_00", {"Item_Scissors00_00", "Item_Envelope00_00"},
         "PL00_Set_Item_Envelope00_00", "Item_Record00_00", 43},
        {"Item_Envelope00_00", "Item_Scissors00_00", "Btn_Item_Envelope00_00", {"Item_Scissors00_00", "Item_Envelope00_00"},
         "PL00_Set_Item_Envelope00_00", "Item_Record00_00", 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Play play(Seed{{}, {c.closeUp, c.second, "Item_Umbrella00_00"}});
        // The close-up of the first, the second selected over it: the wrong one first.
        ASSERT_TRUE(play.tapItem(c.closeUp));
        ASSERT_TRUE(play.tapItem(c.closeUp));
        ASSERT_TRUE(play.tapItem("Item_Umbrella00_00"));
        ASSERT_TRUE(play.tap(c.button));
        EXPECT_FALSE(play.store().HasKey(c.key));
        EXPECT_FALSE(play.shown("Movie_Panel"));
        ASSERT_TRUE(play.tapItem(c.second));
        ASSERT_TRUE(play.tap(c.button));
        EXPECT_EQ(play.key(c.key), 1);
        EXPECT_EQ(play.closeUp(), "");
        for (auto& u : c.usedUp) EXPECT_FALSE(play.inBar(u)) << u;
        EXPECT_TRUE(play.inBar("Item_Umbrella00_00"));
        EXPECT_TRUE(play.shown("Movie_Panel"));
        play.advance(5);
        EXPECT_TRUE(play.inBar(c.reward));
        EXPECT_EQ(play.closeUp(), c.reward);
        EXPECT_EQ(play.key("PL00_HintCt"), c.hint);
        EXPECT_EQ(play.inBar("Item_Scissors00_00"), std::string(c.closeUp) == "Item_Paper00_00");
    }
}

// ---- the room pictures ----

TEST(ItemUse, AChangedRoomKeepsItsPictureAfterARestart) {
    for (const CutInUseRow& u : cutInUseRows()) {
        if (!u.change) continue;
        SCOPED_TRACE(std::string(u.view));
        test::TempDir dir;
        std::string changed = test::lowerCase(std::string(u.change->picture));
        {
            Play play(Seed{{}, {std::string(u.item)}}, dir.path());
            std::string sibling = play.picture(std::string(u.change->sibling));
            ASSERT_TRUE(play.use(std::string(u.item), hotspotObjectName(u.view)));
            EXPECT_EQ(play.roomPicture(u.change->room), changed);
            EXPECT_EQ(play.picture(std::string(u.change->wall)), sibling);
            play.advance(12);
        }
        Play again(Seed{}, dir.path());
        EXPECT_EQ(again.roomPicture(u.change->room), changed);
        EXPECT_EQ(again.picture(std::string(u.change->wall)), again.picture(std::string(u.change->sibling)));
    }
    // The handle, placed at once, changes room 1 over the scissors' change.
    Play play(Seed{{{"PL00_Set_Item_Scissors00_00", 1}}, {"Item_Handle00_00"}});
    EXPECT_EQ(play.roomPicture(1), "room01_01");
    ASSERT_TRUE(play.use("Item_Handle00_00", "Btn_R01_Room02Door00_03"));
    EXPECT_EQ(play.roomPicture(1), "room01_02");
    EXPECT_EQ(play.picture("R01_R01Wall00_00"), play.picture("R01_R01Wall00_02"));
}

}  // namespace
}  // namespace pelora
