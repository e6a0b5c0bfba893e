#pragma once
// The camera album's rules that need no scene: the stored album string, which pictures may be
// photographed, the row capacity and the photo targets of a part of the game.
//
// Picture names are compared without regard to case: the content store keeps its files in lower
// case ("r00_box00_01.png") while the view lists of the store keep the game's own spelling
// ("R00_Box00_01").
#include <string>
#include <vector>

namespace pelora::camera {

// The stored album always has this many entries (112 commas when empty), whatever the number
// of slots the scene brings.
constexpr int kAlbumEntries = 113;

std::string emptyAlbum();
// Splits at every ',' and keeps empty entries: "a,,b" gives three.
std::vector<std::string> splitList(const std::string& text);
std::string joinList(const std::vector<std::string>& entries);
// The album's entries, padded with empty ones up to `entries` (a damaged or short string loses
// nothing it holds).
std::vector<std::string> albumEntries(const std::string& stored, int entries = kAlbumEntries);

std::string withoutClone(std::string name);
bool sameName(const std::string& a, const std::string& b);
// A non-empty entry of the comma-separated list equals the name.
bool listHolds(const std::string& list, const std::string& name);
// Rooms and cut-in frames are never photographed.
bool roomOrCutIn(const std::string& pictureName);
// The object names of close-up views ("R03_Shelf02_04") begin like this; nothing else is
// photographed.
bool isViewName(const std::string& objectName);

// The first empty slot, or `slots` when every slot holds a photo.
int firstEmpty(const std::vector<bool>& filled);
// The unlocked rows are full while further slots exist beyond them.
bool rowMax(int rowCt, int firstEmptySlot, int slots);

// The part boundaries of the photo targets and whether target `index` belongs to `part`.
const std::vector<int>& defaultPartBoundaries();
bool partTargetActive(const std::vector<int>& boundaries, int part, int index);

}  // namespace pelora::camera
