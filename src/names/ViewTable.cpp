/*
 * Holds the constant tables of rooms, views, pick-ups, overlays, cut-ins and object states, and
 * derives from them the object, handler and picture names built on them. Two lists, the changed
 * room pictures and the views with a hotspot, are computed from the tables at compile time; the
 * other derived names are composed as strings on each call. Because those names are put together
 * from parts of identifiers, the fixed shape of an identifier, such as "R00_" in front of an
 * object or "Item_" in front of an item, is a rule the functions rely on. The spans and pointers
 * returned refer to static data and stay valid for the whole run.
 */
#include "names/ViewTable.h"

#include <algorithm>
#include <array>

namespace pelora {
namespace {

using namespace std::string_view_literals;

// The sv suffix makes these arrays of string_view; plain literals would deduce an array of const
// char*, which does not convert to the span of string_view the tables are read through. A room's
// changed pictures exclude its starting one, which the room table names separately.
constexpr std::array kRoom00Changed = {"Room00_01"sv, "Room00_02"sv};
constexpr std::array kRoom01Changed = {"Room01_01"sv, "Room01_02"sv};
constexpr std::array kRoom02Changed = {"Room02_01"sv};
constexpr std::array kRoom03Changed = {"Room03_01"sv, "Room03_02"sv};
constexpr std::array kRoom04Changed = {"Room04_01"sv};
constexpr std::array kRoom05Changed = {"Room05_01"sv};

// Each row's last column is a span over one of the arrays above, which works in a constant because
// those arrays have static storage. The starting pictures are written in lower case and the
// changed ones with a capital; contentKey lower-cases both, so the two spellings lead to keys of
// the same form.
constexpr std::array<RoomEntry, kRoomCount> kRooms = {{
    {0, "Room00", "room00_00", kRoom00Changed},
    {1, "Room01", "room01_00", kRoom01Changed},
    {2, "Room02", "room02_00", kRoom02Changed},
    {3, "Room03", "room03_00", kRoom03Changed},
    {4, "Room04", "room04_00", kRoom04Changed},
    {5, "Room05", "room05_00", kRoom05Changed},
}};

// The rooms' changed pictures one room after the other.
constexpr auto kChangedRoomPictures = [] {
    // The length of a std::array must be a constant, so a first pass counts the pictures and a
    // second fills the array. With the rows above the count is 2 + 2 + 1 + 2 + 1 + 1 = 9.
    constexpr size_t count = [] {
        size_t n = 0;
        for (const RoomEntry& r : kRooms) n += r.changedPictures.size();
        return n;
    }();
    std::array<std::string_view, count> out{};
    size_t i = 0;
    // Writes exactly as many names as the first pass counted, as both loops run over the same
    // spans. The result starts with Room00_01 and Room00_02 and ends with Room05_01.
    for (const RoomEntry& r : kRooms)
        for (std::string_view p : r.changedPictures) out[i++] = p;
    return out;
}();

// Short forms of the three view kinds for the rows of the table below.
constexpr ViewKind W = ViewKind::Wall;
constexpr ViewKind S = ViewKind::SiblingWall;
constexpr ViewKind O = ViewKind::Object;
// The last column is false for the views that carry no hotspot of their own name.
constexpr std::array<ViewEntry, kViewCount> kViews = {{
    // Room 0
    {"R00_R00Wall00_00", 0, 1, W, true},
    {"R00_R00Wall01_00", 0, 1, W, true},
    {"R00_R00Wall00_01", 0, 2, S, false},
    {"R00_Door00_01", 0, 2, O, true},
    {"R00_Sign00_01", 0, 2, O, true},
    {"R00_Sign00_03", 0, 2, O, true},
    {"R00_Sign00_04", 0, 2, O, false},
    {"R00_Plant00_01", 0, 2, O, true},
    {"R00_R00Wall01_01", 0, 2, S, false},
    {"R00_Box00_01", 0, 2, O, true},
    {"R00_Box00_03", 0, 2, O, true},
    {"R00_Box00_04", 0, 2, O, false},
    {"R00_Light00_01", 0, 2, O, true},
    {"R00_Light00_03", 0, 2, O, true},
    {"R00_Sample00_01", 0, 2, O, true},
    {"R00_Sample00_04", 0, 2, O, true},
    {"R00_Door00_02", 0, 3, O, true},
    {"R00_Sign00_02", 0, 3, O, true},
    {"R00_Plant00_02", 0, 3, O, true},
    {"R00_Box00_02", 0, 3, O, true},
    {"R00_Light00_02", 0, 3, O, true},
    {"R00_Sample00_02", 0, 3, O, true},
    {"R00_Sample00_03", 0, 4, O, true},
    // Room 1
    {"R01_R01Wall00_00", 1, 1, W, true},
    {"R01_R01Wall01_00", 1, 1, W, true},
    {"R01_R01Wall00_01", 1, 2, S, false},
    {"R01_Mailbox00_01", 1, 2, O, true},
    {"R01_Mailbox00_02", 1, 2, O, true},
    {"R01_Mailbox00_03", 1, 2, O, false},
    {"R01_UmbrellaStand00_01", 1, 2, O, true},
    {"R01_UmbrellaStand00_02", 1, 2, O, true},
    {"R01_Room02Door00_01", 1, 2, O, true},
    {"R01_Room02Door00_03", 1, 2, O, true},
    {"R01_Note00_01", 1, 2, O, true},
    {"R01_Note00_03", 1, 2, O, true},
    {"R01_Note00_04", 1, 2, O, false},
    {"R01_Cup00_01", 1, 2, O, true},
    {"R01_Dog00_01", 1, 2, O, true},
    {"R01_R01Wall00_02", 1, 3, S, false},
    {"R01_Room02Door00_02", 1, 3, O, true},
    {"R01_Note00_02", 1, 3, O, true},
    // Room 2
    {"R02_R02Wall00_00", 2, 1, W, true},
    {"R02_R02Wall01_00", 2, 1, W, true},
    {"R02_Room03Door00_01", 2, 2, O, true},
    {"R02_CoffeeTicket00_01", 2, 2, O, true},
    {"R02_Box01_01", 2, 2, O, true},
    {"R02_Box01_03", 2, 2, O, false},
    {"R02_R02Wall01_01", 2, 2, S, false},
    {"R02_Bear00_01", 2, 2, O, true},
    {"R02_Bear00_02", 2, 2, O, true},
    {"R02_RecordPlayer00_01", 2, 2, O, true},
    {"R02_RecordPlayer00_02", 2, 2, O, true},
    {"R02_RecordPlayer00_03", 2, 2, O, false},
    {"R02_Siphon00_01", 2, 2, O, true},
    {"R02_Register00_01", 2, 2, O, true},
    {"R02_Box01_02", 2, 3, O, true},
    {"R02_Siphon00_02", 2, 3, O, true},
    // Room 3
    {"R03_R03Wall00_00", 3, 1, W, true},
    {"R03_R03Wall01_00", 3, 1, W, true},
    {"R03_R03Wall00_01", 3, 2, S, false},
    {"R03_ShelfAll00_01", 3, 2, O, true},
    {"R03_Room04Door00_01", 3, 2, O, true},
    {"R03_Room04Door00_03", 3, 2, O, true},
    {"R03_Room04Door00_04", 3, 2, O, false},
    {"R03_Room05Door00_01", 3, 2, O, true},
    {"R03_Room05Door00_03", 3, 2, O, true},
    {"R03_Room05Door00_04", 3, 2, O, false},
    {"R03_Pig00_01", 3, 2, O, true},
    {"R03_Pig00_02", 3, 2, O, true},
    {"R03_R03Wall01_01", 3, 2, S, false},
    {"R03_Ashtray00_01", 3, 2, O, true},
    {"R03_Game00_01", 3, 2, O, true},
    {"R03_Clock00_01", 3, 2, O, true},
    {"R03_Clock00_03", 3, 2, O, true},
    {"R03_Clock00_04", 3, 2, O, false},
    {"R03_Shelf00_02", 3, 3, O, true},
    {"R03_Shelf00_03", 3, 3, O, true},
    {"R03_Shelf00_04", 3, 3, O, false},
    {"R03_Shelf01_02", 3, 3, O, true},
    {"R03_Shelf01_03", 3, 3, O, true},
    {"R03_Shelf01_04", 3, 3, O, false},
    {"R03_Shelf02_02", 3, 3, O, true},
    {"R03_Shelf02_03", 3, 3, O, true},
    {"R03_Shelf02_04", 3, 3, O, false},
    {"R03_Shelf03_02", 3, 3, O, true},
    {"R03_Shelf03_03", 3, 3, O, true},
    {"R03_Shelf03_04", 3, 3, O, false},
    {"R03_Room04Door00_02", 3, 3, O, true},
    {"R03_Room05Door00_02", 3, 3, O, true},
    {"R03_Ashtray00_02", 3, 3, O, true},
    {"R03_Clock00_02", 3, 3, O, true},
    {"R03_Clock00_05", 3, 3, O, true},
    // Room 4
    {"R04_R04Wall00_00", 4, 1, W, true},
    {"R04_R04Wall01_00", 4, 1, W, true},
    {"R04_R04Wall00_01", 4, 2, S, false},
    {"R04_Ashtray01_01", 4, 2, O, true},
    {"R04_Memo00_01", 4, 2, O, true},
    {"R04_Box02_01", 4, 2, O, true},
    {"R04_Box02_02", 4, 2, O, false},
    {"R04_Mill00_01", 4, 2, O, true},
    {"R04_Mill00_02", 4, 2, O, true},
    {"R04_Phone00_01", 4, 2, O, true},
    {"R04_Roaster00_01", 4, 2, O, true},
    {"R04_Roaster00_03", 4, 2, O, true},
    {"R04_Ashtray01_02", 4, 3, O, true},
    {"R04_Phone00_02", 4, 3, O, true},
    {"R04_Roaster00_02", 4, 3, O, true},
    {"R04_Ashtray01_03", 4, 4, O, true},
    // Room 5
    {"R05_R05Wall00_00", 5, 1, W, true},
    {"R05_R05Wall01_00", 5, 1, W, true},
    {"R05_Flag00_01", 5, 2, O, true},
    {"R05_Box03_01", 5, 2, O, true},
    {"R05_Box03_03", 5, 2, O, true},
    {"R05_Box03_04", 5, 2, O, false},
    {"R05_Camera00_01", 5, 2, O, true},
    {"R05_Camera00_03", 5, 2, O, true},
    {"R05_R05Wall01_01", 5, 2, S, false},
    {"R05_Plant00_01", 5, 2, O, true},
    {"R05_Calendar00_01", 5, 2, O, true},
    {"R05_Seal00_01", 5, 2, O, true},
    {"R05_Seal00_02", 5, 2, O, true},
    {"R05_Flag00_02", 5, 3, O, true},
    {"R05_Box03_02", 5, 3, O, true},
    {"R05_Camera00_02", 5, 3, O, true},
    {"R05_Plant00_02", 5, 3, O, true},
    // Shown before an ending, at no zoom level.
    {"R00_Door00_03", 0, 0, O, true},
}};

// The views that carry a hotspot of their own name, bound in the order of their names.
constexpr auto kHotspotViews = [] {
    // Counts the rows whose ownHotspot is true, each adding 1, to get the array's length before it
    // is filled.
    constexpr size_t count = [] {
        size_t n = 0;
        for (const ViewEntry& v : kViews) n += v.ownHotspot;
        return n;
    }();
    std::array<std::string_view, count> out{};
    size_t i = 0;
    // Must use the same test as the counting pass: a wider one would write past the end, which
    // stops compilation here, and a narrower one would leave empty names.
    for (const ViewEntry& v : kViews)
        if (v.ownHotspot) out[i++] = v.name;
    // The view table is ordered by room and then by its third column, so the names need sorting.
    // The comparison goes by bytes: R00_Box00_01 comes before R00_Door00_01, although the table
    // has the door first.
    std::sort(out.begin(), out.end());
    return out;
}();

// The last column repeats the room digit of the hotspot name, as in Btn_R03_Get_Cookie01_00 with
// 3. Btn_Item_Get_Paper00_00 has no room in its name and carries -1, so that column must be
// checked before it is used as a room index.
constexpr std::array<PickUpEntry, 15> kPickUps = {{
    {"Btn_R00_Get_Scissors00_00", "Item_Scissors00_00", 0},
    {"Btn_R01_Get_Cookie00_00", "Item_Cookie00_00", 1},
    {"Btn_R02_Get_Battery00_00", "Item_Battery00_00", 2},
    {"Btn_R03_Get_PeloraPlate00_00", "Item_PeloraPlate00_00", 3},
    {"Btn_R03_Get_FountainPen00_00", "Item_FountainPen00_00", 3},
    {"Btn_Item_Get_Paper00_00", "Item_Paper00_00", -1},
    {"Btn_R00_Get_SmallFork00_00", "Item_SmallFork00_00", 0},
    {"Btn_R04_Get_PeloraPlate01_00", "Item_PeloraPlate01_00", 4},
    {"Btn_R03_Get_InkConverter00_00", "Item_InkConverter00_00", 3},
    {"Btn_R01_Get_BookMatch00_00", "Item_BookMatch00_00", 1},
    {"Btn_R00_Get_BigFork00_00", "Item_BigFork00_00", 0},
    {"Btn_R05_Get_PeloraPlate02_00", "Item_PeloraPlate02_00", 5},
    {"Btn_R03_Get_Cookie01_00", "Item_Cookie01_00", 3},
    {"Btn_R00_Get_NameTag00_00", "Item_NameTag00_00", 0},
    {"Btn_R03_Get_Envelope00_00", "Item_Envelope00_00", 3},
}};

// The first two columns differ only by the room part: Btn_R01_Get_ExtraItem00_00 and
// Btn_Get_ExtraItem00_00. The item numbers run from 0 while the rooms run from 1, so ExtraItem04
// goes with room 5.
constexpr std::array<ExtraItemEntry, 5> kExtraItems = {{
    {"Btn_R01_Get_ExtraItem00_00", "Btn_Get_ExtraItem00_00", "Item_ExtraItem00_00", 1},
    {"Btn_R02_Get_ExtraItem01_00", "Btn_Get_ExtraItem01_00", "Item_ExtraItem01_00", 2},
    {"Btn_R03_Get_ExtraItem02_00", "Btn_Get_ExtraItem02_00", "Item_ExtraItem02_00", 3},
    {"Btn_R04_Get_ExtraItem03_00", "Btn_Get_ExtraItem03_00", "Item_ExtraItem03_00", 4},
    {"Btn_R05_Get_ExtraItem04_00", "Btn_Get_ExtraItem04_00", "Item_ExtraItem04_00", 5},
}};

// Each name is an item identifier with "Item_" replaced by "Set_": Item_Handle00_00 gives
// Set_Handle00_00. They are written out, not derived, so renaming such an item means changing its
// entry here too.
constexpr std::array kOverlays = {
    "Set_Handle00_00"sv,      "Set_Battery00_00"sv, "Set_PeloraPlate00_00"sv, "Set_Paper01_00"sv,
    "Set_SmallFork00_00"sv,   "Set_PeloraPlate01_00"sv, "Set_BigFork00_00"sv, "Set_PeloraPlate02_00"sv,
    "Set_PeloraPlate03_00"sv, "Set_Record00_00"sv,
};

// The frames of one cut-in stand together in the order of their last number, as in Movie_Dog00_00,
// Movie_Dog00_01 and Movie_Dog00_02.
constexpr std::array kCutInFrames = {
    "Movie_Bear00_00"sv,         "Movie_Bear00_01"sv,         "Movie_Bear00_02"sv,
    "Movie_Bear01_00"sv,         "Movie_Bear01_01"sv,         "Movie_Box03_00"sv,
    "Movie_Box03_01"sv,          "Movie_Camera00_00"sv,       "Movie_Camera00_01"sv,
    "Movie_Dog00_00"sv,          "Movie_Dog00_01"sv,          "Movie_Dog00_02"sv,
    "Movie_Dog01_00"sv,          "Movie_Dog01_01"sv,          "Movie_Dog01_02"sv,
    "Movie_Door00_00"sv,         "Movie_Door00_01"sv,         "Movie_Envelope00_00"sv,
    "Movie_Envelope00_01"sv,     "Movie_FountainPen00_00"sv,  "Movie_Light00_00"sv,
    "Movie_Light00_01"sv,        "Movie_Mill00_00"sv,         "Movie_Mill00_01"sv,
    "Movie_Mill00_02"sv,         "Movie_Note00_00"sv,         "Movie_Note00_01"sv,
    "Movie_Paper00_00"sv,        "Movie_Paper00_01"sv,        "Movie_Pig00_00"sv,
    "Movie_Pig00_01"sv,          "Movie_Pig00_02"sv,          "Movie_Post00_00"sv,
    "Movie_Post00_01"sv,         "Movie_RoastingMachine00_00"sv, "Movie_RoastingMachine00_01"sv,
    "Movie_Sample00_00"sv,       "Movie_Sample00_01"sv,       "Movie_Seal00_00"sv,
    "Movie_Seal00_01"sv,         "Movie_Seal00_02"sv,         "Movie_Signboard00_00"sv,
    "Movie_Signboard00_01"sv,    "Movie_Signboard00_02"sv,    "Movie_UmbrellaStand00_00"sv,
    "Movie_UmbrellaStand00_01"sv,
};

constexpr std::array kCutInCranks = {"Anime_Handle00_00"sv, "Anime_Handle01_00"sv};

// The order is by object, unlike the view table: R00_Door00_01, R00_Door00_02 and R00_Door00_03
// follow one another here but stand far apart there. zoomListText writes the names out in this
// order. No wall view is in the list.
constexpr std::array kZoomList = {
    "R00_Door00_01"sv, "R00_Door00_02"sv, "R00_Door00_03"sv, "R00_Sign00_01"sv, "R00_Sign00_02"sv,
    "R00_Sign00_03"sv, "R00_Sign00_04"sv, "R00_Plant00_01"sv, "R00_Plant00_02"sv, "R00_Box00_01"sv,
    "R00_Box00_02"sv, "R00_Box00_03"sv, "R00_Box00_04"sv, "R00_Light00_01"sv, "R00_Light00_02"sv,
    "R00_Light00_03"sv, "R00_Sample00_01"sv, "R00_Sample00_02"sv, "R00_Sample00_03"sv, "R00_Sample00_04"sv,
    "R01_Mailbox00_01"sv, "R01_Mailbox00_02"sv, "R01_Mailbox00_03"sv, "R01_UmbrellaStand00_01"sv,
    "R01_UmbrellaStand00_02"sv, "R01_Room02Door00_01"sv, "R01_Room02Door00_02"sv, "R01_Room02Door00_03"sv,
    "R01_Note00_01"sv, "R01_Note00_02"sv, "R01_Note00_03"sv, "R01_Note00_04"sv, "R01_Cup00_01"sv,
    "R01_Dog00_01"sv, "R02_Room03Door00_01"sv, "R02_CoffeeTicket00_01"sv, "R02_Box01_01"sv, "R02_Box01_02"sv,
    "R02_Box01_03"sv, "R02_Bear00_01"sv, "R02_Bear00_02"sv, "R02_RecordPlayer00_01"sv,
    "R02_RecordPlayer00_02"sv, "R02_RecordPlayer00_03"sv, "R02_Siphon00_01"sv, "R02_Siphon00_02"sv,
    "R02_Register00_01"sv, "R03_ShelfAll00_01"sv, "R03_Shelf00_02"sv, "R03_Shelf00_03"sv, "R03_Shelf00_04"sv,
    "R03_Shelf01_02"sv, "R03_Shelf01_03"sv, "R03_Shelf01_04"sv, "R03_Shelf02_02"sv, "R03_Shelf02_03"sv,
    "R03_Shelf02_04"sv, "R03_Shelf03_02"sv, "R03_Shelf03_03"sv, "R03_Shelf03_04"sv, "R03_Room04Door00_01"sv,
    "R03_Room04Door00_02"sv, "R03_Room04Door00_03"sv, "R03_Room04Door00_04"sv, "R03_Room05Door00_01"sv,
    "R03_Room05Door00_02"sv, "R03_Room05Door00_03"sv, "R03_Room05Door00_04"sv, "R03_Pig00_01"sv,
    "R03_Pig00_02"sv, "R03_Ashtray00_01"sv, "R03_Ashtray00_02"sv, "R03_Game00_01"sv, "R03_Clock00_01"sv,
    "R03_Clock00_02"sv, "R03_Clock00_03"sv, "R03_Clock00_04"sv, "R03_Clock00_05"sv, "R04_Ashtray01_01"sv,
    "R04_Ashtray01_02"sv, "R04_Ashtray01_03"sv, "R04_Memo00_01"sv, "R04_Box02_01"sv, "R04_Box02_02"sv,
    "R04_Mill00_01"sv, "R04_Mill00_02"sv, "R04_Phone00_01"sv, "R04_Phone00_02"sv, "R04_Roaster00_01"sv,
    "R04_Roaster00_02"sv, "R04_Roaster00_03"sv, "R05_Flag00_01"sv, "R05_Flag00_02"sv, "R05_Box03_01"sv,
    "R05_Box03_02"sv, "R05_Box03_03"sv, "R05_Box03_04"sv, "R05_Camera00_01"sv, "R05_Camera00_02"sv,
    "R05_Camera00_03"sv, "R05_Plant00_01"sv, "R05_Plant00_02"sv, "R05_Calendar00_01"sv, "R05_Seal00_01"sv,
    "R05_Seal00_02"sv,
};

// A view can be in this list and in kZoomList at once: R00_Sign00_03 and R03_Game00_01 are in
// both. The list is kept by hand, so a new view is not taken up here by adding it to the view
// table.
constexpr std::array kZoomNGList = {
    // the views that wait for an item or an input
    "R00_Sign00_03"sv, "R00_Box00_03"sv, "R01_Mailbox00_02"sv, "R01_Note00_03"sv, "R02_Box01_02"sv,
    "R02_RecordPlayer00_02"sv, "R03_Shelf00_03"sv, "R03_Shelf01_03"sv, "R03_Shelf02_03"sv, "R03_Shelf03_03"sv,
    "R03_Room04Door00_03"sv, "R03_Room05Door00_03"sv, "R03_Clock00_03"sv, "R04_Box02_01"sv, "R05_Box03_03"sv,
    // the walls, with the opened front door among them, and last the lamps
    "R00_R00Wall00_00"sv, "R00_R00Wall00_01"sv, "R00_R00Wall01_00"sv, "R00_R00Wall01_01"sv,
    "R01_R01Wall00_00"sv, "R01_R01Wall00_01"sv, "R01_R01Wall00_02"sv, "R01_R01Wall01_00"sv,
    "R02_R02Wall00_00"sv, "R02_R02Wall01_00"sv, "R02_R02Wall01_01"sv, "R03_R03Wall00_00"sv, "R00_Door00_03"sv,
    "R03_R03Wall00_01"sv, "R03_R03Wall01_00"sv, "R03_R03Wall01_01"sv, "R04_R04Wall00_00"sv,
    "R04_R04Wall00_01"sv, "R04_R04Wall01_00"sv, "R05_R05Wall00_00"sv, "R05_R05Wall01_00"sv,
    "R05_R05Wall01_01"sv, "R03_Game00_01"sv,
};

// Joins names with commas and no spaces, so "A" and "B" give "A,B" and an empty list gives an
// empty string. A name containing a comma could not be told from two names afterwards.
std::string join(std::span<const std::string_view> names) {
    std::string out;
    for (auto n : names) {
        // The comma goes in front of a name and only once something has been written, which leaves
        // none at the start or the end.
        if (!out.empty()) out += ',';
        out += n;
    }
    return out;
}

// Returns the part after "Item_", or the whole text when the prefix is absent. The result is a
// view into the argument, so the callers below copy it into a string at once.
std::string_view withoutItemPrefix(std::string_view item) {
    constexpr std::string_view prefix = "Item_";
    // substr with a length past the end is cut to what is there, so an identifier shorter than the
    // prefix just compares unequal.
    return item.substr(0, prefix.size()) == prefix ? item.substr(prefix.size()) : item;
}

}  // namespace

std::span<const RoomEntry> rooms() { return kRooms; }
// The names of all rooms in one list; the split by room is kept only in the changedPictures of
// each room entry.
std::span<const std::string_view> changedRoomPictures() { return kChangedRoomPictures; }
// The second column of each row agrees with roomOfViewName for its name: R03_Clock00_05 has 3 and
// gives 3. A new row has to keep to that, and kViewCount has to grow with it, or the table does
// not compile.
std::span<const ViewEntry> views() { return kViews; }

// A linear search for the exact name, returning the entry in the constant table or nullptr for an
// unknown one, so the caller has to test the result before using it.
const ViewEntry* findView(std::string_view name) {
    auto it = std::find_if(kViews.begin(), kViews.end(), [&](const ViewEntry& v) { return v.name == name; });
    return it == kViews.end() ? nullptr : &*it;
}

// Reads the room from the name alone, without a table lookup, so it also works for names that are
// not in the view table. "R03_Clock00_01" gives 3; a room's own name such as "Room00" gives -1,
// since its second character is not '0'.
int roomOfViewName(std::string_view name) {
    // The length test stands first, so that the character tests after it stay inside the text.
    if (name.size() < 4 || name[0] != 'R' || name[1] != '0' || name[3] != '_') return -1;
    if (name[2] < '0' || name[2] > '9') return -1;
    // Any digit passes, so the result runs from 0 to 9 while the room table ends at 5; a name like
    // "R07_X" gives 7. Compare it with the table's size before using it as an index.
    return name[2] - '0';
}

std::span<const std::string_view> hotspotViews() { return kHotspotViews; }
std::span<const PickUpEntry> pickUps() { return kPickUps; }
std::span<const ExtraItemEntry> extraItems() { return kExtraItems; }

// For the view R00_Box00_01 this gives "Btn_R00_Box00_01", the same "Btn_" form the pick-up
// hotspots are written in.
std::string hotspotObjectName(std::string_view view) { return "Btn_" + std::string(view); }
// The handler's name is the object's name with "Script_" in front, as in
// "Script_Btn_R00_Box00_01"; the two prefixes have to change together.
std::string hotspotHandlerName(std::string_view view) { return "Script_Btn_" + std::string(view); }

// The view hotspots come first, in the sorted order of hotspotViews, then the pick-ups in table
// order. Entry i therefore belongs to hotspotViews()[i] while i is below that list's size, and to
// pickUps()[i - size] after it. The hotspots of the extra items are not included.
std::vector<std::string> boundHotspotNames() {
    std::vector<std::string> out;
    out.reserve(kHotspotViews.size() + kPickUps.size());
    for (auto v : kHotspotViews) out.push_back(hotspotObjectName(v));
    // A pick-up's hotspot name is already complete in its table, so it is copied without a prefix.
    for (auto& p : kPickUps) out.emplace_back(p.hotspot);
    return out;
}

// "Item_Scissors00_00" gives "Image_Get_Scissors00_00", the object, while lyingItemPictureName
// gives "Get_Scissors00_00", the picture.
std::string lyingItemObjectName(std::string_view item) { return "Image_Get_" + std::string(withoutItemPrefix(item)); }
std::string lyingItemPictureName(std::string_view item) { return "Get_" + std::string(withoutItemPrefix(item)); }
// "Item_ExtraItem00_00" gives "Image_Room_ExtraItem00_00".
std::string extraRoomImageName(std::string_view item) { return "Image_Room_" + std::string(withoutItemPrefix(item)); }

namespace {
// The columns are the object, its wall, a name starting with "PL00_", and a close-up that may be
// left out and is then empty. An object has to start with its room in the form "R00_", because the
// picture names are cut from it by position. Fourteen of the 36 rows name a close-up.
constexpr std::array<ObjectStateEntry, 36> kObjectStates = {{
    {"R00_Box00", "R00_R00Wall01_00", "PL00_CheckBox00"},
    {"R00_Sign00", "R00_R00Wall00_00", "PL00_CheckSign00"},
    {"R00_Sample00", "R00_R00Wall01_00", "PL00_Set_Item_SmallKey00_00"},
    {"R00_Light00", "R00_R00Wall01_00", "PL00_Set_Item_Umbrella00_00"},
    {"R01_Mailbox00", "R01_R01Wall00_00", "PL00_CheckMailbox00"},
    {"R01_UmbrellaStand00", "R01_R01Wall00_00", "PL00_Set_Item_Scissors00_00"},
    {"R01_Room02Door00", "R01_R01Wall00_00", "PL00_Set_Item_Handle00_00"},
    {"R01_Note00", "R01_R01Wall01_00", "PL00_CheckNote00"},
    {"R02_Box01", "R02_R02Wall00_00", "PL00_CheckBox01"},
    {"R02_Bear00", "R02_R02Wall01_00", "PL00_Set_Item_CoffeePowder00_00"},
    {"R02_RecordPlayer00", "R02_R02Wall01_00", "PL00_CheckRecordPlayer00"},
    {"R03_Room04Door00", "R03_R03Wall00_00", "PL00_CheckRoom04Door00Button"},
    {"R03_Room05Door00", "R03_R03Wall00_00", "PL00_CheckRoom05Door00"},
    {"R03_Pig00", "R03_R03Wall00_00", "PL00_Set_Item_IcedCoffee00_00"},
    {"R03_Clock00", "R03_R03Wall01_00", "PL00_CheckClock00Button"},
    {"R04_Box02", "R04_R04Wall00_00", "PL00_isBox02OK"},
    {"R04_Mill00", "R04_R04Wall01_00", "PL00_Set_Item_CoffeeBeans00_00"},
    {"R04_Roaster00", "R04_R04Wall01_00", "PL00_Set_Item_BookMatch00_00"},
    {"R05_Box03", "R05_R05Wall00_00", "PL00_CheckBox03"},
    {"R05_Camera00", "R05_R05Wall00_00", "PL00_Set_Item_NameTag01_00"},
    {"R05_Seal00", "R05_R05Wall01_00", "PL00_Set_Item_Pudding00_00"},
    // The exit key stays in the front door's lock: the door is unlocked, on the bonus stage too.
    {"R00_Door00", "R00_R00Wall00_00", "PL00_Set_Item_LastKey00_00", "R00_Door00_01"},
    // With the five hats of the bonus stage found, daylight shines in round the front door.
    {"R00_Door01", "R00_R00Wall00_00", "PL00_isExtraEnd", "R00_Door00_01"},
    // A compartment with its plate put in shows the plate in its slot and its lock; opened, it
    // shows open over that (so the plate's look comes first, under the open one).
    {"R03_Plate00", "R03_R03Wall00_00", "PL00_Set_Item_PeloraPlate00_00", "R03_ShelfAll00_01"},
    {"R03_Plate01", "R03_R03Wall00_00", "PL00_Set_Item_PeloraPlate01_00", "R03_ShelfAll00_01"},
    {"R03_Plate02", "R03_R03Wall00_00", "PL00_Set_Item_PeloraPlate02_00", "R03_ShelfAll00_01"},
    {"R03_Plate03", "R03_R03Wall00_00", "PL00_Set_Item_PeloraPlate03_00", "R03_ShelfAll00_01"},
    {"R03_Shelf00", "R03_R03Wall00_00", "PL00_CheckShelf00", "R03_ShelfAll00_01"},
    {"R03_Shelf01", "R03_R03Wall00_00", "PL00_CheckShelf01", "R03_ShelfAll00_01"},
    {"R03_Shelf02", "R03_R03Wall00_00", "PL00_CheckShelf02", "R03_ShelfAll00_01"},
    {"R03_Shelf03", "R03_R03Wall00_00", "PL00_CheckShelf03Regi", "R03_ShelfAll00_01"},
    // The dog after the first cookie looks at its empty bowl, hungry again; after the second it
    // lies down full (a picture of the whole dog laid over the hungry one).
    {"R01_Dog00", "R01_R01Wall01_00", "PL00_Set_Item_Cookie00_00", "R01_Dog00_01"},
    {"R01_Dog01", "R01_R01Wall01_00", "PL00_Set_Item_Cookie01_00", "R01_Dog00_01"},
    // Once the iced coffee is taken, the bear's paws are empty (laid over its look with the glass).
    {"R02_Bear01", "R02_R02Wall01_00", "PL00_Item_IcedCoffee00_00", "R02_Bear00_02"},
    // The scissors lie at the plant's foot, on its wall and its first close-up, until taken.
    {"R00_Plant01", "R00_R00Wall00_00", "PL00_Item_Scissors00_00", "R00_Plant00_01"},
    // The opened mailbox shows its cookie inside on its wall and in its room until it is taken
    // (up close the cookie is a picture of its own); then it is empty there too.
    {"R01_Mailbox01", "R01_R01Wall00_00", "PL00_Item_Cookie00_00"},
}};
}  // namespace

// The row order carries meaning where one look lies over another: R02_Bear00 stands before
// R02_Bear01, and the plates before the shelves.
std::span<const ObjectStateEntry> objectStates() { return kObjectStates; }

// Puts the place first and the object second, with the object's room prefix removed:
// "R00_R00Wall01_00" and "R00_Box00" give "State_R00_R00Wall01_00_Box00".
std::string statePictureName(std::string_view on, std::string_view object) {
    // Drops the four characters of "R00_". substr throws std::out_of_range for an object shorter
    // than that.
    return "State_" + std::string(on) + "_" + std::string(object.substr(4));
}

// Each state yields a picture for its wall and one for its room, plus one for the close-up when
// the row names it. The 36 rows give 72 names and the 14 close-ups bring the total to 86. The
// pictures of one object stay next to each other.
std::vector<std::string> statePictures() {
    std::vector<std::string> out;
    for (auto& s : kObjectStates) {
        out.push_back(statePictureName(s.wall, s.object));
        // The two digits after the 'R' make the room's name: "R00_Box00" gives "Room00", and the
        // picture is "State_Room00_Box00".
        out.push_back(statePictureName("Room" + std::string(s.object.substr(1, 2)), s.object));
        // Without this test a row lacking a close-up would produce a name with nothing between its
        // two underscores, such as "State__Box00".
        if (!s.closeUp.empty()) out.push_back(statePictureName(s.closeUp, s.object));
    }
    return out;
}

// The 15 pick-ups followed by the 5 extra items, 20 names in all. Both tables go through the same
// naming, so a lying extra item is "Get_ExtraItem00_00", not a name built from its hotspot.
std::vector<std::string> lyingItemPictures() {
    std::vector<std::string> out;
    for (auto& p : kPickUps) out.push_back(lyingItemPictureName(p.item));
    for (auto& e : kExtraItems) out.push_back(lyingItemPictureName(e.item));
    return out;
}

std::span<const std::string_view> overlays() { return kOverlays; }
std::span<const std::string_view> cutInFrames() { return kCutInFrames; }
std::span<const std::string_view> cutInCranks() { return kCutInCranks; }
std::span<const std::string_view> zoomListViews() { return kZoomList; }
std::span<const std::string_view> zoomNGListViews() { return kZoomNGList; }
// Builds the text anew on each call from the same array zoomListViews exposes, so the two cannot
// drift apart.
std::string zoomListText() { return join(kZoomList); }
std::string zoomNGListText() { return join(kZoomNGList); }

}  // namespace pelora
