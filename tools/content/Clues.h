#pragma once
// The locks and their clues as the close-ups show them: what each clue view tells of its lock's
// answer (data/content/clues.json), drawn over the view as a card, a tag or the object's own
// marks, and on each lock view the faces of its buttons, the frames of its wheels, the clock's
// face, the keypad and the lamp sockets, each under the control layout.json puts there.
#include <string>

#include "Design.h"
#include "Painter.h"

namespace pelora::content {

// Reads clues.json and the controls of layout.json from the design folder, once, before any
// picture is drawn. A folder without clues.json has no clues (a design of a test, say).
bool loadClueDesign(const std::string& designDir, std::string& error);

// Draws the clue and the lock faces of a close-up view over its object, if it has any; false
// with a reason when the clue names something the design cannot draw.
bool drawCluesAndLocks(Canvas& c, const PictureDesignFile& design, const std::string& view, const Palette& p,
                       std::string& error);

}  // namespace pelora::content
