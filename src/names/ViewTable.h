#pragma once
// The coffee house as names: the six rooms and their changed pictures, the 126 close-up views
// with their room and zoom level, the hotspots bound at start-up, the placed-item overlays, the
// pictures of items lying in the rooms, the cut-in frames and the two fixed view lists the game
// scene stores. The scene controller finds its objects by these names, the content builder
// draws a picture for each, and the content check asks the pack for them.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelora {

inline constexpr int kRoomCount = 6;

struct RoomEntry {
    int number;
    std::string_view object;        // "Room00": the scene object
    std::string_view startPicture;  // "room00_00": written lower-case, as the game asks for it
    std::span<const std::string_view> changedPictures;  // "Room00_01", ...: the solved looks
};
std::span<const RoomEntry> rooms();
// The nine changed pictures in the order the start-up loads them into sp_Room00_01 .. sp_Room05_01.
std::span<const std::string_view> changedRoomPictures();

enum class ViewKind {
    Wall,         // R00_R00Wall00_00: a wall of a room, opened at level 1
    SiblingWall,  // R00_R00Wall00_01: holds the changed picture of its wall; nothing opens it
    Object,       // R00_Box00_01: a close-up of an object
};

struct ViewEntry {
    std::string_view name;
    int room;
    // Zoom level the view is shown at, 1 .. 4. The opened front door (R00_Door00_03) is shown
    // only as the last picture before an ending and has no level: 0.
    int level;
    ViewKind kind;
    // False for the views that are reached from another object's hotspot or only after a
    // puzzle step: no hotspot of their own name is bound.
    bool ownHotspot;
};

inline constexpr int kViewCount = 126;
// Room by room, level by level, as the view catalogue lists them; the opened front door last.
std::span<const ViewEntry> views();
const ViewEntry* findView(std::string_view name);
// The room a view belongs to, read from its name ("R03_..." is room 3); -1 when it is no view name.
int roomOfViewName(std::string_view name);

// The 102 views whose hotspot "Btn_" + view calls "Script_Btn_" + view, in binding order.
std::span<const std::string_view> hotspotViews();

// A pick-up hotspot: its object and its handler carry the same name.
struct PickUpEntry {
    std::string_view hotspot;  // "Btn_R00_Get_Scissors00_00"
    std::string_view item;     // "Item_Scissors00_00"
    int room;                  // -1 for the paper, picked up from an item close-up
};
// The 15 pick-ups, in binding order (after the 102 view hotspots).
std::span<const PickUpEntry> pickUps();

// "Btn_" + view and "Script_Btn_" + view.
std::string hotspotObjectName(std::string_view view);
std::string hotspotHandlerName(std::string_view view);
// All 117 hotspot object names in binding order: the 102 view hotspots, then the 15 pick-ups.
std::vector<std::string> boundHotspotNames();

// The five extra items of the bonus stage.
struct ExtraItemEntry {
    std::string_view handler;  // "Btn_R01_Get_ExtraItem00_00"
    std::string_view button;   // "Btn_Get_ExtraItem00_00"
    std::string_view item;     // "Item_ExtraItem00_00"
    int room;
};
std::span<const ExtraItemEntry> extraItems();

// An item lying in a room: the object "Image_Get_" + name shows the picture "Get_" + name,
// where name is the item identifier without its "Item_" prefix.
std::string lyingItemObjectName(std::string_view item);
std::string lyingItemPictureName(std::string_view item);
// An extra item on its room picture as well: "Image_Room_" + name, with the same picture.
std::string extraRoomImageName(std::string_view item);
// The 20 pictures of items lying in the rooms: the 15 pick-ups, then the five extra items.
std::vector<std::string> lyingItemPictures();

// The objects whose look follows the progress (a box opened, a bear fed): while the key is set,
// each wall view and room picture that shows one lays a picture of it in its new state over it,
// the object "State_" + view + "_" + object with the picture of its own name. So does a close-up
// that shows the object but is not its own changing views: the front door's first close-up, the
// shelf's overview of its four compartments.
struct ObjectStateEntry {
    std::string_view object;        // "R00_Box00"
    std::string_view wall;          // the wall view that shows it: "R00_R00Wall01_00"
    std::string_view key;           // set when the object has changed: "PL00_CheckBox00"
    std::string_view closeUp = {};  // a close-up that shows it as well: "R03_ShelfAll00_01"
};
std::span<const ObjectStateEntry> objectStates();
// "State_R00_R00Wall01_00_Box00" on the wall view, "State_Room00_Box00" on the room picture,
// "State_R03_ShelfAll00_01_Shelf00" on a close-up.
std::string statePictureName(std::string_view onViewOrRoom, std::string_view object);
// The 84 state pictures: for each object its wall view's and its room's, then its close-up's.
std::vector<std::string> statePictures();

// The ten items placed on their objects ("Set_Handle00_00", ...), hidden at start; each object
// carries the picture of its own name.
std::span<const std::string_view> overlays();

// The 46 frames of the cut-ins, each with the picture of its own name.
std::span<const std::string_view> cutInFrames();
// The two cranks turned by the roasting-machine and mill cut-ins.
std::span<const std::string_view> cutInCranks();

// The fixed view lists the game scene writes to the store at every start: the 105 object views
// and the 38 views the camera hint may not photograph, each in its stored order.
std::span<const std::string_view> zoomListViews();
std::span<const std::string_view> zoomNGListViews();
// The stored text: the names joined by "," without spaces.
std::string zoomListText();
std::string zoomNGListText();

}  // namespace pelora
