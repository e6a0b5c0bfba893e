/*
 * Constant rows describe the number, dial and tap locks: the answer, the key stored when solved,
 * and the names of the buttons and steps that belong to each. A solved lock leads by name to a row
 * of kAfterViews, which gives the sound, view and tag to show; the record player leads to a cut-in
 * instead. The answers are separate arrays placed before the tables that refer to them.
 */
#include "puzzles/LockTable.h"

#include <array>

namespace pelora {
namespace {

using SM = PL00_SoundManager;

// The array takes its length from its digits, but the lock's row repeats that length by hand: a
// sixth digit here also needs the 5 in the Mailbox00 row changed.
constexpr std::array kMailbox00 = {5, 4, 3, 2, 1};
constexpr std::array kBox01 = {1, 2, 2, 2, 1};
constexpr std::array kShelf00 = {0, 1, 1, 1, 0, 1};
constexpr std::array kShelf01 = {0, 3, 4, 2, 1};
constexpr std::array kRoom05Door00 = {4, 7, 6, 1};
// Shown as 2 3 C E 5: the middle two wheels count letters.
constexpr std::array kShelf02 = {2, 3, 2, 4, 5};
constexpr std::array kSign00 = {2, 1, 2, 1, 1, 3, 3, 2, 3, 1, 2, 3, 1, 2, 1, 2};

// Only Room05Door00 writes a milestone, 31, which follows the 30 written when Item_BigFork00_00 is
// placed on the same door. The other rows hold -1.
constexpr std::array<WheelLockEntry, 7> kWheelLocks = {{
    {"Mailbox00", 1, 5, kMailbox00, "PL00_CheckMailbox00", -1, "Btn_R01_ButtonMailbox00", "Btn_R01_EnterMailbox00",
     "nextMailbox00", "Script_Btn_R01_Mailbox00_03", "countMailbox00Num"},
    {"Box01", 2, 5, kBox01, "PL00_CheckBox01", -1, "Btn_R02_ButtonBox01", "Btn_R02_EnterBox01", "nextBox01",
     "Script_Btn_R02_Box01_03", "countBox01Num"},
    {"Shelf00", 3, 6, kShelf00, "PL00_CheckShelf00", -1, "Btn_R03_ButtonShelf00", "Btn_R03_EnterShelf00", "nextShelf00",
     "Script_Btn_R03_Shelf00_04", "countShelf00Num"},
    {"Shelf01", 3, 5, kShelf01, "PL00_CheckShelf01", -1, "Btn_R03_ButtonShelf01", "Btn_R03_EnterShelf01", "nextShelf01",
     "Script_Btn_R03_Shelf01_04", "countShelf01Num"},
    {"Room05Door00", 3, 4, kRoom05Door00, "PL00_CheckRoom05Door00", 31, "Btn_R03_ButtonRoom05Door00",
     "Btn_R03_EnterRoom05Door00", "nextRoom05Door00", "Script_Btn_R03_Room05Door00_04", "countRoom05Door00Num"},
    {"Shelf02", 3, 5, kShelf02, "PL00_CheckShelf02", -1, "Btn_R03_ButtonShelf02", "Btn_R03_EnterShelf02", "nextShelf02",
     "Script_Btn_R03_Shelf02_04", "countShelf02Num"},
    {"Sign00", 0, 16, kSign00, "PL00_CheckSign00", -1, "Btn_R00_ButtonSign00", "Btn_R00_EnterSign00", "nextSign00",
     "Script_Btn_R00_Sign00_04", "countSign00Num"},
}};

constexpr std::array kClock00 = {9, 6};
constexpr std::array kRoom04Door00 = {6, 4, 3};

// Positions times step angle make one full turn: 12 times -30 for the clock, 8 times -45 for the
// door, so changing one means changing the other. An answer of 9 on the clock is nine steps, or
// -270 degrees. Answers must stay below the number of positions.
constexpr std::array<DialLockEntry, 2> kDialLocks = {{
    {"Clock00", 3, 2, 12, -30.f, &SM::Play_Kachi, kClock00, "PL00_CheckClock00Button", -1, 5, "R03_R03Wall01_00",
     "R03_R03Wall01_01", "Btn_R03_ImageRotateClock00", "Btn_R03_EnterClock00", "Script_Btn_R03_Clock00_04"},
    {"Room04Door00", 3, 3, 8, -45.f, &SM::PlayPushButtonAudio, kRoom04Door00, "PL00_CheckRoom04Door00Button", 18, -1, "",
     "", "Btn_R03_ImageRotateRoom04Door00", "Btn_R03_EnterRoom04Door00", "Script_Btn_R03_Room04Door00_04"},
}};

constexpr std::array kBox00 = {1, 2, 3, 2, 1, 0};
constexpr std::array kNote00 = {1, 0, 3, 3, 2, 2};
constexpr std::array kBox03 = {4, 1, 2, 2, 0, 3, 4, 5};
// Its last position is 0, so the first seven taps already open it.
constexpr std::array kRecordPlayer00 = {0, 2, 0, 1, 0, 0, 1, 0};

// The number after the room bounds the answer's values: with 4 they run from 0 to 3, with 6 from 0
// to 5. The record player names no after-view step because Movie_Bear01_00 shows the view when it
// ends; its solved key is also that cut-in's start key.
constexpr std::array<TapLockEntry, 4> kTapLocks = {{
    {"Box00", 0, 4, kBox00, true, "PL00_CheckBox00", "Btn_R00_ButtonBox00Button", "Btn_R00_EnterBox00",
     "delayBox00SoundOpen", "Script_Btn_R00_Box00_04", ""},
    {"Note00", 1, 4, kNote00, false, "PL00_CheckNote00", "Btn_R01_ButtonNote00Button", "Btn_R01_EnterNote00",
     "delayNote00SoundOpen", "Script_Btn_R01_Note00_04", ""},
    {"Box03", 5, 6, kBox03, false, "PL00_CheckBox03", "Btn_R05_ButtonBox03Button", "Btn_R05_EnterBox03",
     "delayBox03SoundOpen", "Script_Btn_R05_Box03_04", ""},
    {"RecordPlayer00", 2, 3, kRecordPlayer00, false, "PL00_CheckRecordPlayer00", "Btn_R02_ButtonRecordPlayer00Button",
     "Btn_R02_EnterRecordPlayer00", "delayRecordPlayer00SoundOpen", "", "Movie_Bear01_00"},
}};

// Each step is "Script_Btn_" plus its view. Seven rows serve the wheel locks, two the dials and
// three the tap locks; R04_Box02_02 and R03_Shelf03_04 belong to no row of those tables. Sounds
// are given by address rather than by name, so a misspelt one fails to compile; null means silent.
constexpr std::array<AfterViewEntry, 14> kAfterViews = {{
    {"Script_Btn_R01_Mailbox00_03", nullptr, "R01_Mailbox00_03", "ZOOM02_02"},
    {"Script_Btn_R02_Box01_03", nullptr, "R02_Box01_03", "ZOOM04_02"},
    {"Script_Btn_R03_Shelf00_04", nullptr, "R03_Shelf00_04", "ZOOM03_03"},
    {"Script_Btn_R03_Shelf01_04", nullptr, "R03_Shelf01_04", "ZOOM03_03"},
    {"Script_Btn_R03_Room05Door00_04", &SM::PlayOpenDoorAudio, "R03_Room05Door00_04", "ZOOM02_02"},
    {"Script_Btn_R03_Shelf02_04", nullptr, "R03_Shelf02_04", "ZOOM03_03"},
    {"Script_Btn_R00_Sign00_04", nullptr, "R00_Sign00_04", "ZOOM02_02"},
    {"Script_Btn_R03_Clock00_04", &SM::PlayCoverOpenAudio, "R03_Clock00_04", "ZOOM02_02"},
    {"Script_Btn_R03_Room04Door00_04", &SM::PlayOpenDoorAudio, "R03_Room04Door00_04", "ZOOM02_02"},
    {"Script_Btn_R00_Box00_04", nullptr, "R00_Box00_04", "ZOOM02_02"},
    {"Script_Btn_R01_Note00_04", nullptr, "R01_Note00_04", "ZOOM02_02"},
    {"Script_Btn_R05_Box03_04", nullptr, "R05_Box03_04", "ZOOM02_02"},
    {"Script_Btn_R04_Box02_02", nullptr, "R04_Box02_02", "ZOOM02_02"},
    {"Script_Btn_R03_Shelf03_04", &SM::PlayCoverOpenAudio, "R03_Shelf03_04", "ZOOM03_03"},
}};

// Uses each value from 0 to 5 exactly once, so a change to one entry has to be a swap with
// another.
constexpr std::array kBox02Answer = {2, 4, 0, 5, 3, 1};
constexpr std::array kGameOrder = {0, 1, 2, 3};

}  // namespace

std::span<const WheelLockEntry> wheelLocks() { return kWheelLocks; }
std::span<const DialLockEntry> dialLocks() { return kDialLocks; }
std::span<const TapLockEntry> tapLocks() { return kTapLocks; }
std::span<const AfterViewEntry> afterViews() { return kAfterViews; }
std::span<const int> box02Answer() { return kBox02Answer; }
std::span<const int> gameLampOrder() { return kGameOrder; }
// Wheels count from 0, so 2 and 3 are the third and fourth. Their letters also count from 0: the
// answer's 2 shows as C and its 4 as E.
bool shelf02LetterWheel(int wheel) { return wheel == 2 || wheel == 3; }

}  // namespace pelora
