#pragma once
// What taking and using items does, as tables: the pick-ups, the items placed on their object
// at once, the uses that start a cut-in, the dog, and the buttons on the item close-ups. The
// handlers of ItemUses walk these rows; the tests read them too.
#include <array>
#include <span>
#include <string_view>

namespace pelora {

inline constexpr int kNoHint = -1;

// A room whose picture changes the moment an item is used on it: the room takes one of the
// changed pictures, one of its wall views the picture its sibling wall view shows.
struct UseRoomChange {
    int room;
    std::string_view picture;  // one of changedRoomPictures(): "Room01_02"
    std::string_view wall;     // "R01_R01Wall00_00"
    std::string_view sibling;  // "R01_R01Wall00_02"
};

struct PickUpRow {
    std::string_view handler;  // the hotspot and its handler: "Btn_R00_Get_Scissors00_00"
    std::string_view item;
    int hint;
    bool hintAfterItem;  // the scissors write their step after the item is in the bar
};

// An item placed on its object at once: the overlay shows it, a second later the after-view.
struct PlacedUseRow {
    std::string_view view;  // "Script_Btn_" + view is the handler; the view is also the after-view
    std::string_view item;
    std::string_view useKey;  // also the guard: once stored, the hotspot does nothing
    std::string_view overlay;
    std::string_view sound;  // "" for none
    int hint;
    std::string_view delayOp;    // called a second later
    std::string_view thenSound;  // played by the delayed call, "" for none
    std::string_view tag;        // how the after-view enters
    const UseRoomChange* change;  // null for most
};

// A use that plays a cut-in; the cut-in gives the reward and shows the after-view when it ends.
struct CutInUseRow {
    std::string_view view;  // "Script_Btn_" + view is the handler
    std::string_view item;
    bool usedUp;
    std::string_view useKey;
    const UseRoomChange* change;
    std::string_view sound;
    int hint;
    std::string_view cutIn;  // the first frame: "Movie_UmbrellaStand00_00"
};

// The dog takes either cookie, in turn.
struct DogRow {
    std::string_view cookie;
    std::string_view useKey;
    std::string_view cutIn;
};

// Examining an item on its close-up turns it into its examined self, once.
struct ExamineRow {
    std::string_view handler;  // "Btn_Item_Get_FountainPen01_00"
    std::string_view closeUp;  // the item whose close-up carries the button
    std::string_view becomes;
    int hint;
    // An item lying on the same close-up that must be taken first: once the close-up's item has
    // changed, that close-up (and what lies on it) is never shown again.
    std::string_view takeFirst;
};

// Combining: a button on one item's close-up, tapped with the other item selected.
struct CombineRow {
    std::string_view handler;  // "Script_Btn_Item_Paper00_00"
    std::string_view closeUp;
    std::string_view selected;
    std::array<std::string_view, 2> usedUp;  // "" for none
    std::string_view useKey;
    std::string_view cutIn;
};

std::span<const PickUpRow> pickUpRows();
std::span<const PlacedUseRow> placedUseRows();
std::span<const CutInUseRow> cutInUseRows();
std::span<const DogRow> dogRows();
std::span<const ExamineRow> examineRows();
std::span<const CombineRow> combineRows();

// The dog's hotspot and its handler (on R01_Dog00_01).
inline constexpr std::string_view kDogHandler = "Script_Btn_R01_Dog00_02";
// Once the dog has had both cookies it only whines.
inline constexpr std::string_view kDogFedKey = "PL00_Set_Item_Cookie01_00";

}  // namespace pelora
