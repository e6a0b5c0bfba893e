// The locks in the real game scene, tapped through the input path as a player would: each
// answer opens its lock, stores its key at once and leads to its after-view on time; a wrong
// entry puts the lock back at its start and stores nothing; the wheels wrap, the clock turns
// all the way round, the tap locks count their taps, the swap puzzle lifts and swaps, the
// keypad shifts, the lamps play in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "game/PL00_GameObject.h"
#include "platform/Log.h"
#include "puzzles/LockTable.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

using test::World;
using test::gameScene;

// Clip and sprite names are compared in lower case throughout this file, so a change of case in a
// name breaks no test. The cast to unsigned char is needed because tolower is undefined for a
// negative char.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A started scene with input released and one lock view open at level 2.
struct AtLock {
    // Each AtLock owns a World of its own, so the locks tried in a loop share neither entries nor
    // sound history.
    World w{gameScene()};
    explicit AtLock(const std::string& view, const std::string& tag = "ZOOM02") {
        w.startGame();
        w.advance(2.1);
        w.openView(view, tag);
        // This comes last in the constructor, so that sounds made while starting the scene and
        // opening the view don't count. The checks for silence and for an exact number of sounds
        // depend on it.
        w.backend.recorder().clearHistory();
    }
    PL00_GameObject& g() { return w.game(); }
    // The step lets the tap take effect before the caller looks at the result. A failed
    // ASSERT_TRUE leaves this function but not the test, so the checks after a missed tap still
    // run and may fail in its wake.
    void tap(const std::string& name) {
        ASSERT_TRUE(w.tap(name)) << name << " cannot be tapped";
        w.step();
    }
    // Zero times is a valid call: a wheel or dial whose answer is 0 is simply left at its start.
    void tapTimes(const std::string& name, int times) {
        for (int k = 0; k < times; ++k) tap(name);
    }
    // The effects played since the view opened, by clip name, lower-cased.
    std::vector<std::string> played() {
        std::vector<std::string> out;
        for (const AudioEvent& e : w.backend.recorder().history())
            if (e.kind == AudioEvent::Kind::Play && e.channelName == "SoundEffects") out.push_back(lower(e.clip));
        return out;
    }
    // Part of a clip's name is enough for a match. The answer covers all the time since the
    // history was last cleared, so it tells that a sound has been played by now, not when.
    bool playedClip(const std::string& clip) {
        auto p = played();
        return std::any_of(p.begin(), p.end(), [&](const std::string& c) { return c.find(lower(clip)) != std::string::npos; });
    }
    // An object without an image or sprite gives "", so the comparison fails with a readable
    // message instead of following a null pointer.
    std::string pictureOf(const std::string& name) {
        Image* img = w.get(name).image();
        return img && img->sprite ? lower(img->sprite->name) : "";
    }
    // The value alone is not enough: nothing in the store may be waiting to be saved, as a kill
    // would lose it. A pending change to some other key makes this false too.
    bool stored(std::string_view key) { return w.store.GetInt(std::string(key)) == 1 && w.store.unsaved() == 0; }
};

// Builds the object name of one control, so operation "Btn_R00_ButtonBox00Button" with 1 gives
// "Btn_R00_ButtonBox00Button_1".
std::string control(std::string_view op, int n) { return std::string(op) + "_" + std::to_string(n); }

// The loops over the wheel, dial and tap tables open their views through this list, so a lock
// added to one of those tables needs a row here. Without it the name is "" and no lock view is
// opened by its proper name. The swap puzzle, keypad and lamps name their views directly in their
// tests.
const char* lockView(std::string_view lock) {
    static const std::pair<std::string_view, const char*> views[] = {
        {"Mailbox00", "R01_Mailbox00_02"},    {"Box01", "R02_Box01_01"},
        {"Shelf00", "R03_Shelf00_03"},        {"Shelf01", "R03_Shelf01_03"},
        {"Room05Door00", "R03_Room05Door00_03"}, {"Shelf02", "R03_Shelf02_03"},
        {"Sign00", "R00_Sign00_03"},          {"Clock00", "R03_Clock00_03"},
        {"Room04Door00", "R03_Room04Door00_03"}, {"Box00", "R00_Box00_03"},
        {"Note00", "R01_Note00_03"},          {"Box03", "R05_Box03_03"},
        {"RecordPlayer00", "R02_RecordPlayer00_02"},
    };
    for (auto& [l, v] : views)
        if (l == lock) return v;
    return "";
}

