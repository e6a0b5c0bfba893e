#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pelora::content {
namespace {

const Rgb kWhite{1, 1, 1};
const Rgb kSky{0.62, 0.80, 0.94};
const Rgb kWarmLight{1.0, 0.92, 0.72};

// A fixed hash: the same "random" value for the same arguments in every build.
double hash(int x, int y, int seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0x1000000);
}

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }

void verticalGradient(Canvas& c, Box b, Rgb top, Rgb bottom) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void clipTo(Canvas& c, Box b) {
    cairo_rectangle(c.cr(), b.x, b.y, b.w, b.h);
    cairo_clip(c.cr());
}

bool overlaps(const Box& a, const Box& b, double margin) {
    return a.x < b.x + b.w + margin && b.x < a.x + a.w + margin && a.y < b.y + b.h + margin && b.y < a.y + a.h + margin;
}

// ---- surfaces ----

// Plaster: the wall's colour, with a few faint patches where it was mended.
void plaster(Canvas& c, Box b, Rgb base, int seed) {
    c.rect(b, base);
    for (int i = 0; i < 8; ++i) {
        double x = b.x + hash(i, 1, seed) * b.w, y = b.y + hash(i, 2, seed) * b.h;
        c.ellipse({x, y, 60 + hash(i, 3, seed) * 90, 30 + hash(i, 5, seed) * 40}, base.lighter(0.07));
    }
}

void brick(Canvas& c, Box b, Rgb tone, double rowH, int seed) {
    c.rect(b, tone.lighter(0.45));  // the mortar
    double w = rowH * 2.3;
    int rows = int(b.h / rowH) + 1;
    for (int r = 0; r < rows; ++r) {
        double off = (r % 2) * w / 2;
        for (int k = -1; k * w < b.w + w; ++k) {
            double x = b.x + k * w + off, y = b.y + r * rowH;
            Rgb col = tone.darker(int(hash(k, r, seed) * 3) * 0.08);  // three tones of brick
            c.roundRect({x + 2, y + 2, w - 4, rowH - 4}, 2, col);
            c.line(x + 3, y + 3, x + w - 5, y + 3, col.lighter(0.2).alpha(0.6), 1.5);
        }
    }
}

void tiles(Canvas& c, Box b, Rgb tone, double h, int seed) {
    c.rect(b, tone.darker(0.25));  // the grout
    double w = h * 2;
    for (int r = 0; r * h < b.h; ++r)
        for (int k = -1; k * w < b.w + w; ++k) {
            double x = b.x + k * w + (r % 2) * w / 2, y = b.y + r * h;
            Rgb col = tone.lighter(0.1 + hash(k, r, seed) * 0.1);
            c.roundRect({x + 1.5, y + 1.5, w - 3, h - 3}, 3, col);
            c.rect({x + 4, y + 3, w * 0.5, 2}, kWhite.alpha(0.5));
        }
}

void stripes(Canvas& c, Box b, Rgb base, double w) {
    c.rect(b, base);
    for (double x = b.x; x < b.x + b.w; x += w * 2) c.rect({x, b.y, w, b.h}, base.darker(0.06));
    for (double x = b.x + w / 2; x < b.x + b.w; x += w * 2)
        for (double y = b.y + 20; y < b.y + b.h; y += 46) c.circle(x, y, 2.5, base.darker(0.16));
}

// Damask-like wallpaper: a small repeating diamond of dots.
void wallpaper(Canvas& c, Box b, Rgb base) {
    c.rect(b, base);
    for (double y = b.y; y < b.y + b.h; y += 60)
        for (double x = b.x + (int((y - b.y) / 60) % 2) * 35; x < b.x + b.w; x += 70) {
            c.polygon({x, y - 12, x + 9, y, x, y + 12, x - 9, y}, base.darker(0.1));
            c.circle(x, y, 3, base.lighter(0.3));
        }
}

// Boards side by side with their grain.
void boards(Canvas& c, Box b, Rgb tone, double w, int seed, bool vertical) {
    c.rect(b, tone);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    clipTo(c, b);
    double extent = vertical ? b.w : b.h;
    for (int k = 0; k * w < extent; ++k) {
        Box board = vertical ? Box{b.x + k * w, b.y, w, b.h} : Box{b.x, b.y + k * w, b.w, w};
        c.rect(board, tone.darker(hash(k, 0, seed) * 0.14).lighter(hash(k, 1, seed) * 0.08));
        for (int g = 0; g < 2; ++g) {
            double phase = hash(k, g + 2, seed) * 6.28, along = hash(k, g + 7, seed);
            std::vector<double> xy;
            for (int s = 0; s <= 24; ++s) {
                double t = s / 24.0;
                double wave = std::sin(t * 9 + phase) * w * 0.06;
                if (vertical) xy.push_back(board.x + w * (0.15 + along * 0.7) + wave), xy.push_back(board.y + t * board.h);
                else xy.push_back(board.x + t * board.w), xy.push_back(board.y + w * (0.15 + along * 0.7) + wave);
            }
            c.polyline(xy, tone.darker(0.25).alpha(0.45), 1.5);
        }
        if (vertical) c.line(board.x, board.y, board.x, board.y + board.h, tone.darker(0.45), 2);
        else c.line(board.x, board.y, board.x + board.w, board.y, tone.darker(0.45), 2);
    }
    cairo_restore(cr);
}

// How each room's walls are dressed.
// reachUp: how far the upper part goes on above the wall's top (a closer look's enlarged wall),
// the lower part and the rail staying where they are.
void wallSurface(Canvas& c, Box wall, const Palette& p, int room, double scale, double reachUp = 0) {
    double wains = wall.h * 0.22;  // the panelled or tiled lower part
    Box upper{wall.x, wall.y - reachUp, wall.w, wall.h - wains + reachUp};
    Box lower{wall.x, wall.y + wall.h - wains, wall.w, wains};
    switch (room) {
        case 0:  // the entrance: plaster over a brick base
            plaster(c, upper, p.wall, 10);
            brick(c, lower, Rgb{0.62, 0.33, 0.24}, 26 * scale, 11);
            break;
        case 1:  // the counter: white tiles under a green-grey wall
            plaster(c, upper, p.wall, 20);
            tiles(c, lower, Rgb{0.9, 0.92, 0.88}, 24 * scale, 21);
            break;
        case 2:  // the music corner: striped paper over wood
            stripes(c, upper, p.wall, 26 * scale);
            boards(c, lower, p.floor.lighter(0.15), 48 * scale, 31, true);
            break;
        case 3:  // the shelf room: panelled in warm wood to the rail
            plaster(c, upper, p.wall, 40);
            boards(c, lower, p.trim.lighter(0.3), 70 * scale, 41, true);
            break;
        case 4:  // the roastery: bare brick
            brick(c, {wall.x, wall.y - reachUp, wall.w, wall.h + reachUp}, Rgb{0.66, 0.42, 0.3}, 30 * scale, 51);
            break;
        default:  // the back room: patterned paper
            wallpaper(c, upper, p.wall);
            boards(c, lower, p.trim.lighter(0.35), 60 * scale, 61, true);
            break;
    }
    if (room != 4) {
        c.rect({wall.x, lower.y - 8 * scale, wall.w, 10 * scale}, p.trim);  // the chair rail
        c.rect({wall.x, lower.y + 2 * scale, wall.w, 3 * scale}, Rgb{0, 0, 0, 0.15});
    }
}

