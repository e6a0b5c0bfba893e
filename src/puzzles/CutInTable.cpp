/*
 * Constant rows carry each cut-in from its first frame to what it leaves behind. An item use, a
 * combination or the record player's lock stores the start key and names the first frame. Frame
 * and sound steps then move the movie on, and the row found under that first frame tells what the
 * end step gives and shows. The tables are joined by plain strings: a sound step's next names a
 * frame step's op or an end step, so a renamed frame has to change in each table that mentions it.
 */
#include "puzzles/CutInTable.h"

#include <array>

namespace pelora {
namespace {

// Fourteen rows are started by kCutInUses, two by the dog, three by combining and one by the
// record player's lock. The start key repeats the key stored by whatever starts the movie, so the
// two must stay equal. A hint of -1 stands where the use writes the milestone instead
// (Movie_Post00_00: 4 at the use, none here) or where there is none at all (Movie_Sample00_00).
// The size is fixed at 20: removing a row without lowering it still compiles and leaves an empty
// row at the end.
constexpr std::array<CutInRow, 20> kCutIns = {{
    {"Movie_UmbrellaStand00_00", "PL00_Set_Item_Scissors00_00", false, 2, "Item_Umbrella00_00", "", "R01_UmbrellaStand00_02",
     "ZOOM02_02"},
    {"Movie_Light00_00", "PL00_Set_Item_Umbrella00_00", false, 3, "Item_Knob00_00", "", "R00_Light00_03", "ZOOM04_02"},
    {"Movie_Post00_00", "PL00_Set_Item_Knob00_00", false, -1, "", "PlayCoverOpenAudio", "R01_Mailbox00_02", "ZOOM02_02"},
    {"Movie_Dog00_00", "PL00_Set_Item_Cookie00_00", false, 6, "Item_Handle00_00", "", "", ""},
    {"Movie_Dog01_00", "PL00_Set_Item_Cookie01_00", false, 36, "Item_Driver00_00", "", "", ""},
    {"Movie_Paper00_00", "PL00_Set_Item_Paper00_00", true, 14, "Item_Paper01_00", "", "", ""},
    {"Movie_FountainPen00_00", "PL00_Set_Item_InkConverter00_00", false, 22, "Item_InkFountainPen00_00", "", "", ""},
    {"Movie_Note00_00", "PL00_Set_Item_InkFountainPen00_00", false, 23, "", "", "R01_Note00_03", "ZOOM04_02"},
    {"Movie_RoastingMachine00_00", "PL00_Set_Item_BookMatch00_00", false, 25, "Item_CoffeeBeans00_00", "", "R04_Roaster00_03",
     "ZOOM04_02"},
    {"Movie_Mill00_00", "PL00_Set_Item_CoffeeBeans00_00", false, 26, "Item_CoffeePowder00_00", "", "R04_Mill00_02", "ZOOM02_02"},
    {"Movie_Bear00_00", "PL00_Set_Item_CoffeePowder00_00", true, 27, "Item_IcedCoffee00_00", "", "R02_Bear00_02", "ZOOM02_02"},
    {"Movie_Pig00_00", "PL00_Set_Item_IcedCoffee00_00", false, 28, "Item_SmallKey00_00", "", "R03_Pig00_02", "ZOOM02_02"},
    {"Movie_Sample00_00", "PL00_Set_Item_SmallKey00_00", false, -1, "", "", "R00_Sample00_04", "ZOOM05_02"},
    {"Movie_Box03_00", "PL00_Set_Item_Umbrella01_00", false, -1, "", "", "R05_Box03_03", "ZOOM04_02"},
    {"Movie_Signboard00_00", "PL00_Set_Item_Driver00_00", false, -1, "", "", "R00_Sign00_03", "ZOOM04_02"},
    {"Movie_Camera00_00", "PL00_Set_Item_NameTag01_00", false, 40, "Item_PeloraPlate03_00", "", "R05_Camera00_03", "ZOOM04_02"},
    {"Movie_Envelope00_00", "PL00_Set_Item_Envelope00_00", false, 43, "Item_Record00_00", "", "", ""},
    // Started by the record player's lock, whose solved key is stored first.
    {"Movie_Bear01_00", "PL00_CheckRecordPlayer00", false, 45, "Item_Pudding00_00", "", "R02_RecordPlayer00_03", "ZOOM02_02"},
    {"Movie_Seal00_00", "PL00_Set_Item_Pudding00_00", true, 46, "Item_LastKey00_00", "", "R05_Seal00_02", "ZOOM02_02"},
    // The opened door's tag leads into the ending 1.4 s later.
    {"Movie_Door00_00", "PL00_Set_Item_LastKey00_00", false, -1, "", "", "R00_Door00_03", "Btn_R00_End"},
}};

// The effect is stopped first only for Movie_Mill00_02 and Movie_Envelope00_01, the two frames
// reached from a sound step, so that step's sound does not carry over into the new frame.
// Movie_FountainPen00_00 has no row here because its cut-in shows no second frame.
constexpr std::array<FrameStepRow, 26> kFrameSteps = {{
    {"movie_Movie_UmbrellaStand00_01", "Movie_UmbrellaStand00_01", "Play_scissors4", false, ""},
    {"movie_Movie_Light00_01", "Movie_Light00_01", "", false, ""},
    {"movie_Movie_Post00_01", "Movie_Post00_01", "Play_electricity_switch1", false, ""},
    {"movie_Movie_Dog00_01", "Movie_Dog00_01", "", false, ""},
    {"movie_Movie_Dog00_02", "Movie_Dog00_02", "Play_dog1", false, ""},
    {"movie_Movie_Dog01_01", "Movie_Dog01_01", "", false, ""},
    {"movie_Movie_Dog01_02", "Movie_Dog01_02", "Play_dog1", false, ""},
    {"movie_Movie_Paper00_01", "Movie_Paper00_01", "Play_hasami_kami", false, "Movie_Paper00_00"},
    {"movie_Movie_Note00_01", "Movie_Note00_01", "", false, ""},
    {"movie_Movie_RoastingMachine00_01", "Movie_RoastingMachine00_01", "", false, ""},
    {"movie_Movie_Mill00_01", "Movie_Mill00_01", "", false, ""},
    {"movie_Movie_Mill00_02", "Movie_Mill00_02", "", true, ""},
    {"movie_Movie_Bear00_01", "Movie_Bear00_01", "Play_sosogu00", false, ""},
    {"movie_Movie_Bear00_02", "Movie_Bear00_02", "Play_sosogu01", false, ""},
    {"movie_Movie_Pig00_01", "Movie_Pig00_01", "", false, ""},
    {"movie_Movie_Pig00_02", "Movie_Pig00_02", "", false, ""},
    {"movie_Movie_Sample00_01", "Movie_Sample00_01", "Play_kachako", false, ""},
    {"movie_Movie_Box03_01", "Movie_Box03_01", "", false, ""},
    {"movie_Movie_Signboard00_01", "Movie_Signboard00_01", "Play_electricity_switch1", false, ""},
    {"movie_Movie_Signboard00_02", "Movie_Signboard00_02", "PlayCoverOpenAudio", false, ""},
    {"movie_Movie_Camera00_01", "Movie_Camera00_01", "PlayCoverOpenAudio", false, ""},
    {"movie_Movie_Envelope00_01", "Movie_Envelope00_01", "", true, ""},
    // Named after the frame before it: the record player's cut-in has its own naming.
    {"movie_Movie_Bear01_00", "Movie_Bear01_01", "", false, ""},
    {"movie_Movie_Seal00_01", "Movie_Seal00_01", "", false, ""},
    {"movie_Movie_Seal00_02", "Movie_Seal00_02", "Play_koneko", false, ""},
    {"movie_Movie_Door00_01", "Movie_Door00_01", "PlayOpenDoorAudio", false, ""},
}};

// Movie_Mill00_00 waits for crank 1 to make its three turns, 1080 degrees in 3 seconds, and then
// goes on to Movie_Mill00_02. Two of the rows lead straight to an end step, so next is not limited
// to frames.
constexpr std::array<SoundStepRow, 4> kSoundSteps = {{
    {"delaySoundMovie_Light00_01", "Play_sei_ge_kiita_taoreotosu01", -1, "end_Movie_Light00_00"},
    {"delaySoundMovie_RoastingMachine00_00", "Play_spin", 0, "end_Movie_RoastingMachine00_00"},
    {"delaySoundMovie_Mill00_00", "Play_Pencil_Sharpener02", 1, "movie_Movie_Mill00_02"},
    {"delaySoundMovie_Envelope00_00", "Play_hasami_kami", -1, "movie_Movie_Envelope00_01"},
}};

}  // namespace

// The spans view constexpr arrays with static storage, so they stay valid for the whole run.
std::span<const CutInRow> cutInRows() { return kCutIns; }
std::span<const FrameStepRow> frameStepRows() { return kFrameSteps; }
std::span<const SoundStepRow> soundStepRows() { return kSoundSteps; }

// Matches the whole name of a first frame: "Movie_Dog00_00" is found, while "Movie_Dog00_01",
// "end_Movie_Dog00_00" and an empty name give null. A caller holding an end step must cut off
// "end_" before asking.
const CutInRow* findCutIn(std::string_view first) {
    // By reference, because the address returned must be that of the table's row and not of a loop
    // copy.
    for (const CutInRow& r : kCutIns)
        if (r.first == first) return &r;
    return nullptr;
}

}  // namespace pelora