// A missing row throws, so the test fails with the handler's name, and the callers can use the
// returned row without a check.
const AfterViewEntry& afterOf(std::string_view handler) {
    for (auto& a : afterViews())
        if (a.handler == handler) return a;
    throw std::runtime_error("no after-view " + std::string(handler));
}

// ---- wheels ----

TEST(WheelLocks, EachAnswerOpensStoresItsKeyAndShowsTheAfterViewOnTime) {
    // The index k serves both the table and the scene's wheelLock, so the two must keep the same
    // order.
    for (size_t k = 0; k < wheelLocks().size(); ++k) {
        const WheelLockEntry& e = wheelLocks()[k];
        SCOPED_TRACE(std::string(e.name));
        AtLock s(lockView(e.name));
        // A wheel starts at 0 and moves on by one with each tap, so the answer's value is also the
        // number of taps: a 3 takes three.
        for (size_t n = 0; n < e.answer.size(); ++n) s.tapTimes(control(e.control, int(n)), e.answer[n]);
        EXPECT_EQ(s.g().wheelLock[k].input, std::vector<int>(e.answer.begin(), e.answer.end()));
        s.tap(std::string(e.enter));
        EXPECT_TRUE(s.stored(e.solvedKey));
        // Among the wheel locks Room05Door00 alone moves the hint counter. For the others 0 is
        // expected, which is also what a fresh store must read.
        EXPECT_EQ(s.w.store.GetInt("PL00_HintCt"), e.name == "Room05Door00" ? 31 : 0);
        EXPECT_FALSE(s.w.shown("zoomDBtn"));
        const AfterViewEntry& after = afterOf(e.after);
        s.w.advance(1.3);  // next after 0.4 s, the after-view 1 s later
        EXPECT_FALSE(s.w.shown(std::string(after.view)));
        EXPECT_TRUE(s.playedClip("futa"));  // the lid opens
        // Now 1.5 s have passed since the entry. With the view still hidden at 1.3 s, the two
        // checks hold the expected 1.4 s between them.
        s.w.advance(0.2);
        EXPECT_TRUE(s.w.shown(std::string(after.view)));
        if (e.name == "Room05Door00") EXPECT_TRUE(s.playedClip("room_door_O"));
        // Solved, its controls do nothing, not even a sound.
        s.w.backend.recorder().clearHistory();
        int before = s.g().wheelLock[k].input[0];
        // call() reaches the handler by name instead of through a tap, so this checks that the
        // lock itself refuses, whether or not its buttons can still be reached.
        s.g().call(std::string(e.control), 0);
        s.g().call(std::string(e.enter));
        EXPECT_EQ(s.g().wheelLock[k].input[0], before);
        EXPECT_TRUE(s.played().empty());
    }
}

// The comparison n == 0 adds one tap to the first wheel and none to the others. Where that passes
// the last picture the wheel wraps, which is still wrong: on a wheel of two pictures, an answer of
// 1 becomes 0.
TEST(WheelLocks, AWrongEntryShowsTheFirstPicturesAgainAndStoresNothing) {
    for (size_t k = 0; k < wheelLocks().size(); ++k) {
        const WheelLockEntry& e = wheelLocks()[k];
        SCOPED_TRACE(std::string(e.name));
        AtLock s(lockView(e.name));
        // The answer with its first wheel one further.
        for (size_t n = 0; n < e.answer.size(); ++n) s.tapTimes(control(e.control, int(n)), e.answer[n] + (n == 0));
        s.tap(std::string(e.enter));
        EXPECT_FALSE(s.w.store.HasKey(std::string(e.solvedKey)));
        EXPECT_EQ(s.g().wheelLock[k].input, std::vector<int>(e.answer.size(), 0));
        std::string first = "Image_" + std::string(e.name) + "_0";
        EXPECT_EQ(s.w.get(first).image()->sprite, s.g().wheelLock[k].pictures.front());
        EXPECT_TRUE(s.w.shown("zoomDBtn"));
        // The wheel's clip may sound but no other, so a lid heard on a wrong entry fails here.
        for (const std::string& clip : s.played()) EXPECT_NE(clip.find("mobile_phone_pickup1"), std::string::npos) << clip;
        // Two seconds is longer than the 1.4 s a right entry takes to reach its after-view, so a
        // view change begun by mistake would have shown by now.
        s.w.advance(2);
        EXPECT_TRUE(s.w.shown(lockView(e.name)));
    }
}