// ---- furnishing that is not a hotspot ----

void frame(Canvas& c, Box b, const Palette& p, int kind) {
    c.rect({b.x + 5, b.y + 7, b.w, b.h}, Rgb{0, 0, 0, 0.22});
    c.rect(b, p.trim.darker(0.2));
    c.rect(b.sub(0.05, 0.06, 0.9, 0.88), Rgb{0.96, 0.94, 0.88});
    Box pic = b.sub(0.13, 0.15, 0.74, 0.7);
    switch (kind % 4) {
        case 0:  // hills under a sky
            verticalGradient(c, pic, kSky, kSky.lighter(0.5));
            c.polygon({pic.x, pic.py(0.7), pic.px(0.35), pic.py(0.4), pic.px(0.7), pic.py(0.65), pic.px(1), pic.py(0.5), pic.px(1), pic.py(1), pic.x, pic.py(1)},
                      Rgb{0.45, 0.62, 0.35});
            c.circle(pic.px(0.78), pic.py(0.25), pic.h * 0.1, Rgb{1, 0.85, 0.4});
            break;
        case 1:  // a cup of coffee, drawn
            c.rect(pic, p.accent.lighter(0.6));
            c.roundRect(pic.sub(0.3, 0.35, 0.38, 0.4), 6, kWhite);
            c.ring(pic.px(0.72), pic.py(0.52), pic.h * 0.1, kWhite, 4);
            c.ellipse(pic.sub(0.28, 0.3, 0.42, 0.12), Rgb{0.35, 0.2, 0.12});
            break;
        case 2:  // a record
            c.rect(pic, p.ink.lighter(0.2));
            c.circle(pic.px(0.5), pic.py(0.5), pic.minSide() * 0.42, Rgb{0.08, 0.08, 0.08});
            c.circle(pic.px(0.5), pic.py(0.5), pic.minSide() * 0.14, p.accent);
            break;
        default:  // coffee beans
            c.rect(pic, Rgb{0.93, 0.86, 0.72});
            for (int i = 0; i < 5; ++i) c.ellipse({pic.px(0.12 + 0.15 * i), pic.py(0.35 + 0.1 * (i % 2)), pic.w * 0.13, pic.h * 0.22}, Rgb{0.42, 0.25, 0.14});
            break;
    }
}

void jar(Canvas& c, Box b, Rgb content) {
    c.roundRect(b, b.w * 0.2, Rgb{0.85, 0.92, 0.95, 0.55});
    c.roundRect(b.sub(0.1, 0.35, 0.8, 0.6), b.w * 0.15, content);
    c.rect(b.sub(0.15, -0.1, 0.7, 0.14), Rgb{0.55, 0.4, 0.25});
    c.rect(b.sub(0.2, 0.1, 0.12, 0.7), kWhite.alpha(0.4));
}

void stackedCups(Canvas& c, Box b, const Palette& p) {
    for (int i = 0; i < 3; ++i) {
        Box cup{b.x, b.y + b.h - (i + 1) * b.h * 0.3, b.w, b.h * 0.32};
        c.polygon({cup.x, cup.y, cup.x + cup.w, cup.y, cup.px(0.85), cup.y + cup.h, cup.px(0.15), cup.y + cup.h}, i % 2 ? kWhite : p.accent.lighter(0.4));
        c.line(cup.x, cup.y, cup.x + cup.w, cup.y, p.ink.alpha(0.4), 2);
    }
}

void wallShelf(Canvas& c, Box b, const Palette& p, int kind) {
    double plankY = b.y + b.h * 0.8;
    c.rect({b.x + 4, plankY + 6, b.w, 10}, Rgb{0, 0, 0, 0.2});
    c.rect({b.x, plankY, b.w, b.h * 0.12}, p.trim);
    c.polygon({b.px(0.12), plankY + b.h * 0.12, b.px(0.2), plankY + b.h * 0.12, b.px(0.12), b.y + b.h}, p.trim.darker(0.3));
    c.polygon({b.px(0.8), plankY + b.h * 0.12, b.px(0.88), plankY + b.h * 0.12, b.px(0.88), b.y + b.h}, p.trim.darker(0.3));
    double h = b.h * 0.6;
    for (int i = 0; i < 4; ++i) {
        Box at{b.px(0.06 + i * 0.235), plankY - h, b.w * 0.18, h};
        if (kind == 1 && i % 2) stackedCups(c, at, p);
        else if (kind == 2) {  // books
            for (int k = 0; k < 3; ++k)
                c.rect({at.x + k * at.w * 0.33, at.y + at.h * (0.1 + 0.1 * k), at.w * 0.3, at.h * (0.9 - 0.1 * k)},
                       mix(p.accent, p.ink, 0.25 * k));
        } else {
            jar(c, at.sub(0, 0.15, 1, 0.85), i % 3 == 0 ? Rgb{0.42, 0.26, 0.14} : i % 3 == 1 ? Rgb{0.9, 0.85, 0.75} : Rgb{0.6, 0.4, 0.2});
        }
    }
}

void menuBoard(Canvas& c, Box b) {
    c.rect({b.x + 6, b.y + 8, b.w, b.h}, Rgb{0, 0, 0, 0.25});
    c.rect(b, Rgb{0.45, 0.3, 0.18});
    c.rect(b.sub(0.06, 0.06, 0.88, 0.88), Rgb{0.16, 0.2, 0.18});
    c.label("MENU", b.sub(0.1, 0.1, 0.8, 0.2), "DejaVu Serif Bold", b.h * 0.14, Rgb{0.95, 0.93, 0.85});
    for (int i = 0; i < 4; ++i) {
        double y = b.py(0.42 + i * 0.13);
        c.line(b.px(0.14), y, b.px(0.14 + 0.3 + hash(i, 0, 7) * 0.2), y, Rgb{0.9, 0.9, 0.85, 0.7}, 3);
        c.line(b.px(0.72), y, b.px(0.86), y, Rgb{0.95, 0.85, 0.5, 0.7}, 3);
    }
}

