/*
 * Constant rows say what each item can do: be picked up, be placed, start a cut-in, feed the dog,
 * be examined or be combined. An item travels through them by name, so Item_Paper00_00 is picked
 * up, cut with the scissors into Item_Paper01_00 by its cut-in, and then placed on the box in room
 * 0. A use that starts a cut-in leaves the reward to the cut-in table, where the same use key
 * stands as the start key. The 10 placed uses, 14 cut-in uses, 2 cookies and 3 different
 * combinations make up the 29 use keys of a solved house.
 */
#include "puzzles/ItemUseTable.h"

namespace pelora {
namespace {

// The room changes made at the moment of a use; the start-up makes the same ones again from
// the stored keys.
constexpr UseRoomChange kScissorsRoom{1, "Room01_01", "R01_R01Wall00_00", "R01_R01Wall00_01"};
// Changes the same room picture and the same wall as kScissorsRoom, so the one applied last is
// what shows. The handle comes later in play and must also come later when the changes are made
// again from the stored keys.
constexpr UseRoomChange kHandleRoom{1, "Room01_02", "R01_R01Wall00_00", "R01_R01Wall00_02"};
constexpr UseRoomChange kPowderRoom{2, "Room02_01", "R02_R02Wall01_00", "R02_R02Wall01_01"};
// The picture's number does not follow the sibling's: Room03_02 goes with R03_R03Wall00_01, so
// neither can be worked out from the other.
constexpr UseRoomChange kIcedCoffeeRoom{3, "Room03_02", "R03_R03Wall00_00", "R03_R03Wall00_01"};
constexpr UseRoomChange kSmallKeyRoom{0, "Room00_01", "R00_R00Wall01_00", "R00_R00Wall01_01"};
// Shares room 0 with kSmallKeyRoom but changes another wall view. Both wall changes can stand side
// by side, while the room has one picture, which the later change replaces.
constexpr UseRoomChange kDriverRoom{0, "Room00_02", "R00_R00Wall00_00", "R00_R00Wall00_01"};
constexpr UseRoomChange kPuddingRoom{5, "Room05_01", "R05_R05Wall01_00", "R05_R05Wall01_01"};

// The milestones rise down the rows in the order of play, and other tables fill the gaps: after 1
// here, 2 and 3 come from cut-in ends and 4 from the mailbox use. A new row must keep that order,
// since each write replaces the milestone before it.
constexpr std::array<PickUpRow, 15> kPickUps = {{
    {"Btn_R00_Get_Scissors00_00", "Item_Scissors00_00", 1, true},
    {"Btn_R01_Get_Cookie00_00", "Item_Cookie00_00", 5, false},
    {"Btn_R02_Get_Battery00_00", "Item_Battery00_00", 8, false},
    {"Btn_R03_Get_PeloraPlate00_00", "Item_PeloraPlate00_00", 10, false},
    {"Btn_R03_Get_FountainPen00_00", "Item_FountainPen00_00", 12, false},
    {"Btn_Item_Get_Paper00_00", "Item_Paper00_00", 13, false},
    {"Btn_R00_Get_SmallFork00_00", "Item_SmallFork00_00", 16, false},
    {"Btn_R04_Get_PeloraPlate01_00", "Item_PeloraPlate01_00", 19, false},
    {"Btn_R03_Get_InkConverter00_00", "Item_InkConverter00_00", 21, false},
    {"Btn_R01_Get_BookMatch00_00", "Item_BookMatch00_00", 24, false},
    {"Btn_R00_Get_BigFork00_00", "Item_BigFork00_00", 29, false},
    {"Btn_R05_Get_PeloraPlate02_00", "Item_PeloraPlate02_00", 33, false},
    {"Btn_R03_Get_Cookie01_00", "Item_Cookie01_00", 35, false},
    {"Btn_R00_Get_NameTag00_00", "Item_NameTag00_00", 38, false},
    {"Btn_R03_Get_Envelope00_00", "Item_Envelope00_00", 42, false},
}};

// With the battery selected, R03_Clock00_03 shows Set_Battery00_00 and writes milestone 9; a
// second later delay_Set_Battery00_00 brings the same view back with ZOOM04_02. Each delayed call
// is named "delay_" plus the overlay, so the two names change together.
constexpr std::array<PlacedUseRow, 10> kPlacedUses = {{
    {"R01_Room02Door00_03", "Item_Handle00_00", "PL00_Set_Item_Handle00_00", "Set_Handle00_00", "Play_sei_ge_magnet02", 7,
     "delay_Set_Handle00_00", "PlayOpenDoorAudio", "ZOOM04_02", &kHandleRoom},
    {"R03_Clock00_03", "Item_Battery00_00", "PL00_Set_Item_Battery00_00", "Set_Battery00_00", "Play_electricity_switch1", 9,
     "delay_Set_Battery00_00", "", "ZOOM04_02", nullptr},
    {"R03_Shelf00_03", "Item_PeloraPlate00_00", "PL00_Set_Item_PeloraPlate00_00", "Set_PeloraPlate00_00",
     "Play_electricity_switch1", 11, "delay_Set_PeloraPlate00_00", "", "ZOOM03_03", nullptr},
    {"R00_Box00_03", "Item_Paper01_00", "PL00_Set_Item_Paper01_00", "Set_Paper01_00", "", 15, "delay_Set_Paper01_00", "",
     "ZOOM04_02", nullptr},
    {"R03_Room04Door00_03", "Item_SmallFork00_00", "PL00_Set_Item_SmallFork00_00", "Set_SmallFork00_00",
     "Play_electricity_switch1", 17, "delay_Set_SmallFork00_00", "Play_Kachi", "ZOOM04_02", nullptr},
    {"R03_Shelf01_03", "Item_PeloraPlate01_00", "PL00_Set_Item_PeloraPlate01_00", "Set_PeloraPlate01_00",
     "Play_electricity_switch1", 20, "delay_Set_PeloraPlate01_00", "", "ZOOM03_03", nullptr},
    {"R03_Room05Door00_03", "Item_BigFork00_00", "PL00_Set_Item_BigFork00_00", "Set_BigFork00_00",
     "Play_electricity_switch1", 30, "delay_Set_BigFork00_00", "Play_Kachi", "ZOOM04_02", nullptr},
    {"R03_Shelf02_03", "Item_PeloraPlate02_00", "PL00_Set_Item_PeloraPlate02_00", "Set_PeloraPlate02_00",
     "Play_electricity_switch1", 34, "delay_Set_PeloraPlate02_00", "", "ZOOM03_03", nullptr},
    {"R03_Shelf03_03", "Item_PeloraPlate03_00", "PL00_Set_Item_PeloraPlate03_00", "Set_PeloraPlate03_00",
     "Play_electricity_switch1", 41, "delay_Set_PeloraPlate03_00", "", "ZOOM03_03", nullptr},
    {"R02_RecordPlayer00_02", "Item_Record00_00", "PL00_Set_Item_Record00_00", "Set_Record00_00", "Play_Kachi", 44,
     "delay_Set_Record00_00", "Play_kachako", "ZOOM02_02", nullptr},
}};

// The scissors and the umbrella are not used up at first because they are needed again. The
// umbrella's second use, on R05_Box03_03, has its own key, PL00_Set_Item_Umbrella01_00; with the
// first key the box would count as done as soon as the lamp was. A milestone stands either here or
// in the cut-in's end row, never in both. The view equals the after-view of the cut-in's row.
constexpr std::array<CutInUseRow, 14> kCutInUses = {{
    {"R01_UmbrellaStand00_02", "Item_Scissors00_00", false, "PL00_Set_Item_Scissors00_00", &kScissorsRoom, "", kNoHint,
     "Movie_UmbrellaStand00_00"},
    {"R00_Light00_03", "Item_Umbrella00_00", false, "PL00_Set_Item_Umbrella00_00", nullptr, "", kNoHint, "Movie_Light00_00"},
    {"R01_Mailbox00_02", "Item_Knob00_00", true, "PL00_Set_Item_Knob00_00", nullptr, "", 4, "Movie_Post00_00"},
    {"R01_Note00_03", "Item_InkFountainPen00_00", true, "PL00_Set_Item_InkFountainPen00_00", nullptr,
     "Play_sei_ge_bpen_kaku01", kNoHint, "Movie_Note00_00"},
    {"R04_Roaster00_03", "Item_BookMatch00_00", true, "PL00_Set_Item_BookMatch00_00", nullptr, "Play_match1", kNoHint,
     "Movie_RoastingMachine00_00"},
    {"R04_Mill00_02", "Item_CoffeeBeans00_00", true, "PL00_Set_Item_CoffeeBeans00_00", nullptr, "", kNoHint,
     "Movie_Mill00_00"},
    {"R02_Bear00_02", "Item_CoffeePowder00_00", true, "PL00_Set_Item_CoffeePowder00_00", &kPowderRoom, "", kNoHint,
     "Movie_Bear00_00"},
    {"R03_Pig00_02", "Item_IcedCoffee00_00", true, "PL00_Set_Item_IcedCoffee00_00", &kIcedCoffeeRoom, "Play_Oku01", kNoHint,
     "Movie_Pig00_00"},
    {"R00_Sample00_04", "Item_SmallKey00_00", true, "PL00_Set_Item_SmallKey00_00", &kSmallKeyRoom, "Play_keyin1", kNoHint,
     "Movie_Sample00_00"},
    {"R05_Box03_03", "Item_Umbrella00_00", true, "PL00_Set_Item_Umbrella01_00", nullptr, "", 32, "Movie_Box03_00"},
    {"R00_Sign00_03", "Item_Driver00_00", true, "PL00_Set_Item_Driver00_00", &kDriverRoom, "", 37, "Movie_Signboard00_00"},
    {"R05_Camera00_03", "Item_NameTag01_00", true, "PL00_Set_Item_NameTag01_00", nullptr, "Play_Kachi", kNoHint,
     "Movie_Camera00_00"},
    {"R05_Seal00_02", "Item_Pudding00_00", true, "PL00_Set_Item_Pudding00_00", &kPuddingRoom, "Play_Oku01", kNoHint,
     "Movie_Seal00_00"},
    {"R00_Door00_03", "Item_LastKey00_00", true, "PL00_Set_Item_LastKey00_00", nullptr, "Play_keyin1", kNoHint,
     "Movie_Door00_00"},
}};

// Both rows belong to the one hotspot kDogHandler, so the cookie tells them apart. The second
// row's key is kDogFedKey, after which the dog takes nothing more.
constexpr std::array<DogRow, 2> kDog = {{
    {"Item_Cookie00_00", "PL00_Set_Item_Cookie00_00", "Movie_Dog00_00"},
    {"Item_Cookie01_00", "PL00_Set_Item_Cookie01_00", "Movie_Dog01_00"},
}};

// Item_Paper00_00 lies on the first pen's close-up. If the pen changed before the paper was taken,
// the paper would be lost, and with it the combination that makes Item_Paper01_00 for the box in
// room 0.
constexpr std::array<ExamineRow, 2> kExamine = {{
    {"Btn_Item_Get_FountainPen01_00", "Item_FountainPen00_00", "Item_FountainPen01_00", kNoHint, "Item_Paper00_00"},
    {"Btn_Item_Get_NameTag01_00", "Item_NameTag00_00", "Item_NameTag01_00", 39, ""},
}};

// Cutting the paper uses up only the paper, because the scissors are still needed for the
// envelope, which uses up both. The envelope can be cut from either item's close-up; those two
// rows must keep the same key and cut-in so that either way counts as the same step.
constexpr std::array<CombineRow, 4> kCombine = {{
    {"Script_Btn_Item_Paper00_00", "Item_Paper00_00", "Item_Scissors00_00", {"Item_Paper00_00", ""},
     "PL00_Set_Item_Paper00_00", "Movie_Paper00_00"},
    {"Script_Btn_Item_FountainPen01_00", "Item_FountainPen01_00", "Item_InkConverter00_00",
     {"Item_InkConverter00_00", "Item_FountainPen01_00"}, "PL00_Set_Item_InkConverter00_00", "Movie_FountainPen00_00"},
    {"Script_Btn_Item_Scissors00_00", "Item_Scissors00_00", "Item_Envelope00_00", {"Item_Envelope00_00", "Item_Scissors00_00"},
     "PL00_Set_Item_Envelope00_00", "Movie_Envelope00_00"},
    {"Script_Btn_Item_Envelope00_00", "Item_Envelope00_00", "Item_Scissors00_00", {"Item_Envelope00_00", "Item_Scissors00_00"},
     "PL00_Set_Item_Envelope00_00", "Movie_Envelope00_00"},
}};

}  // namespace

std::span<const PickUpRow> pickUpRows() { return kPickUps; }
std::span<const PlacedUseRow> placedUseRows() { return kPlacedUses; }
std::span<const CutInUseRow> cutInUseRows() { return kCutInUses; }
std::span<const DogRow> dogRows() { return kDog; }
std::span<const ExamineRow> examineRows() { return kExamine; }
std::span<const CombineRow> combineRows() { return kCombine; }

}  // namespace pelora
