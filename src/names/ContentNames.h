#pragma once
// Every name the game looks up in the content store, gathered from the game's own tables, per
// bundle, as the keys the asset bundle manager files them under: the name lower-cased with the
// bundle's extension appended ("Button_Left" is button_left.png). The content builder makes one
// entry for each and the content check asks a pack for each, so a name added to a table reaches
// both.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelora {

enum class ContentKind { Picture, Clip, Table, Video };

struct ContentBundleInfo {
    ContentKind kind;
    std::string_view file;       // "spritebundle.bundle": under <root>/<ProJectName>/Android/
    std::string_view extension;  // ".png", appended to every looked-up name
    std::string_view folder;     // "assets/pictures": where the builder files the entries
};
// Picture, clip, table and video bundles, in the order they are downloaded.
std::span<const ContentBundleInfo> contentBundles();
const ContentBundleInfo& contentBundle(ContentKind kind);

// The game's content folder name, under the base content URL.
inline constexpr std::string_view kContentProjectName = "pelora";
inline constexpr std::string_view kContentPlatformFolder = "Android";

// What a picture shows, as far as the tables say; the builder draws each group its own way.
enum class PictureGroup {
    Room,         // room00_00: a room as it looks at the start
    RoomVariant,  // Room00_01: a room after a change
    View,         // R00_Box00_01: a wall or a close-up
    LyingItem,    // Get_Scissors00_00: an item lying in a room
    Overlay,      // Set_Handle00_00: an item placed on its object
    State,        // State_R00_R00Wall01_00_Box00: an object in a changed state, on a wall or room
    CutInFrame,   // Movie_Dog00_00
    CutInCrank,   // Anime_Handle00_00
    Item,         // Item_Scissors00_00: the item's close-up and its slot in the item bar
    Control,      // Button_Left
    Lock,         // Button_Mailbox00_00: a wheel, dial, piece, lamp or tap indicator
    Ending,       // Image_Credit
    Hint,         // a picture only a hint table names
};
const char* pictureGroupName(PictureGroup g);

struct ContentName {
    std::string name;  // as the game asks for it: "Button_Left"
    std::string key;   // as the pack files it: "button_left.png"
    PictureGroup group = PictureGroup::Hint;  // pictures only
};

struct ContentNames {
    std::vector<ContentName> pictures, clips, tables, videos;

    const std::vector<ContentName>& of(ContentKind kind) const;
    std::vector<ContentName>& of(ContentKind kind);
};

// Every looked-up name, each key once (first mention wins), in table order.
ContentNames gatherContentNames();

// Lower-cases the ASCII letters, as the fixed "en-US" culture does, and appends the extension.
std::string contentKey(std::string_view name, ContentKind kind);
// The key of an asset path: the part after its last "/".
std::string_view contentKeyOfPath(std::string_view path);

// The picture names a hint table's rows name (columns 1 to 3), read by the rules the hint panel
// reads them with: lines split at line feeds only, fields at every comma, a row kept only when
// it has at least two fields and its first picture is not blank. Each name once, in file order.
std::vector<std::string> hintTablePictureNames(std::string_view csvText);

}  // namespace pelora
