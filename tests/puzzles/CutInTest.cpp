// The cut-ins in the real game scene: each one's frames, their times and sounds and its end;
// the cranks; the door handing over to the ending; and the rewards a kill cut short, handed
// over at the next start.
#include <gtest/gtest.h>

#include <cmath>

#include "puzzles/CutInTable.h"
#include "puzzles/ItemUseTable.h"
#include "platform/Log.h"
#include "puzzles/ItemUsePlay.h"

namespace pelora {
namespace {

using test::Play;
using test::Seed;

constexpr double kFrame = 1.0 / 24;

struct Watched {
    std::vector<double> frameTimes;  // when each frame of the cut-in first showed, from the first
    std::vector<std::string> misplaced;  // frames that did not cover the canvas when they showed
    double end = -1;                 // when the panel went
    std::vector<std::string> sounds;
};

// Where a frame lies on the canvas: a film strip shifted aside shows half a picture.
bool coversCanvas(const GameObject& o) {
    Rect r = o.rect().rect();
    Affine m = o.rect().worldMatrix();
    Vec2 lo = m.apply({r.x, r.y}), hi = m.apply({r.x + r.w, r.y + r.h});
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.5f; };
    return near(lo.x, 0) && near(lo.y, 0) && near(hi.x, kCanvasWidth) && near(hi.y, kCanvasHeight);
}

// Starts the cut-in and watches it frame by frame until its panel goes (or 15 s pass).
Watched watch(Play& play, const std::string& first) {
    std::vector<std::string> frames;
    for (auto f : cutInFrames())
        if (f.substr(0, f.size() - 2) == first.substr(0, first.size() - 2)) frames.emplace_back(f);
    Watched r;
    r.frameTimes.assign(frames.size(), -1);
    play.g().startCutIn(first);
    double t0 = -1;
    for (int n = 0; n < int(15 / kFrame); ++n) {
        play.step();
        double now = play.world().engine.time().unscaledTime;
        for (size_t k = 0; k < frames.size(); ++k)
            if (r.frameTimes[k] < 0 && play.shown(frames[k])) {
                if (t0 < 0) t0 = now;
                r.frameTimes[k] = now - t0;
                if (!coversCanvas(play.world().get(frames[k]))) r.misplaced.push_back(frames[k]);
            }
        if (t0 >= 0 && !play.shown("Movie_Panel")) {
            r.end = now - t0;
            break;
        }
    }
    r.sounds = play.sounds();
    return r;
}

TEST(CutIn, EveryCutInShowsItsFramesInTurnWithItsSoundsAndEnds) {
    struct Case {
        const char* first;
        std::vector<double> frames;  // seconds from the first frame
        double end;
        std::vector<std::string> sounds;  // clip names, in order
    };
    const std::string get = "decision3";  // the get-item sound of the reward
    const Case cases[] = {
        {"Movie_UmbrellaStand00_00", {0, 2}, 4, {"scissors4", get}},
        {"Movie_Light00_00", {0, 2}, 4, {"sei_ge_kiita_taoreotosu01", get}},
        {"Movie_Post00_00", {0, 2}, 4, {"electricity_switch1", "futa"}},
        {"Movie_Dog00_00", {0, 2, 4}, 6, {"dog1", get}},
        {"Movie_Dog01_00", {0, 2, 4}, 6, {"dog1", get}},
        {"Movie_Paper00_00", {0, 2}, 4, {"hasami_kami", get}},
        {"Movie_FountainPen00_00", {0}, 2, {get}},
        {"Movie_Note00_00", {0, 2}, 4, {}},
        {"Movie_RoastingMachine00_00", {0, 2}, 6, {"spin", get}},
        {"Movie_Mill00_00", {0, 2, 6}, 8, {"pencil_sharpener02", get}},
        {"Movie_Bear00_00", {0, 2, 4}, 6, {"sosogu00", "sosogu01", get}},
        {"Movie_Pig00_00", {0, 2, 4}, 6, {get}},
        {"Movie_Sample00_00", {0, 2}, 4, {"kachako"}},
        {"Movie_Box03_00", {0, 2}, 4, {}},
        {"Movie_Signboard00_00", {0, 2, 4}, 6, {"electricity_switch1", "futa"}},
        {"Movie_Camera00_00", {0, 2}, 4, {"futa", get}},
        {"Movie_Envelope00_00", {0, 2}, 4, {"hasami_kami", get}},
        {"Movie_Bear01_00", {0, 2}, 4, {get}},
        {"Movie_Seal00_00", {0, 2, 4}, 6, {"koneko", get}},
        {"Movie_Door00_00", {0, 2}, 4, {"room_door_o"}},
    };
    ASSERT_EQ(std::size(cases), cutInRows().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Play play;
        Watched r = watch(play, c.first);
        ASSERT_EQ(r.frameTimes.size(), c.frames.size());
        // Each step waits for the frame before it to show, a frame after it was asked for.
        for (size_t k = 0; k < c.frames.size(); ++k) EXPECT_NEAR(r.frameTimes[k], c.frames[k], 0.2) << "frame " << k;
        EXPECT_NEAR(r.end, c.end, 0.25);
        EXPECT_TRUE(r.misplaced.empty()) << "drawn beside the canvas: " << testing::PrintToString(r.misplaced);
        EXPECT_EQ(r.sounds, c.sounds);
        for (auto f : cutInFrames()) EXPECT_FALSE(play.shown(std::string(f))) << f;
        EXPECT_FALSE(play.g().crankObjects[0]->activeSelf());
        EXPECT_FALSE(play.g().crankObjects[1]->activeSelf());
        const CutInRow* row = findCutIn(c.first);
        if (!row->reward.empty()) { EXPECT_EQ(play.closeUp(), row->reward); }
    }
}

TEST(CutIn, TheEnvelopeWaitsASecondCutsAndShowsTheRecordFourSecondsInAll) {
    Play play;
    play.g().startCutIn("Movie_Envelope00_00");
    play.step();
    ASSERT_TRUE(play.shown("Movie_Envelope00_00"));
    play.advance(0.9);
    EXPECT_TRUE(play.sounds().empty());
    play.advance(0.2);
    EXPECT_EQ(play.sounds(), std::vector<std::string>{"hasami_kami"});
    EXPECT_FALSE(play.shown("Movie_Envelope00_01"));
    play.advance(1.0);
    EXPECT_TRUE(play.shown("Movie_Envelope00_01"));
    // The cutting sound is stopped as the record shows.
    bool stopped = false;
    for (auto& e : play.world().backend.recorder().history()) stopped |= e.kind == AudioEvent::Kind::Stop;
    EXPECT_TRUE(stopped);
    play.advance(1.7);
    EXPECT_FALSE(play.inBar("Item_Record00_00"));
    play.advance(0.4);
    EXPECT_TRUE(play.inBar("Item_Record00_00"));
    EXPECT_EQ(play.key("PL00_HintCt"), 43);
}

TEST(CutIn, TheCranksTurnThreeTimesBeforeWhatFollows) {
    struct Case {
        const char* first;
        int crank;
        const char* after;  // what follows the turn: the reward, or a frame
        bool afterIsFrame;
    };
    const Case cases[] = {
        {"Movie_RoastingMachine00_00", 0, "Item_CoffeeBeans00_00", false},
        {"Movie_Mill00_00", 1, "Movie_Mill00_02", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Play play;
        GameObject* crank = play.g().crankObjects[c.crank];
        ASSERT_NE(crank, nullptr);
        crank->rect().rotationZ = 0;
        auto happened = [&] { return c.afterIsFrame ? play.shown(c.after) : play.inBar(c.after); };
        play.g().startCutIn(c.first);
        play.step();
        // The second frame shows at 2 s, its sound step a second later starts the turn.
        int frames = 0;
        while (!crank->activeInHierarchy() && frames < 100) play.step(), ++frames;
        EXPECT_NEAR(frames * kFrame, 3.0, 0.2);
        play.advance(1.5);
        EXPECT_NEAR(crank->rect().rotationZ, -540, 20);  // linear: half way, one and a half turns
        EXPECT_FALSE(happened());
        play.advance(1.3);
        EXPECT_FALSE(happened());
        play.advance(0.3);
        EXPECT_FLOAT_EQ(crank->rect().rotationZ, -1080);
        EXPECT_TRUE(happened());
    }
}

TEST(CutIn, TheDoorOpensOntoTheEndingByName) {
    Play play(Seed{{}, {"Item_LastKey00_00"}});
    ASSERT_TRUE(play.use("Item_LastKey00_00", "Btn_R00_Door00_03"));
    EXPECT_EQ(play.key("PL00_Set_Item_LastKey00_00"), 1);
    EXPECT_TRUE(play.heard("Play_keyin1"));
    play.advance(4.2);
    EXPECT_FALSE(play.shown("Movie_Panel"));
    EXPECT_TRUE(play.shown("R00_Door00_03"));
    EXPECT_TRUE(play.g().IsInvoking("Btn_R00_End"));
    EXPECT_FALSE(play.inBar("Item_LastKey00_00"));
}

TEST(CutIn, AfterTheExitKeyHasTurnedTheKeyholeLeadsToTheEndingAgain) {
    // A kill during the door's cut-in (or a continue after the ending) finds the key used.
    Play play(Seed{{{"PL00_Set_Item_LastKey00_00", 1}}, {}});
    ASSERT_TRUE(play.use("", "Btn_R00_Door00_03"));
    play.step();
    EXPECT_TRUE(play.heard("PlayOpenDoorAudio"));
    EXPECT_TRUE(play.shown("R00_Door00_03"));
    EXPECT_TRUE(play.g().IsInvoking("Btn_R00_End"));
}

TEST(CutIn, TheRecordPlayerTakesTheRecordAndItsCutInBringsThePudding) {
    Play play(Seed{{}, {"Item_Record00_00"}});
    ASSERT_TRUE(play.use("Item_Record00_00", "Btn_R02_RecordPlayer00_02"));
    EXPECT_TRUE(play.shown("Set_Record00_00"));
    EXPECT_TRUE(play.heard("Play_Kachi"));
    play.advance(1.2);
    EXPECT_TRUE(play.heard("Play_kachako"));
    EXPECT_TRUE(play.shown("R02_RecordPlayer00_02"));
    EXPECT_EQ(play.key("PL00_HintCt"), 44);
    // The lock on it is solved elsewhere; its cut-in is this part's.
    play.store().SetInt("PL00_CheckRecordPlayer00", 1);
    play.g().startCutIn("Movie_Bear01_00");
    play.advance(4.3);
    EXPECT_TRUE(play.inBar("Item_Pudding00_00"));
    EXPECT_EQ(play.key("PL00_HintCt"), 45);
    EXPECT_TRUE(play.shown("R02_RecordPlayer00_03"));
    EXPECT_FALSE(play.shown("R02_RecordPlayer00_02"));
}

// The record player's cut-in follows its lock, not an item use: an item the player selected
// before it is let go when the reward's close-up opens, so the bar's frame and the close-up
// never show two different items.
TEST(CutIn, ARewardsCloseUpOpensWithNoOtherItemStillSelected) {
    Play play(Seed{{}, {"Item_Knob00_00"}});
    play.store().SetInt("PL00_CheckRecordPlayer00", 1);
    ASSERT_TRUE(play.tapItem("Item_Knob00_00"));
    ASSERT_EQ(play.items().getSelectItemName(), "Item_Knob00_00");
    play.g().startCutIn("Movie_Bear01_00");
    play.advance(4.3);
    EXPECT_EQ(play.closeUp(), "Item_Pudding00_00");
    EXPECT_EQ(play.items().getSelectItemName(), "");
    for (GameObject* frame : play.items().ItemListFrameBackPanel) EXPECT_FALSE(frame->activeSelf()) << frame->name();
    // The knob is selected again from scratch: one tap marks it, the close-up stays the pudding's.
    ASSERT_TRUE(play.tapItem("Item_Knob00_00"));
    EXPECT_EQ(play.items().getSelectItemName(), "Item_Knob00_00");
}

TEST(CutIn, ANameThatStartsNoCutInIsRefusedAloud) {
    Play play;
    LogCapture log;
    play.g().startCutIn("Movie_Dog00_01");
    play.step();
    EXPECT_FALSE(play.shown("Movie_Panel"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Movie_Dog00_01"));
}

// ---- what a kill cut short ----

TEST(CutIn, ARewardAKillCutShortIsHandedOverQuietlyAtTheNextStart) {
    test::TempDir dir;
    {
        Play play(Seed{{}, {"Item_Cookie00_00"}}, dir.path());
        play.openFor("Btn_R01_Dog00_02");
        ASSERT_TRUE(play.tapItem("Item_Cookie00_00"));
        ASSERT_TRUE(play.tap("Btn_R01_Dog00_02"));
        play.advance(3);
        ASSERT_TRUE(play.shown("Movie_Dog00_01"));
        play.kill();
    }
    Play again(Seed{}, dir.path());
    EXPECT_TRUE(again.inBar("Item_Handle00_00"));
    EXPECT_FALSE(again.inBar("Item_Cookie00_00"));
    EXPECT_EQ(again.key("PL00_Item_Handle00_00"), 1);
    EXPECT_EQ(again.key("PL00_HintCt"), 6);
    EXPECT_EQ(again.store().unsaved(), 0u);
    EXPECT_EQ(again.closeUp(), "");
    EXPECT_EQ(std::count(again.startSounds.begin(), again.startSounds.end(), "decision3"), 0);
    EXPECT_FALSE(again.shown("Movie_Panel"));
    // The handle then works as if the dog had brought it.
    ASSERT_TRUE(again.use("Item_Handle00_00", "Btn_R01_Room02Door00_03"));
    EXPECT_EQ(again.key("PL00_Set_Item_Handle00_00"), 1);
}

TEST(CutIn, EveryInterruptedCutInOwesExactlyWhatItsEndWouldHaveGiven) {
    for (const CutInRow& c : cutInRows()) {
        SCOPED_TRACE(std::string(c.first));
        // The use is stored, its item gone; nothing of the end has happened.
        Play play(Seed{{{std::string(c.startKey), 1}, {"PL00_HintCt", 1}}, {"Item_Scissors00_00"}});
        if (!c.reward.empty()) {
            EXPECT_TRUE(play.inBar(std::string(c.reward)));
            EXPECT_EQ(play.key("PL00_" + std::string(c.reward)), 1);
        }
        EXPECT_EQ(play.key("PL00_HintCt"), c.hint >= 0 ? c.hint : 1);
        EXPECT_EQ(play.items().itemInSlot(0), "Item_Scissors00_00");
    }
}

TEST(CutIn, NothingIsHandedOverTwiceOrIntoAFullBar) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> keys;
        std::vector<std::string> bar;
        const char* notInBar;
        int hint;
    };
    const std::vector<std::string> five = {"Item_Scissors00_00", "Item_Battery00_00", "Item_Record00_00", "Item_BigFork00_00",
                                           "Item_Pudding00_00"};
    const Case cases[] = {
        {"the handle was given and used", {{"PL00_Set_Item_Cookie00_00", 1}, {"PL00_Item_Handle00_00", 1}, {"PL00_HintCt", 9}},
         {}, "Item_Handle00_00", 9},
        {"the note's step is behind", {{"PL00_Set_Item_InkFountainPen00_00", 1}, {"PL00_HintCt", 30}}, {}, "", 30},
        {"the bar is full", {{"PL00_Set_Item_Cookie00_00", 1}, {"PL00_HintCt", 5}}, five, "Item_Handle00_00", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play play(Seed{c.keys, c.bar});
        if (*c.notInBar) { EXPECT_FALSE(play.inBar(c.notInBar)); }
        EXPECT_EQ(play.key("PL00_HintCt"), c.hint);
    }
    // The full bar's reward stays owed: its flag is not set, so a later start with room hands it over.
    test::TempDir dir;
    {
        Play full(Seed{{{"PL00_Set_Item_Cookie00_00", 1}}, five}, dir.path());
        EXPECT_FALSE(full.store().HasKey("PL00_Item_Handle00_00"));
        full.g().delItem("Item_Record00_00");
        full.store().Save();
    }
    Play later(Seed{}, dir.path());
    EXPECT_TRUE(later.inBar("Item_Handle00_00"));
    EXPECT_EQ(later.key("PL00_HintCt"), 6);
}

}  // namespace
}  // namespace pelora