TEST(WheelLocks, WheelsWrapAfterTheirLastPicture) {
    struct Case {
        int lock;  // row of wheelLocks()
        int taps;
        int value;
    } cases[] = {
        {0, 5, 5}, {0, 6, 0},  // Mailbox00: six pictures
        {1, 2, 2}, {1, 3, 0},  // Box01: three
        {2, 1, 1}, {2, 2, 0}, {2, 3, 1},  // Shelf00 alternates
        {4, 9, 9}, {4, 10, 0},  // the digits
    };
    // The expected value is the taps modulo the number of pictures: 6 taps on six pictures give 0,
    // 3 taps on two give 1. The taps go to wheel 1, so the number passed by the button matters as
    // well.
    for (const Case& c : cases) {
        const WheelLockEntry& e = wheelLocks()[c.lock];
        SCOPED_TRACE(std::string(e.name) + " x" + std::to_string(c.taps));
        AtLock s(lockView(e.name));
        s.tapTimes(control(e.control, 1), c.taps);
        EXPECT_EQ(s.g().wheelLock[c.lock].input[1], c.value);
        GameObject& wheel = s.w.get("Image_" + std::string(e.name) + "_1");
        const auto& shown = s.g().wheelLock[c.lock].pictures[c.value];
        EXPECT_EQ(wheel.image()->sprite, shown);
        // The wheel takes on the width of the picture it shows, so pictures of different widths
        // are not stretched to one size.
        EXPECT_FLOAT_EQ(wheel.rect().size().x, float(shown->width));
        EXPECT_EQ(s.played().size(), size_t(c.taps));
    }
}

TEST(WheelLocks, Shelf02ShowsLettersOnItsMiddleWheelsAndOpensOn23CE5) {
    AtLock s("R03_Shelf02_03");
    PL00_GameObject& g = s.g();
    // An ASSERT, because the lines below index this list up to 9.
    ASSERT_EQ(g.Sp_Shelf02_Alpha.size(), 10u);
    // At start the letter wheels show A, the others 0.
    EXPECT_EQ(s.w.get("Image_Shelf02_2").image()->sprite, g.Sp_Shelf02_Alpha[0]);
    EXPECT_EQ(s.w.get("Image_Shelf02_0").image()->sprite, g.wheelLock[5].pictures[0]);
    // The letter wheels count from A as 0, so C takes two taps and E four. The entry 2 3 C E 5 is
    // therefore 2, 3, 2, 4, 5 in taps.
    int taps[] = {2, 3, 2, 4, 5};
    for (int n = 0; n < 5; ++n) s.tapTimes(control("Btn_R03_ButtonShelf02", n), taps[n]);
    EXPECT_EQ(s.w.get("Image_Shelf02_2").image()->sprite, g.Sp_Shelf02_Alpha[2]);  // C
    EXPECT_EQ(s.w.get("Image_Shelf02_3").image()->sprite, g.Sp_Shelf02_Alpha[4]);  // E
    EXPECT_EQ(s.w.get("Image_Shelf02_4").image()->sprite, g.wheelLock[5].pictures[5]);
    // The letter wheels count on to Z (the tenth letter) and wrap like the digits.
    s.tapTimes(control("Btn_R03_ButtonShelf02", 3), 5);
    EXPECT_EQ(s.w.get("Image_Shelf02_3").image()->sprite, g.Sp_Shelf02_Alpha[9]);
    s.tap(control("Btn_R03_ButtonShelf02", 3));
    EXPECT_EQ(s.w.get("Image_Shelf02_3").image()->sprite, g.Sp_Shelf02_Alpha[0]);
    // The wheel was taken from E at 4 through 9 and back to 0, so four taps return it to E and
    // make the entry right again.
    s.tapTimes(control("Btn_R03_ButtonShelf02", 3), 4);
    s.tap("Btn_R03_EnterShelf02");
    EXPECT_TRUE(s.stored("PL00_CheckShelf02"));
}

// ---- dials ----

TEST(DialLocks, TheClockTurnsAWholeTurnInTwelveTaps) {
    AtLock s("R03_Clock00_03");
    GameObject& hour = s.w.get("Image_RotateClock00_0");
    s.tapTimes("Btn_R03_ImageRotateClock00_0", 11);
    EXPECT_EQ(s.g().dialLock[0].input[0], 11);
    // Each tap turns the hand by -30 degrees, so eleven taps give -330.
    EXPECT_FLOAT_EQ(hour.rect().rotationZ, -330);
    s.tap("Btn_R03_ImageRotateClock00_0");
    EXPECT_EQ(s.g().dialLock[0].input[0], 0);
    // The input wraps to 0 but the angle goes on to -360. An angle set back to 0 here would look
    // the same at rest, yet a turn towards it would run the wrong way round.
    EXPECT_FLOAT_EQ(hour.rect().rotationZ, -360);
    EXPECT_EQ(s.played(), std::vector<std::string>(12, s.played().front()));
    EXPECT_NE(s.played().front().find("kachi"), std::string::npos);
}

