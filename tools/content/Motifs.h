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

// A paint chip as the roastery's memo has them: a rounded card of the colour with a pale band
// across its foot. The roastery box's sliding pieces are the same chips ("chip" lock pictures,
// their symbol in white on the colour, above the band: see chipSymbolBox).
void paintChip(Canvas& c, Box b, Rgb colour);
Box chipSymbolBox(Box picture);

// The frame the café's clocks share (the wall clock, its small minute dial, the one on the shelf
// room's door): a brass rim round a green enamel band with four brass studs, so the clocks that
// make one clue read as one set. Its face, for the caller to draw, is the circle of r * 0.84.
void clockBezel(Canvas& c, double cx, double cy, double r);
// The café's red minute hand, pinned at (cx, cy) and pointing `degrees` clockwise from twelve: a
// slim shaft ending in a spade tip, the same on the small minute dial and on the wall clock's own
// hand.
extern const Rgb kClockRed;
void minuteHand(Canvas& c, double cx, double cy, double degrees, double length, double width, Rgb colour);
// A little pendant lamp, its brass cap at the top of the square box and its round glass below,
// unlit (dim glass of the colour) or lit (bright, with a glow): the shelf room's four lamps and
// the ones over the back-room door's wheels are the same lamps. Its cord goes up from the cap.
void pendantLamp(Canvas& c, Box square, Rgb colour, bool lit);

}  // namespace pelora::content
