#pragma once
// Drawing the pictures of the pack, one function per kind of picture: rooms and their walls,
// close-up views, cut-in frames, items (in the bar, lying in a room, placed on an object), the
// lock pieces, controls, endings and hint pictures, and the packaged glyph sheet. Each takes
// what the content design says of the picture and its name, and returns PNG bytes.
#include <string>

#include "Design.h"
#include "names/ContentNames.h"

namespace pelora::content {

struct PictureJob {
    std::string name;    // as the game asks for it
    PictureGroup group;
    const PictureDesign* design = nullptr;  // null: nothing is said of it, drawn from its name
};

// False with a reason when the design cannot be drawn (an unknown motif, a room with no colours).
// drawn, when given, receives where the picture drew each thing a hotspot may stand for: an
// object by its name ("Box00"), its parts as object/part ("Sample00/keyhole"), a wall of a room
// overview ("Wall00"), a lock's controls and displays and a clue by their layout names.
bool drawPicture(const PictureDesignFile& design, const PictureJob& job, Bytes& png, std::string& error,
                 std::vector<Canvas::Mark>* drawn = nullptr);
// An object in its changed state as it stands on a wall view or room picture: that picture drawn
// with the object's new state, cut to the object's rectangle.
bool drawStatePicture(const PictureDesignFile& design, const StatePicture& s, Bytes& png, std::string& error);
Bytes drawGlyphSheet();
// The picture the in-game menu shares with its text: the café's cup and name, 512 x 512.
Bytes drawSharePicture();

}  // namespace pelora::content
