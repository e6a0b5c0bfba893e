/*
 * Turns the stored album string into entries and back, and answers the yes-or-no questions about
 * names, rows and parts. The functions share no state and touch no scene. An entry's position is
 * its slot number, so a split, a change of one entry and a join leave the others in place.
 */
#include "hints/CameraAlbum.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace pelora::camera {

std::string emptyAlbum() { return std::string(kAlbumEntries - 1, ','); }

std::vector<std::string> splitList(const std::string& text) {
    // One entry stands ready before the first character, so empty text gives one empty entry.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == ',') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

std::string joinList(const std::vector<std::string>& entries) {
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ',';
        out += entries[i];
    }
    return out;
}

std::vector<std::string> albumEntries(const std::string& stored, int entries) {
    std::vector<std::string> out = splitList(stored);
    // Only ever grows: a longer list keeps its extra entries.
    if (int(out.size()) < entries) out.resize(size_t(entries));
    return out;
}

std::string withoutClone(std::string name) {
    static const std::string clone = "(Clone)";
    for (size_t at; (at = name.find(clone)) != std::string::npos;) name.erase(at, clone.size());
    return name;
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool listHolds(const std::string& list, const std::string& name) {
    if (name.empty()) return false;
    for (const std::string& e : splitList(list))
        if (!e.empty() && sameName(e, name)) return true;
    return false;
}

bool roomOrCutIn(const std::string& pictureName) {
    static const std::regex pattern("^(Room|Movie_)", std::regex::icase);
    return std::regex_search(pictureName, pattern);
}

bool isViewName(const std::string& objectName) {
    static const std::regex pattern("^R0[0-9]_");
    return std::regex_search(objectName, pattern);
}

int firstEmpty(const std::vector<bool>& filled) {
    auto it = std::find(filled.begin(), filled.end(), false);
    return int(it - filled.begin());
}

// With rowCt 0 the capacity is 10: ten photos in an album of 40 slots give true, in an album of 10
// false, as no further row exists.
bool rowMax(int rowCt, int firstEmptySlot, int slots) {
    int capacity = rowCt * 10 + 10;
    return firstEmptySlot == capacity && capacity < slots;
}

const std::vector<int>& defaultPartBoundaries() {
    static const std::vector<int> parts = {0, 1, 2, 4, 5, 7, 8, 9, 10, 13, 15, 19, 24};
    return parts;
}

// The boundaries are one above the indexes they close. In the default list part 3 lies between 2
// and 4, so lower is 1, upper is 3 and the targets are 2 and 3. Part 0 has none.
bool partTargetActive(const std::vector<int>& boundaries, int part, int index) {
    if (part < 1 || part >= int(boundaries.size())) return false;
    int upper = boundaries[size_t(part)] - 1;
    int lower = boundaries[size_t(part - 1)] - 1;
    return lower < index && index <= upper;
}

}  // namespace pelora::camera
