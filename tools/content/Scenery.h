#pragma once
// The rooms around the objects: walls, floor and ceiling in one-point perspective, each room's
// own surface (brick, tiles, wallpaper, panelling, plaster), window light and lamp glow, and
// the furnishing that is not a hotspot (frames, shelves of jars, sacks, a menu board). Drawn
// from the palette and the room number only, with noise from a fixed hash, so every build
// draws the same pixels; the close-ups use the same surfaces, nearer.
#include <vector>

#include "Motifs.h"
#include "Painter.h"

namespace pelora::content {

// A soft round pool of light or shade.
void glow(Canvas& c, double cx, double cy, double r, Rgb colour, double alpha);
// A soft shadow under something standing on the floor.
void contactShadow(Canvas& c, Box object, double floorY);

// A wall view or a room picture: everything behind the objects. `keepClear` are the rectangles
// of the objects, items and hotspots, which the furnishing leaves free. Returns the floor line.
double drawRoomShell(Canvas& c, const Palette& p, int room, double floorY, bool overview,
                     const std::vector<Box>& keepClear);
// Light over the finished picture: the window's shaft, the lamps' glow, the corners' shade.
void drawRoomLight(Canvas& c, int room, double floorY);

// A close-up: the same wall nearer, and the table or floor the object stands on.
void drawCloseUpShell(Canvas& c, const Palette& p, int room, double surfaceY);
void drawCloseUpLight(Canvas& c, double surfaceY);

}  // namespace pelora::content