// A burlap sack of beans: a bulging body with its weave, open at the top with its edge rolled
// down over a heap of beans, a stencilled bean on its front, its shaded side away from the light.
void sack(Canvas& c, Box b) {
    Rgb burlap{0.78, 0.64, 0.44};
    c.ellipse({b.x - b.w * 0.06, b.y + b.h * 0.86, b.w * 1.12, b.h * 0.16}, Rgb{0, 0, 0, 0.28});
    // the body: narrower at the rolled top, bulging at the bottom
    std::vector<double> body;
    for (int k = 0; k <= 16; ++k) {  // down the right side
        double t = k / 16.0;
        body.push_back(b.px(0.86 + 0.13 * std::sin(t * M_PI * 0.9))), body.push_back(b.py(0.22 + 0.72 * t));
    }
    body.push_back(b.px(0.5)), body.push_back(b.py(0.98));
    for (int k = 16; k >= 0; --k) {  // up the left side
        double t = k / 16.0;
        body.push_back(b.px(0.14 - 0.13 * std::sin(t * M_PI * 0.9))), body.push_back(b.py(0.22 + 0.72 * t));
    }
    c.polygon(body, burlap);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    c.polygon(body, Rgb{0, 0, 0, 0});
    cairo_new_path(cr);
    for (size_t i = 0; i < body.size(); i += 2) (i ? cairo_line_to : cairo_move_to)(cr, body[i], body[i + 1]);
    cairo_close_path(cr);
    cairo_clip(cr);
    // the weave, and the side in shade
    for (double y = b.y; y < b.y + b.h; y += std::max(3.0, b.h * 0.045)) c.line(b.x, y, b.x + b.w, y + 2, burlap.darker(0.14).alpha(0.5), 1);
    for (double x = b.x; x < b.x + b.w; x += std::max(3.0, b.w * 0.05)) c.line(x, b.y, x + 2, b.y + b.h, burlap.darker(0.1).alpha(0.35), 1);
    c.rect({b.px(0.68), b.y, b.w * 0.4, b.h}, Rgb{0.2, 0.1, 0, 0.16});
    c.rect({b.x - b.w * 0.1, b.y, b.w * 0.18, b.h}, Rgb{1, 0.95, 0.8, 0.1});
    cairo_restore(cr);
    // the stencil: a bean in a ring, and a stripe
    c.ring(b.px(0.5), b.py(0.6), b.w * 0.18, Rgb{0.35, 0.2, 0.1, 0.75}, std::max(2.0, b.w * 0.03));
    c.ellipse({b.px(0.41), b.py(0.53), b.w * 0.18, b.h * 0.14}, Rgb{0.35, 0.2, 0.1, 0.8});
    c.line(b.px(0.5), b.py(0.54), b.px(0.5), b.py(0.66), burlap, std::max(1.5, b.w * 0.02));
    c.rect({b.px(0.2), b.py(0.8), b.w * 0.6, b.h * 0.04}, Rgb{0.6, 0.2, 0.15, 0.6});
    // the rolled edge and the beans heaped in the mouth
    c.ellipse({b.px(0.1), b.py(0.12), b.w * 0.8, b.h * 0.18}, Rgb{0.3, 0.18, 0.1});
    for (int k = 0; k < 9; ++k) {
        double bx = b.px(0.2 + 0.075 * k), by = b.py(0.16 + 0.03 * std::sin(k * 2.1));
        c.ellipse({bx - b.w * 0.05, by - b.h * 0.03, b.w * 0.1, b.h * 0.06}, Rgb{0.42 + 0.04 * (k % 3), 0.25, 0.13});
    }
    c.ellipse({b.px(0.06), b.py(0.19), b.w * 0.88, b.h * 0.1}, burlap.darker(0.08));
    c.ellipse({b.px(0.08), b.py(0.2), b.w * 0.84, b.h * 0.06}, burlap.lighter(0.1));
}

void sconce(Canvas& c, double cx, double cy, const Palette& p, double s) {
    c.rect({cx - 5 * s, cy, 10 * s, 30 * s}, p.trim.darker(0.3));
    c.polygon({cx - 26 * s, cy + 30 * s, cx + 26 * s, cy + 30 * s, cx + 16 * s, cy - 6 * s, cx - 16 * s, cy - 6 * s}, Rgb{0.98, 0.9, 0.7});
}

void pendant(Canvas& c, double cx, double top, double length, const Palette& p, double s) {
    c.line(cx, top, cx, top + length, p.ink, 2);
    double y = top + length;
    c.polygon({cx - 34 * s, y + 28 * s, cx + 34 * s, y + 28 * s, cx + 12 * s, y, cx - 12 * s, y}, p.trim.darker(0.1));
    c.ellipse({cx - 34 * s, y + 22 * s, 68 * s, 12 * s}, Rgb{1, 0.94, 0.75});
}

void window(Canvas& c, Box b, const Palette& p, double s) {
    c.rect({b.x - 10 * s, b.y - 10 * s, b.w + 20 * s, b.h + 20 * s}, p.trim.darker(0.15));
    Box glass = b.sub(0.04, 0.04, 0.92, 0.92);
    verticalGradient(c, glass, kSky.darker(0.05), kSky.lighter(0.45));
    c.ellipse(glass.sub(0.08, 0.22, 0.4, 0.18), kWhite.alpha(0.85));
    c.ellipse(glass.sub(0.5, 0.4, 0.3, 0.13), kWhite.alpha(0.7));
    // The street's roofs beyond.
    c.polygon({glass.x, glass.py(0.78), glass.px(0.3), glass.py(0.68), glass.px(0.6), glass.py(0.74), glass.px(1), glass.py(0.64),
               glass.px(1), glass.py(1), glass.x, glass.py(1)},
              Rgb{0.55, 0.6, 0.7});
    c.rect(glass.sub(0.48, 0, 0.04, 1), p.trim);
    c.rect(glass.sub(0, 0.48, 1, 0.04), p.trim);
    c.rect({b.x - 18 * s, b.y + b.h + 6 * s, b.w + 36 * s, 14 * s}, p.trim);  // the sill
    // Curtains, gathered at the sides.
    Rgb cloth = p.accent.lighter(0.15);
    c.polygon({b.x - 26 * s, b.y - 16 * s, b.x + b.w * 0.14, b.y - 16 * s, b.x + b.w * 0.06, b.y + b.h * 0.6, b.x - 20 * s, b.y + b.h + 10 * s}, cloth);
    c.polygon({b.x + b.w + 26 * s, b.y - 16 * s, b.x + b.w * 0.86, b.y - 16 * s, b.x + b.w * 0.94, b.y + b.h * 0.6, b.x + b.w + 20 * s, b.y + b.h + 10 * s}, cloth);
    for (int k = 0; k < 3; ++k) {
        c.line(b.x + (-16 + k * 10) * s, b.y - 10 * s, b.x + (-12 + k * 8) * s, b.y + b.h, cloth.darker(0.2), 2 * s);
        c.line(b.x + b.w + (16 - k * 10) * s, b.y - 10 * s, b.x + b.w + (12 - k * 8) * s, b.y + b.h, cloth.darker(0.2), 2 * s);
    }
    c.rect({b.x - 34 * s, b.y - 22 * s, b.w + 68 * s, 8 * s}, p.ink);  // the rail
}

struct Prop {
    enum Kind { Window, Frame, Shelf, Menu, Sack, Sconce, Pendant, Board, Ledge } kind;
    Box box;  // on the wall view
    int variant = 0;
    Box place{};  // a board: where its card hangs, as shares of the board's width and height
    double scale = 1;  // a board seen from afar (a close-up's, on its wall): how much smaller
    std::optional<Box> onRoom;  // where it hangs on the room picture, if the layout says so
    bool viewOnly = false;  // no room for it on the room picture
};

const double kWallFloor = 1334 * 0.74;  // the floor line of a wall view
const double kRoomFloor = 1334 * 0.7;   // and of a room picture
const double kTop = 190;                // the back wall's top in both

