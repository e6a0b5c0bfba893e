#pragma once
// The locks as data: for every wheel, dial and tap lock its controls, its answer, the key it
// stores when solved and the handlers that follow; the swap puzzle's and the keypad's answers;
// the after-views that open once a lock gives way. The controller walks these rows (puzzles/
// Locks.cpp), the clue table of the content design is checked against the answers, and the
// scene's controls are named after the handlers here.
#include <span>
#include <string_view>

#include "audio/PL00_SoundManager.h"

namespace pelora {

using SoundPlay = void (PL00_SoundManager::*)();

// A lock whose wheels each show one picture of a list; a tap turns a wheel to the next.
struct WheelLockEntry {
    std::string_view name;  // "Mailbox00": Image_Mailbox00, intMailbox00Ct, intMailbox00AnsCt, Sp_Mailbox00_Num
    int room;
    int wheels;
    std::span<const int> answer;
    std::string_view solvedKey;
    int hintStep;               // written when solved; -1 for none
    std::string_view control;   // "Btn_R01_ButtonMailbox00" (wheel number)
    std::string_view enter;     // "Btn_R01_EnterMailbox00"
    std::string_view next;      // "nextMailbox00": 0.4 s after the right entry
    std::string_view after;     // "Script_Btn_R01_Mailbox00_03": 1 s after next
    std::string_view count;     // "countMailbox00Num"
};
std::span<const WheelLockEntry> wheelLocks();

// A lock of dials that turn a fixed step per tap.
struct DialLockEntry {
    std::string_view name;    // "Clock00": Image_RotateClock00, intClock00Ct, intClock00AnsCt
    int room;
    int dials;
    int positions;            // a dial's value runs 0 .. positions - 1
    float stepDegrees;        // added to the dial's angle per tap
    SoundPlay turnSound;
    std::span<const int> answer;
    std::string_view solvedKey;
    int hintStep;             // -1 for none
    int roomChange;           // index of the row in changedRoomPictures(); -1 for none
    std::string_view wall, sibling;  // the wall view that takes its sibling's picture
    std::string_view control;  // "Btn_R03_ImageRotateClock00" (dial number)
    std::string_view enter;    // "Btn_R03_EnterClock00"
    std::string_view after;    // "Script_Btn_R03_Clock00_04": 0.8 s after the right entry
};
std::span<const DialLockEntry> dialLocks();

// A lock that records the numbers of the buttons tapped, one position per tap.
struct TapLockEntry {
    std::string_view name;  // "Box00": intBox00Ct, intBox00AnsCt, btnBox00Count, Image_Box00Ct, isBtnBox00Tab, isBox00Patarn
    int room;
    int buttons;            // the buttons of the row, numbered 0 .. buttons - 1 by the scene
    std::span<const int> answer;
    bool exactTaps;         // only an entry of exactly answer.size() taps opens it
    std::string_view solvedKey;
    std::string_view control;  // "Btn_R00_ButtonBox00Button" (button number)
    std::string_view enter;    // "Btn_R00_EnterBox00"
    std::string_view opener;   // "delayBox00SoundOpen": 0.4 s after the right entry
    std::string_view after;    // "Script_Btn_R00_Box00_04" after 1 s; "" when a cut-in follows
    std::string_view cutIn;    // the first frame of the cut-in the opener starts, or ""
};
std::span<const TapLockEntry> tapLocks();

// What opens after a lock: an optional sound, then the view with its tag.
struct AfterViewEntry {
    std::string_view handler;  // "Script_Btn_R01_Mailbox00_03"
    SoundPlay sound;           // null: none
    std::string_view view;
    std::string_view tag;
};
std::span<const AfterViewEntry> afterViews();

// The swap puzzle: the piece wanted at each of the six slots, and its solved key.
inline constexpr int kBox02Pieces = 6;
std::span<const int> box02Answer();
inline constexpr std::string_view kBox02SolvedKey = "PL00_isBox02OK";
// The register keypad.
inline constexpr std::string_view kShelf03Answer = "9141726";
inline constexpr std::string_view kShelf03SolvedKey = "PL00_CheckShelf03Regi";
// The lamps light in this order.
std::span<const int> gameLampOrder();

// Shelf02's letter wheels (2 and 3) show these letters; its other wheels digits.
inline constexpr std::string_view kShelf02Letters = "A,B,C,D,E,F,G,H,R,Z";
bool shelf02LetterWheel(int wheel);

}  // namespace pelora