TEST(DialLocks, EachAnswerOpensAndAWrongOneTurnsTheDialsBack) {
    for (size_t k = 0; k < dialLocks().size(); ++k) {
        const DialLockEntry& e = dialLocks()[k];
        SCOPED_TRACE(std::string(e.name));
        {
            AtLock s(lockView(e.name));
            // One tap on the first dial has to be a wrong entry for every row. A dial lock whose
            // answer was 1 followed by zeros would open here and fail the test.
            s.tapTimes(control(e.control, 0), 1);
            s.tap(std::string(e.enter));
            EXPECT_FALSE(s.w.store.HasKey(std::string(e.solvedKey)));
            EXPECT_EQ(s.g().dialLock[k].input, std::vector<int>(size_t(e.dials), 0));
            EXPECT_FLOAT_EQ(s.w.get("Image_Rotate" + std::string(e.name) + "_0").rect().rotationZ, 0);
        }
        AtLock s(lockView(e.name));
        for (int n = 0; n < e.dials; ++n) s.tapTimes(control(e.control, n), e.answer[n]);
        s.tap(std::string(e.enter));
        EXPECT_TRUE(s.stored(e.solvedKey));
        EXPECT_FALSE(s.w.shown("zoomDBtn"));
        // A negative hintStep means that the lock leaves the hint counter alone, so it still reads
        // 0.
        EXPECT_EQ(s.w.store.GetInt("PL00_HintCt"), e.hintStep < 0 ? 0 : e.hintStep);
        if (e.name == "Clock00") {
            // The clock also changes the pictures of the room and the wall. They are checked
            // before any time is advanced, so they must change with the entry and not with the
            // after-view.
            EXPECT_EQ(s.pictureOf("Room03"), "room03_01");
            EXPECT_EQ(s.pictureOf("R03_R03Wall01_00"), "r03_r03wall01_01");
        }
        const AfterViewEntry& after = afterOf(e.after);
        // Dial locks lead on sooner than wheel locks: the view is still hidden at 0.7 s and must
        // be there at 0.9 s.
        s.w.advance(0.7);
        EXPECT_FALSE(s.w.shown(std::string(after.view)));
        s.w.advance(0.2);
        EXPECT_TRUE(s.w.shown(std::string(after.view)));
        EXPECT_TRUE(s.playedClip(e.name == "Clock00" ? "futa" : "room_door_O"));
    }
}

// ---- tap sequences ----

TEST(TapLocks, EachAnswerOpensAndLeadsOnAfterItsOpener) {
    for (size_t k = 0; k < tapLocks().size(); ++k) {
        const TapLockEntry& e = tapLocks()[k];
        SCOPED_TRACE(std::string(e.name));
        AtLock s(lockView(e.name));
        // The answer of a tap lock lists button numbers in the order they are tapped, unlike a
        // wheel's, which gives the number of taps for each wheel. Tap n fills position n and shows
        // its indicator.
        for (size_t n = 0; n < e.answer.size(); ++n) {
            s.tap(control(e.control, e.answer[n]));
            EXPECT_TRUE(s.w.shown("Image_" + std::string(e.name) + "Ct_" + std::to_string(n)));
        }
        EXPECT_EQ(s.g().tapLock[k].count, int(e.answer.size()));
        // A tap past the last position changes nothing and makes no sound.
        size_t sounds = s.played().size();
        s.tap(control(e.control, 0));
        EXPECT_EQ(s.played().size(), sounds);
        EXPECT_EQ(s.g().tapLock[k].input, std::vector<int>(e.answer.begin(), e.answer.end()));
        s.tap(std::string(e.enter));
        EXPECT_TRUE(s.stored(e.solvedKey));
        EXPECT_FALSE(s.w.shown("zoomDBtn"));
        s.w.advance(0.45);
        EXPECT_TRUE(s.playedClip("futa"));
        // The table decides what follows the opener. A lock without a cut-in shows its after-view
        // a second later, while one with a cut-in has the movie panel up by the next step.
        if (e.cutIn.empty()) {
            const AfterViewEntry& after = afterOf(e.after);
            EXPECT_FALSE(s.w.shown(std::string(after.view)));
            s.w.advance(1);
            EXPECT_TRUE(s.w.shown(std::string(after.view)));
        } else {
            s.w.step();
            EXPECT_TRUE(s.w.shown("Movie_Panel"));
            EXPECT_TRUE(s.w.shown(std::string(e.cutIn)));
        }
    }
}

