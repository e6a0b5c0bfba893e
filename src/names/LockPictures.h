#pragma once
// The pictures of the locks' wheels, dials, pieces, lamps and tap indicators, as the game scene
// fills them from the content store when it starts. The two locks whose wheels show digits and
// letters take those from the packaged glyph sheet instead and list no content pictures.
#include <span>
#include <string_view>
#include <vector>

namespace pelora {

enum class LockFamily { Wheel, Dial, TapSequence, Swap, Lamps, Keypad };

struct LockPictureEntry {
    std::string_view lock;  // "Mailbox00"
    LockFamily family;
    // From the content store, in list order (a wheel's value is its picture's position).
    std::span<const std::string_view> pictures;
    bool glyphs;  // the wheels show the packaged digit (and letter) glyphs
};

// Every lock of the game scene, in the order the start-up fills their displays.
std::span<const LockPictureEntry> lockPictures();
const LockPictureEntry* findLockPictures(std::string_view lock);
// Every content picture the locks use, each once, in first-use order.
std::vector<std::string_view> lockContentPictures();

}  // namespace pelora