// The furnishing of each wall, where it hangs or stands on the wall view, chosen around that
// wall's objects. A room picture shows each of its two walls' furnishing in the same places at
// half the size, so the wall view is the same wall, nearer.
std::vector<Prop> candidatesOf(int room, int wall) {
    auto pendantAt = [](double x) { return Prop{Prop::Pendant, {x - 36, kTop, 72, 70}}; };
    switch (room * 2 + wall) {
        case 0:  // the entrance, by the front door: a window over the sign, two pictures
            return {{Prop::Window, {280, 215, 220, 130}}, {Prop::Frame, {60, 400, 150, 120}, 0},
                    {Prop::Frame, {540, 420, 150, 120}, 1}, pendantAt(560)};
        case 1:  // the entrance, by the lamp: a window, a picture of beans, a shelf of cups
            return {{Prop::Window, {380, 215, 200, 130}}, {Prop::Frame, {70, 300, 160, 130}, 3},
                    {Prop::Shelf, {500, 560, 210, 130}, 1}, pendantAt(300)};
        case 2:  // the counter, by the mailbox: a window, a shelf of jars and cups, a picture
            return {{Prop::Window, {280, 215, 220, 130}}, {Prop::Shelf, {40, 420, 200, 130}, 1},
                    {Prop::Frame, {525, 390, 160, 125}, 3}, pendantAt(560)};
        case 3:  // the counter, by the dog: the menu board and a shelf of jars
            return {{Prop::Menu, {330, 390, 170, 210}}, {Prop::Shelf, {524, 560, 190, 130}, 0},
                    {Prop::Frame, {520, 262, 150, 110}, 1}, pendantAt(420)};
        case 4:  // the music corner, by its door: the notice board, records on the wall and on a shelf
            return {{Prop::Frame, {60, 390, 150, 130}, 2}, {Prop::Frame, {560, 390, 130, 130}, 2},
                    {Prop::Shelf, {280, 600, 200, 120}, 2}};
        case 5:  // the music corner, by the gramophone: shelves of books, a record, a window
            return {{Prop::Window, {280, 215, 220, 130}}, {Prop::Frame, {320, 420, 150, 150}, 2},
                    {Prop::Shelf, {40, 600, 190, 130}, 2}, {Prop::Shelf, {520, 600, 190, 130}, 2},
                    {Prop::Frame, {540, 400, 150, 120}, 0}, pendantAt(560)};
        case 6:  // the shelf room, by its two doors: a window over the notice board
            return {{Prop::Window, {280, 215, 300, 130}}};
        case 7:  // the shelf room, by the clock: a window, books, a picture
            return {{Prop::Window, {290, 215, 190, 130}}, {Prop::Shelf, {40, 600, 210, 130}, 2},
                    {Prop::Frame, {300, 640, 150, 110}, 0}, pendantAt(570)};
        case 8:  // the roastery, by the box: the notice board, a picture of beans, sacks of beans, a shelf of jars
            return {{Prop::Frame, {520, 400, 150, 110}, 3}, {Prop::Shelf, {470, 600, 210, 140}, 0},
                    {Prop::Sack, {265, 850, 105, 137}}, {Prop::Sack, {384, 885, 86, 102}}};
        case 9:  // the roastery, by the roaster: shelves of jars, a picture of beans
            return {{Prop::Window, {280, 215, 250, 130}}, {Prop::Shelf, {40, 520, 210, 140}, 0},
                    {Prop::Frame, {300, 420, 150, 110}, 3}, {Prop::Shelf, {500, 520, 210, 140}, 0}};
        case 10:  // the back room, by the camera: the notice board, a picture, a wall lamp, books
            return {{Prop::Frame, {70, 420, 140, 150}, 0}, {Prop::Sconce, {330, 430, 90, 60}},
                    {Prop::Shelf, {520, 620, 180, 120}, 2}};
        default:  // the back room, by the seal: two pictures and a shelf of books
            return {{Prop::Frame, {70, 420, 140, 150}, 3}, {Prop::Frame, {560, 430, 130, 150}, 0},
                    {Prop::Shelf, {500, 610, 210, 120}, 2}, pendantAt(375)};
    }
}

// Where a wall view's prop lies on the room picture: at half the size in that wall's half, its
// centre at the height the room picture gives the wall's hanging things; what stands on the
// floor stands on the room's floor.
const double kRoomScale = 0.58;  // the size of a wall's furnishing on the room picture

Box onRoomPicture(const Prop& prop, int wall) {
    if (prop.onRoom) return *prop.onRoom;
    const Box& b = prop.box;
    double w = b.w * kRoomScale, h = b.h * kRoomScale;
    // Each wall is half as wide there, between a side wall and the middle; a prop near a side
    // moves in just enough to stay on its wall.
    double x = std::clamp(wall * 349 + 26 + (b.px(0.5) - 26) / 2 - w / 2, wall ? 383.0 : 32.0, (wall ? 718 : 367) - w);
    double y;
    if (prop.kind == Prop::Sack) y = kRoomFloor - (kWallFloor - (b.y + b.h)) / 2 - h;
    else if (prop.kind == Prop::Pendant) y = kTop;
    else y = kTop + (b.y + b.h / 2 - kTop) * 0.78 - h / 2;
    // A window's rail stays below the header's buttons there too.
    if (prop.kind == Prop::Window) y = std::max(y, 232 + 22 * kRoomScale);
    return {x, y, w, h};
}

// How far a prop's drawing reaches beyond its box at a scale: a window's curtains, sill and
// rail, a pendant's shade below the ceiling.
Box reachOf(const Prop& prop, Box at, double s) {
    switch (prop.kind) {
        case Prop::Window: return {at.x - 34 * s, at.y - 22 * s, at.w + 68 * s, at.h + 42 * s};
        case Prop::Pendant: return {at.px(0.5) - 34 * s, kTop - 10, 68 * s, 42 * s + 28 * s};
        case Prop::Sconce: return {at.px(0.5) - 26 * s, at.py(0.3) - 6 * s, 52 * s, 36 * s};
        default: return at;
    }
}

// The buttons over the pictures, in both banner layouts: the header's menu and camera at the top
// left of every picture (the bar is as tall as the top banner, and the buttons hang below it),
// the back button at the top right of a wall view, the turning arrows at the sides of a room.
struct OverButton {
    Box box;
    bool onWall, onRoom;
};
const OverButton kButtons[] = {{{20, 128, 100, 100}, true, true},   {{140, 128, 100, 100}, true, true},
                               {{620, 130, 120, 120}, true, false}, {{10, 547, 120, 120}, false, true},
                               {{620, 547, 120, 120}, false, true}};

bool clearOfButtons(const Box& reach, bool onRoom) {
    for (const OverButton& b : kButtons)
        if ((onRoom ? b.onRoom : b.onWall) && overlaps(reach, b.box, 4)) return false;
    return true;
}

// Where a prop's place on the room picture lies under a turning arrow (the shelves low at the
// room's sides), it moves in along its wall there, just clear of it; a hat's shelf, whose hat
// the layout lays there, moves up instead.
void clearOfArrows(Prop& prop, int wall) {
    if (prop.kind == Prop::Pendant || prop.kind == Prop::Sack) return;  // from the ceiling, on the floor
    Box at = onRoomPicture(prop, wall);
    const double inward = wall ? -1 : 1, lowest = kTop, from = wall ? 383 : 32, to = wall ? 718 : 367;
    bool moved = false;
    while (!clearOfButtons(reachOf(prop, at, kRoomScale), true)) {
        if (prop.kind == Prop::Ledge) {
            if (at.y <= lowest) return;
            at.y -= 1;
        } else {
            if (at.x + inward < from || at.x + at.w + inward > to) return;
            at.x += inward;
        }
        moved = true;
    }
    if (moved) prop.onRoom = at;
}

