#pragma once
// The rooms around the objects: walls, floor and ceiling in one-point perspective, each room's
// own surface (brick, tiles, wallpaper, panelling, plaster), window light and lamp glow, and
// the furnishing that is not a hotspot (frames, shelves of jars, sacks, a menu board). Drawn
// from the palette and the room number only, with noise from a fixed hash, so every build
// draws the same pixels; the close-ups use the same surfaces, nearer.
#include <optional>
#include <vector>

#include "Motifs.h"
#include "Painter.h"

namespace pelora::content {

// A soft round pool of light or shade.
void glow(Canvas& c, double cx, double cy, double r, Rgb colour, double alpha);
// A soft shadow under something standing on the floor.
void contactShadow(Canvas& c, Box object, double floorY);

// What a room's furnishing leaves free, per wall: the boxes of its objects and of what lies
// there, on its wall view and on the room picture.
struct Clearance {
    std::vector<Box> onView[2], onRoom[2];
    // Where a wall view hangs a native ad card: the wall draws a notice board under it, on all
    // its pictures, and its other furnishing keeps clear of it.
    struct AdBoard {
        Box card, board;
        int seed = 0;  // which board: the same papers wherever it is seen
    };
    std::optional<AdBoard> card[2];
    // The board of a close-up's card, where its wall and room picture show it from afar.
    struct FarBoard {
        AdBoard board;  // as the close-up has it
        Box onWall;
        std::optional<Box> onRoom;
    };
    std::vector<FarBoard> far[2];
    // What lies on a wall view well above its floor (the bonus stage's hats): each rests on a
    // small shelf the wall draws under it, on the room picture too.
    std::vector<Box> resting[2];
};

// A wall view (`wall` 0 or 1) or the room picture (-1): everything behind the objects, each
// wall's furnishing in the same places on both. Returns the floor line.
double drawRoomShell(Canvas& c, const Palette& p, int room, double floorY, int wall, const Clearance& clear);
// Light over the finished picture: the window's shaft, the lamps' glow, the corners' shade.
void drawRoomLight(Canvas& c, int room, double floorY);

// A close-up: the same wall nearer, and the table or floor the object stands on.
// reach: the part of the canvas's space it must cover besides the picture (a closer look's).
void drawCloseUpShell(Canvas& c, const Palette& p, int room, double surfaceY, std::optional<Box> reach = {});
void drawCloseUpLight(Canvas& c, double surfaceY);
// The notice board a native ad card hangs on: a framed cork board round the card's place, with
// papers of its own pinned beside the place, which stays bare cork while no card is up.
void noticeBoard(Canvas& c, Box board, Box card, const Palette& p, double scale, int seed);

// Behind a cut-in's action, inside its frame: the room it happens in, its wall dressed as in
// its views, its own floor (the counter's tiles, the other rooms' boards); for no room (-1: what
// is done to an item in the hand, wherever the player is) a table top. Returns the floor line.
double drawCutInBackdrop(Canvas& c, Box frame, const Palette& p, int room);

}  // namespace pelora::content
