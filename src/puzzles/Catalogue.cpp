/*
 * Holds one complete walkthrough of the house as fixed data, and the keys it leaves behind. The
 * arrays of keys feed a table of steps in play order, which callers read whole or one step at a
 * time by number. The same keys are also offered by kind: items picked up, items used and puzzles
 * solved. The used and solved lists are written out by hand and the item keys are built from the
 * item table. Nothing here checks them against the steps, so a renamed key has to be changed in
 * both places.
 */
#include "puzzles/Catalogue.h"

#include <array>

#include "names/ItemTable.h"

namespace pelora {
namespace {

using namespace std::string_view_literals;

// The keys written by each step, one array per step.
constexpr std::array k1 = {"PL00_Item_Scissors00_00"sv};
// The usual order within a step is the key of the item used, then the lock it opens, then the item
// gained. Here the scissors are spent and the umbrella is gained, whose own use key follows in
// step 3.
constexpr std::array k2 = {"PL00_Set_Item_Scissors00_00"sv, "PL00_Item_Umbrella00_00"sv};
constexpr std::array k3 = {"PL00_Set_Item_Umbrella00_00"sv, "PL00_Item_Knob00_00"sv};
constexpr std::array k4 = {"PL00_Set_Item_Knob00_00"sv, "PL00_CheckMailbox00"sv, "PL00_Item_Cookie00_00"sv};
constexpr std::array k5 = {"PL00_Set_Item_Cookie00_00"sv, "PL00_Item_Handle00_00"sv};
constexpr std::array k6 = {"PL00_Set_Item_Handle00_00"sv};
constexpr std::array k7 = {"PL00_CheckBox01"sv, "PL00_Item_Battery00_00"sv};
// Going through the door writes no key. An empty list gives std::array nothing to deduce its type
// and size from, so this one is an empty span, and a loop over it does nothing.
constexpr std::span<const std::string_view> k8 = {};
constexpr std::array k9 = {"PL00_Set_Item_Battery00_00"sv, "PL00_CheckClock00Button"sv, "PL00_Item_PeloraPlate00_00"sv};
constexpr std::array k10 = {"PL00_Set_Item_PeloraPlate00_00"sv, "PL00_CheckShelf00"sv, "PL00_Item_FountainPen00_00"sv};
// The paper is picked up, used and replaced by its cut form within one step. The use key names the
// paper, not the scissors, whose only use key was written in step 2.
constexpr std::array k11 = {"PL00_Item_Paper00_00"sv, "PL00_Set_Item_Paper00_00"sv, "PL00_Item_Paper01_00"sv};
constexpr std::array k12 = {"PL00_Set_Item_Paper01_00"sv, "PL00_CheckBox00"sv, "PL00_Item_SmallFork00_00"sv};
constexpr std::array k13 = {"PL00_Set_Item_SmallFork00_00"sv, "PL00_CheckRoom04Door00Button"sv};
constexpr std::array k14 = {"PL00_isBox02OK"sv, "PL00_Item_PeloraPlate01_00"sv};
constexpr std::array k15 = {"PL00_Set_Item_PeloraPlate01_00"sv, "PL00_CheckShelf01"sv, "PL00_Item_InkConverter00_00"sv};
// Examining the pen gives FountainPen01, and the converter then turns it into InkFountainPen00.
// Only the converter gets a use key here; the filled pen gets its own in step 17.
constexpr std::array k16 = {"PL00_Item_FountainPen01_00"sv, "PL00_Set_Item_InkConverter00_00"sv,
                            "PL00_Item_InkFountainPen00_00"sv};
constexpr std::array k17 = {"PL00_Set_Item_InkFountainPen00_00"sv, "PL00_CheckNote00"sv, "PL00_Item_BookMatch00_00"sv};
constexpr std::array k18 = {"PL00_Set_Item_BookMatch00_00"sv, "PL00_Item_CoffeeBeans00_00"sv};
constexpr std::array k19 = {"PL00_Set_Item_CoffeeBeans00_00"sv, "PL00_Item_CoffeePowder00_00"sv};
constexpr std::array k20 = {"PL00_Set_Item_CoffeePowder00_00"sv, "PL00_Item_IcedCoffee00_00"sv};
constexpr std::array k21 = {"PL00_Set_Item_IcedCoffee00_00"sv, "PL00_Item_SmallKey00_00"sv};
constexpr std::array k22 = {"PL00_Set_Item_SmallKey00_00"sv, "PL00_Item_BigFork00_00"sv};
constexpr std::array k23 = {"PL00_Set_Item_BigFork00_00"sv, "PL00_CheckRoom05Door00"sv};
// The use key says Umbrella01, though the umbrella gained in step 2 is Umbrella00. No step writes
// a pick-up key for Umbrella01.
constexpr std::array k24 = {"PL00_Set_Item_Umbrella01_00"sv, "PL00_CheckBox03"sv, "PL00_Item_PeloraPlate02_00"sv};
constexpr std::array k25 = {"PL00_Set_Item_PeloraPlate02_00"sv, "PL00_CheckShelf02"sv, "PL00_Item_Cookie01_00"sv};
constexpr std::array k26 = {"PL00_Set_Item_Cookie01_00"sv, "PL00_Item_Driver00_00"sv};
constexpr std::array k27 = {"PL00_Set_Item_Driver00_00"sv, "PL00_CheckSign00"sv, "PL00_Item_NameTag00_00"sv};
// Examining an item spends nothing, so the new form of the name tag is the only key. Step 29 uses
// that form.
constexpr std::array k28 = {"PL00_Item_NameTag01_00"sv};
constexpr std::array k29 = {"PL00_Set_Item_NameTag01_00"sv, "PL00_Item_PeloraPlate03_00"sv};
constexpr std::array k30 = {"PL00_Set_Item_PeloraPlate03_00"sv, "PL00_CheckShelf03Regi"sv, "PL00_Item_Envelope00_00"sv};
constexpr std::array k31 = {"PL00_Set_Item_Envelope00_00"sv, "PL00_Item_Record00_00"sv};
constexpr std::array k32 = {"PL00_Set_Item_Record00_00"sv, "PL00_CheckRecordPlayer00"sv, "PL00_Item_Pudding00_00"sv};
constexpr std::array k33 = {"PL00_Set_Item_Pudding00_00"sv, "PL00_Item_LastKey00_00"sv};
constexpr std::array k34 = {"PL00_Set_Item_LastKey00_00"sv};

// A step's number must be its position plus one, because playStep() indexes by it. The second
// value is the room the step is played in, even when it ends elsewhere: step 6 has 1 and leads to
// Room02. It is -1 for work on carried items, as in steps 11, 16, 28 and 31. The fourth value is a
// running figure that never falls: step 4 takes it from 3 to 5, and step 8 leaves it at 8.
const std::array<PlayStep, kPlayStepCount> kSteps = {{
    {1, 0, "pick up the scissors", 1, k1, "R00_Plant00_02"},
    {2, 1, "scissors on the umbrella stand", 2, k2, "R01_UmbrellaStand00_02"},
    {3, 0, "umbrella on the lamp", 3, k3, "R00_Light00_03"},
    {4, 1, "knob on the mailbox; lock Mailbox00; the first cookie", 5, k4, "R01_Mailbox00_03"},
    {5, 1, "first cookie to the dog", 6, k5, "R01_Dog00_01"},
    {6, 1, "handle on the door to room 2; into room 2", 7, k6, "Room02"},
    {7, 2, "lock Box01; the battery", 8, k7, "R02_Box01_03"},
    {8, 2, "through the door to room 3", 8, k8, "Room03"},
    {9, 3, "battery in the clock; lock Clock00; the first plate", 10, k9, "R03_Clock00_04"},
    {10, 3, "first plate in Shelf00; lock Shelf00; the fountain pen", 12, k10, "R03_Shelf00_04"},
    {11, -1, "the paper from the pen's close-up; scissors on the paper", 14, k11, "Item_Paper01_00"},
    {12, 0, "cut paper into Box00; lock Box00; the small fork", 16, k12, "R00_Box00_04"},
    {13, 3, "small fork in the door to room 4; lock Room04Door00; into room 4", 18, k13, "Room04"},
    {14, 4, "swap puzzle Box02; the second plate", 19, k14, "R04_Box02_02"},
    {15, 3, "second plate in Shelf01; lock Shelf01; the ink converter", 21, k15, "R03_Shelf01_04"},
    {16, -1, "examine the pen; converter on the pen", 22, k16, "Item_InkFountainPen00_00"},
    {17, 1, "pen on the note; lock Note00; the book of matches", 24, k17, "R01_Note00_04"},
    {18, 4, "matches on the roasting machine", 25, k18, "R04_Roaster00_03"},
    {19, 4, "beans into the mill", 26, k19, "R04_Mill00_02"},
    {20, 2, "ground coffee to the bear", 27, k20, "R02_Bear00_02"},
    {21, 3, "iced coffee to the pig", 28, k21, "R03_Pig00_02"},
    {22, 0, "small key in the sample case; the big fork", 29, k22, "R00_Sample00_04"},
    {23, 3, "big fork in the door to room 5; lock Room05Door00; into room 5", 31, k23, "Room05"},
    {24, 5, "umbrella on Box03; lock Box03; the third plate", 33, k24, "R05_Box03_04"},
    {25, 3, "third plate in Shelf02; lock Shelf02; the second cookie", 35, k25, "R03_Shelf02_04"},
    {26, 1, "second cookie to the dog", 36, k26, "R01_Dog00_01"},
    {27, 0, "screwdriver on the signboard; lock Sign00; the name tag", 38, k27, "R00_Sign00_04"},
    {28, -1, "examine the name tag", 39, k28, "Item_NameTag01_00"},
    {29, 5, "examined name tag on the camera", 40, k29, "R05_Camera00_03"},
    {30, 3, "fourth plate in Shelf03; the keypad; the envelope", 42, k30, "R03_Shelf03_04"},
    {31, -1, "envelope and scissors combined", 43, k31, "Item_Record00_00"},
    {32, 2, "record on the record player; lock RecordPlayer00", 45, k32, "R02_RecordPlayer00_03"},
    {33, 5, "pudding to the seal", 46, k33, "R05_Seal00_02"},
    {34, 0, "exit key in the exit door", 46, k34, "R00_Door00_03"},
}};

// Holds the 29 use keys found in the step arrays, once each. They follow play order except for the
// second cookie, which stands beside the first.
constexpr std::array kUseKeys = {
    "PL00_Set_Item_Scissors00_00"sv,     "PL00_Set_Item_Umbrella00_00"sv,    "PL00_Set_Item_Knob00_00"sv,
    "PL00_Set_Item_Cookie00_00"sv,       "PL00_Set_Item_Cookie01_00"sv,      "PL00_Set_Item_Handle00_00"sv,
    "PL00_Set_Item_Battery00_00"sv,      "PL00_Set_Item_PeloraPlate00_00"sv, "PL00_Set_Item_Paper00_00"sv,
    "PL00_Set_Item_Paper01_00"sv,        "PL00_Set_Item_SmallFork00_00"sv,   "PL00_Set_Item_PeloraPlate01_00"sv,
    "PL00_Set_Item_InkConverter00_00"sv, "PL00_Set_Item_InkFountainPen00_00"sv, "PL00_Set_Item_BookMatch00_00"sv,
    "PL00_Set_Item_CoffeeBeans00_00"sv,  "PL00_Set_Item_CoffeePowder00_00"sv, "PL00_Set_Item_IcedCoffee00_00"sv,
    "PL00_Set_Item_SmallKey00_00"sv,     "PL00_Set_Item_BigFork00_00"sv,     "PL00_Set_Item_Umbrella01_00"sv,
    "PL00_Set_Item_PeloraPlate02_00"sv,  "PL00_Set_Item_Driver00_00"sv,      "PL00_Set_Item_NameTag01_00"sv,
    "PL00_Set_Item_PeloraPlate03_00"sv,  "PL00_Set_Item_Envelope00_00"sv,    "PL00_Set_Item_Record00_00"sv,
    "PL00_Set_Item_Pudding00_00"sv,      "PL00_Set_Item_LastKey00_00"sv,
};

// Holds the 15 lock and puzzle keys of the steps, in play order. Box02 is the odd one out, with an
// "is...OK" key instead of a "Check" one, so a search by prefix would miss it.
constexpr std::array kSolvedKeys = {
    "PL00_CheckMailbox00"sv, "PL00_CheckBox01"sv,     "PL00_CheckClock00Button"sv, "PL00_CheckShelf00"sv,
    "PL00_CheckBox00"sv,     "PL00_CheckRoom04Door00Button"sv, "PL00_isBox02OK"sv, "PL00_CheckShelf01"sv,
    "PL00_CheckNote00"sv,    "PL00_CheckRoom05Door00"sv, "PL00_CheckBox03"sv,  "PL00_CheckShelf02"sv,
    "PL00_CheckSign00"sv,    "PL00_CheckShelf03Regi"sv, "PL00_CheckRecordPlayer00"sv,
};

// The extra items are the last five of the fixed order; the main game owns the ones before.
constexpr int kMainItemCount = 31;

}  // namespace

std::span<const PlayStep> playThrough() { return kSteps; }

// Steps count from 1, so step 1 is kSteps[0]. Zero, negative numbers and anything above
// kPlayStepCount give null, which callers must check. The pointer leads into the static table and
// must not be freed.
const PlayStep* playStep(int number) {
    return number >= 1 && number <= kPlayStepCount ? &kSteps[number - 1] : nullptr;
}

// Depends on the order of the item table: the first 31 entries must be the main game's, and there
// must be at least that many, since first() needs them. The steps pick up 31 different items as
// well.
std::vector<std::string> mainItemKeys() {
    std::vector<std::string> out;
    for (const ItemEntry& e : items().first(kMainItemCount)) out.push_back("PL00_" + std::string(e.identifier));
    return out;
}

std::span<const std::string_view> useKeys() { return kUseKeys; }
std::span<const std::string_view> solvedKeys() { return kSolvedKeys; }

// Joins items, uses and solved puzzles in that order, 31 + 29 + 15 = 75 keys. The list is built
// anew on each call and belongs to the caller. emplace_back is needed because a string_view does
// not turn into a std::string implicitly.
std::vector<std::string> solvedHouseKeys() {
    std::vector<std::string> out = mainItemKeys();
    for (auto k : kUseKeys) out.emplace_back(k);
    for (auto k : kSolvedKeys) out.emplace_back(k);
    return out;
}

}  // namespace pelora