// The candidates of a wall that stand clear of its objects on both pictures and of each other,
// the same for every state of the wall (what lies there for a while counts as always there).
std::vector<Prop> propsOfWall(int room, int wall, const Clearance& clear) {
    std::vector<Prop> out;
    std::vector<Box> neighbours;  // the other wall's, where the two meet on the room picture
    if (wall == 1)
        for (const Prop& o : propsOfWall(room, 0, clear)) neighbours.push_back(onRoomPicture(o, 0));
    auto freeOnRoom = [&](const Box& mapped) {
        bool free = true;
        for (const auto& side : clear.onRoom)
            for (const Box& t : side) free = free && !overlaps(mapped, t, 8);
        for (const Box& t : neighbours) free = free && !overlaps(mapped, t, 20);
        return free;
    };
    // The board under a native ad card hangs where the card is, whatever else the wall would
    // have there; the room picture shows it too where it has the room.
    if (clear.card[wall]) {
        const Box &b = clear.card[wall]->board, &card = clear.card[wall]->card;
        Prop board{Prop::Board, b, clear.card[wall]->seed};
        board.place = {(card.x - b.x) / b.w, (card.y - b.y) / b.h, card.w / b.w, card.h / b.h};
        board.viewOnly = !freeOnRoom(onRoomPicture(board, wall));
        out.push_back(board);
    }
    // A close-up's board where the wall has it, smaller, with its papers round its card's place.
    for (const Clearance::FarBoard& far : clear.far[wall]) {
        const Box &b = far.board.board, &card = far.board.card;
        Prop board{Prop::Board, far.onWall, far.board.seed};
        board.place = {(card.x - b.x) / b.w, (card.y - b.y) / b.h, card.w / b.w, card.h / b.h};
        board.scale = far.onWall.w / b.w;
        board.onRoom = far.onRoom;
        out.push_back(board);
    }
    for (const Box& on : clear.resting[wall]) {
        // The lying picture's shadow falls at 0.86 of its height: the shelf's top is there.
        Prop ledge{Prop::Ledge, {on.x - 12, on.y + on.h * 0.84, on.w + 24, 30}};
        // On the room picture it hangs higher where a turning arrow would cover it there (the
        // layout lays the hat on it there too: extraOnRooms).
        clearOfArrows(ledge, wall);
        ledge.viewOnly = !freeOnRoom(onRoomPicture(ledge, wall));
        out.push_back(ledge);
    }
    for (Prop prop : candidatesOf(room, wall)) {
        clearOfArrows(prop, wall);
        bool free = !overlaps(prop.box, {0, 0, 750, 120}, 0);  // under the header bar nothing would be seen
        free = free && clearOfButtons(reachOf(prop, prop.box, 1), false) && clearOfButtons(reachOf(prop, onRoomPicture(prop, wall), kRoomScale), true);
        for (const Box& t : clear.onView[wall]) free = free && !overlaps(prop.box, t, 14);
        free = free && freeOnRoom(onRoomPicture(prop, wall));
        for (const Prop& o : out) free = free && !overlaps(prop.box, o.box, 14);
        // The room picture draws a wall narrower than its view: what stands clear of a board or
        // a ledge there must stand clear of it here too.
        for (const Prop& o : out)
            if (!o.viewOnly) free = free && !overlaps(onRoomPicture(prop, wall), onRoomPicture(o, wall), 6);
        if (free) out.push_back(prop);
    }
    return out;
}

void drawProp(Canvas& c, const Prop& prop, Box at, const Palette& p, double s) {
    switch (prop.kind) {
        case Prop::Window: window(c, at, p, s); break;
        case Prop::Frame: frame(c, at, p, prop.variant); break;
        case Prop::Shelf: wallShelf(c, at, p, prop.variant); break;
        case Prop::Menu: menuBoard(c, at); break;
        case Prop::Sack: sack(c, at); break;
        case Prop::Sconce: sconce(c, at.px(0.5), at.py(0.3), p, s); break;
        case Prop::Pendant: pendant(c, at.px(0.5), kTop - 10, 42 * s, p, s); break;
        case Prop::Ledge: {  // a plank on two brackets
            c.mark("Ledge", at);
            double t = at.h * 0.4;
            c.rect({at.x + 4 * s, at.y + 6 * s, at.w, t}, Rgb{0, 0, 0, 0.2});
            c.rect({at.x, at.y, at.w, t}, p.trim);
            c.rect({at.x, at.y, at.w, t * 0.3}, p.trim.lighter(0.25));
            for (double fx : {0.18, 0.82})
                c.polygon({at.px(fx) - at.h * 0.2, at.y + t, at.px(fx) + at.h * 0.2, at.y + t, at.px(fx) - at.h * 0.2, at.y + at.h},
                          p.trim.darker(0.3));
            break;
        }
        case Prop::Board:  // its card's place is kept as a share of the board
            // The board a card of this picture hangs on is marked (a close-up's board seen
            // from afar carries no card here).
            if (prop.scale == 1) c.mark("NoticeBoard", at);
            noticeBoard(c, at, {at.x + prop.place.x * at.w, at.y + prop.place.y * at.h, prop.place.w * at.w, prop.place.h * at.h}, p,
                        s * prop.scale, prop.variant);
            break;
    }
}

// Where the lights of a room are, for the glow drawn over the finished picture.
struct Lights {
    std::vector<std::pair<double, double>> lamps;
    std::vector<Box> windows;
    double scale = 1;  // the lamps' glow: smaller on a room picture, where everything is further
};
// A picture is drawn by one thread from its shell to its light, so the lights the shell placed
// are kept per thread until the light pass.
Lights& lightsOf() {
    static thread_local Lights lights;
    return lights;
}

const double kCeiling = 190;  // the back wall's top: the header bar hides most of the ceiling
const double kSide = 26;      // the side walls' width at the back

// The corners in shade: darkness that deepens smoothly outside an ellipse. Flat rings of it
// read as large circles drawn over the wall.
void vignette(Canvas& c, double cy, double inner, double outer, double alpha) {
    Box b = c.box();
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, b.w / 2, cy);
    double sx = b.w / b.h * 1.25;
    cairo_scale(cr, sx, 1);
    cairo_pattern_t* shade = cairo_pattern_create_radial(0, 0, inner, 0, 0, outer);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0.1, 0.05, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.1, 0.05, 0, alpha);
    cairo_pattern_set_extend(shade, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, shade);
    // The whole picture, in the scaled space of the ellipse.
    cairo_rectangle(cr, -b.w / 2 / sx, -cy, b.w / sx, b.h);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
}

void bands(Canvas& c, Box b, double alpha) {
    const int steps = 4;
    for (int i = 0; i < steps; ++i) c.rect({b.x, b.y, b.w, b.h * (1 - double(i) / steps)}, Rgb{0, 0, 0, alpha / steps});
}

}  // namespace