// Positions left unfilled hold 0, so an entry may stop before the answer's trailing zeros unless
// the lock wants every tap. The record player opens after seven taps. Box00 refuses 1 2 3 2 1,
// although the missing tap is a 0 and the values agree, and opens once that tap is made.
TEST(TapLocks, ShortEntriesCountTheirZeros) {
    struct Case {
        const char* what;
        int lock;
        std::vector<int> taps;
        bool opens;
    } cases[] = {
        {"the record player's first seven taps", 3, {0, 2, 0, 1, 0, 0, 1}, true},
        {"Box00 without its last tap", 0, {1, 2, 3, 2, 1}, false},
        {"Box00 in full", 0, {1, 2, 3, 2, 1, 0}, true},
        {"Note00 in the wrong order", 1, {0, 1, 3, 3, 2, 2}, false},
        {"Box03 short of its tail", 2, {4, 1, 2, 2, 0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TapLockEntry& e = tapLocks()[c.lock];
        AtLock s(lockView(e.name));
        for (int b : c.taps) s.tap(control(e.control, b));
        s.tap(std::string(e.enter));
        EXPECT_EQ(s.w.store.GetInt(std::string(e.solvedKey)), c.opens ? 1 : 0);
        if (!c.opens) {
            // A refused entry must clear the count along with the values. With the count left
            // standing, the next tap would go on from the middle of the old entry.
            EXPECT_EQ(s.g().tapLock[c.lock].count, 0);
            EXPECT_EQ(s.g().tapLock[c.lock].input, std::vector<int>(e.answer.size(), 0));
            EXPECT_FALSE(s.w.shown("Image_" + std::string(e.name) + "Ct_0"));
        }
    }
}

// The indicators of a tap lock are all one picture, so the button itself answers each tap: every
// button of the row and the enter button shade while held and light up after the tap.
TEST(TapLocks, EveryButtonOfTheRowAndTheEnterButtonAnswersItsPress) {
    for (const TapLockEntry& e : tapLocks()) {
        SCOPED_TRACE(std::string(e.name));
        AtLock s(lockView(e.name));
        std::vector<std::string> buttons{std::string(e.enter)};
        for (int b = 0; b < e.buttons; ++b) buttons.push_back(control(e.control, b));
        for (const std::string& name : buttons) {
            GameObject& o = s.w.get(name);
            ASSERT_TRUE(o.button()) << name;
            // The flag is read without tapping, so the lock stays at its start while the loop goes
            // through its buttons.
            EXPECT_TRUE(o.button()->flash) << name << " does not answer its press";
        }
    }
}

// A filled position shows the colour of the button that filled it, or for a row of shapes the
// shape written in ink over a clear bead, so an entry can be read back. A wrong entry clears them,
// and the next taps fill them afresh.
TEST(TapLocks, EachFilledPositionShowsTheColourOrShapeOfTheButtonTapped) {
    // Compared exactly, with no tolerance, since the position is to show the button's own colour
    // and not one close to it.
    auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    for (const TapLockEntry& e : tapLocks()) {
        SCOPED_TRACE(std::string(e.name));
        AtLock s(lockView(e.name));
        auto position = [&](size_t n) -> GameObject& { return s.w.any("Image_" + std::string(e.name) + "Ct_" + std::to_string(n)); };
        // Note00 is the one row treated as shapes. Another lock with glyphs on its buttons has to
        // be named here, or its buttons are expected to carry a colour mark.
        const bool shapes = e.name == std::string_view("Note00");
        // First a wrong entry (every tap one button on), then the answer.
        for (int shift : {1, 0}) {
            // With a shift of 1 each tap lands on the next button, and the modulo brings the last
            // one round to button 0, so every position differs from the answer. The second pass
            // runs in the same scene, and so shows that the positions left by the refused entry
            // are filled anew.
            for (size_t n = 0; n < e.answer.size(); ++n) {
                int b = (e.answer[n] + shift) % e.buttons;
                s.tap(control(e.control, b));
                const Button& button = *s.w.get(control(e.control, b)).button();
                GameObject& filled = position(n);
                ASSERT_TRUE(filled.activeSelf()) << "position " << n;
                if (shapes) {
                    // A button carries either a glyph or a colour mark, not both. The two branches
                    // check this from both sides.
                    EXPECT_FALSE(button.mark.has_value()) << "button " << b;
                    ASSERT_TRUE(filled.text()) << "position " << n;
                    EXPECT_FALSE(button.glyph.empty()) << "button " << b;
                    EXPECT_EQ(filled.text()->text, button.glyph) << "position " << n << " after button " << b;
                    EXPECT_EQ(filled.image()->color.a, 0) << "position " << n;
                } else {
                    ASSERT_TRUE(button.mark.has_value()) << "button " << b;
                    EXPECT_TRUE(button.glyph.empty()) << "button " << b;
                    EXPECT_TRUE(same(filled.image()->color, *button.mark)) << "position " << n << " after button " << b;
                }
            }
            // The first pass alone is entered. The second ends with the answer filled in but not
            // confirmed, as its indicators are all that is looked at.
            if (shift == 1) {
                s.tap(std::string(e.enter));
                EXPECT_FALSE(s.stored(e.solvedKey));
            }
        }
    }
}

TEST(TapLocks, TapsAreRefusedWhileTheTapFlagIsDown) {
    AtLock s("R00_Box00_03");
    // The button itself can still be tapped, so tap() succeeds and the refusal has to come from
    // the lock. Row 0 of the tap locks is Box00.
    s.g().tapLock[0].tab = false;
    s.tap("Btn_R00_ButtonBox00Button_1");
    EXPECT_EQ(s.g().tapLock[0].count, 0);
    EXPECT_TRUE(s.played().empty());
}

// ---- the swap puzzle ----

TEST(SwapPuzzle, LiftingPutsBackAndSwapsPieces) {
    AtLock s("R04_Box02_01");
    PL00_GameObject& g = s.g();
    // The resting places are read before the first tap, as lifting and swapping move the pieces
    // themselves.
    Vec3 rest0 = s.w.get("Box02Array_0").rect().position();
    Vec3 rest2 = s.w.get("Box02Array_2").rect().position();

    s.tap("Btn_R04_Box02Replace_0");
    EXPECT_EQ(g.nowBox02, Locks::Box02State::UP);
    EXPECT_EQ(g.selectBox02Num, 0);
    EXPECT_EQ(g.beforeBtnNum, 0);
    Vec3 up = s.w.get("Box02Array_0").rect().position();
    // A lifted piece keeps its x and takes its height from the marker object of its row.
    EXPECT_FLOAT_EQ(up.x, rest0.x);
    EXPECT_FLOAT_EQ(up.y, s.w.get("upTarPosObj00").rect().position().y);
    EXPECT_TRUE(s.played().empty());
    // Enter while a piece is up does nothing.
    s.tap("Btn_R04_EnterBox02");
    EXPECT_TRUE(s.played().empty());

    s.tap("Btn_R04_Box02Replace_0");  // the same slot: back down
    EXPECT_EQ(g.nowBox02, Locks::Box02State::NORMAL);
    EXPECT_FLOAT_EQ(s.w.get("Box02Array_0").rect().position().y, rest0.y);
    // The index in this list is the slot and the value is the piece lying there. Putting a piece
    // back must leave it untouched.
    EXPECT_EQ(g.btnBox02Patarn, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(s.playedClip("Oku01"));

    s.tap("Btn_R04_Box02Replace_0");
    s.tap("Btn_R04_Box02Replace_2");
    EXPECT_EQ(g.btnBox02Patarn, (std::vector<int>{2, 1, 0, 3, 4, 5}));
    // Both numbers read 99 once the swap is done, which no slot from 0 to 5 can be mistaken for. A
    // 0 here would look like slot 0 still being held.
    EXPECT_EQ(g.selectBox02Num, 99);
    EXPECT_EQ(g.beforeBtnNum, 99);
    // The piece objects keep their names and trade places, so Box02Array_0 is now found where
    // Box02Array_2 rested.
    Vec3 p0 = s.w.get("Box02Array_0").rect().position(), p2 = s.w.get("Box02Array_2").rect().position();
    EXPECT_FLOAT_EQ(p0.x, rest2.x);
    EXPECT_FLOAT_EQ(p0.y, rest2.y);
    EXPECT_FLOAT_EQ(p2.x, rest0.x);
    EXPECT_FLOAT_EQ(p2.y, rest0.y);
    // A lower slot lifts to the second height.
    s.tap("Btn_R04_Box02Replace_4");
    EXPECT_FLOAT_EQ(s.w.get("Box02Array_4").rect().position().y, s.w.get("upTarPosObj01").rect().position().y);
}

TEST(SwapPuzzle, TheSolvedOrderOpensTheBoxAndAWrongOneLeavesThePieces) {
    AtLock s("R04_Box02_01");
    PL00_GameObject& g = s.g();
    s.tap("Btn_R04_EnterBox02");
    EXPECT_FALSE(s.w.store.HasKey("PL00_isBox02OK"));
    EXPECT_EQ(g.btnBox02Patarn, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // 0 1 2 3 4 5 -> 2 4 0 5 3 1 in four swaps.
    for (auto [a, b] : {std::pair{0, 2}, {1, 4}, {3, 5}, {4, 5}}) {
        // The buttons are numbered by slot, not by piece. The order goes 2 1 0 3 4 5, then 2 4 0 3
        // 1 5, then 2 4 0 5 1 3, and the last swap exchanges pieces 1 and 3 in slots 4 and 5 to
        // give 2 4 0 5 3 1.
        s.tap("Btn_R04_Box02Replace_" + std::to_string(a));
        s.tap("Btn_R04_Box02Replace_" + std::to_string(b));
    }
    ASSERT_EQ(g.btnBox02Patarn, (std::vector<int>{2, 4, 0, 5, 3, 1}));
    s.tap("Btn_R04_EnterBox02");
    EXPECT_TRUE(s.stored("PL00_isBox02OK"));
    EXPECT_EQ(s.pictureOf("Room04"), "room04_01");
    EXPECT_EQ(s.pictureOf("R04_R04Wall00_00"), "r04_r04wall00_01");
    EXPECT_FALSE(s.w.shown("zoomDBtn"));
    // The waits add up: the lid has been heard by 0.65 s, the after-view is still hidden at 1.65 s
    // and must be there at 1.95 s.
    s.w.advance(0.65);
    EXPECT_TRUE(s.playedClip("futa"));
    s.w.advance(1.0);
    EXPECT_FALSE(s.w.shown("R04_Box02_02"));
    s.w.advance(0.3);
    EXPECT_TRUE(s.w.shown("R04_Box02_02"));
}

// ---- the register keypad ----

TEST(Keypad, TypingShiftsTheOldestDigitOutAndTheRightNumberOpens) {
    // The display holds eight digits, so a ninth pushes the first out. A zero typed in front
    // leaves no trace, and 09141726 opens as 9141726. The whole entry counts, not its tail:
    // 99141726 ends in the right seven digits and is refused.
    struct Case {
        const char* typed;
        const char* shown;
        bool opens;
    } cases[] = {
        {"123456789", "23456789", false},
        {"09141726", "9141726", true},
        {"914172", "914172", false},
        {"99141726", "99141726", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        AtLock s("R03_Shelf03_03");
        Text& label = *s.w.get("NumShelf03Text").text();
        EXPECT_EQ(label.text, "0");
        for (const char* d = c.typed; *d; ++d) s.tap(std::string("Btn_R03_Shelf03Num00_") + *d);
        EXPECT_EQ(label.text, c.shown);
        s.tap("Btn_R03_EnterShelf03");
        EXPECT_EQ(s.w.store.GetInt("PL00_CheckShelf03Regi"), c.opens ? 1 : 0);
        if (!c.opens) {
            EXPECT_EQ(label.text, "0");
            continue;
        }
        EXPECT_FALSE(s.w.shown("zoomDBtn"));
        s.w.advance(0.85);
        EXPECT_TRUE(s.w.shown("R03_Shelf03_04"));
        EXPECT_TRUE(s.playedClip("futa"));
        // The solved keypad must ignore further digits. The handler is called by name because the
        // after-view has taken the keypad's place.
        s.g().call("Btn_R03_Shelf03Num00", std::string("5"));
        EXPECT_EQ(label.text, "9141726");
    }
}

TEST(Keypad, SomethingOtherThanADigitIsRefusedWithAMessage) {
    AtLock s("R03_Shelf03_03");
    LogCapture log;
    // Each digit button passes a single character, so this argument can't come from a tap. It must
    // be refused whole, without its first digit being taken.
    s.g().call("Btn_R03_Shelf03Num00", std::string("12"));
    EXPECT_EQ(s.w.get("NumShelf03Text").text()->text, "0");
    EXPECT_TRUE(log.contains("'12' is no digit"));
}

// ---- after a restart ----

TEST(LockRestart, SolvedLocksStaySolvedAndUnsolvedOnesStartAtZero) {
    // The first game stays, as its data folder goes with it.
    AtLock s("R03_Clock00_03");
    s.tapTimes("Btn_R03_ImageRotateClock00_0", 9);
    s.tapTimes("Btn_R03_ImageRotateClock00_1", 6);
    s.tap("Btn_R03_EnterClock00");
    s.g().call("Btn_R01_ButtonMailbox00", 2);  // set, never entered
    s.w.advance(1);
    // The second World reads the data folder of the first, so it knows what was saved there and
    // nothing that was held in memory alone.
    World w(gameScene(Platform::Editor, s.w.dataDir()));
    w.startGame();
    w.advance(2.1);
    PL00_GameObject& g = w.game();
    EXPECT_EQ(g.wheelLock[0].input, std::vector<int>(5, 0));
    // The clock was solved at 9 and 6, yet its dials read 0 again. What lasts is the solved key,
    // not the entry, so code that needs to know whether a lock is open must ask the key.
    EXPECT_EQ(g.dialLock[0].input, std::vector<int>(2, 0));
    Image* room = w.get("Room03").image();
    EXPECT_EQ(lower(room->sprite->name), "room03_01");
    // The clock's hotspot opens it directly; its dials no longer turn.
    g.call("Script_Btn_R03_Clock00_01");
    w.step();
    EXPECT_TRUE(w.shown("R03_Clock00_04"));
    g.call("Btn_R03_ImageRotateClock00", 0);
    EXPECT_EQ(g.dialLock[0].input[0], 0);
    EXPECT_FLOAT_EQ(w.get("Image_RotateClock00_0").rect().rotationZ, 0);
}

// ---- the lamps ----

TEST(Lamps, TheLampsLightInTurnAndTheButtonsReturnAtTheEnd) {
    World w(gameScene());
    w.startGame();
    w.advance(2.1);
    PL00_GameObject& g = w.game();
    // The lamps' button lies on this wall view, so the wall is opened first to let the tap go
    // through the normal path.
    g.fadeInModule00(&w.get("R03_R03Wall01_00"), "ZOOM01");
    w.step();
    ASSERT_TRUE(w.tap("Btn_R03_Game00_01"));
    w.step();
    w.step();
    EXPECT_TRUE(w.shown("R03_Game00_01"));
    EXPECT_TRUE(g.isGame);
    EXPECT_FALSE(w.shown("zoomDBtn"));
    auto alpha = [&](int k) { return w.get("Image_Game_" + std::to_string(k)).canvasGroup()->alpha; };
    // Frame by frame: which lamp is lit, and when the buttons come back.
    std::vector<int> order;
    double t0 = w.engine.time().time, litAt = -1;
    // The limit of ten seconds ends the loop if isGame stays set, so a lamp sequence that hangs
    // fails the checks below instead of stalling the run.
    while (g.isGame && w.engine.time().time - t0 < 10) {
        w.step();
        for (int k = 0; k < 4; ++k)
            if (alpha(k) > 0.95f && (order.empty() || order.back() != k)) order.push_back(k);
        // Keeps the first moment at which lamp 0 shows any light; -1 means not seen yet. Both
        // timing checks below measure from it.
        if (litAt < 0 && alpha(0) > 0) litAt = w.engine.time().time;
        // Asked again after the step, because the step that ends the sequence may also bring the
        // button back.
        if (g.isGame) EXPECT_FALSE(w.shown("zoomDBtn"));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(litAt - t0, 1.4, 0.15);
    // Eight fades of 0.6 s, each begun at the frame after the last ended.
    EXPECT_NEAR(w.engine.time().time - litAt, 4.8, 8.5 / 24);
    EXPECT_TRUE(w.shown("zoomDBtn"));
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(alpha(k), 0);
    // Watching the lamps solves nothing: they show an order, and the key has to stay unset after
    // they have played.
    EXPECT_FALSE(w.store.HasKey("PL00_CheckGame00"));
}

TEST(Lamps, TheBonusStageKeepsThemDark) {
    World w(gameScene());
    w.startGame();
    w.advance(2.1);
    // Set after the scene has started, so the handler has to look at the key when it is called,
    // not just at the start.
    w.store.SetInt("PL00_BonusGame", 1);
    w.game().call("Script_Btn_R03_Game00_01");
    w.step();
    EXPECT_FALSE(w.game().isGame);
    EXPECT_FALSE(w.shown("R03_Game00_01"));
}

}  // namespace
}  // namespace pelora
