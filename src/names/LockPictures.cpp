/*
 * Lists which content pictures each lock shows and answers lookups by lock name. Each picture
 * array belongs to one lock or is shared by several, and kLocks ties lock, family and array
 * together through spans. lockContentPictures flattens those spans into one list without repeats,
 * which is the form the gathering of content names needs.
 */
#include "names/LockPictures.h"

#include <algorithm>
#include <array>

namespace pelora {
namespace {

using namespace std::string_view_literals;

// The spans in kLocks point at these arrays, so they need static storage and must be declared
// before the table. Their length is deduced, so a picture can be added without changing a count.
// Where a wheel reads its value from a picture's position, reordering an array changes the values.
constexpr std::array kMailbox00 = {"Button_Mailbox00_00"sv, "Button_Mailbox00_01"sv, "Button_Mailbox00_02"sv,
                                   "Button_Mailbox00_03"sv, "Button_Mailbox00_04"sv, "Button_Mailbox00_05"sv};
constexpr std::array kBox01 = {"Button_Box01_00"sv, "Button_Box01_01"sv, "Button_Box01_02"sv};
constexpr std::array kShelf00 = {"Button_Shelf00_00"sv, "Button_Shelf00_01"sv};
constexpr std::array kShelf01 = {"Button_Shelf01_00"sv, "Button_Shelf01_01"sv, "Button_Shelf01_02"sv,
                                 "Button_Shelf01_03"sv, "Button_Shelf01_04"sv};
constexpr std::array kRoom04Door00 = {"Button_Room04Door_00"sv};
constexpr std::array kClock00 = {"Button_Clock00"sv, "Button_Clock01"sv};
constexpr std::array kBox02 = {"Button_Box02_00"sv, "Button_Box02_01"sv, "Button_Box02_02"sv,
                               "Button_Box02_03"sv, "Button_Box02_04"sv, "Button_Box02_05"sv};
constexpr std::array kSign00 = {"Button_Sign00_00"sv, "Button_Sign00_01"sv, "Button_Sign00_02"sv,
                                "Button_Sign00_03"sv};
constexpr std::array kGame00 = {"Anime_Game00_00"sv, "Anime_Game00_01"sv, "Anime_Game00_02"sv,
                                "Anime_Game00_03"sv};
// The tap locks show one indicator per position filled, all alike.
constexpr std::array kPassword = {"Button_Password"sv};
// An empty span for locks without content pictures; loops over it do nothing.
constexpr std::span<const std::string_view> kNone;

constexpr std::array<LockPictureEntry, 16> kLocks = {{
    {"Mailbox00", LockFamily::Wheel, kMailbox00, false},
    {"Box01", LockFamily::Wheel, kBox01, false},
    {"Room05Door00", LockFamily::Wheel, kNone, true},
    {"Shelf02", LockFamily::Wheel, kNone, true},
    {"Shelf00", LockFamily::Wheel, kShelf00, false},
    {"Shelf01", LockFamily::Wheel, kShelf01, false},
    {"Room04Door00", LockFamily::Dial, kRoom04Door00, false},
    {"Clock00", LockFamily::Dial, kClock00, false},
    {"Box02", LockFamily::Swap, kBox02, false},
    {"Sign00", LockFamily::Wheel, kSign00, false},
    {"Game00", LockFamily::Lamps, kGame00, false},
    {"Box00", LockFamily::TapSequence, kPassword, false},
    {"Note00", LockFamily::TapSequence, kPassword, false},
    {"Box03", LockFamily::TapSequence, kPassword, false},
    {"RecordPlayer00", LockFamily::TapSequence, kPassword, false},
    // The register keypad shows its digits as text.
    {"Shelf03", LockFamily::Keypad, kNone, false},
}};

}  // namespace

std::span<const LockPictureEntry> lockPictures() { return kLocks; }

// Compares the exact lock name and returns nullptr when no row matches. The pointer leads into the
// constant table, so the caller does not own it.
const LockPictureEntry* findLockPictures(std::string_view lock) {
    auto it = std::find_if(kLocks.begin(), kLocks.end(), [&](const LockPictureEntry& e) { return e.lock == lock; });
    return it == kLocks.end() ? nullptr : &*it;
}

// kPassword is listed by four locks, so the 37 mentions in the table come down to 34 names. The
// search through the result keeps first-use order, which a sorted set would lose.
std::vector<std::string_view> lockContentPictures() {
    std::vector<std::string_view> out;
    for (auto& lock : kLocks)
        for (auto p : lock.pictures)
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
}

}  // namespace pelora