void glow(Canvas& c, double cx, double cy, double r, Rgb colour, double alpha) {
    // A smooth falloff: light has no edge, and rings of flat light read as circles on the wall.
    cairo_t* cr = c.cr();
    cairo_pattern_t* light = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(light, 0, colour.r, colour.g, colour.b, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(light, 0.5, colour.r, colour.g, colour.b, alpha * 0.25);
    cairo_pattern_add_color_stop_rgba(light, 1, colour.r, colour.g, colour.b, 0);
    cairo_save(cr);
    cairo_set_source(cr, light);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(light);
}

void contactShadow(Canvas& c, Box o, double floorY) {
    const int steps = 4;
    for (int i = 0; i < steps; ++i) {
        double f = 1 - double(i) / steps;
        c.ellipse({o.px(0.5) - o.w * 0.55 * f, floorY - 2 - 16 * f, o.w * 1.1 * f, 32 * f}, Rgb{0, 0, 0, 0.38 / steps});
    }
}

double drawRoomShell(Canvas& c, const Palette& p, int room, double floorY, int wall, const Clearance& clear) {
    bool overview = wall < 0;
    Box b = c.box();
    double vx = b.w / 2, vy = (kCeiling + floorY) / 2;  // the vanishing point, at eye height
    Lights& lights = lightsOf();
    lights = {};
    // Ceiling, with beams running to the back.
    c.rect({0, 0, b.w, kCeiling}, p.wall.lighter(0.35));
    for (int k = -3; k <= 3; ++k) {
        double x = vx + k * 140;
        double s = kCeiling / (vy - kCeiling);  // along the ray from the vanishing point up to y = 0
        c.line(x, kCeiling, x + s * (x - vx), 0, p.trim.lighter(0.2).alpha(0.6), 6);
    }
    c.rect({0, kCeiling - 10, b.w, 10}, p.trim.lighter(0.1));  // the cornice
    // The back wall and the two side walls in shade.
    wallSurface(c, {kSide, kCeiling, b.w - 2 * kSide, floorY - kCeiling}, p, room, 1.0);
    double slope = (b.h - floorY) / (floorY - vy);  // how far the floor's edges spread per unit
    c.polygon({0, 0, kSide, kCeiling, kSide, floorY, 0, floorY + kSide / (vx - kSide) * (floorY - vy)}, p.wall.darker(0.2));
    c.polygon({b.w, 0, b.w - kSide, kCeiling, b.w - kSide, floorY, b.w, floorY + kSide / (vx - kSide) * (floorY - vy)},
              p.wall.darker(0.25));
    // The floor: planks (tiles at the counter) running to the vanishing point.
    double bottomSpread = (vx - kSide) * (1 + slope);
    Rgb floor = p.floor;
    c.polygon({kSide, floorY, b.w - kSide, floorY, vx + bottomSpread, b.h, vx - bottomSpread, b.h}, floor);
    for (int k = -8; k <= 8; ++k) {
        double x = vx + k * 80;
        double xb = vx + (x - vx) * (1 + slope);
        c.line(x, floorY, xb, b.h, floor.darker(0.28), room == 1 ? 3 : 2);
    }
    for (int r = 1; r < 12; ++r) {
        double y = floorY + 10 * r + 3.5 * r * r;
        if (y > b.h) break;
        if (room == 1) {
            c.line(0, y, b.w, y, floor.darker(0.28), 3);
        } else {
            // Plank ends, staggered.
            for (int k = -8; k <= 8; ++k) {
                if ((k + r) % 3) continue;
                double t = (y - floorY) / (b.h - floorY);
                double x = vx + (k * 80 + 40) * (1 + slope * t);
                c.line(x, y, x, y + 4 + r * 2, floor.darker(0.3), 2);
            }
        }
    }
    for (int k = 0; k < 12; ++k) {  // grain
        double y = floorY + hash(k, 0, 77 + room) * (b.h - floorY), x = hash(k, 1, 77 + room) * b.w;
        c.line(x, y, x + 30 + hash(k, 2, 77) * 60, y + 1, floor.lighter(0.12).alpha(0.5), 1.5);
    }
    bands(c, {0, floorY, b.w, 60}, 0.22);
    c.rect({kSide, floorY - 16, b.w - 2 * kSide, 16}, p.trim);  // the skirting
    c.rect({kSide, floorY - 16, b.w - 2 * kSide, 3}, p.trim.lighter(0.3));
    if (overview) {
        // Two walls meet in an inner corner in the middle: the right one turned a little from the
        // light, both darkening into the corner, the corner itself a fine line.
        double cx = b.w / 2, h = floorY - kCeiling;
        c.rect({cx, kCeiling, b.w - kSide - cx, h}, Rgb{0.15, 0.08, 0, 0.07});
        for (int i = 0; i < 5; ++i) {
            c.rect({cx - 6 - i * 7, kCeiling, 6 + i * 7, h}, Rgb{0.15, 0.08, 0, 0.025});
            c.rect({cx, kCeiling, 8 + i * 10, h}, Rgb{0.15, 0.08, 0, 0.03});
        }
        c.line(cx, kCeiling, cx, floorY, p.trim.darker(0.2).alpha(0.6), 2);
    }

    // Furnishing: each wall's own, where none of its objects stands on its wall view or on the
    // room picture, so that both show the same things in the same places.
    int drawnProps = 0;
    for (int w = 0; w < 2; ++w) {
        if (wall >= 0 && w != wall) continue;
        for (const Prop& prop : propsOfWall(room, w, clear)) {
            if (overview && prop.viewOnly) continue;
            double s = wall < 0 ? kRoomScale : 1.0;
            Box at = wall < 0 ? onRoomPicture(prop, w) : prop.box;
            drawProp(c, prop, at, p, s);
            // Where it reaches, curtains and shades too, for the check that no button covers it.
            c.mark("furnishing:" + std::to_string(drawnProps++), reachOf(prop, at, s));
            if (prop.kind == Prop::Window) lights.windows.push_back(at);
            if (prop.kind == Prop::Sconce) lights.lamps.push_back({at.px(0.5), at.py(0.3) + 10 * s});
            if (prop.kind == Prop::Pendant) lights.lamps.push_back({at.px(0.5), kCeiling - 10 + 66 * s});
        }
    }
    lights.scale = wall < 0 ? 0.6 : 1.0;
    return floorY;
}

void drawRoomLight(Canvas& c, int room, double floorY) {
    Box b = c.box();
    Lights& lights = lightsOf();
    for (const Box& w : lights.windows) {
        // The daylight falling in: a pale shaft down to the floor.
        for (int i = 0; i < 3; ++i) {
            double bottom = w.y + w.h + (floorY + 60 - w.y - w.h) * (1 - i / 3.0);
            double t = (bottom - w.y - w.h) / (floorY + 60 - w.y - w.h);
            c.polygon({w.x, w.y + w.h, w.x + w.w, w.y + w.h, w.x + w.w * (1 + 0.5 * t), bottom, w.x + w.w * 0.2 * t, bottom},
                      Rgb{1, 0.98, 0.9, 0.05});
        }
        glow(c, w.px(0.5), w.py(0.5), w.w * 0.75, Rgb{1, 1, 0.95}, 0.12);
    }
    for (auto [x, y] : lights.lamps) glow(c, x, y, 130 * lights.scale, kWarmLight, room == 4 ? 0.2 : 0.15);
    // The corners fall into shade.
    vignette(c, b.h * 0.5, b.h * 0.42, b.h * 0.62, 0.3);
}

namespace {

// A pushpin's round head with its shadow and a glint.
void pushPin(Canvas& c, double x, double y, Rgb colour, double s) {
    c.circle(x + 1.5 * s, y + 2.5 * s, 4.5 * s, Rgb{0, 0, 0, 0.3});
    c.circle(x, y, 4.5 * s, colour);
    c.circle(x - 1.4 * s, y - 1.4 * s, 1.5 * s, kWhite.alpha(0.65));
}

// One of the board's own papers, a little askew under its pin: the café's flyer, a snapshot, an
// index card of scribbled lines, a postcard, a ticket stub. Nothing on them reads as a word or a number, so none of them
// passes for a clue.
void boardPaper(Canvas& c, Box b, int kind, int seed, double tilt, const Palette& p, double s) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, b.px(0.5), b.py(0.5));
    cairo_rotate(cr, tilt);
    Box at{-b.w / 2, -b.h / 2, b.w, b.h};
    c.rect({at.x + 2.5 * s, at.y + 3.5 * s, at.w, at.h}, Rgb{0, 0, 0, 0.22});
    const Rgb ink{0.55, 0.5, 0.45};
    auto scribble = [&](Box lines, int n) {
        for (int i = 0; i < n; ++i) {
            double y = lines.py((i + 0.5) / n), len = 0.55 + 0.45 * hash(i, kind, seed);
            c.line(lines.x, y, lines.x + lines.w * len, y, ink.alpha(0.7), std::max(1.0, 2.2 * s));
        }
    };
    switch (kind % 5) {
        case 0: {  // the café's own flyer: a coloured head, a cup, a few lines
            c.rect(at, Rgb{0.98, 0.96, 0.9});
            c.rect(at.sub(0, 0, 1, 0.22), p.accent);
            Box cup = at.sub(0.3, 0.3, 0.4, 0.26);
            c.roundRect(cup.sub(0, 0.1, 0.8, 0.9), 3 * s, p.accent.darker(0.2));
            c.ring(cup.px(0.86), cup.py(0.5), cup.h * 0.22, p.accent.darker(0.2), std::max(1.0, 2.5 * s));
            scribble(at.sub(0.14, 0.64, 0.72, 0.28), 3);
            break;
        }
        case 1: {  // a snapshot: hills under a sky in a white border
            c.rect(at, kWhite);
            Box pic = at.sub(0.09, 0.08, 0.82, 0.68);
            verticalGradient(c, pic, kSky, kSky.lighter(0.5));
            c.polygon({pic.x, pic.py(0.72), pic.px(0.4), pic.py(0.42), pic.px(0.75), pic.py(0.66), pic.px(1), pic.py(0.55), pic.px(1),
                       pic.py(1), pic.x, pic.py(1)},
                      Rgb{0.45, 0.62, 0.35});
            c.circle(pic.px(0.76), pic.py(0.26), pic.h * 0.1, Rgb{1, 0.85, 0.4});
            break;
        }
        case 2:  // an index card with a ruled head and lines in pencil
            c.rect(at, Rgb{0.99, 0.93, 0.72});
            c.line(at.x, at.py(0.24), at.x + at.w, at.py(0.24), Rgb{0.85, 0.35, 0.3, 0.8}, std::max(1.0, 1.5 * s));
            scribble(at.sub(0.1, 0.36, 0.8, 0.54), 4);
            break;
        case 3: {  // a postcard: a stamp in its corner, the address lines beside a wavy postmark
            c.rect(at, Rgb{0.93, 0.9, 0.84});
            Box stamp = at.sub(0.68, 0.1, 0.22, 0.3);
            c.rect(stamp, Rgb{0.75, 0.3, 0.28});
            c.rect(stamp.sub(0.2, 0.2, 0.6, 0.6), Rgb{0.95, 0.85, 0.6});
            for (int k = 0; k < 3; ++k) {
                double y = at.py(0.2 + 0.08 * k);
                c.polyline({at.px(0.42), y, at.px(0.5), y - 2 * s, at.px(0.58), y, at.px(0.66), y - 2 * s}, ink.alpha(0.5), std::max(1.0, 1.2 * s));
            }
            c.line(at.px(0.5), at.py(0.5), at.px(0.5), at.py(0.9), ink.alpha(0.35), std::max(1.0, 1.2 * s));
            scribble(at.sub(0.56, 0.55, 0.36, 0.32), 3);
            break;
        }
        default: {  // a concert ticket's stub: a coloured band, a torn perforated end
            c.rect(at, p.accent.lighter(0.45));
            c.rect(at.sub(0, 0.7, 1, 0.3), p.accent.darker(0.1));
            for (int k = 0; k < 6; ++k) c.circle(at.px((k + 0.5) / 6), at.py(0.7), std::max(0.8, 1.3 * s), Rgb{0.72, 0.55, 0.36});
            c.circle(at.px(0.5), at.py(0.36), at.minSide() * 0.2, p.ink.alpha(0.6));
            c.circle(at.px(0.5), at.py(0.36), at.minSide() * 0.06, p.accent.lighter(0.45));
            break;
        }
    }
    cairo_restore(cr);
    const Rgb pins[5] = {Rgb{0.25, 0.45, 0.75}, Rgb{0.95, 0.8, 0.3}, Rgb{0.3, 0.6, 0.35}, Rgb{0.95, 0.95, 0.95}, Rgb{0.25, 0.45, 0.75}};
    pushPin(c, b.px(0.5), b.y + 7 * s, pins[kind % 5], s);
}

