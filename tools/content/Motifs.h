#pragma once
// The drawing of each thing the coffee house holds, one function per motif: the objects of the
// rooms (a door, a box, a dog...), the items, and the symbols of the lock wheels. A motif draws
// itself into a box in the colours of a palette, in a state ("closed", "open", "detail", "lock",
// "fitted", "after"); states a motif has no look for draw it as it is. The game-scene work will
// replace these sketches motif by motif; the names in the content design stay.
#include <string>
#include <string_view>
#include <vector>

#include "Painter.h"

namespace pelora::content {

struct Palette {
    Rgb wall, floor, trim, accent, ink;
};

// False when the motif is unknown (nothing drawn).
bool drawMotif(Canvas& c, std::string_view motif, Box b, const Palette& p, std::string_view state = "");
// A lock symbol: "circle", "star", "arrow_up", "paw_up", "colour:#rrggbb", "dot", "on", "off", ...
bool drawSymbol(Canvas& c, std::string_view symbol, Box b, Rgb colour);
std::vector<std::string> knownMotifs();

}  // namespace pelora::content