// Each kind of paper's height over its width: a flyer, a snapshot near square, an index card and
// a postcard lying long, a ticket stub upright.
const double kPaperShapes[5] = {1.3, 1.1, 0.68, 0.7, 1.5};

}  // namespace

void noticeBoard(Canvas& c, Box b, Box card, const Palette& p, double s, int seed) {
    Rgb cork{0.72, 0.55, 0.36}, wood = p.trim.darker(0.15);
    c.roundRect({b.x + 5 * s, b.y + 7 * s, b.w, b.h}, 6 * s, Rgb{0, 0, 0, 0.22});
    c.roundRect(b, 6 * s, wood);
    c.rect({b.x + 3 * s, b.y + 2 * s, b.w - 6 * s, 2 * s}, wood.lighter(0.3));
    Box in{b.x + 9 * s, b.y + 9 * s, b.w - 18 * s, b.h - 18 * s};
    c.rect(in, cork);
    // The cork's grain: small flecks, lighter and darker.
    int flecks = int(in.w * in.h / (90 * s * s));
    for (int i = 0; i < flecks; ++i) {
        double x = in.x + hash(i, 3, seed) * in.w, y = in.y + hash(i, 4, seed) * in.h;
        c.circle(x, y, (0.8 + hash(i, 5, 9) * 1.4) * s, hash(i, 6, 9) < 0.5 ? cork.darker(0.18) : cork.lighter(0.16));
    }
    c.rect({in.x, in.y, in.w, 4 * s}, Rgb{0, 0, 0, 0.12});
    // The board's own papers hang round the card's place, never in it: what the card would hide
    // does not come and go with the ad, and the card is one notice among the board's others.
    // Each strip beside the place wide enough takes a paper or a row of them.
    double gap = 10 * s;
    struct Strip {
        Box box;
        bool across;  // papers side by side (a strip under or over the place) or one under another
    };
    const Strip strips[] = {
        {{in.x + gap, in.y + gap, card.x - in.x - 2 * gap, in.h - 2 * gap}, false},
        {{card.x + card.w + gap, in.y + gap, in.x + in.w - card.x - card.w - 2 * gap, in.h - 2 * gap}, false},
        {{std::max(in.x, card.x - 4 * gap) + gap, card.y + card.h + gap, std::min(in.x + in.w, card.x + card.w + 4 * gap) - std::max(in.x, card.x - 4 * gap) - 2 * gap,
          in.y + in.h - card.y - card.h - 2 * gap},
         true},
    };
    int kind = int(hash(seed, 0, 11) * 5);
    for (Strip st : strips) {
        // A side strip wider than it is tall takes its papers side by side.
        if (!st.across && st.box.w > st.box.h * 1.2) st.across = true;
        double narrow = st.across ? st.box.h : st.box.w, along = st.across ? st.box.w : st.box.h;
        if (narrow < 44 * s) continue;
        int n = std::clamp(int(along / (narrow * (st.across ? 0.95 : 1.15))), 1, 3);
        if (n == 1 && narrow >= 80 * s && along >= 80 * s) {
            // Room for one paper only: two smaller ones, overlapping, one high and one low.
            for (int k = 0; k < 2; ++k, ++kind) {
                double tall = std::clamp(kPaperShapes[kind % 5], 0.75, 1.2);
                double w = std::min(st.box.w * 0.62, st.box.h * 0.62 / tall), h = w * tall;
                double cx = st.box.px(k ? 0.64 : 0.36), cy = st.box.py(k ? 0.66 : 0.34);
                boardPaper(c, {cx - w / 2, cy - h / 2, w, h}, kind, seed, (hash(kind, 7, seed) - 0.5) * 0.3, p, s);
            }
            continue;
        }
        double cell = along / n;
        for (int k = 0; k < n; ++k, ++kind) {
            double tall = kPaperShapes[kind % 5];
            double lw = st.across ? cell * 0.85 : narrow * 0.9, lh = st.across ? narrow * 0.9 : cell * 0.85;
            double w = std::min(lw, lh / tall), h = w * tall;
            double cx = st.across ? st.box.x + cell * (k + 0.5) : st.box.px(0.5);
            double cy = st.across ? st.box.py(0.5) : st.box.y + cell * (k + 0.5);
            boardPaper(c, {cx - w / 2, cy - h / 2, w, h}, kind, seed, (hash(kind, 7, seed) - 0.5) * 0.16, p, s);
        }
    }
}

void drawCloseUpShell(Canvas& c, const Palette& p, int room, double surfaceY, std::optional<Box> reach) {
    Box b = c.box();
    // What it must cover: the picture, or more of the same wall and floor around it where a
    // closer look draws it enlarged round a part, so no edge of it shows.
    Box all = reach ? *reach : b;
    double x0 = std::min(0.0, all.x), x1 = std::max(b.w, all.x + all.w);
    double y0 = std::min(0.0, all.y), y1 = std::max(b.h, all.y + all.h);
    // The same wall, nearer: its surface larger, the rail lower.
    wallSurface(c, {x0, 0, x1 - x0, surfaceY + 60}, p, room, 1.7, -y0);
    // The table top or floor the object stands on, its boards running away from us.
    Rgb top = room == 1 || room == 2 ? p.floor.lighter(0.2) : p.floor;
    c.rect({x0, surfaceY - 14, x1 - x0, 14}, p.trim);
    c.rect({x0, surfaceY, x1 - x0, y1 - surfaceY}, top);
    for (int k = 1;; ++k) {  // the boards' joints, across, wider apart nearer to us
        double y = surfaceY + (b.h - surfaceY) * (k * k) / 25.0;
        if (y >= y1) break;
        c.line(x0, y, x1, y, top.darker(0.25), 3);
    }
    for (int k = 0; k < 8; ++k) {
        double y = surfaceY + hash(k, 0, 90 + room) * (b.h - surfaceY), x = hash(k, 1, 90 + room) * b.w;
        c.line(x, y, x + 40 + hash(k, 2, 91) * 80, y + 1, top.lighter(0.12).alpha(0.5), 2);
    }
    bands(c, {x0, surfaceY, x1 - x0, 80}, 0.25);
}

double drawCutInBackdrop(Canvas& c, Box frame, const Palette& p, int room) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    clipTo(c, frame);
    if (room < 0) {
        // What happens to an item in the player's hands, wherever they are: a wooden table top
        // seen from above, a green desk mat on it, lit from the front.
        boards(c, frame, Rgb{0.58, 0.4, 0.26}, 90, 7, false);
        c.roundRect(frame.sub(0.08, 0.1, 0.84, 0.8), 18, Rgb{0.27, 0.4, 0.33});
        c.roundRectStroke(frame.sub(0.1, 0.125, 0.8, 0.75), 14, Rgb{0.45, 0.58, 0.48}, 3);
        glow(c, frame.px(0.45), frame.py(0.45), frame.w * 0.6, kWarmLight, 0.2);
        cairo_restore(cr);
        return frame.py(0.8);
    }
    double floorY = frame.py(0.8), bottom = frame.y + frame.h;
    wallSurface(c, {frame.x, frame.y, frame.w, floorY - frame.y}, p, room, 0.9);
    Rgb floor = p.floor;
    c.rect({frame.x, floorY, frame.w, bottom - floorY}, floor);
    // The floor running away from us, as in the room's own views: tiles at the counter, boards
    // with staggered ends elsewhere.
    double vx = frame.px(0.5), spread = 1.7;
    for (int k = -8; k <= 8; ++k) {
        double x = vx + k * 80;
        c.line(x, floorY, vx + (x - vx) * spread, bottom, floor.darker(0.28), room == 1 ? 3 : 2);
    }
    for (int r = 1; r < 8; ++r) {
        double y = floorY + (bottom - floorY) * (r * r) / 50.0;
        if (y >= bottom) break;
        if (room == 1) {
            c.line(frame.x, y, frame.x + frame.w, y, floor.darker(0.28), 3);
            continue;
        }
        for (int k = -8; k <= 8; ++k) {
            if ((k + r) % 3) continue;
            double t = (y - floorY) / (bottom - floorY);
            double x = vx + (k * 80 + 40) * (1 + (spread - 1) * t);
            c.line(x, y, x, y + 4 + r * 2, floor.darker(0.3), 2);
        }
    }
    bands(c, {frame.x, floorY, frame.w, 40}, 0.2);
    c.rect({frame.x, floorY - 12, frame.w, 12}, p.trim);  // the skirting
    c.rect({frame.x, floorY - 12, frame.w, 2}, p.trim.lighter(0.3));
    // Lit from the front, darker towards the frame's edges.
    glow(c, frame.px(0.45), frame.py(0.45), frame.w * 0.6, kWarmLight, 0.18);
    cairo_restore(cr);
    return floorY;
}

void drawCloseUpLight(Canvas& c, double) {
    Box b = c.box();
    // A close look is lit from the front: only its far corners darken.
    vignette(c, b.h * 0.45, b.h * 0.56, b.h * 0.7, 0.22);
}

}  // namespace pelora::content
