#include "Motifs.h"
#include "Scenery.h"  // glow: the light of a room seen through a doorway

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace pelora::content {
namespace {

using Fn = std::function<void(Canvas&, Box, const Palette&, std::string_view)>;

const Rgb kWhite{1, 1, 1};
const Rgb kBlack{0.08, 0.07, 0.06};
const Rgb kMetal{0.62, 0.64, 0.67};
const Rgb kBrass{0.80, 0.64, 0.28};
const Rgb kGlass{0.72, 0.86, 0.92, 0.55};
const Rgb kPaper{0.97, 0.95, 0.88};
const Rgb kRed{0.80, 0.22, 0.18};
const Rgb kGreen{0.27, 0.55, 0.30};
const Rgb kBlue{0.22, 0.40, 0.72};
const Rgb kYellow{0.95, 0.80, 0.25};
const Rgb kBrown{0.52, 0.34, 0.20};
const Rgb kPink{0.95, 0.66, 0.70};
const Rgb kCoffee{0.30, 0.18, 0.10};

bool is(std::string_view state, std::string_view s) { return state == s; }
bool opened(std::string_view state) { return state == "open" || state == "after"; }

// A candle's flame in its box: orange round a yellow heart.
void flame(Canvas& c, Box f) {
    c.polygon({f.px(0.5), f.py(0), f.px(1), f.py(0.667), f.px(0.5), f.py(1), f.px(0), f.py(0.667)}, Rgb{0.98, 0.6, 0.1});
    c.polygon({f.px(0.5), f.py(0.333), f.px(0.75), f.py(0.7), f.px(0.5), f.py(0.9), f.px(0.25), f.py(0.7)}, Rgb{1, 0.92, 0.4});
}

// A dark recess with a rim: the inside of anything opened.
void hollow(Canvas& c, Box b, const Palette& p) {
    c.rect(b, p.ink.darker(0.4));
    c.rect(b.sub(0, 0, 1, 0.12), p.ink.darker(0.7));
    c.mark("inside", b);  // where what it holds lies (a picture of its own)
}

// What a door's lock plate takes: a key, or the tines of a small or a big fork.
enum class DoorLock { Key, SmallFork, BigFork, None };

// Daylight round a shut door, from outside: a warm glow on the wall about its frame, and light
// through the cracks at its edges and under it, falling on the floor.
void daylightRound(Canvas& c, Box b, Box frame, Box leaf) {
    const Rgb light{1.0, 0.93, 0.62};
    for (int i = 3; i >= 1; --i) {  // the glow, strongest at the frame, inside the door's place
        double g = std::min(frame.w * 0.09 * i, (frame.x - b.x) * i / 3.2);
        double up = std::min(g * 0.5, (frame.y - b.y) * i / 3.2);
        c.roundRect({frame.x - g, frame.y - up, frame.w + 2 * g, frame.h + up}, g, light.alpha(0.2));
    }
    double w = std::max(3.0, leaf.w * 0.05);
    c.rect({leaf.x - w, leaf.y - w, leaf.w + 2 * w, leaf.h + w}, light.lighter(0.5));
    // The light under the door, spreading on the floor towards us.
    double y = leaf.y + leaf.h;
    c.polygon({leaf.x, y, leaf.x + leaf.w, y, leaf.x + leaf.w * 1.12, y + frame.h * 0.02, leaf.x - leaf.w * 0.12, y + frame.h * 0.02},
              light.alpha(0.8));
}

// The two forks have shapes of their own, so that each door's plate can show which one it takes:
// the small one a cake fork (three short tines, a round paddle end), the big one a carving fork
// (two long tines, a cross guard, a thick handle). The path is traced in the box, tines up, as
// one outline that may be filled, stroked or both.
void forkPath(cairo_t* cr, Box b, bool big) {
    auto rect = [&](double x0, double y0, double x1, double y1) { cairo_rectangle(cr, b.px(x0), b.py(y0), b.w * (x1 - x0), b.h * (y1 - y0)); };
    auto poly = [&](std::initializer_list<double> uv) {
        auto it = uv.begin();
        cairo_move_to(cr, b.px(it[0]), b.py(it[1]));
        for (it += 2; it != uv.end(); it += 2) cairo_line_to(cr, b.px(it[0]), b.py(it[1]));
        cairo_close_path(cr);
    };
    cairo_new_path(cr);
    if (!big) {
        for (double x : {0.385, 0.5, 0.615}) poly({x - 0.04, 0.04, x, 0.0, x + 0.04, 0.04, x + 0.04, 0.32, x - 0.04, 0.32});
        poly({0.33, 0.3, 0.67, 0.3, 0.64, 0.38, 0.56, 0.45, 0.44, 0.45, 0.36, 0.38});
        rect(0.465, 0.43, 0.535, 0.8);
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, b.px(0.5), b.py(0.87));
        cairo_scale(cr, b.w * 0.09, b.h * 0.11);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_close_path(cr);
    } else {
        for (double x : {0.41, 0.59}) poly({x, 0.0, x + 0.035, 0.07, x + 0.035, 0.42, x - 0.035, 0.42, x - 0.035, 0.07});
        poly({0.36, 0.38, 0.64, 0.38, 0.6, 0.47, 0.4, 0.47});
        rect(0.47, 0.45, 0.53, 0.56);
        rect(0.3, 0.54, 0.7, 0.59);
        rect(0.42, 0.58, 0.58, 1.0);
    }
}

void forkShape(Canvas& c, Box b, bool big, Rgb fill, Rgb outline = Rgb{0, 0, 0, 0}, double width = 0) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    forkPath(cr, b, big);
    if (outline.a > 0 && width > 0) {
        cairo_set_source_rgba(cr, outline.r, outline.g, outline.b, outline.a);
        cairo_set_line_width(cr, width * 2);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Where a fork's silhouette sits in a box: the small fork shorter, as the item is.
Box forkBox(Box b, bool big) {
    Box s = b.square();
    return big ? s : s.sub(0.15, 0.15, 0.7, 0.7);
}

// Through an open door, the room it leads to, lit: its own wall and floor and a thing of its own,
// so a door opened into a new room never looks like the way back. The fork doors lead to the
// roastery (brick, sacks of beans, the roaster's warm light) and the back room (lilac paper, a
// picture); the others (the counter's door) to the music corner (blue stripes, a record).
void doorwayBeyond(Canvas& c, Box d, DoorLock lock) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, d.x, d.y, d.w, d.h);
    cairo_clip(cr);
    double floorY = d.py(0.74), lw = std::max(1.0, d.w * 0.012);
    auto floorOf = [&](Rgb wood) {
        c.rect({d.x, floorY, d.w, d.y + d.h - floorY}, wood);
        for (double f : {0.2, 0.45, 0.75}) c.line(d.x, floorY + (d.y + d.h - floorY) * f, d.x + d.w, floorY + (d.y + d.h - floorY) * f, wood.darker(0.25), lw);
        c.rect({d.x, floorY - d.h * 0.015, d.w, d.h * 0.015}, wood.darker(0.35));
    };
    if (lock == DoorLock::SmallFork) {
        const Rgb brick{0.66, 0.33, 0.24}, burlap{0.76, 0.62, 0.42};
        c.rect({d.x, d.y, d.w, floorY - d.y}, brick.lighter(0.5));
        double bh = d.h * 0.045;
        for (int r = 0; d.y + r * bh < floorY; ++r) {
            double y = d.y + r * bh;
            c.line(d.x, y, d.x + d.w, y, brick.lighter(0.75), lw);
            for (double x = d.x + (r % 2) * d.w * 0.14; x < d.x + d.w; x += d.w * 0.28) c.line(x, y, x, y + bh, brick.lighter(0.75), lw);
        }
        floorOf(Rgb{0.37, 0.29, 0.21});
        for (auto [fx, fw] : {std::pair{0.5, 0.3}, {0.74, 0.24}}) {  // two sacks of beans against the far wall
            Box sack{d.px(fx), floorY - d.h * fw * 0.9, d.w * fw, d.h * fw};
            c.roundRect(sack, sack.w * 0.25, burlap);
            c.roundRect(sack.sub(0.2, -0.04, 0.6, 0.16), sack.w * 0.08, burlap.darker(0.2));
            c.ellipse(sack.sub(0.34, 0.45, 0.32, 0.2), Rgb{0.42, 0.25, 0.14});
        }
        glow(c, d.px(0.65), d.py(0.3), d.w * 0.9, Rgb{1.0, 0.7, 0.35}, 0.55);
    } else if (lock == DoorLock::BigFork) {
        const Rgb lilac{0.91, 0.86, 0.94};
        c.rect({d.x, d.y, d.w, floorY - d.y}, lilac);
        for (int i = 0; i < 16; ++i) {
            double x = d.px(0.12 + (i % 4) * 0.26 + (i / 4 % 2) * 0.13), y = d.py(0.08 + (i / 4) * 0.17), r = d.w * 0.03;
            c.polygon({x, y - r, x + r, y, x, y + r, x - r, y}, Rgb{0.6, 0.5, 0.72, 0.7});
        }
        Box pic = d.sub(0.5, 0.28, 0.36, 0.2);
        c.rect(pic, Rgb{0.36, 0.25, 0.43});
        c.rect(pic.sub(0.12, 0.14, 0.76, 0.72), Rgb{0.75, 0.85, 0.95});
        c.polygon({pic.px(0.12), pic.py(0.86), pic.px(0.45), pic.py(0.45), pic.px(0.88), pic.py(0.86)}, Rgb{0.45, 0.62, 0.35});
        floorOf(Rgb{0.42, 0.33, 0.41});
        glow(c, d.px(0.6), d.py(0.25), d.w * 0.9, Rgb{1, 0.95, 0.85}, 0.4);
    } else {
        const Rgb paper{0.87, 0.9, 0.94};
        c.rect({d.x, d.y, d.w, floorY - d.y}, paper);
        for (double x = d.x + d.w * 0.08; x < d.x + d.w; x += d.w * 0.2) c.rect({x, d.y, d.w * 0.08, floorY - d.y}, Rgb{0.78, 0.83, 0.9});
        Box rec = d.sub(0.48, 0.26, 0.36, 0.2);
        c.rect(rec, Rgb{0.22, 0.3, 0.4});
        c.circle(rec.px(0.5), rec.py(0.5), rec.h * 0.36, Rgb{0.08, 0.08, 0.08});
        c.circle(rec.px(0.5), rec.py(0.5), rec.h * 0.12, Rgb{0.25, 0.44, 0.66});
        floorOf(Rgb{0.43, 0.33, 0.25});
        glow(c, d.px(0.6), d.py(0.25), d.w * 0.9, Rgb{1, 0.97, 0.88}, 0.35);
    }
    cairo_restore(cr);
}

// Through the open front door, the street outside in the evening, as the title's storefront
// has it: a dusk sky over the brick facade opposite with its lit windows and green awning, the
// road, the pavement's flagstones running out from the doorstep, and a lamp post already lit.
void streetBeyond(Canvas& c, Box d) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, d.x, d.y, d.w, d.h);
    cairo_clip(cr);
    const Rgb skyTop{0.16, 0.12, 0.30}, skyLow{0.86, 0.52, 0.38};
    const Rgb brick{0.541, 0.294, 0.196}, mortar{0.369, 0.184, 0.122}, green{0.184, 0.420, 0.310}, cream{0.953, 0.898, 0.816};
    const Rgb lamp{1.0, 0.86, 0.55};
    double lw = std::max(1.0, d.w * 0.01);
    double roofY = d.py(0.2), kerbY = d.py(0.6), paveY = d.py(0.66);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, d.y, 0, kerbY);
    cairo_pattern_add_color_stop_rgb(sky, 0, skyTop.r, skyTop.g, skyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, skyLow.r, skyLow.g, skyLow.b);
    cairo_rectangle(cr, d.x, d.y, d.w, kerbY - d.y);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    c.circle(d.px(0.8), d.py(0.07), d.w * 0.035, cream.alpha(0.9));  // the first star
    // The facade across the road: brick under a cornice, a chimney against the sky.
    c.rect({d.px(0.62), roofY - d.h * 0.06, d.w * 0.12, d.h * 0.07}, mortar);
    Box facade{d.x, roofY, d.w, d.py(0.56) - roofY};
    c.rect(facade, brick);
    double rowH = std::max(3.0, d.h * 0.018);
    for (int r = 0; facade.y + r * rowH < facade.y + facade.h; ++r) {
        double y = facade.y + r * rowH;
        c.line(d.x, y, d.x + d.w, y, mortar.alpha(0.7), std::max(0.6, lw * 0.5));
        for (double x = d.x + (r % 2) * d.w * 0.07; x < d.x + d.w; x += d.w * 0.14) c.line(x, y, x, y + rowH, mortar.alpha(0.5), std::max(0.6, lw * 0.5));
    }
    c.rect({d.x, roofY - d.h * 0.012, d.w, d.h * 0.02}, cream.darker(0.3));
    // Two lit windows upstairs, a shop window with its striped awning below.
    // (The open leaf hides the doorway's left third: what matters stands to its right.)
    for (double wx : {0.4, 0.72}) {
        Box w{d.px(wx), d.py(0.25), d.w * 0.2, d.h * 0.1};
        c.rect({w.x - lw * 2, w.y - lw * 2, w.w + lw * 4, w.h + lw * 4}, cream.darker(0.15));
        c.rect(w, lamp.darker(0.05));
        c.rect(w.sub(0.47, 0, 0.06, 1), green.darker(0.3));
        c.rect(w.sub(0, 0.45, 1, 0.08), green.darker(0.3));
    }
    Box shop{d.px(0.38), d.py(0.445), d.w * 0.56, d.h * 0.115};
    c.rect(shop, lamp.darker(0.1));
    c.rect(shop.sub(0.485, 0, 0.03, 1), green.darker(0.3));
    c.rect(shop.sub(0.1, 0.35, 0.25, 0.65), cream.darker(0.35));  // a table and a cup in the window
    c.rect(shop.sub(0.2, 0.2, 0.05, 0.15), cream);
        Box awning{d.px(0.34), d.py(0.4), d.w * 0.64, d.h * 0.045};
    for (int k = 0; k < 8; ++k)
        c.polygon({awning.px(k / 8.0), awning.y, awning.px((k + 1) / 8.0), awning.y, awning.px((k + 1) / 8.0 + 0.01), awning.y + awning.h,
                   awning.px(k / 8.0 + 0.01), awning.y + awning.h},
                  k % 2 ? cream : green);
    // The road, its far kerb, and the near kerb where our pavement starts.
    c.rect({d.x, d.py(0.56), d.w, kerbY - d.py(0.56)}, Rgb{0.42, 0.42, 0.44});
    c.rect({d.x, kerbY, d.w, paveY - kerbY}, Rgb{0.24, 0.24, 0.28});
    c.rect({d.x, paveY - d.h * 0.012, d.w, d.h * 0.012}, Rgb{0.6, 0.58, 0.56});
    // The pavement in the evening light: flagstones, their joints running out from the door.
    Box pave{d.x, paveY, d.w, d.y + d.h - paveY};
    cairo_pattern_t* stone = cairo_pattern_create_linear(0, pave.y, 0, pave.y + pave.h);
    cairo_pattern_add_color_stop_rgb(stone, 0, 0.52, 0.48, 0.50);
    cairo_pattern_add_color_stop_rgb(stone, 1, 0.72, 0.64, 0.58);
    cairo_rectangle(cr, pave.x, pave.y, pave.w, pave.h);
    cairo_set_source(cr, stone);
    cairo_fill(cr);
    cairo_pattern_destroy(stone);
    const Rgb joint{0.36, 0.33, 0.34, 0.7};
    for (double t : {0.12, 0.28, 0.5, 0.78}) c.line(pave.x, pave.py(t), pave.x + pave.w, pave.py(t), joint, lw);
    for (double f : {-0.6, -0.1, 0.4, 0.9, 1.4}) c.line(pave.px(0.25 + f * 0.5), pave.y, pave.px(f), pave.y + pave.h, joint, lw);
    // The lamp post at the kerb, lit, its pool of light on the flagstones.
    double px = d.px(0.86), top = d.py(0.3), foot = d.py(0.8);
    Rgb iron{0.12, 0.14, 0.14};
    glow(c, px, foot, d.w * 0.45, lamp, 0.45);
    c.rect({px - d.w * 0.016, top, d.w * 0.032, foot - top}, iron);
    c.rect({px - d.w * 0.035, foot - d.h * 0.02, d.w * 0.07, d.h * 0.02}, iron);
    Box lantern{px - d.w * 0.05, top - d.h * 0.07, d.w * 0.1, d.h * 0.07};
    glow(c, lantern.px(0.5), lantern.py(0.5), d.w * 0.3, lamp, 0.6);
    c.polygon({lantern.x, lantern.y, lantern.x + lantern.w, lantern.y, lantern.px(0.8), lantern.y + lantern.h, lantern.px(0.2), lantern.y + lantern.h}, lamp);
    c.polygon({lantern.px(-0.15), lantern.y, lantern.px(1.15), lantern.y, lantern.px(0.5), lantern.y - lantern.h * 0.4}, iron);
    c.rect({lantern.px(0.2), lantern.y + lantern.h, lantern.w * 0.6, lantern.h * 0.12}, iron);
    // The doorstep's light spilling out from the room behind us.
    c.polygon({d.x, d.y + d.h, d.x + d.w, d.y + d.h, d.px(0.8), d.py(0.86), d.px(0.2), d.py(0.86)}, Rgb{1.0, 0.9, 0.65, 0.25});
    cairo_restore(cr);
}

void door(Canvas& c, Box b, const Palette& p, std::string_view state, DoorLock lock) {
    Box frame = b.sub(0.2, 0.02, 0.6, 0.96);
    // Lit from outside once the bonus stage's hats are found: unlocked, its key still in it.
    bool daylight = is(state, "Door01=glow");
    if (daylight) state = "unlocked";
    Box leaf = frame.sub(0.06, 0.04, 0.88, 0.96);
    if (daylight) daylightRound(c, b, frame, leaf);
    c.rect(frame, p.trim.darker(0.3));
    if (daylight) {
        double w = std::max(3.0, leaf.w * 0.05);
        c.rect({leaf.x - w, leaf.y - w, leaf.w + 2 * w, leaf.h + w}, Rgb{1.0, 0.97, 0.8});
    }
    // The front door opened at the end: the street outside, not another room.
    bool outside = is(state, "outside");
    if (opened(state) || outside) {
        if (outside) streetBeyond(c, leaf);
        else doorwayBeyond(c, leaf, lock);
        c.polygon({leaf.x, leaf.y, leaf.px(0.35), leaf.py(0.06), leaf.px(0.35), leaf.py(0.94), leaf.x, leaf.y + leaf.h},
                  p.trim);
        return;
    }
    c.mark("body", frame);
    c.rect(leaf, p.trim);
    c.rect(leaf.sub(0.12, 0.08, 0.76, 0.36), p.trim.lighter(0.15));
    c.rect(leaf.sub(0.12, 0.52, 0.76, 0.4), p.trim.lighter(0.15));
    if (lock == DoorLock::None) {
        // Never locked: no lock plate, and the lit room beyond shows as light under the door, so
        // it reads as a way on beside the locked doors.
        Box sill{leaf.x, leaf.y + leaf.h - std::max(2.0, leaf.h * 0.012), leaf.w, std::max(2.0, leaf.h * 0.012)};
        c.rect(sill, Rgb{1.0, 0.9, 0.62});
        glow(c, sill.px(0.5), sill.py(1), leaf.w * 0.45, Rgb{1.0, 0.88, 0.6}, 0.35);
    } else if (lock != DoorLock::Key) {
        // A brass plaque on the upper panel with the fork that opens it, large enough to tell
        // the two fork doors apart from across the room.
        bool big = lock == DoorLock::BigFork;
        Box panel = leaf.sub(0.12, 0.08, 0.76, 0.36);
        Box plaque = panel.sub(0.22, 0.08, 0.56, 0.84);
        c.roundRect({plaque.x + plaque.w * 0.04, plaque.y + plaque.w * 0.06, plaque.w, plaque.h}, plaque.w * 0.2, kBlack.alpha(0.3));
        c.roundRect(plaque, plaque.w * 0.2, kBrass);
        c.roundRectStroke(plaque, plaque.w * 0.2, kBrass.darker(0.4), std::max(1.0, plaque.w * 0.04));
        Box inner = plaque.sub(0.1, 0.08, 0.8, 0.84);
        double side = std::min(inner.w * 1.6, inner.h);
        Box f = forkBox({inner.px(0.5) - side / 2, inner.py(0.5) - side / 2, side, side}, big);
        forkShape(c, f, big, kCoffee.darker(0.2));
    }
    // The lock plate beside the handle: a keyhole, or a slot for what opens it.
    Box plate = leaf.sub(0.72, 0.56, 0.2, 0.16);
    if (lock != DoorLock::None) c.roundRect(plate, plate.w * 0.2, kBrass.darker(0.1));
    if (lock == DoorLock::Key) {
        c.circle(plate.px(0.5), plate.py(0.4), plate.w * 0.16, kBlack);
        c.polygon({plate.px(0.42), plate.py(0.45), plate.px(0.58), plate.py(0.45), plate.px(0.62), plate.py(0.8), plate.px(0.38), plate.py(0.8)}, kBlack);
    } else if (lock != DoorLock::None) {
        // A slit for each tine of the fork it takes (three short ones for the small fork, two
        // long ones for the big fork), under that fork's outline engraved in the brass.
        bool big = lock == DoorLock::BigFork;
        int tines = big ? 2 : 3;
        double top = big ? 0.42 : 0.6, bottom = 0.9, gap = big ? 0.2 : 0.16;
        for (int i = 0; i < tines; ++i) {
            double x = plate.px(0.5 + (i - (tines - 1) / 2.0) * gap);
            c.roundRect({x - plate.w * 0.04, plate.py(top), plate.w * 0.08, plate.h * (bottom - top)}, plate.w * 0.03, kBlack);
        }
        Box engraving = plate.sub(0.2, 0.05, 0.6, top - 0.1);
        forkShape(c, forkBox({engraving.px(0.5) - engraving.h / 2, engraving.y, engraving.h, engraving.h}, big), big, kBrass.darker(0.45));
    }
    if (lock != DoorLock::None) c.mark("lock", plate);
    if (is(state, "unlocked")) {
        // The key left in the lock, turned: its shank across the plate, its bow out beside it.
        double kx = plate.px(0.5), ky = plate.py(0.42), w = plate.w;
        Rgb gold{0.98, 0.8, 0.28};
        c.roundRect({kx - w * 0.1, ky - w * 0.09, w * 0.75, w * 0.18}, w * 0.06, kBlack.alpha(0.6));
        c.roundRect({kx - w * 0.08, ky - w * 0.06, w * 0.7, w * 0.12}, w * 0.05, gold);
        c.ring(kx + w * 0.86, ky, w * 0.26, kBlack.alpha(0.6), w * 0.16);
        c.ring(kx + w * 0.86, ky, w * 0.26, gold, w * 0.11);
    }
    Box socket = leaf.sub(0.7, 0.4, 0.26, 0.13);
    // A lever handle's long back plate stands upright at the door's edge, the lever reaching
    // from its top towards the hinges, as the handle in the hand has its bar and its block.
    Box backPlate = socket.sub(0.7, -0.2, 0.28, 1.3);
    double lever = socket.py(0.1), lh = socket.h * 0.26;
    Box bar = {socket.px(0.08), lever - lh / 2, socket.px(0.86) - socket.px(0.08), lh};
    c.roundRect({backPlate.x + 1, backPlate.y + 2, backPlate.w, backPlate.h}, backPlate.w * 0.4, kBlack.alpha(0.3));
    c.roundRect(backPlate, backPlate.w * 0.4, kBrass.darker(0.2));
    c.roundRectStroke(backPlate, backPlate.w * 0.4, kBrass.darker(0.45), std::max(1.0, backPlate.w * 0.08));
    for (double f : {0.1, 0.9}) c.circle(backPlate.px(0.5), backPlate.py(f), backPlate.w * 0.14, kBrass.darker(0.5));
    if (is(state, "nohandle")) {
        // No handle fitted yet: where its lever was, its outline is left in the paint beside the
        // plate, a little paler than the faded door round it, so what belongs here is a bar,
        // not a knob; on the bare back plate only the square hole its spindle goes through,
        // dark, with nothing standing out of it.
        Box ghost{bar.x, bar.y, backPlate.x - bar.x, bar.h};
        c.roundRect(ghost, lh * 0.5, p.trim.lighter(0.2));
        c.roundRectStroke(ghost, lh * 0.5, p.trim.darker(0.15).alpha(0.6), std::max(1.0, lh * 0.08));
        double hole = backPlate.w * 0.44, cx = backPlate.px(0.5);
        c.circle(cx, lever, backPlate.w * 0.42, kBrass.darker(0.35));  // the worn ring round it
        c.circle(cx, lever, backPlate.w * 0.36, kBrass.darker(0.1));
        c.rect({cx - hole / 2, lever - hole / 2, hole, hole}, kBlack);
        c.rect({cx - hole / 2, lever + hole / 2 - std::max(1.0, hole * 0.16), hole, std::max(1.0, hole * 0.16)},
               kBrass.lighter(0.3).alpha(0.6));  // the hole's lit lower edge
    } else {
        c.roundRect({bar.x + 1, bar.y + 2, bar.w, bar.h}, lh * 0.5, kBlack.alpha(0.3));
        c.roundRect(bar, lh * 0.5, kBrass);
        c.line(bar.x + lh * 0.5, bar.py(0.3), bar.x + bar.w - lh * 0.5, bar.py(0.3), kBrass.lighter(0.4), std::max(1.0, lh * 0.15));
        c.circle(backPlate.px(0.5), lever, backPlate.w * 0.34, kBrass.darker(0.2));
    }
    c.mark("socket", socket);
}

void signboard(Canvas& c, Box b, const Palette& p, std::string_view state) {
    c.line(b.px(0.5), b.py(0.05), b.px(0.5), b.py(0.25), kBlack, b.w * 0.01);
    Box board = b.sub(0.12, 0.22, 0.76, 0.5);
    c.roundRect(board, b.w * 0.03, p.accent.darker(0.2));
    c.roundRect(board.sub(0.05, 0.08, 0.9, 0.84), b.w * 0.02, kPaper);
    c.label("CAFE PELORA", board.sub(0.08, 0.15, 0.84, 0.3), "Serif Bold", b.h * 0.08, p.accent.darker(0.4));
    c.mark("body", board);
    c.mark("panel", board.sub(0.1, 0.56, 0.8, 0.36));
    if (opened(state)) {
        hollow(c, board.sub(0.1, 0.5, 0.8, 0.4), p);
    } else if (is(state, "lock")) {
        hollow(c, board.sub(0.1, 0.5, 0.8, 0.4), p);  // the panel off: the lock's own buttons lie here
    } else {
        // The lower panel, screwed shut at its four corners.
        Box panel = board.sub(0.1, 0.56, 0.8, 0.36);
        c.roundRectStroke(panel, b.w * 0.01, p.accent.darker(0.3), b.w * 0.006);
        for (int i = 0; i < 4; ++i) c.circle(panel.px(i % 2 ? 0.95 : 0.05), panel.py(i / 2 ? 0.88 : 0.12), b.w * 0.012, kMetal);
    }
}

void plant(Canvas& c, Box b, const Palette& p, std::string_view) {
    Box pot = b.sub(0.3, 0.72, 0.4, 0.28);  // standing on the floor
    c.polygon({pot.x, pot.y, pot.x + pot.w, pot.y, pot.px(0.85), pot.y + pot.h, pot.px(0.15), pot.y + pot.h}, kRed.darker(0.2));
    for (int i = 0; i < 7; ++i) {
        double a = -150 + i * 20.0;
        double r = b.h * (0.42 + 0.06 * (i % 2));
        double cx = b.px(0.5) + std::cos(a * M_PI / 180) * r * 0.55, cy = b.py(0.7) + std::sin(a * M_PI / 180) * r;
        c.line(b.px(0.5), b.py(0.7), cx, cy, kGreen.darker(0.3), b.w * 0.012);
        c.ellipse({cx - b.w * 0.07, cy - b.h * 0.05, b.w * 0.14, b.h * 0.1}, kGreen.lighter(0.1 * (i % 3)));
    }
}

void scissors(Canvas& c, Box b, const Palette& p, std::string_view);

// The entrance's plant: until they are taken ("Plant01=taken") a pair of scissors lies at the
// pot's foot, where the pot's closer look has them (and above the item bar, which hides the
// close-up's floor), so a look at the plant already shows them.
// A closer look ("detail") leaves them to their own lying picture, which the game hides once
// they are taken.
void plantWithScissors(Canvas& c, Box b, const Palette& p, std::string_view state) {
    plant(c, b, p, state);
    if (is(state, "detail") || state == "Plant01=taken") return;
    Box at = b.sub(0.69, 0.862, 0.159, 0.123);
    c.ellipse(at.sub(0.08, 0.7, 0.84, 0.24), Rgb{0, 0, 0, 0.22});
    c.polyline({at.px(0.3), at.py(0.15), at.px(0.6), at.py(0.65), at.px(0.7), at.py(0.15), at.px(0.4), at.py(0.65)},
               kBlack.alpha(0.35), at.w * 0.1);  // an outline, so they read small as the bar's picture does
    scissors(c, at, p, state);
}

// How a box is shut: a diamond slot in its clasp, a dial lock on it, a lid of sliding pieces, or a lid
// stuck fast with no lock at all.
enum class BoxLock { Diamond, Wheels, Tiles, Stuck };

void box(Canvas& c, Box b, const Palette& p, std::string_view state, BoxLock lock) {
    Box body = b.sub(0.12, 0.42, 0.76, 0.5);
    Rgb wood = p.accent.darker(0.15);
    if (opened(state)) {
        c.polygon({body.x, body.y, body.x + body.w, body.y, body.px(0.92), b.py(0.12), body.px(0.08), b.py(0.12)},
                  wood.lighter(0.2));
        c.rect(body, wood);
        hollow(c, body.sub(0.06, 0, 0.88, 0.35), p);
    } else {
        c.rect(body, wood);
        Box clasp = body.sub(0.4, -0.06, 0.2, 0.3);
        if (lock == BoxLock::Stuck) {
            // Jammed, not locked: the lid has swollen and warped, bowed up in the middle and
            // sitting crooked, wedged down at its left end while its right end rides up over a
            // dark gap wide enough for a hook; no nails (players read nails as a job for
            // pliers), no clasp, no keyhole. Pried, it stands higher over a wider gap.
            bool pried = is(state, "lock");
            double lw = std::max(1.0, b.w * 0.006);
            Box lid = body.sub(-0.02, pried ? -0.3 : -0.18, 1.04, 0.2);
            double rise = lid.h * (pried ? 1.3 : 0.85);  // how far the right end rides up
            auto bottom = [&](double f) { return body.y + 1 - (pried ? lid.h * 0.5 : 0) - rise * f * f; };
            // The gap under the lid: black at the back, the box's inner edge catching a little light.
            std::vector<double> gap = {body.x, body.y + 2};
            for (int k = 0; k <= 12; ++k) gap.insert(gap.end(), {body.px(k / 12.0), bottom(k / 12.0)});
            gap.insert(gap.end(), {body.x + body.w, body.y + 2});
            c.polygon(gap, kBlack.lighter(0.05));
            c.line(body.px(0.35), body.y + 1, body.x + body.w, body.y + 1, wood.lighter(0.3), lw);
            // The warped lid: its top bowed up, its underside following the gap.
            std::vector<double> shape;
            for (int k = 0; k <= 12; ++k) {
                double f = k / 12.0;
                shape.insert(shape.end(), {lid.px(f), bottom(f) - lid.h * 0.8 - std::sin(f * M_PI) * lid.h * 0.35});
            }
            for (int k = 12; k >= 0; --k) shape.insert(shape.end(), {lid.px(k / 12.0), bottom(k / 12.0)});
            c.polygon(shape, wood.lighter(0.15));
            std::vector<double> under;
            for (int k = 0; k <= 12; ++k) under.insert(under.end(), {lid.px(k / 12.0), bottom(k / 12.0)});
            c.polyline(under, wood.darker(0.45), lw * 2);
            shape.push_back(shape[0]), shape.push_back(shape[1]);
            c.polyline(shape, wood.darker(0.35), lw);
            // Split grain where the wood swelled.
            for (auto [f0, f1, d] : {std::tuple{0.2, 0.42, 0.45}, {0.55, 0.8, 0.35}}) {
                double y0 = bottom(f0) - lid.h * d - std::sin(f0 * M_PI) * lid.h * 0.2;
                double y1 = bottom(f1) - lid.h * d - std::sin(f1 * M_PI) * lid.h * 0.2;
                c.polyline({lid.px(f0), y0, lid.px((f0 + f1) / 2), y0 + (y1 - y0) / 2 + lid.h * 0.08, lid.px(f1), y1}, wood.darker(0.4), lw);
            }
            // Under the end that rides up, an old brass pull ring on its staple, the brass of the
            // floor lamp's knob, hanging into the gap: a ring a crook can catch.
            double rx = lid.px(0.8), ry = bottom(0.8), rr = lid.h * 0.3, rw = std::max(1.5, b.w * 0.012);
            c.rect({rx - rr * 0.35, ry - rr * 0.25, rr * 0.7, rr * 0.4}, kBrass.darker(0.35));  // the staple
            c.ring(rx + rw * 0.4, ry + rr + rw * 0.6, rr, Rgb{0, 0, 0, 0.3}, rw);
            c.ring(rx, ry + rr, rr, kBrass, rw);
            c.ring(rx - rr * 0.12, ry + rr * 0.9, rr * 0.8, kBrass.lighter(0.35).alpha(0.5), std::max(1.0, rw * 0.35));
            c.mark("clasp", clasp);
            double top = lid.y + lid.h;
            for (size_t k = 1; k < shape.size(); k += 2) top = std::min(top, shape[k]);
            c.mark("lid", {lid.x, top, lid.w, body.y - top});
        } else {
            c.rect(body.sub(-0.02, -0.16, 1.04, 0.2), wood.lighter(0.15));
            c.roundRect(clasp, clasp.w * 0.15, kBrass);
            if (lock == BoxLock::Wheels) {
                // The clasp holds a small lock of coloured wheels.
                const Rgb colours[3] = {kRed, kBlue, kYellow};
                for (int i = 0; i < 3; ++i)
                    c.roundRect(clasp.sub(0.12 + i * 0.27, 0.3, 0.22, 0.4), clasp.w * 0.04, colours[i]);
            } else if (lock == BoxLock::Tiles) {
                // No slot: the clasp is a little tray of six square pieces in two rows, the lid's
                // sliding paint chips in small as they lie before they are moved, their grooves
                // between them.
                const Rgb chips[6] = {{0.75, 0.22, 0.17}, {0.18, 0.53, 0.76}, {0.15, 0.68, 0.38},
                                      {0.83, 0.67, 0.05}, {0.88, 0.56, 0.63}, {0.56, 0.27, 0.68}};
                c.roundRect(clasp.sub(0.08, 0.12, 0.84, 0.76), clasp.w * 0.08, kBrass.darker(0.45));
                for (int i = 0; i < 6; ++i) c.rect(clasp.sub(0.13 + (i % 3) * 0.255, 0.18 + (i / 3) * 0.33, 0.22, 0.3), chips[i]);
            } else {
                // The clasp on the lid's front, a diamond-shaped slot in it.
                c.polygon({clasp.px(0.5), clasp.py(0.2), clasp.px(0.75), clasp.py(0.5), clasp.px(0.5), clasp.py(0.8), clasp.px(0.25), clasp.py(0.5)}, kBlack);
            }
            c.mark("clasp", clasp);
            c.mark("lid", body.sub(-0.02, -0.16, 1.04, 0.2));
        }
    }
    c.mark("body", body.sub(0, is(state, "open") || is(state, "after") ? -0.6 : -0.16, 1, is(state, "open") || is(state, "after") ? 1.6 : 1.16));
    c.line(body.x, body.py(0.6), body.x + body.w, body.py(0.6), wood.darker(0.3), b.w * 0.008);
}

// The mailbox knob's grey stem is threaded: the same few dark turns on it in the hand, lying on
// the lamp (`across`: the stem on its side) and standing bare in the mailbox's empty seat.
void threads(Canvas& c, Box stem, bool across = false) {
    double lw = std::max(1.0, std::min(stem.w, stem.h) * 0.12);
    for (int i = 1; i <= 3; ++i) {
        if (across) c.line(stem.px(i * 0.25), stem.y, stem.px(i * 0.25 - 0.08), stem.y + stem.h, kBlack.alpha(0.45), lw);
        else c.line(stem.x, stem.py(i * 0.25), stem.x + stem.w, stem.py(i * 0.25 - 0.08), kBlack.alpha(0.45), lw);
    }
}

void lamp(Canvas& c, Box b, const Palette& p, std::string_view state) {
    c.line(b.px(0.5), b.py(0.35), b.px(0.5), b.py(0.92), kBrass.darker(0.3), b.w * 0.03);
    c.ellipse(b.sub(0.3, 0.88, 0.4, 0.08), kBrass.darker(0.3));
    // Nothing in the story switches it on: with or without the knob on top, the shade is unlit.
    c.polygon({b.px(0.3), b.py(0.14), b.px(0.7), b.py(0.14), b.px(0.85), b.py(0.38), b.px(0.15), b.py(0.38)}, kPaper.darker(0.1));
    c.mark("shade", b.sub(0.15, 0.14, 0.7, 0.24));
    c.mark("body", b.sub(0.15, 0.02, 0.7, 0.94));
    // Until the umbrella knocks it down, the mailbox's brass knob lies on top of the shade, out
    // of reach: the same ball on a short stem as the item, on its side.
    if (!is(state, "after")) {
        Box top = b.sub(0.38, 0.02, 0.24, 0.12);
        c.rect(top.sub(0.5, 0.42, 0.36, 0.3), kMetal.darker(0.2));
        threads(c, top.sub(0.5, 0.42, 0.36, 0.3), true);
        c.circle(top.px(0.36), top.py(0.55), top.h * 0.42, kBrass.darker(0.35));
        c.circle(top.px(0.36), top.py(0.55), top.h * 0.36, kBrass);
        c.circle(top.px(0.3), top.py(0.45), top.h * 0.11, kBrass.lighter(0.5));
        c.mark("top", top);
    }
}

void sampleCase(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Box body = b.sub(0.08, 0.3, 0.84, 0.6);
    c.rect(body, p.trim.darker(0.1));
    Box glass = body.sub(0.06, 0.08, 0.88, 0.7);
    c.rect(glass, opened(state) ? p.ink.darker(0.3) : kGlass);
    if (opened(state)) c.mark("inside", glass);
    for (int i = 0; i < 3; ++i) {
        Box cupBox = glass.sub(0.08 + i * 0.3, 0.45, 0.24, 0.45);
        c.roundRect(cupBox.sub(0, 0.3, 0.8, 0.7), cupBox.w * 0.1, kWhite);
        c.ring(cupBox.px(0.85), cupBox.py(0.6), cupBox.w * 0.14, kWhite, cupBox.w * 0.05);
    }
    c.mark("body", body);
    Box lock = body.sub(0.44, 0.8, 0.12, 0.16);
    c.roundRect(lock, lock.w * 0.15, kBrass);
    if (!opened(state)) {
        c.circle(lock.px(0.5), lock.py(0.4), lock.w * 0.14, kBlack);
        c.rect(lock.sub(0.44, 0.4, 0.12, 0.35), kBlack);
    }
    c.mark("keyhole", lock);
}

void cookie(Canvas& c, Box b, const Palette& p, std::string_view state);

void mailbox(Canvas& c, Box b, const Palette& p, std::string_view state) {
    c.line(b.px(0.5), b.py(0.6), b.px(0.5), b.py(0.97), kBlack, b.w * 0.04);
    // Its lock up close: the front fills the view, so the five wheels sit on it. On a wall or in
    // a room it keeps its own shape, opened or not.
    bool close = (is(state, "lock") || opened(state)) && b.w > 300;
    Box body = close ? b.sub(0.02, 0.1, 0.96, 0.62) : b.sub(0.2, 0.15, 0.6, 0.48);
    c.roundRect(body, b.w * 0.08, kRed);
    c.rect(close ? body.sub(0.2, 0.1, 0.6, 0.06) : body.sub(0.12, 0.2, 0.56, 0.06), kBlack);
    c.mark("body", body);
    // Open, from afar: its round cookie lies inside, above the card the clue draws there, until
    // it is taken ("Mailbox01=empty"); up close the cookie is a picture of its own.
    bool empty = is(state, "Mailbox01=empty");
    if (empty) state = "open";
    if (opened(state)) {
        Box inside = body.sub(0.06, 0.3, 0.88, 0.62);
        hollow(c, inside, p);
        if (!close && !empty) cookie(c, inside.sub(0.46, 0.06, 0.4, 0.5).square(), p, "");
    }
    // The lock's knob sits at the top right of the front, beside the slot, as large as the
    // knob in the hand. Until it is fitted, its place shows the very knob that is missing: the
    // knob's grey stem standing out of the front, and round its end the ball's outline in brass,
    // faded and broken, over the patch of paint the ball kept from the sun.
    double kx = body.px(close ? 0.88 : 0.82), ky = body.py(close ? 0.12 : 0.3), kr = body.w * (close ? 0.045 : 0.12);
    if (is(state, "fitted") || is(state, "lock") || opened(state)) {
        c.circle(kx + kr * 0.15, ky + kr * 0.2, kr, kBlack.alpha(0.3));
        c.circle(kx, ky, kr, kBrass.darker(0.35));
        c.circle(kx, ky, kr * 0.86, kBrass);
        c.circle(kx - kr * 0.3, ky - kr * 0.3, kr * 0.25, kBrass.lighter(0.5));
    } else {
        c.circle(kx, ky, kr * 1.08, kRed.lighter(0.06));
        c.circle(kx, ky, kr, kBrass.alpha(0.4));
        // the ball's outline, dashed, and the pale gleam where its highlight was
        double lw = std::max(1.5, kr * 0.11);
        for (int i = 0; i < 12; ++i) {
            double a0 = i * 30.0 * M_PI / 180, a1 = a0 + 18.0 * M_PI / 180;
            std::vector<double> arc;
            for (int k = 0; k <= 4; ++k) {
                double a = a0 + (a1 - a0) * k / 4;
                arc.insert(arc.end(), {kx + std::cos(a) * kr, ky + std::sin(a) * kr});
            }
            c.polyline(arc, kBrass.darker(0.3), lw);
        }
        c.circle(kx - kr * 0.35, ky - kr * 0.35, kr * 0.2, kBrass.lighter(0.4).alpha(0.45));
        // The stem, a short grey peg seen from a little above: its side and its flat end.
        double sw = kr * 0.42, sh = kr * 0.45;
        c.ellipse({kx - sw * 0.55, ky - sw * 0.2, sw * 1.3, sw * 0.55}, kBlack.alpha(0.3));
        c.rect({kx - sw / 2, ky - sh, sw, sh}, kMetal.darker(0.3));
        c.rect({kx - sw / 2, ky - sh, sw * 0.3, sh}, kMetal.darker(0.1));
        threads(c, {kx - sw / 2, ky - sh, sw, sh});
        c.ellipse({kx - sw / 2, ky - sh - sw * 0.25, sw, sw * 0.5}, kMetal.lighter(0.3));
    }
}

void umbrellaStand(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Box body = b.sub(0.3, 0.45, 0.4, 0.5);
    if (!opened(state)) {
        c.line(b.px(0.45), b.py(0.1), b.px(0.47), b.py(0.6), kBlue.darker(0.3), b.w * 0.03);
        // its crook handle, the same J as the umbrella in the hand, curling over to the left
        double r = b.w * 0.04, cx = b.px(0.45) - r, cy = b.py(0.1) - r * 0.2;
        std::vector<double> crook = {b.px(0.45), b.py(0.14)};
        for (int k = 0; k <= 12; ++k) crook.insert(crook.end(), {cx + std::cos(k * M_PI / 12) * r, cy - std::sin(k * M_PI / 12) * r});
        crook.insert(crook.end(), {cx - r, cy + r * 0.7});
        c.polyline(crook, kBlack, b.w * 0.026);
        c.polygon({b.px(0.43), b.py(0.2), b.px(0.5), b.py(0.2), b.px(0.52), b.py(0.5), b.px(0.45), b.py(0.5)}, kBlue);
        // the ribbon that holds it
        c.line(b.px(0.35), b.py(0.35), b.px(0.6), b.py(0.35), kRed, b.w * 0.02);
    }
    c.rect(body, kMetal.darker(0.1));
    for (int i = 1; i < 4; ++i) c.line(body.px(i / 4.0), body.y, body.px(i / 4.0), body.y + body.h, kMetal.darker(0.35), 2);
}

// Lines of joined-up handwriting filling a box: words of loops with gaps between them, each
// line ending at its own length. The same `seed` writes the same words.
void handwriting(Canvas& c, Box b, int lines, Rgb ink, int seed) {
    double pitch = b.h / lines;
    double r = pitch * 0.15, width = std::max(2.0, pitch * 0.05);
    for (int l = 0; l < lines; ++l) {
        double base = b.y + pitch * (l + 0.72);
        double end = b.px(l == lines - 1 ? 0.55 : 0.84 + 0.16 * std::sin(seed + l * 2.1));
        double x = b.x + (l == 0 ? 0 : r);
        for (int word = 0; x < end - r * 4; ++word) {
            int letters = 2 + int(std::fabs(std::sin(seed * 3.7 + l * 1.3 + word * 2.9)) * 5);
            std::vector<double> xy;
            for (int k = 0; k <= letters * 8; ++k) {
                double t = k * (2 * M_PI / 8);
                int letter = k / 8;
                // a loop or an arch per letter, some with a tall stroke
                double v = std::fabs(std::sin(seed + l * 5.1 + word * 1.7 + letter * 2.3));
                double tall = v > 0.8 ? 2.4 : 1.0;
                double loop = v < 0.35 ? 0.2 : 0.7;
                xy.push_back(x + r * 1.5 * t / (2 * M_PI) * 1.6 - r * loop * std::sin(t));
                xy.push_back(base - r * tall * (1 - std::cos(t)) * 0.5 * 1.5);
                if (xy[xy.size() - 2] > end) break;
            }
            c.polyline(xy, ink, width);
            x = xy[xy.size() - 2] + r * 2.2;
        }
    }
}

void note(Canvas& c, Box b, const Palette& p, std::string_view state) {
    if (is(state, "lock") || is(state, "inked")) {
        // Written over, the writing has gone under the ink and the page shows what the pen
        // brought out: the signs and the buttons are printed on it (drawn with the lock), so the
        // page is one clean sheet round them, nothing of the old writing half showing. The
        // cut-in's frame ("inked") draws them itself: a little mailbox, six empty boxes, and the
        // four shapes of the buttons.
        Box sheet = b.sub(0.03, 0.1, 0.94, 0.8);
        c.rect(sheet.sub(0.02, 0.015, 1, 1), kBlack.alpha(0.25));
        c.rect(sheet, kPaper);
        for (int i = 0; i < 14; ++i) c.line(sheet.px(0.05), sheet.py(0.06 + i * 0.068), sheet.px(0.95), sheet.py(0.06 + i * 0.068), kBlue.lighter(0.75), 2);
        c.mark("body", sheet);
        if (is(state, "inked")) {
            const Rgb ink{0.12, 0.20, 0.50};
            Box top = sheet.sub(0.12, 0.05, 0.76, 0.14);
            drawMotif(c, "mailbox", {top.x, top.y, top.h * 0.8, top.h}, Palette{ink, ink, ink, ink, kWhite}, "");
            for (int i = 0; i < 6; ++i)
                c.roundRectStroke({top.x + top.h * 0.95 + i * (top.w - top.h) / 6, top.py(0.3), top.h * 0.4, top.h * 0.4}, 6, ink, 3);
            const char* shapes[] = {"circle", "triangle", "square", "star"};
            for (int i = 0; i < 4; ++i) drawSymbol(c, shapes[i], sheet.sub(0.1 + i * 0.21, 0.4, 0.17, 0.17), ink);
        }
        return;
    }
    Box page = b.sub(0.15, 0.12, 0.7, 0.78);
    c.rect(page.sub(0.03, 0.02, 1, 1), kBlack.alpha(0.25));
    c.rect(page, kPaper);
    c.mark("body", page);
    if (is(state, "closed")) c.mark("marks", page.sub(0.08, 0.14, 0.84, 0.32));  // where the ink will show
    for (int i = 0; i < 9; ++i) c.line(page.px(0.08), page.py(0.12 + i * 0.09), page.px(0.92), page.py(0.12 + i * 0.09), kBlue.lighter(0.6), 2);
    // The note's few lines of writing, the same on the wall and up close: looped handwriting,
    // its strokes as thick for the page as a pen's, so that it reads as writing from afar.
    handwriting(c, page.sub(0.1, 0.13, 0.8, 0.34), 4, p.ink.darker(0.2), 7);
    if (!opened(state)) {
        // A blank form printed on the note, crisp, the same on the wall and at every look: an
        // empty frame for a picture and six empty boxes after it, waiting to be written in.
        // The pen's ink fills them (the note written over draws the mailbox and the boxes).
        Box form = page.sub(0.1, 0.6, 0.8, 0.1);
        Rgb printed = kBlue.darker(0.35).alpha(0.85);
        double w = std::max(1.0, page.w * 0.006);
        Box frame{form.x, form.y - form.h * 0.1, form.h * 1.05, form.h * 1.05};
        c.rect(frame, kWhite);
        c.roundRectStroke(frame, frame.w * 0.12, printed, w * 1.3);
        // Up close ("detail") its fine print shows too: a dotted guide inside the frame and a
        // dotted writing line across each box, as a printed form has.
        bool fine = is(state, "detail");
        auto dotted = [&](double x0, double y0, double x1, double y1) {
            for (int k = 0; k <= 6; ++k) c.circle(x0 + (x1 - x0) * k / 6, y0 + (y1 - y0) * k / 6, w * 0.5, printed.alpha(0.45));
        };
        if (fine) {
            Box in = frame.sub(0.2, 0.2, 0.6, 0.6);
            dotted(in.x, in.y, in.x + in.w, in.y), dotted(in.x, in.y + in.h, in.x + in.w, in.y + in.h);
            dotted(in.x, in.y, in.x, in.y + in.h), dotted(in.x + in.w, in.y, in.x + in.w, in.y + in.h);
        }
        for (int i = 0; i < 6; ++i) {
            Box cell{form.x + form.h * 1.25 + i * (form.w - form.h * 1.25) / 6, form.py(0.2), form.h * 0.62, form.h * 0.62};
            c.rect(cell, kWhite);
            c.roundRectStroke(cell, cell.w * 0.12, printed, w * 1.1);
            if (fine) dotted(cell.px(0.2), cell.py(0.72), cell.px(0.8), cell.py(0.72));
        }
    }
    if (is(state, "closed") || is(state, "detail")) {
        // It wants writing: a blank line under the writing, and beside it the outline of a
        // pen's nib pressed into the paper, as if one had been laid there.
        double y = page.py(0.5), w = std::max(1.5, page.w * 0.006);
        for (int i = 0; i < 12; ++i) c.line(page.px(0.1 + i * 0.05), y, page.px(0.13 + i * 0.05), y, p.ink.alpha(0.45), w);
        // The whole pen's print, the nib towards the line: a long barrel with its clip and the
        // pointed nib with its slit, as the fountain pen of the shelf has them.
        Box pen = page.sub(0.62, 0.455, 0.34, 0.09);
        Rgb print = p.ink.alpha(0.5);
        double nibEnd = pen.px(0.3);
        c.polyline({pen.x, pen.py(0.5), pen.px(0.12), pen.py(0.2), nibEnd, pen.py(0.12), nibEnd, pen.py(0.88), pen.px(0.12), pen.py(0.8), pen.x,
                    pen.py(0.5)},
                   print, w * 1.3);
        c.line(pen.x + pen.w * 0.02, pen.py(0.5), pen.px(0.17), pen.py(0.5), print, w);
        c.circle(pen.px(0.19), pen.py(0.5), pen.h * 0.07, print);
        c.roundRectStroke({nibEnd, pen.y, pen.w * 0.7, pen.h}, pen.h * 0.45, print, w * 1.3);
        c.line(pen.px(0.6), pen.y, pen.px(0.6), pen.y + pen.h, print, w);  // where the cap meets the barrel
        c.line(pen.px(0.66), pen.py(0.22), pen.px(0.92), pen.py(0.22), print, w);  // the cap's clip
    }
    if (opened(state)) hollow(c, page.sub(0.25, 0.62, 0.5, 0.25), p);
}

void cup(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.ellipse(b.sub(0.12, 0.75, 0.76, 0.14), kWhite.darker(0.1));
    Box body = b.sub(0.25, 0.35, 0.45, 0.45);
    c.roundRect(body, body.w * 0.2, kWhite);
    c.ellipse(body.sub(0, -0.08, 1, 0.18), kCoffee);
    c.ring(body.px(1.05), body.py(0.45), body.w * 0.16, kWhite, body.w * 0.07);
    for (int i = 0; i < 3; ++i)
        c.polyline({body.px(0.25 + i * 0.25), body.py(-0.15), body.px(0.3 + i * 0.25), body.py(-0.35), body.px(0.25 + i * 0.25), body.py(-0.55)},
                   kWhite.darker(0.3).alpha(0.7), 3);
}

void cookie(Canvas& c, Box b, const Palette& p, std::string_view state);

// A thought bubble over an animal that wants something: two small puffs rising from its head
// (at shares of b) to a white oval; returns the oval, for what it thinks of to be drawn in.
Box thoughtBubble(Canvas& c, Box b, const Palette& p, Box bubble, std::pair<double, double> small,
                  std::pair<double, double> larger) {
    double line = std::max(1.0, b.w * 0.008);
    for (auto [fx, fy, fr] : {std::tuple{small.first, small.second, 0.022}, {larger.first, larger.second, 0.03}}) {
        c.circle(b.px(fx), b.py(fy), b.w * fr, kWhite);
        c.ring(b.px(fx), b.py(fy), b.w * fr, p.ink.alpha(0.5), line);
    }
    c.ellipse(bubble, kWhite);
    cairo_save(c.cr());
    cairo_translate(c.cr(), bubble.px(0.5), bubble.py(0.5));
    cairo_scale(c.cr(), bubble.w / 2, bubble.h / 2);
    cairo_arc(c.cr(), 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(c.cr());
    cairo_set_source_rgba(c.cr(), p.ink.r, p.ink.g, p.ink.b, 0.5);
    cairo_set_line_width(c.cr(), line);
    cairo_stroke(c.cr());
    return bubble;
}

// The dog's bowl on the floor beside it: empty, or with a few crumbs of the cookie just eaten.
void dogBowl(Canvas& c, Box bowl, bool crumbs) {
    c.polygon({bowl.x, bowl.py(0.3), bowl.x + bowl.w, bowl.py(0.3), bowl.px(0.86), bowl.y + bowl.h, bowl.px(0.14), bowl.y + bowl.h}, kRed.darker(0.1));
    c.ellipse(bowl.sub(0, 0.05, 1, 0.5), kRed.lighter(0.15));
    c.ellipse(bowl.sub(0.1, 0.12, 0.8, 0.34), kMetal.darker(0.25));
    if (crumbs)
        for (auto [fx, fy] : {std::pair{0.3, 0.22}, {0.55, 0.3}, {0.66, 0.2}})
            c.circle(bowl.px(fx), bowl.py(fy), bowl.w * 0.04, kBrown.lighter(0.35));
}

// The dog: sitting, waiting by its empty bowl; "hungry" after one cookie, the bowl plainly
// empty, licking its nose, begging eyes turned up at the player, dreaming of the square
// shortbread in a thought bubble; after the second ("Dog01=full") lying asleep by the bowl with
// the crumbs of it, round and content. The bowl stays in one place, at its right, in every look.
void dog(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Rgb fur = kBrown.lighter(0.25);
    const Box bowl = b.sub(0.68, 0.82, 0.3, 0.16);
    if (is(state, "Dog01=full")) {
        dogBowl(c, bowl, true);
        c.ellipse(b.sub(0.12, 0.66, 0.66, 0.31), fur);              // the body, lying
        c.ellipse(b.sub(0.54, 0.84, 0.24, 0.13), fur.darker(0.1));  // a hind leg
        c.ellipse(b.sub(0.02, 0.87, 0.32, 0.1), fur.lighter(0.1));  // the front paws, the chin on them
        c.circle(b.px(0.2), b.py(0.76), b.w * 0.16, fur);
        c.ellipse(b.sub(0.03, 0.66, 0.1, 0.24), fur.darker(0.35));  // the ears, fallen
        c.ellipse(b.sub(0.28, 0.66, 0.1, 0.24), fur.darker(0.35));
        for (double x : {0.15, 0.25})  // the eyes shut
            c.polyline({b.px(x - 0.03), b.py(0.74), b.px(x), b.py(0.76), b.px(x + 0.03), b.py(0.74)}, kBlack, std::max(1.5, b.w * 0.012));
        c.ellipse(b.sub(0.16, 0.8, 0.08, 0.05), kBlack);
        // Asleep: two small zs rising.
        for (auto [fx, fy, f] : {std::tuple{0.36, 0.56, 0.07}, {0.46, 0.44, 0.05}}) {
            Box z{b.px(fx), b.py(fy), b.w * f, b.w * f};
            c.polyline({z.x, z.y, z.x + z.w, z.y, z.x, z.y + z.h, z.x + z.w, z.y + z.h}, p.ink.alpha(0.7), std::max(1.5, b.w * 0.012));
        }
        return;
    }
    bool hungry = is(state, "hungry");
    dogBowl(c, bowl, false);
    c.ellipse(b.sub(0.2, 0.52, 0.6, 0.44), fur);
    for (double x : {0.34, 0.54}) c.ellipse(b.sub(x, 0.9, 0.12, 0.08), fur.lighter(0.12));  // the front paws
    // Hungry, the head hangs low.
    double hy = hungry ? 0.5 : 0.38;
    c.circle(b.px(0.5), b.py(hy), b.w * 0.2, fur);
    c.ellipse(b.sub(0.25, hy - 0.16, 0.12, 0.28), fur.darker(0.35));
    c.ellipse(b.sub(0.63, hy - 0.16, 0.12, 0.28), fur.darker(0.35));
    if (hungry) {
        for (double x : {0.43, 0.57}) {  // eyes turned up, pleading
            c.circle(b.px(x), b.py(hy - 0.04), b.w * 0.04, kWhite);
            c.circle(b.px(x), b.py(hy - 0.055), b.w * 0.025, kBlack);
        }
        c.ellipse(b.sub(0.44, hy + 0.03, 0.12, 0.08), kBlack);
        c.ellipse(b.sub(0.52, hy + 0.08, 0.09, 0.09), kPink);  // the tongue, licking
        c.rect(b.sub(0.32, hy + 0.14, 0.36, 0.04), kRed);
        // The thought bubble, rising from its head, with the cookie it wants.
        Box bubble = thoughtBubble(c, b, p, b.sub(0.64, 0.02, 0.34, 0.22), {0.7, 0.3}, {0.75, 0.25});
        cookie(c, bubble.sub(0.22, 0.12, 0.56, 0.76).square(), p, "square");
        return;
    }
    c.circle(b.px(0.43), b.py(0.35), b.w * 0.025, kBlack);
    c.circle(b.px(0.57), b.py(0.35), b.w * 0.025, kBlack);
    c.ellipse(b.sub(0.44, 0.41, 0.12, 0.08), kBlack);
    c.rect(b.sub(0.32, 0.52, 0.36, 0.04), kRed);
    if (is(state, "happy")) c.ellipse(b.sub(0.46, 0.47, 0.08, 0.08), kPink);
}

void ticket(Canvas& c, Box b, const Palette& p, std::string_view) {
    // Pinned with its punch card on a small framed wooden board hung on the wall, so the two
    // lie on the board's face, not across the wall and its panelling.
    Box board = b.sub(0.03, 0.25, 0.94, 0.74);
    double fw = std::max(2.0, b.w * 0.025);
    c.rect({board.x + fw * 0.6, board.y + fw, board.w, board.h}, Rgb{0, 0, 0, 0.25});
    c.rect(board, kBrown.darker(0.3));
    c.rect({board.x + fw, board.y + fw, board.w - 2 * fw, board.h - 2 * fw}, kBrown.lighter(0.15));
    for (int i = 0; i < 5; ++i)  // the grain of its face
        c.line(board.x + fw, board.py(0.1 + i * 0.2), board.x + board.w - fw, board.py(0.13 + i * 0.2), kBrown, std::max(1.0, b.w * 0.004));
    Box t = b.sub(0.08, 0.3, 0.84, 0.4);
    c.rect(t, kYellow.lighter(0.3));
    c.rect(t.sub(0.72, 0, 0.02, 1), p.ink.alpha(0.5));
    c.label("COFFEE TICKET", t.sub(0.05, 0.1, 0.64, 0.35), "Sans Bold", b.h * 0.08, p.ink);
    for (double f : {0.04, 0.96}) c.circle(t.px(f), t.py(0.08), std::max(1.5, b.w * 0.014), kRed.darker(0.2));  // its pins
    // The stamp fields are the punch card the clue draws over the ticket's lower half.
    c.mark("body", t);
}

// A tall glass with ice cubes: of iced water, or of iced coffee with a red straw.
void tallGlass(Canvas& c, Box glass, bool coffee) {
    std::vector<double> cup = {glass.x, glass.y, glass.x + glass.w, glass.y, glass.px(0.9), glass.y + glass.h, glass.px(0.1), glass.y + glass.h};
    c.polygon(cup, kWhite.alpha(0.35));
    Rgb drink = coffee ? kCoffee.lighter(0.25) : Rgb{0.62, 0.82, 0.95, 0.85};
    c.polygon({glass.px(0.03), glass.py(0.2), glass.px(0.97), glass.py(0.2), glass.px(0.9), glass.y + glass.h, glass.px(0.1), glass.y + glass.h}, drink);
    for (auto [fx, fy] : {std::pair{0.15, 0.24}, {0.5, 0.3}, {0.28, 0.5}})
        c.roundRect(glass.sub(fx, fy, 0.34, 0.2), glass.w * 0.05, kWhite.alpha(0.8));
    c.line(glass.px(0.2), glass.py(0.08), glass.px(0.2), glass.py(0.85), kWhite.alpha(0.6), glass.w * 0.06);  // the shine
    cup.insert(cup.end(), {glass.x, glass.y});
    c.polyline(cup, kGlass.darker(0.5), std::max(2.0, glass.w * 0.04));
    if (coffee) c.line(glass.px(0.7), glass.py(-0.2), glass.px(0.55), glass.py(0.6), kRed, glass.w * 0.07);  // a straw
}

// A paw seen from the front: a round pad and three toe pads on the fur.
void bearPaw(Canvas& c, Box paw, Rgb fur) {
    c.ellipse(paw, fur.darker(0.08));
    Rgb pad = Rgb{0.36, 0.22, 0.15};
    c.ellipse(paw.sub(0.28, 0.4, 0.44, 0.4), pad);
    for (double fx : {0.2, 0.43, 0.66}) c.ellipse(paw.sub(fx, 0.12, 0.16, 0.2), pad);
}

void bear(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Rgb fur = kBrown, shade = kBrown.darker(0.22), light = kBrown.lighter(0.38);
    // Sitting: its legs forward with the soles towards us, the body and head in fur, shaded on
    // the side away from the light, a pale belly and muzzle.
    for (double fx : {0.2, 0.54}) c.ellipse(b.sub(fx, 0.8, 0.26, 0.15), shade);
    c.ellipse(b.sub(0.22, 0.48, 0.56, 0.45), shade);
    c.ellipse(b.sub(0.22, 0.48, 0.52, 0.43), fur);
    c.ellipse(b.sub(0.35, 0.6, 0.3, 0.28), light);
    for (double fx : {0.22, 0.56}) {
        Box sole = b.sub(fx, 0.83, 0.2, 0.12);
        c.ellipse(sole, light.darker(0.05));
        c.ellipse(sole.sub(0.3, 0.35, 0.4, 0.5), Rgb{0.36, 0.22, 0.15});
        for (double tx : {0.18, 0.42, 0.66}) c.ellipse(sole.sub(tx, 0.05, 0.16, 0.26), Rgb{0.36, 0.22, 0.15});
    }
    for (double fx : {0.34, 0.66}) {  // the ears, their insides paler
        c.circle(b.px(fx), b.py(0.17), b.w * 0.07, fur);
        c.circle(b.px(fx), b.py(0.17), b.w * 0.04, light);
    }
    c.circle(b.px(0.5), b.py(0.33), b.w * 0.2, shade);
    c.circle(b.px(0.49), b.py(0.325), b.w * 0.19, fur);
    c.ellipse(b.sub(0.39, 0.34, 0.22, 0.14), light);
    c.circle(b.px(0.43), b.py(0.29), b.w * 0.022, kBlack);
    c.circle(b.px(0.57), b.py(0.29), b.w * 0.022, kBlack);
    c.ellipse(b.sub(0.465, 0.355, 0.07, 0.04), kBlack);  // the nose
    c.line(b.px(0.5), b.py(0.39), b.px(0.5), b.py(0.43), kBlack.alpha(0.7), std::max(1.0, b.w * 0.008));
    // Its left arm rests at its side, the paw on its knee.
    c.ellipse(b.sub(0.17, 0.55, 0.14, 0.26), shade);
    bearPaw(c, b.sub(0.17, 0.74, 0.14, 0.1), fur);
    // The bear holds a tall glass of iced water, cubes floating in it: the coffee powder is
    // stirred into it, and then it is iced coffee. Once the player has taken the iced coffee
    // ("Bear01=empty"), its right arm rests at its side too, the paw on its knee.
    Box glass = b.sub(0.62, 0.52, 0.17, 0.28);
    if (is(state, "Bear01=empty")) {
        c.ellipse(b.sub(0.69, 0.55, 0.14, 0.26), shade);
        bearPaw(c, b.sub(0.69, 0.74, 0.14, 0.1), fur);
        return;
    }
    c.ellipse(b.sub(0.64, 0.55, 0.16, 0.22), shade);  // the right arm, up to the glass
    tallGlass(c, glass, opened(state));
    bearPaw(c, glass.sub(-0.05, 0.55, 0.6, 0.32), fur);  // its paw round the glass
    // Until the powder is stirred in, it dreams of what it wants: a bag of ground coffee, in a
    // thought bubble by its head, as the dog and the seal show what they want.
    if (!opened(state)) {
        Box bubble = thoughtBubble(c, b, p, b.sub(0.72, 0.0, 0.28, 0.22), {0.7, 0.26}, {0.74, 0.2});
        Box inside = bubble.sub(0.12, 0.02, 0.76, 0.96);
        c.roundRect(inside.sub(0.25, 0.25, 0.5, 0.6), inside.w * 0.05, kPaper.darker(0.1));  // the bag, as the item is drawn
        c.polygon({inside.px(0.3), inside.py(0.55), inside.px(0.5), inside.py(0.36), inside.px(0.7), inside.py(0.55), inside.px(0.7), inside.py(0.8),
                   inside.px(0.3), inside.py(0.8)},
                  kCoffee.lighter(0.15));
    }
}

void gramophone(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Box base = b.sub(0.1, 0.6, 0.8, 0.3);
    c.rect(base, p.trim);
    // The record lies on the turntable once it has been put there (the lock and the playing
    // player); before that, on its wall as up close, the platter is bare.
    bool record = is(state, "lock") || opened(state);
    c.ellipse(base.sub(0.1, -0.25, 0.6, 0.4), record ? kBlack : p.trim.darker(0.3));
    if (record) c.ellipse(base.sub(0.33, -0.12, 0.14, 0.14), kRed);
    // The horn, its bell opening up and to the left, below the corner where the back button sits.
    c.polygon({b.px(0.75), b.py(0.6), b.px(0.79), b.py(0.33), b.px(0.9), b.py(0.13), b.px(0.52), b.py(0.21)}, kBrass);
}

// A coffee siphon on its stand: a round glass bulb half full of coffee over a small spirit
// burner, the upper glass vessel set into its neck with its tube reaching down into it, the
// stand's rod and clamp holding the neck, all on a round metal foot.
void siphon(Canvas& c, Box b, const Palette& p, std::string_view) {
    cairo_t* cr = c.cr();
    double r = b.w * 0.17, cx = b.px(0.54), cy = b.py(0.6);
    double line = std::max(1.5, b.w * 0.012);
    // the foot and the stand's rod, its clamp round the neck
    c.ellipse(b.sub(0.14, 0.86, 0.72, 0.08), kMetal.darker(0.35));
    c.ellipse(b.sub(0.16, 0.85, 0.68, 0.06), kMetal.darker(0.1));
    c.rect({b.px(0.2) - b.w * 0.02, b.py(0.14), b.w * 0.04, b.py(0.87) - b.py(0.14)}, kMetal.darker(0.3));
    c.rect({b.px(0.2), b.py(0.44), cx - b.px(0.2), b.h * 0.025}, kMetal.darker(0.3));
    // the burner: a squat glass lamp with a brass cap and its small flame
    Box lamp{cx - b.w * 0.11, cy + r + b.h * 0.03, b.w * 0.22, b.py(0.86) - (cy + r + b.h * 0.03)};
    c.roundRect(lamp, lamp.w * 0.25, kGlass.darker(0.15));
    c.rect(lamp.sub(0.08, 0.45, 0.84, 0.5), Rgb{0.75, 0.82, 0.88, 0.6});
    c.rect(lamp.sub(0.3, -0.08, 0.4, 0.14), kBrass);
    c.ellipse({cx - b.w * 0.025, lamp.y - b.h * 0.045, b.w * 0.05, b.h * 0.05}, Rgb{0.35, 0.55, 0.95, 0.8});
    // the lower bulb: glass, the coffee in its lower half, a highlight
    c.circle(cx, cy, r, kGlass);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r * 0.94, 0, 2 * M_PI);
    cairo_clip(cr);
    c.rect({cx - r, cy + r * 0.05, 2 * r, r}, kCoffee.alpha(0.85));
    c.rect({cx - r, cy + r * 0.05, 2 * r, r * 0.08}, kCoffee.lighter(0.35).alpha(0.8));
    cairo_restore(cr);
    c.ring(cx, cy, r, kGlass.darker(0.45), line);
    c.ellipse({cx - r * 0.6, cy - r * 0.65, r * 0.35, r * 0.5}, kWhite.alpha(0.55));
    // the upper vessel: a glass bowl wider at the top, its rim, the neck and tube
    double top = b.py(0.12), bottom = cy - r * 1.15;
    std::vector<double> bowl = {cx - b.w * 0.17, top, cx + b.w * 0.17, top, cx + b.w * 0.12, bottom - b.h * 0.05,
                                cx + b.w * 0.04, bottom, cx - b.w * 0.04, bottom, cx - b.w * 0.12, bottom - b.h * 0.05};
    c.polygon(bowl, kGlass);
    bowl.insert(bowl.end(), {bowl[0], bowl[1]});
    c.polyline(bowl, kGlass.darker(0.45), line);
    c.rect({cx - b.w * 0.19, top - b.h * 0.015, b.w * 0.38, b.h * 0.025}, kGlass.darker(0.3));
    c.line(cx - b.w * 0.1, top + b.h * 0.04, cx - b.w * 0.07, bottom - b.h * 0.08, kWhite.alpha(0.6), line * 1.5);
    c.rect({cx - b.w * 0.05, bottom - b.h * 0.01, b.w * 0.1, cy - r - bottom + b.h * 0.02}, kMetal.darker(0.45));  // the gasket
    c.line(cx, bottom, cx, cy + r * 0.55, kGlass.darker(0.35), std::max(2.0, b.w * 0.02));
}

void reg(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Box body = b.sub(0.12, 0.4, 0.76, 0.5);
    c.polygon({body.x, body.y + body.h, body.x + body.w, body.y + body.h, body.px(0.9), body.y, body.px(0.1), body.y}, kMetal.darker(0.1));
    Box screen = b.sub(0.3, 0.2, 0.4, 0.16);
    c.rect(screen, kBlack);
    // Switched off: a dark pane with a glint, so no number on it can be taken for a code.
    if (is(state, "lock")) c.label("0", screen.sub(0.05, 0.1, 0.9, 0.8), "Monospace Bold", screen.h * 0.7, kGreen.lighter(0.5));
    else c.line(screen.px(0.1), screen.py(0.75), screen.px(0.3), screen.py(0.2), kWhite.alpha(0.18), screen.h * 0.12);
    for (int i = 0; i < 12; ++i) c.roundRect(body.sub(0.2 + (i % 4) * 0.16, 0.15 + (i / 4) * 0.25, 0.12, 0.18), 4, kWhite);
    c.mark("keys", body.sub(0.2, 0.15, 0.6, 0.68));
    c.mark("body", b.sub(0.12, 0.2, 0.76, 0.7));
}

// The outline of plate n (1 round, 2 square, 3 hexagonal, 4 scalloped), filled: the plates
// themselves and the slots of the shelf compartments that take them.
void plateOutline(Canvas& c, double cx, double cy, double radius, int n, Rgb fill) {
    std::vector<double> xy;
    if (n == 2) {
        c.roundRect({cx - radius * 0.9, cy - radius * 0.9, radius * 1.8, radius * 1.8}, radius * 0.25, fill);
        return;
    }
    if (n == 3) {
        for (int i = 0; i < 6; ++i) {
            double a = M_PI / 6 + i * M_PI / 3;
            xy.insert(xy.end(), {cx + radius * std::cos(a), cy + radius * std::sin(a)});
        }
        c.polygon(xy, fill);
        return;
    }
    if (n == 4) {
        for (int i = 0; i < 48; ++i) {
            double a = i * M_PI / 24, rr = radius * (0.9 + 0.1 * std::cos(a * 8));
            xy.insert(xy.end(), {cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        c.polygon(xy, fill);
        return;
    }
    c.circle(cx, cy, radius, fill);
}

void plate(Canvas& c, Box b, const Palette& p, std::string_view state);

void compartment(Canvas& c, Box b, const Palette& p, std::string_view state, int n);

// The shelf's four compartments, each drawn as its own close-up draws it (its slot, its brass
// number), smaller; "Shelf01=open" draws compartment 1 opened, "Plate01=placed" with its plate
// put in and its lock showing.
void shelf(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Box body = b.sub(0.08, 0.06, 0.84, 0.9);
    c.rect(body, p.trim.darker(0.2));
    c.mark("body", body);
    for (int i = 0; i < 4; ++i) {
        Box cell = body.sub(0.06 + (i % 2) * 0.47, 0.05 + (i / 2) * 0.47, 0.41, 0.42);
        // The box a compartment's close-up draws in, so that its door fills this cell.
        Box own{cell.x - cell.w * 0.125, cell.y - cell.h * 0.15 / 0.7, cell.w / 0.8, cell.h / 0.7};
        bool open = state == "Shelf0" + std::to_string(i) + "=open";
        bool placed = state == "Plate0" + std::to_string(i) + "=placed";
        compartment(c, own, p, open ? "open" : placed ? "placed" : "", i);
        c.mark("cell" + std::to_string(i), cell);
    }
}

// Compartment n of the shelf: shut, its slot the outline of plate n + 1; the plate in its slot
// (with the lock; "placed", as the shelf shows it from further away, draws that lock small);
// open.
void compartment(Canvas& c, Box b, const Palette& p, std::string_view state, int n) {
    Box body = b.sub(0.1, 0.15, 0.8, 0.7);
    c.rect(body, p.trim.darker(0.2));
    if (opened(state)) {
        hollow(c, body.sub(0.06, 0.06, 0.88, 0.88), p);
        return;
    }
    c.rect(body.sub(0.06, 0.06, 0.88, 0.88), p.trim.lighter(0.1));
    // With its plate fitted the door has given way to the lock, whose face holds the plate in a
    // recess (drawn with the lock).
    if (is(state, "lock") || is(state, "fitted")) return;
    if (is(state, "placed")) {
        // The lock's face as its close-up has it, small: a brass-rimmed enamel plate with the
        // compartment's plate in its dish at the top, keys under it and the orange enter key.
        const Rgb brass{0.72, 0.56, 0.28}, enamel{0.95, 0.92, 0.84};
        Box face = body.sub(0.1, 0.06, 0.8, 0.88);
        double r = face.w * 0.06;
        c.roundRect({face.x + face.w * 0.02, face.y + face.w * 0.03, face.w, face.h}, r, Rgb{0, 0, 0, 0.3});
        c.roundRect(face, r, brass);
        c.roundRect(face.sub(0.04, 0.03, 0.92, 0.94), r * 0.8, enamel);
        double dish = face.w * 0.36, cx = face.px(0.5), cy = face.py(0.06) + dish * 0.55;
        c.circle(cx, cy, dish * 0.52, enamel.darker(0.35));
        c.circle(cx, cy + dish * 0.02, dish * 0.47, enamel.darker(0.55));
        plate(c, {cx - dish / 2, cy - dish / 2, dish, dish}, p, std::to_string(n + 1));
        const Rgb key{0.25, 0.22, 0.2}, orange{0.78, 0.38, 0.22};
        double kr = face.w * 0.02;
        switch (n) {  // each compartment's own lock, as its close-up shows it
            case 0:  // six tiles in two rows
                for (int k = 0; k < 6; ++k) c.roundRect(face.sub(0.12 + (k % 3) * 0.27, 0.42 + (k / 3) * 0.17, 0.22, 0.14), kr, key);
                break;
            case 1:  // five tiles under five little clocks
                for (int k = 0; k < 5; ++k) {
                    Box t = face.sub(0.08 + k * 0.17, 0.5, 0.15, 0.16);
                    c.circle(t.px(0.5), face.py(0.43), t.w * 0.42, kWhite);
                    c.ring(t.px(0.5), face.py(0.43), t.w * 0.42, key, std::max(1.0, t.w * 0.08));
                    c.roundRect(t, kr, key);
                }
                break;
            case 2: {  // five colours
                const Rgb colours[5] = {{0.75, 0.22, 0.16}, {0.88, 0.47, 0.13}, {0.13, 0.65, 0.36}, {0.15, 0.42, 0.7}, {0.55, 0.27, 0.65}};
                for (int k = 0; k < 5; ++k) c.roundRect(face.sub(0.08 + k * 0.17, 0.44, 0.15, 0.24), kr, colours[k]);
                break;
            }
            default:  // the register's display and its keys
                c.rect(face.sub(0.1, 0.36, 0.8, 0.08), key);
                for (int k = 0; k < 9; ++k) c.roundRect(face.sub(0.16 + (k % 3) * 0.24, 0.48 + (k / 3) * 0.11, 0.2, 0.09), kr, kWhite);
                break;
        }
        Box enter = face.sub(0.3, 0.82, 0.4, 0.1);
        c.roundRect(enter, enter.h * 0.25, orange);
        c.polyline({enter.px(0.36), enter.py(0.5), enter.px(0.47), enter.py(0.75), enter.px(0.66), enter.py(0.25)}, kWhite,
                   std::max(1.0, enter.h * 0.14));
        return;
    }
    // A shut door, told from its neighbours at a glance: a deep slot the outline of the plate
    // it takes, and its number on a brass plaque, both large.
    double cx = body.px(0.5), cy = body.py(0.22), r = body.w * 0.13;
    plateOutline(c, cx, cy + r * 0.06, r * 1.14, n + 1, p.trim.lighter(0.35));  // the slot's lit lower lip
    plateOutline(c, cx, cy, r * 1.14, n + 1, p.ink.alpha(0.7));
    plateOutline(c, cx, cy, r, n + 1, p.trim.darker(0.45));
    Box plaque{body.px(0.38), body.py(0.44), body.w * 0.24, body.w * 0.2};
    c.roundRect({plaque.x + 3, plaque.y + 4, plaque.w, plaque.h}, plaque.h * 0.2, Rgb{0, 0, 0, 0.3});
    c.roundRect(plaque, plaque.h * 0.2, kBrass);
    c.roundRectStroke(plaque, plaque.h * 0.2, kBrass.darker(0.4), 3);
    c.label(std::to_string(n), plaque.sub(0.1, 0.08, 0.8, 0.84), "Sans Bold", plaque.h * 0.75, kBlack.lighter(0.15));
    // its panel and its knob
    c.roundRectStroke(body.sub(0.14, 0.4, 0.72, 0.5), body.w * 0.02, p.trim.darker(0.15), body.w * 0.012);
    c.circle(body.px(0.8), body.py(0.7), body.w * 0.035, kBrass);
    c.circle(body.px(0.79), body.py(0.69), body.w * 0.012, kBrass.lighter(0.5));
}

void pig(Canvas& c, Box b, const Palette& p, std::string_view state) {
    c.ellipse(b.sub(0.15, 0.35, 0.7, 0.5), kPink);
    c.polygon({b.px(0.3), b.py(0.4), b.px(0.35), b.py(0.25), b.px(0.42), b.py(0.38)}, kPink.darker(0.1));
    c.polygon({b.px(0.58), b.py(0.38), b.px(0.65), b.py(0.25), b.px(0.7), b.py(0.4)}, kPink.darker(0.1));
    c.ellipse(b.sub(0.05, 0.5, 0.16, 0.14), kPink.darker(0.15));
    c.circle(b.px(0.1), b.py(0.57), b.w * 0.015, kBlack);
    c.circle(b.px(0.27), b.py(0.5), b.w * 0.02, kBlack);
    c.rect(b.sub(0.4, 0.36, 0.2, 0.025), kBlack);  // the coin slot
    for (int i = 0; i < 4; ++i) c.rect(b.sub(0.25 + i * 0.13, 0.8, 0.08, 0.12), kPink.darker(0.1));
    if (opened(state)) {
        c.ellipse(b.sub(0.35, 0.75, 0.3, 0.1), p.ink.darker(0.4));
        return;
    }
    // Thirsty: it dreams of an iced coffee with a straw, in a thought bubble over its head, as the
    // dog, the bear and the seal show what they want; its tongue out, a drop of sweat, and an
    // empty glass tipped over by its feet.
    Box bubble = thoughtBubble(c, b, p, b.sub(0.62, 0.0, 0.3, 0.26), {0.5, 0.24}, {0.56, 0.18});
    tallGlass(c, bubble.sub(0.36, 0.3, 0.28, 0.56), true);
    c.ellipse(b.sub(0.07, 0.62, 0.06, 0.07), Rgb{0.86, 0.3, 0.38});
    c.polygon({b.px(0.15), b.py(0.34), b.px(0.175), b.py(0.43), b.px(0.125), b.py(0.43)}, Rgb{0.55, 0.78, 0.95});
    c.ellipse(b.sub(0.122, 0.4, 0.056, 0.07), Rgb{0.55, 0.78, 0.95});
    Box glass = b.sub(0.02, 0.86, 0.2, 0.09);
    c.polygon({glass.x, glass.y, glass.x + glass.w, glass.py(0.15), glass.x + glass.w, glass.py(0.85), glass.x, glass.y + glass.h}, kGlass.darker(0.1));
    c.polyline({glass.x, glass.y, glass.x + glass.w, glass.py(0.15), glass.x + glass.w, glass.py(0.85), glass.x, glass.y + glass.h, glass.x, glass.y},
               kGlass.darker(0.5), 2);
}

// A little round café side table an ashtray stands on, its foot on the floor at the bottom of
// the box: a wooden top seen a little from above, its edge, a turned pedestal and a round foot.
// `top` is the share of the box where its top's far edge lies.
void sideTable(Canvas& c, Box b, double top = 0.52) {
    Rgb wood = kBrown.lighter(0.1), edge = kBrown.darker(0.25);
    double topH = (0.88 - top), rim = 0.035;
    c.ellipse(b.sub(0.3, 0.955, 0.4, 0.045), Rgb{0, 0, 0, 0.25});
    c.rect(b.sub(0.46, top + topH * 0.6, 0.08, 0.97 - top - topH * 0.6), edge);
    c.rect(b.sub(0.475, top + topH * 0.6, 0.02, 0.97 - top - topH * 0.6), wood.lighter(0.2));
    c.ellipse(b.sub(0.34, 0.93, 0.32, 0.06), edge);
    c.ellipse(b.sub(-0.02, top + rim, 1.04, topH), edge);
    c.ellipse(b.sub(-0.02, top, 1.04, topH), wood);
    c.ellipse(b.sub(0.06, top + topH * 0.12, 0.88, topH * 0.76), wood.lighter(0.08));
    for (int i = 0; i < 3; ++i)  // its grain
        c.line(b.px(0.12 + i * 0.05), b.py(top + topH * (0.35 + i * 0.12)), b.px(0.5 + i * 0.12), b.py(top + topH * (0.3 + i * 0.14)),
               wood.darker(0.12), std::max(1.0, b.w * 0.006));
}

// A café ashtray seen a little from above: a thick cream ceramic dish with a grey, ash-dusted
// well and the three cigarette rests cut into its rim, so even from across the room it reads as
// an ashtray and not a bowl.
void ashtrayDish(Canvas& c, Box b, const Palette&) {
    const Rgb ceramic{0.94, 0.91, 0.85}, well{0.47, 0.45, 0.44};
    double cx = b.px(0.5), cy = b.py(0.625), rx = b.w * 0.4, ry = b.h * 0.175;
    double ix = b.w * 0.29, iy = b.h * 0.105, iy0 = cy - b.h * 0.005;
    c.ellipse(b.sub(0.13, 0.54, 0.8, 0.3), Rgb{0, 0, 0, 0.25});  // its shadow on the table
    c.ellipse({cx - rx, cy - ry + b.h * 0.04, 2 * rx, 2 * ry}, ceramic.darker(0.3));  // its thick side
    c.ellipse({cx - rx, cy - ry, 2 * rx, 2 * ry}, ceramic);
    c.ellipse({cx - ix, iy0 - iy, 2 * ix, 2 * iy}, well.darker(0.3));
    c.ellipse({cx - ix * 0.96, iy0 - iy * 0.82, 2 * ix * 0.96, 2 * iy * 0.92}, well);
    // The rests: three dips cut through the rim, front and back, darker where they go down.
    for (double deg : {90.0, 210.0, 330.0}) {
        std::vector<double> dip;
        for (double d : {-1.0, 1.0}) {
            double t = (deg + d * 5.5) * M_PI / 180;
            dip.insert(dip.end(), {cx + std::cos(t) * rx * 0.99, cy + std::sin(t) * ry * 0.99});
        }
        for (double d : {1.0, -1.0}) {
            double t = (deg + d * 7.5) * M_PI / 180;
            dip.insert(dip.end(), {cx + std::cos(t) * ix, iy0 + std::sin(t) * iy});
        }
        c.polygon(dip, ceramic.darker(0.55));
    }
    // A little ash in the well, the same every time.
    for (int i = 0; i < 5; ++i) {
        double u = std::sin(i * 2.4 + 0.5) * 0.55, v = std::cos(i * 1.7 + 0.3) * 0.45;
        c.ellipse({cx + u * ix - b.w * 0.03, iy0 + v * iy - b.h * 0.012, b.w * 0.06, b.h * 0.024}, Rgb{0.72, 0.71, 0.69, 0.8});
    }
    // The light on its rim.
    std::vector<double> shine;
    for (int k = 0; k <= 8; ++k) {
        double t = (195 + k * 8) * M_PI / 180;
        shine.insert(shine.end(), {cx + std::cos(t) * rx * 0.93, cy + std::sin(t) * ry * 0.8});
    }
    c.polyline(shine, kWhite.alpha(0.8), std::max(1.0, b.w * 0.012));
}

// The roastery's ashtray: an old cigarette laid in one of its rests, its burnt end in the well.
void ashtrayWithStub(Canvas& c, Box b, const Palette& p) {
    ashtrayDish(c, b, p);
    double w = std::max(1.5, b.w * 0.04);
    c.line(b.px(0.52), b.py(0.6), b.px(0.8), b.py(0.55), kWhite, w);
    c.line(b.px(0.8), b.py(0.55), b.px(0.9), b.py(0.533), Rgb{0.85, 0.55, 0.25}, w);  // its filter
    c.circle(b.px(0.52), b.py(0.6), w * 0.55, Rgb{0.55, 0.53, 0.5});                     // its ash
}

// The shelf room's ashtray, on its side table, holds six matches in two rows of three; up close
// the clue draws them large in its dish, from afar they are six little sticks laid the same way,
// the first and fifth unused and the others still burning, as the clue has them.
void ashtray(Canvas& c, Box b, const Palette& p, std::string_view state) {
    sideTable(c, b);
    ashtrayDish(c, b, p);
    if (is(state, "detail")) return;
    for (int i = 0; i < 6; ++i) {
        Box m = b.sub(0.38 + (i % 3) * 0.09, 0.5 + (i / 3) * 0.12, 0.05, 0.11);
        bool fresh = i == 0 || i == 4;
        c.rect(m.sub(0.3, 0.2, 0.4, 0.8), fresh ? Rgb{0.9, 0.78, 0.55} : Rgb{0.55, 0.42, 0.3});
        c.circle(m.px(0.5), m.py(0.18), m.w * 0.32, fresh ? kRed : kBlack);
        if (!fresh) flame(c, m.sub(0.1, -0.45, 0.8, 0.6));  // still burning, as up close
    }
}

// The roastery's ashtray: a card lies under it, one printed corner peeking out. A first look
// closer ("detail") has the ashtray slid aside to the left and the card out beside it; the
// closest ("card") is the card alone, the ashtray pushed to the edge of the view (on both the
// clue draws the card).
void ashtrayCard(Canvas& c, Box b, const Palette& p, std::string_view state) {
    double lw = std::max(1.0, b.w * 0.005);
    if (is(state, "card")) {
        // Nearer still: the table's top fills the lower view, the card lying on it.
        c.ellipse(b.sub(-0.5, 0.5, 2.0, 0.9), kBrown.darker(0.25));
        c.ellipse(b.sub(-0.5, 0.47, 2.0, 0.9), kBrown.lighter(0.1));
        for (int i = 0; i < 4; ++i)
            c.line(b.px(-0.1 + i * 0.05), b.py(0.62 + i * 0.08), b.px(0.6 + i * 0.15), b.py(0.6 + i * 0.09), kBrown.darker(0.02),
                   std::max(1.0, b.w * 0.006));
        ashtrayWithStub(c, b.sub(-0.6, 0.02, 1, 1), p);
        return;
    }
    sideTable(c, b);
    if (is(state, "detail")) {
        // The card itself, beside the ashtray, is the clue's own drawing (the same card as up
        // close, only smaller), so the two looks cannot disagree.
        ashtrayWithStub(c, b.sub(-0.3, 0, 1, 1), p);
        return;
    }
    // A good part of the card sticks out to the right from under the dish (which stands left of
    // the table's middle, where it is slid further aside a look closer), its last two clocks
    // clear of the dish.
    Box card = b.sub(0.42, 0.56, 0.56, 0.3);
    auto at = [&](double u, double v) {  // a point on the card, turned a little on the table
        return std::pair{card.px(0.08 + u * 0.86 - v * 0.08), card.py(0.1 + v * 0.8 + u * 0.1)};
    };
    auto quad = [&](double u0, double v0, double u1, double v1) {
        auto [ax, ay] = at(u0, v0);
        auto [bx, by] = at(u1, v0);
        auto [cx2, cy2] = at(u1, v1);
        auto [dx, dy] = at(u0, v1);
        return std::vector<double>{ax, ay, bx, by, cx2, cy2, dx, dy};
    };
    std::vector<double> shadow = quad(0, 0, 1, 1);
    for (size_t i = 0; i < shadow.size(); i += 2) shadow[i] += b.w * 0.012, shadow[i + 1] += b.h * 0.02;
    c.polygon(shadow, Rgb{0, 0, 0, 0.22});
    c.polygon(quad(0, 0, 1, 1), kPaper);
    auto edge = quad(0, 0, 1, 1);
    edge.insert(edge.end(), {edge[0], edge[1]});
    c.polyline(edge, kBrown.darker(0.2), lw);
    // Its last two clocks, at five and at three o'clock as on the card up close (the signs under
    // them are too small to make out from here).
    for (int i = 0; i < 2; ++i) {
        auto [x, y] = at(0.62 + i * 0.22, 0.42);
        double r = card.w * 0.075, a = (i == 0 ? 150 : 90) * M_PI / 180;
        c.circle(x, y, r, kWhite);
        c.ring(x, y, r, kBlack.lighter(0.2), std::max(1.0, b.w * 0.006));
        c.line(x, y, x + std::sin(a) * r * 0.75, y - std::cos(a) * r * 0.75, kBlack.lighter(0.2), std::max(1.0, b.w * 0.008));
    }
    ashtrayWithStub(c, b.sub(-0.04, 0.02, 0.8, 0.98), p);
}

void lamps(Canvas& c, Box b, const Palette& p, std::string_view) {
    // Four little pendant lamps hanging on cords from a brass rail on two brackets, unlit; when
    // they light, the lit pictures lie exactly over their glass.
    const Rgb colours[4] = {kRed, kGreen, kBlue, kYellow};
    double side = b.w * 0.19, rail = b.py(0.5) - side * 0.95, lw = std::max(1.0, b.w * 0.008);
    for (double f : {0.1, 0.9}) {
        c.rect({b.px(f) - b.w * 0.012, rail - b.w * 0.01, b.w * 0.024, b.w * 0.07}, kBrass.darker(0.35));
        c.circle(b.px(f), rail + b.w * 0.05, b.w * 0.012, kBrass.darker(0.5));
    }
    c.rect({b.px(0.07), rail + b.w * 0.01, b.w * 0.86, b.w * 0.022}, Rgb{0, 0, 0, 0.2});
    c.roundRect({b.px(0.06), rail - b.w * 0.012, b.w * 0.88, b.w * 0.024}, b.w * 0.012, kBrass);
    c.line(b.px(0.07), rail - b.w * 0.004, b.px(0.93), rail - b.w * 0.004, kBrass.lighter(0.4), lw);
    for (int i = 0; i < 4; ++i) {
        Box lamp{b.px(0.2 + i * 0.2) - side / 2, b.py(0.5) - side / 2, side, side};
        c.line(lamp.px(0.5), rail, lamp.px(0.5), lamp.py(0.1), kBlack.lighter(0.2), std::max(1.0, side * 0.025));
        pendantLamp(c, lamp, colours[i], false);
    }
}

void clock(Canvas& c, Box b, const Palette& p, std::string_view state) {
    double cx = b.px(0.5), cy = b.py(0.45), r = b.minSide() * 0.38;
    clockBezel(c, cx, cy, r / 0.84);
    c.mark("face", {cx - r * 0.7, cy - r * 0.7, r * 1.4, r * 0.9});
    c.mark("body", {cx - r * 1.19, cy - r * 1.19, r * 2.38, r * 2.38});
    // The battery lid sits on top of the clock; a card sticks out of the rim (a closer look
    // shows what is on it).
    Box lid{cx - r * 0.3, cy - r * 1.12 - r * 0.3, r * 0.6, r * 0.3};
    c.roundRect(lid, lid.h * 0.2, kMetal);
    // Stamped on the lid, the battery it takes: the item's shape lying on its side, its terminal
    // to the right, so the empty seat says what it wants.
    Rgb stamp = kMetal.darker(0.5);
    double sw = std::max(1.0, lid.h * 0.07);
    Box cell = lid.sub(0.26, 0.28, 0.42, 0.44);
    c.roundRectStroke(cell, cell.h * 0.12, stamp, sw);
    c.rect({cell.x + cell.w, cell.py(0.32), cell.w * 0.1, cell.h * 0.36}, stamp);
    c.rect({cell.px(0.66), cell.y, cell.w * 0.34, cell.h}, stamp.alpha(0.6));  // its dark band by the terminal, as the battery has
    c.mark("lid", lid);
    if (opened(state)) {
        c.circle(cx, cy, r, p.ink.darker(0.4));
        c.mark("inside", {cx - r * 0.7, cy - r * 0.7, r * 1.4, r * 1.4});
        return;
    }
    c.circle(cx, cy, r, kPaper);
    for (int i = 0; i < 12; ++i) {
        double a = i * 30 * M_PI / 180;
        c.line(cx + std::sin(a) * r * 0.85, cy - std::cos(a) * r * 0.85, cx + std::sin(a) * r * 0.95, cy - std::cos(a) * r * 0.95, p.ink, 4);
    }
    // Its hands are gone (the dial's own pictures once the battery is in): only the pin is left.
    c.circle(cx, cy, r * 0.08, kBrass);
}

// A second, smaller clock hung from the wall clock's lower right, in the same frame: its face is
// the minute clue, drawn into it with the clues (whose mark is what its hotspot opens); a
// closer look shows it large. Drawn over the big clock, open or shut, as it hangs in front of it.
void clockWithDial(Canvas& c, Box b, const Palette& p, std::string_view state) {
    clock(c, b, p, state);
    if (is(state, "detail")) return;  // the battery lid up close: the dial is out of the picture
    double cx = b.px(0.5), cy = b.py(0.45), r = b.minSide() * 0.38;
    double dx = cx + r * 0.8, dy = cy + r * 0.8, dr = r * 0.4;
    clockBezel(c, dx, dy, dr);
    c.circle(dx, dy, dr * 0.84, kPaper);
}

void memo(Canvas& c, Box b, const Palette& p, std::string_view) {
    Box page = b.sub(0.2, 0.15, 0.6, 0.7);
    c.rect(page, kYellow.lighter(0.55));
    c.rect(page.sub(0.4, -0.04, 0.2, 0.08), kRed.alpha(0.7));
    for (int i = 0; i < 5; ++i) c.line(page.px(0.1), page.py(0.2 + i * 0.14), page.px(0.6 + 0.08 * (i % 3)), page.py(0.2 + i * 0.14), p.ink, 3);
}

void mill(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Box body = b.sub(0.25, 0.45, 0.5, 0.45);
    c.rect(body, p.trim);
    c.rect(body.sub(0.3, 0.55, 0.4, 0.25), p.trim.darker(0.3));
    c.polygon({b.px(0.28), b.py(0.45), b.px(0.72), b.py(0.45), b.px(0.62), b.py(0.3), b.px(0.38), b.py(0.3)}, kMetal);
    c.line(b.px(0.5), b.py(0.3), b.px(0.5), b.py(0.18), kMetal.darker(0.3), 6);
    if (!is(state, "turning")) {  // turning, its crank is the cut-in's own picture, laid on the spindle
        c.line(b.px(0.5), b.py(0.18), b.px(0.72), b.py(0.18), kMetal.darker(0.3), 6);
        c.circle(b.px(0.72), b.py(0.18), b.w * 0.03, p.trim.darker(0.3));
    }
    if (opened(state)) c.rect(body.sub(0.35, 0.62, 0.3, 0.12), kCoffee.lighter(0.2));
}

void phone(Canvas& c, Box b, const Palette& p, std::string_view) {
    Box body = b.sub(0.15, 0.45, 0.7, 0.42);
    c.roundRect(body, body.h * 0.2, kBlack.lighter(0.15));
    c.roundRect(b.sub(0.12, 0.3, 0.76, 0.14), b.h * 0.05, kBlack.lighter(0.25));
    c.circle(body.px(0.5), body.py(0.5), body.h * 0.32, kWhite.darker(0.1));
    for (int i = 0; i < 10; ++i) {
        double a = (i * 30 - 60) * M_PI / 180;
        c.circle(body.px(0.5) + std::cos(a) * body.h * 0.22, body.py(0.5) + std::sin(a) * body.h * 0.22, body.h * 0.04, kBlack);
    }
}

// The coffee roaster: a drum of dark enamel with brass bands lying over its gas burner, a round
// glass window in its front, the hopper the beans go in on top and the crank at its back end.
// The burner is a cast-iron firebox on little feet: through its open mouth a brass gas pipe with
// five jets, the gas knob at its right and, over the mouth, a small enamel plate with the flame
// the matches and the candles have, so it says "light me". Cold, the jets are bare and the mouth
// dark; lit ("after"), a flame with a blue heart stands on each jet and the fire glows on the drum.
void roaster(Canvas& c, Box b, const Palette& p, std::string_view state) {
    bool lit = opened(state);
    const Rgb iron{0.17, 0.16, 0.16}, enamel{0.16, 0.26, 0.24}, glow{1.0, 0.55, 0.15};
    double lw = std::max(1.0, b.w * 0.008);
    Box fire = b.sub(0.1, 0.65, 0.7, 0.25);
    c.mark("burner", fire);  // the whole box, where a match is brought
    c.mark("body", b.sub(0.1, 0.2, 0.85, 0.45));
    c.ellipse(b.sub(0.06, 0.9, 0.8, 0.07), Rgb{0, 0, 0, 0.25});  // its shadow on the floor
    // The firebox on its feet.
    for (double x : {0.13, 0.7}) c.rect(b.sub(x, 0.86, 0.07, 0.07), iron.darker(0.3));
    Box box = fire.sub(0, 0, 1, 0.9);
    c.roundRect(box, box.h * 0.1, iron);
    c.rect(box.sub(0, 0, 1, 0.1), iron.lighter(0.25));  // its top edge catching the light
    Box mouth = box.sub(0.05, 0.38, 0.68, 0.5);
    c.roundRect(mouth, mouth.h * 0.2, lit ? Rgb{0.42, 0.16, 0.05} : Rgb{0.04, 0.04, 0.04});
    if (lit) c.ellipse(mouth.sub(-0.1, -0.2, 1.2, 1.4), glow.alpha(0.25));
    // The gas pipe and its five jets.
    double pipeY = mouth.py(0.8), pipeW = std::max(1.5, mouth.h * 0.14);
    c.line(mouth.px(0.03), pipeY, box.px(0.9), pipeY, kBrass.darker(0.15), pipeW);
    for (int i = 0; i < 5; ++i) {
        double x = mouth.px(0.12 + i * 0.19);
        c.rect({x - pipeW * 0.45, pipeY - pipeW * 1.6, pipeW * 0.9, pipeW * 1.6}, kBrass.darker(0.3));
        if (lit) {
            Box f{x - mouth.w * 0.07, mouth.py(0.02), mouth.w * 0.14, pipeY - pipeW * 1.4 - mouth.py(0.02)};
            flame(c, f);
            c.ellipse({x - f.w * 0.25, f.py(0.72), f.w * 0.5, f.h * 0.28}, Rgb{0.35, 0.55, 0.95, 0.85});  // the gas's blue heart
        }
    }
    // The gas knob at the box's right, its pointer up, on a brass collar.
    double kx = box.px(0.87), ky = box.py(0.55), kr = box.h * 0.2;
    c.circle(kx, ky, kr * 1.2, kBrass.darker(0.1));
    c.circle(kx, ky, kr, kBlack.lighter(0.1));
    c.line(kx, ky, kx, ky - kr * 0.85, kWhite, std::max(1.0, kr * 0.25));
    // The enamel plate over the mouth with its flame.
    Box plate = box.sub(0.3, 0.08, 0.13, 0.26);
    c.roundRect(plate, plate.h * 0.2, kPaper);
    c.roundRectStroke(plate, plate.h * 0.2, kBrass.darker(0.3), lw);
    flame(c, plate.sub(0.25, 0.1, 0.5, 0.8));
    // The drum's cradle on the firebox.
    for (double x : {0.24, 0.62}) c.rect(b.sub(x, 0.58, 0.05, 0.08), iron.lighter(0.1));
    // The hopper on top, a funnel of steel into the drum.
    c.polygon({b.px(0.4), b.py(0.12), b.px(0.64), b.py(0.12), b.px(0.55), b.py(0.27), b.px(0.49), b.py(0.27)}, kMetal.darker(0.05));
    c.ellipse(b.sub(0.4, 0.1, 0.24, 0.05), kMetal.darker(0.4));
    c.rect(b.sub(0.485, 0.26, 0.07, 0.04), kMetal.darker(0.25));
    // The drum: a cylinder lying across, its front end to the left.
    double top = b.py(0.28), bottom = b.py(0.6), fx = b.px(0.2), bx = b.px(0.76), ry = (bottom - top) / 2, rx = b.w * 0.07;
    c.ellipse({bx - rx, top, 2 * rx, 2 * ry}, enamel.darker(0.2));
    c.rect({fx, top, bx - fx, bottom - top}, enamel);
    c.rect({fx, top + ry * 0.18, bx - fx, ry * 0.28}, enamel.lighter(0.25));  // the light along its top
    if (lit) c.rect({fx, bottom - ry * 0.45, bx - fx, ry * 0.45}, glow.alpha(0.3));
    for (double u : {0.35, 0.7}) c.rect({fx + (bx - fx) * u - b.w * 0.012, top, b.w * 0.024, bottom - top}, kBrass);
    // Its front with the round window, beans dim behind the glass.
    c.ellipse({fx - rx, top, 2 * rx, 2 * ry}, enamel.darker(0.35));
    c.ellipse({fx - rx * 0.8, top + ry * 0.2, 1.6 * rx, 1.6 * ry}, kBrass);
    c.ellipse({fx - rx * 0.62, top + ry * 0.36, 1.24 * rx, 1.28 * ry}, Rgb{0.22, 0.14, 0.09});
    for (int i = 0; i < 4; ++i)
        c.ellipse({fx - rx * 0.4 + (i % 2) * rx * 0.35, top + ry * (1.1 + (i / 2) * 0.35), rx * 0.3, ry * 0.16}, Rgb{0.45, 0.3, 0.18});
    c.ellipse({fx - rx * 0.45, top + ry * 0.45, rx * 0.3, ry * 0.35}, kWhite.alpha(0.3));
    // The crank at the back end.
    double cy = top + ry;
    c.line(bx + rx * 0.5, cy, b.px(0.9), cy, kMetal.darker(0.3), std::max(2.0, b.w * 0.02));
    c.line(b.px(0.9), cy, b.px(0.9), cy + b.h * 0.06, kMetal.darker(0.3), std::max(2.0, b.w * 0.02));
    c.circle(b.px(0.9), cy + b.h * 0.06, b.w * 0.03, kRed.darker(0.2));
}

void flag(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.line(b.px(0.25), b.py(0.05), b.px(0.25), b.py(0.95), kMetal.darker(0.3), b.w * 0.025);
    Box cloth = b.sub(0.27, 0.08, 0.6, 0.38);
    c.rect(cloth, kWhite);
    for (int i = 0; i < 3; ++i) c.rect(cloth.sub(0, i * 0.33, 1, 0.16), i % 2 ? kBlue : kRed);
}

// The name tag's card, as the item shows it and as it sits in the camera's frame: the café's name
// on the left, and on the right the place of a gold star, bare or under a red sticker whose
// corner curls up over a glint of the gold.
void tagCard(Canvas& c, Box tag, bool sticker) {
    double edge = std::max(2.0, tag.h * 0.07);
    c.roundRect(tag, tag.h * 0.16, kWhite);
    c.roundRectStroke(tag, tag.h * 0.16, kBlue, edge);
    c.label("PELORA", tag.sub(0.07, 0.24, 0.5, 0.52), "Sans Bold", tag.h * 0.3, kBlue);
    Box spot = tag.sub(0.6, 0.1, 0.36, 0.8).square();
    drawSymbol(c, "star", spot, kBrass.darker(0.35));
    drawSymbol(c, "star", spot.sub(0.08, 0.08, 0.84, 0.84), kYellow);
    if (!sticker) return;
    // The sticker covers the star's place whole; its top right corner is peeled back.
    Box st = tag.sub(0.58, 0.06, 0.38, 0.88);
    double fold = st.w * 0.5;
    Rgb red = kRed.lighter(0.05);
    c.polygon({st.x, st.y, st.x + st.w - fold, st.y, st.x + st.w, st.y + fold, st.x + st.w, st.y + st.h, st.x, st.y + st.h}, red);
    c.polyline({st.x + st.w - fold, st.y, st.x, st.y, st.x, st.y + st.h, st.x + st.w, st.y + st.h, st.x + st.w, st.y + fold},
               red.darker(0.4), std::max(1.5, edge * 0.6));
    // Under the lifted corner, the gold shows.
    c.polygon({st.x + st.w - fold, st.y, st.x + st.w, st.y, st.x + st.w, st.y + fold}, kYellow);
    // The corner itself, turned over: the sticker's pale back, its shadow on the red.
    c.polygon({st.x + st.w - fold, st.y, st.x + st.w, st.y + fold, st.x + st.w - fold * 0.86, st.y + fold * 0.86},
              Rgb{0, 0, 0, 0.25});
    c.polygon({st.x + st.w - fold, st.y, st.x + st.w, st.y + fold, st.x + st.w - fold * 0.78, st.y + fold * 0.78}, kPaper);
    c.polyline({st.x + st.w - fold, st.y, st.x + st.w - fold * 0.78, st.y + fold * 0.78, st.x + st.w, st.y + fold},
               red.darker(0.4), std::max(1.5, edge * 0.6));
}

void camera(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Box body = b.sub(0.1, 0.3, 0.8, 0.45);
    c.roundRect(body, body.h * 0.12, kBlack.lighter(0.2));
    c.rect(body.sub(0.1, -0.12, 0.25, 0.14), kBlack.lighter(0.3));
    c.circle(body.px(0.5), body.py(0.5), body.h * 0.35, kMetal);
    c.circle(body.px(0.5), body.py(0.5), body.h * 0.25, kBlack);
    c.circle(body.px(0.45), body.py(0.42), body.w * 0.03, kWhite.alpha(0.6));
    c.mark("body", body.sub(0, -0.12, 0.62, 1.12));
    // On its side, the owner's name-tag holder: a clear sleeve in the tag's blue, the shape of the
    // tag, with the outline of the tag's gold star printed where the star goes. Once the tag is in,
    // it shows the tag.
    Box frame = body.sub(0.66, 0.72, 0.3, 0.22);
    c.roundRect({frame.x + 2, frame.y + 3, frame.w, frame.h}, frame.h * 0.2, Rgb{0, 0, 0, 0.35});
    c.roundRect(frame, frame.h * 0.2, kMetal.lighter(0.2));
    Box slot = frame.sub(0.06, 0.1, 0.88, 0.8);
    if (is(state, "fitted") || opened(state)) {
        tagCard(c, slot, false);
    } else {
        c.roundRect(slot, slot.h * 0.16, Rgb{0.86, 0.92, 0.98});
        c.roundRectStroke(slot, slot.h * 0.16, kBlue, std::max(2.0, slot.h * 0.07));
        Box spot = slot.sub(0.6, 0.1, 0.36, 0.8).square();
        std::vector<double> outline;
        for (int k = 0; k <= 10; ++k) {
            double a = (k * 36.0 - 90) * M_PI / 180, r = (k % 2 ? 0.45 * 0.45 : 0.45) * spot.w;
            outline.insert(outline.end(), {spot.px(0.5) + std::cos(a) * r, spot.py(0.52) + std::sin(a) * r});
        }
        c.polyline(outline, kBrass.darker(0.2), std::max(2.0, slot.h * 0.06));
        // A shine across the empty sleeve, so it reads as clear plastic and not as a screen.
        c.line(slot.px(0.08), slot.py(0.8), slot.px(0.3), slot.py(0.15), kWhite.alpha(0.8), std::max(1.5, slot.h * 0.08));
    }
    c.mark("frame", frame);
}

void calendar(Canvas& c, Box b, const Palette& p, std::string_view) {
    Box page = b.sub(0.15, 0.15, 0.7, 0.72);
    c.rect(page, kWhite);
    c.rect(page.sub(0, 0, 1, 0.18), kRed);
    for (int i = 0; i < 28; ++i) c.rect(page.sub(0.06 + (i % 7) * 0.13, 0.25 + (i / 7) * 0.17, 0.1, 0.12), kMetal.lighter(0.5));
}

void pudding(Canvas& c, Box b, const Palette& p, std::string_view);

void seal(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Rgb fur = kMetal.lighter(0.2);
    c.ellipse(b.sub(0.15, 0.45, 0.7, 0.4), fur);
    c.circle(b.px(0.35), b.py(0.42), b.w * 0.16, fur);
    c.circle(b.px(0.3), b.py(0.38), b.w * 0.02, kBlack);
    c.circle(b.px(0.4), b.py(0.38), b.w * 0.02, kBlack);
    c.circle(b.px(0.35), b.py(0.45), b.w * 0.025, kBlack);
    c.polygon({b.px(0.75), b.py(0.7), b.px(0.95), b.py(0.6), b.px(0.92), b.py(0.85)}, fur.darker(0.2));
    if (!opened(state)) {
        // Hungry: it dreams of a pudding, in a thought bubble over its head, until it is fed.
        Box bubble = thoughtBubble(c, b, p, b.sub(0.5, 0.0, 0.38, 0.25), {0.47, 0.27}, {0.52, 0.22});
        pudding(c, bubble.sub(0.2, 0.08, 0.6, 0.84).square(), p, "");
    }
    if (opened(state)) {
        // Fed: the pudding's glass dish licked clean before it, its eyes shut with joy. The key it
        // gave is in the player's bar, so nothing sits on its nose any more.
        c.rect(b.sub(0.27, 0.355, 0.06, 0.05), fur);
        c.rect(b.sub(0.37, 0.355, 0.06, 0.05), fur);
        c.line(b.px(0.27), b.py(0.385), b.px(0.33), b.py(0.385), kBlack, b.w * 0.015);
        c.line(b.px(0.37), b.py(0.385), b.px(0.43), b.py(0.385), kBlack, b.w * 0.015);
        Box dish = b.sub(0.02, 0.74, 0.2, 0.14);
        c.polygon({dish.x, dish.y, dish.x + dish.w, dish.y, dish.px(0.7), dish.py(0.7), dish.px(0.3), dish.py(0.7)}, kGlass);
        c.rect(dish.sub(0.42, 0.7, 0.16, 0.3), kGlass.darker(0.1));
        c.ellipse(dish.sub(0.1, -0.08, 0.8, 0.2), kGlass.lighter(0.3));
    }
}

// Items

void scissors(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.line(b.px(0.3), b.py(0.15), b.px(0.6), b.py(0.65), kMetal.darker(0.2), b.w * 0.06);
    c.line(b.px(0.7), b.py(0.15), b.px(0.4), b.py(0.65), kMetal.darker(0.2), b.w * 0.06);
    c.ring(b.px(0.32), b.py(0.78), b.w * 0.12, kRed, b.w * 0.05);
    c.ring(b.px(0.68), b.py(0.78), b.w * 0.12, kRed, b.w * 0.05);
    c.circle(b.px(0.5), b.py(0.48), b.w * 0.03, kBlack);
}

// Furled, as it stood in its stand: the hooked handle up, the blue cloth wrapped tight round the
// shaft and held by its strap, the metal tip down.
void umbrella(Canvas& c, Box b, const Palette& p, std::string_view) {
    double w = b.w * 0.03;
    c.polyline({b.px(0.52), b.py(0.3), b.px(0.52), b.py(0.12), b.px(0.46), b.py(0.05), b.px(0.4), b.py(0.08), b.px(0.4), b.py(0.14)},
               kBlack, w * 1.3);
    c.polygon({b.px(0.46), b.py(0.28), b.px(0.58), b.py(0.28), b.px(0.6), b.py(0.4), b.px(0.55), b.py(0.84), b.px(0.52), b.py(0.88),
               b.px(0.49), b.py(0.84), b.px(0.44), b.py(0.4)},
              kBlue);
    // the folds of the cloth, and the strap with its button
    c.line(b.px(0.5), b.py(0.31), b.px(0.515), b.py(0.82), kBlue.darker(0.35), w * 0.6);
    c.line(b.px(0.555), b.py(0.33), b.px(0.53), b.py(0.8), kBlue.lighter(0.3), w * 0.5);
    c.rect(b.sub(0.44, 0.5, 0.16, 0.05), kBlue.darker(0.45));
    c.circle(b.px(0.57), b.py(0.525), w * 0.7, kWhite);
    c.line(b.px(0.52), b.py(0.88), b.px(0.52), b.py(0.96), kMetal.darker(0.2), w);
}

void knob(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.rect(b.sub(0.44, 0.5, 0.12, 0.35), kMetal.darker(0.2));
    threads(c, b.sub(0.44, 0.5, 0.12, 0.35));
    c.circle(b.px(0.5), b.py(0.38), b.w * 0.25, kBrass);
    c.circle(b.px(0.45), b.py(0.32), b.w * 0.07, kBrass.lighter(0.5));
}

void cookie(Canvas& c, Box b, const Palette& p, std::string_view state) {
    if (is(state, "square")) {
        // The second cookie: a square shortbread with a pricked pattern, not the round one.
        c.roundRect(b.sub(0.16, 0.16, 0.68, 0.68), b.w * 0.08, Rgb{0.93, 0.78, 0.5});
        c.roundRectStroke(b.sub(0.22, 0.22, 0.56, 0.56), b.w * 0.05, Rgb{0.8, 0.62, 0.35}, b.w * 0.02);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) c.circle(b.px(0.35 + i * 0.15), b.py(0.35 + j * 0.15), b.w * 0.02, Rgb{0.6, 0.42, 0.22});
        return;
    }
    c.circle(b.px(0.5), b.py(0.5), b.w * 0.38, kYellow.darker(0.25));
    const double dots[][2] = {{0.35, 0.35}, {0.6, 0.3}, {0.45, 0.55}, {0.68, 0.6}, {0.35, 0.7}, {0.55, 0.75}};
    for (auto& d : dots) c.circle(b.px(d[0]), b.py(d[1]), b.w * 0.04, kCoffee);
}

void handle(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.roundRect(b.sub(0.15, 0.4, 0.6, 0.16), b.h * 0.08, kBrass);
    c.rect(b.sub(0.68, 0.3, 0.16, 0.38), kBrass.darker(0.2));
    c.circle(b.px(0.76), b.py(0.49), b.w * 0.04, kBlack);
}

void battery(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.roundRect(b.sub(0.3, 0.15, 0.4, 0.72), b.w * 0.05, kGreen.darker(0.2));
    c.rect(b.sub(0.3, 0.15, 0.4, 0.25), kBlack.lighter(0.2));
    c.rect(b.sub(0.42, 0.08, 0.16, 0.08), kMetal);
    c.label("+", b.sub(0.35, 0.2, 0.3, 0.15), "Sans Bold", b.h * 0.12, kWhite);
}

// Each plate has an outline of its own (round, square, hexagonal, scalloped) so the four tell
// apart in the item bar; its number and its outline are those of the shelf compartment it fits.
void plate(Canvas& c, Box b, const Palette& p, std::string_view state) {
    int n = state.size() == 1 ? state[0] - '0' : 1;
    double cx = b.px(0.5), cy = b.py(0.5), r = b.w * 0.42;
    plateOutline(c, cx, cy, r, n, kBlue.darker(0.2));
    plateOutline(c, cx, cy, r * 0.93, n, kWhite);
    plateOutline(c, cx, cy, r * 0.72, n, kBlue.lighter(0.4));
    plateOutline(c, cx, cy, r * 0.66, n, kWhite);
    c.label("P", b.sub(0.38, 0.24, 0.24, 0.2), "Serif Bold", b.h * 0.13, kBlue);
    // the number of the compartment it goes into, as the shelf numbers them: 0 to 3
    if (state.size() == 1) c.label(std::to_string(n - 1), b.sub(0.3, 0.4, 0.4, 0.36), "Sans Bold", b.h * 0.3, kRed);
}

void paper(Canvas& c, Box b, const Palette& p, std::string_view state);

// The fountain pen lies across its box, cap end at the lower left, nib at the upper right. Drawn
// along its own length: the black barrel with a brass clip and band and a little ink window, the
// grip, the brass nib. Dry, the window is clear glass; with ink ("ink") the window shows blue ink
// and the nib is wet, its slit blue and a drop at its tip. Opened ("examined"), the barrel is
// screwed off and drawn back, baring the threaded seat the converter goes on.
void pen(Canvas& c, Box b, const Palette& p, std::string_view state) {
    bool ink = is(state, "ink"), open = is(state, "examined");
    double L = b.w * 0.92, T = b.w * 0.12, lw = std::max(1.0, b.w * 0.008);
    const Rgb barrel = kBlack.lighter(0.12), blueInk{0.12, 0.25, 0.75};
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, b.px(0.5), b.py(0.5));
    cairo_rotate(cr, -M_PI / 4);
    auto x = [&](double u) { return -L / 2 + u * L; };
    double back = open ? -0.2 : 0;  // the barrel drawn back when it is off
    // Shadow, then the barrel with its rounded end.
    c.roundRect({x(back) + T * 0.15, -T / 2 + T * 0.3, x(0.56) - x(0), T}, T * 0.45, Rgb{0, 0, 0, 0.2});
    c.roundRect({x(back), -T / 2, x(0.56) - x(0), T}, T * 0.45, barrel);
    c.rect({x(back + 0.5), -T / 2, L * 0.035, T}, kBrass);
    c.roundRect({x(back + 0.07), -T / 2 - T * 0.22, L * 0.28, T * 0.22}, T * 0.1, kBrass.darker(0.1));  // the clip
    c.line(x(back + 0.03), -T * 0.22, x(back + 0.48), -T * 0.22, barrel.lighter(0.35), lw * 1.5);  // its shine
    if (open) {
        // The barrel's open mouth, hollow, and apart from it the threaded seat, bare and empty,
        // that a converter screws on.
        c.ellipse({x(0.36) - T * 0.16, -T * 0.4, T * 0.32, T * 0.8}, kBlack);
        c.rect({x(0.46), -T * 0.32, L * 0.1, T * 0.64}, kMetal);
        for (int i = 0; i < 5; ++i) c.line(x(0.47 + i * 0.018), -T * 0.32, x(0.47 + i * 0.018), T * 0.32, kMetal.darker(0.4), lw);
        c.circle(x(0.46), 0, T * 0.14, kBlack.lighter(0.3));  // where the converter goes
    } else {
        // The ink window near the grip: clear when dry, blue when filled.
        Box window{x(0.35), -T * 0.3, L * 0.14, T * 0.6};
        c.roundRect(window, T * 0.15, ink ? blueInk : kGlass.lighter(0.3));
        if (ink) c.rect({window.x + window.w * 0.1, window.y + window.h * 0.15, window.w * 0.8, window.h * 0.2}, blueInk.lighter(0.45));
        c.roundRectStroke(window, T * 0.15, kBrass.darker(0.2), lw);
    }
    // The grip, tapering towards the nib.
    c.polygon({x(0.56), -T * 0.42, x(0.76), -T * 0.3, x(0.76), T * 0.3, x(0.56), T * 0.42}, barrel.lighter(0.2));
    // The nib: a brass point with its slit and breather hole.
    Rgb gold{0.92, 0.74, 0.3};
    c.polygon({x(0.75), -T * 0.36, x(0.9), -T * 0.2, x(1.0), 0, x(0.9), T * 0.2, x(0.75), T * 0.36}, gold);
    c.polyline({x(0.75), -T * 0.36, x(0.9), -T * 0.2, x(1.0), 0, x(0.9), T * 0.2, x(0.75), T * 0.36}, gold.darker(0.45), lw);
    c.line(x(0.84), 0, x(0.995), 0, ink ? blueInk : gold.darker(0.55), std::max(1.0, T * (ink ? 0.1 : 0.06)));
    c.circle(x(0.83), 0, T * 0.07, ink ? blueInk : gold.darker(0.55));
    if (ink) {
        c.circle(x(1.0) + T * 0.14, T * 0.06, T * 0.2, blueInk);  // a drop at the tip
        c.circle(x(1.0) + T * 0.08, -T * 0.01, T * 0.05, kWhite.alpha(0.7));
    }
    cairo_restore(cr);
    // The folded sheet banded round its barrel is a picture of its own in the pen's close-up,
    // laid over the pen where the band sits, the part a tap takes (the sheet, Get_Paper00_00).
    // Where the pen lies before it is taken ("sheet"), the sheet is drawn on it in that very
    // place, so the pen in the drawer shows what its close-up will offer.
    if (is(state, "sheet")) paper(c, b.sub(0.078, 0.4, 0.52, 0.52), p, "banded");
}

void paper(Canvas& c, Box b, const Palette& p, std::string_view state) {
    if (is(state, "banded")) {
        // The sheet folded small and wound round the pen's barrel (which runs from lower left to
        // upper right through the middle) under a red rubber band, its pencilled corner sticking
        // out: there is more to take from the pen.
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, b.px(0.5), b.py(0.5));
        cairo_rotate(cr, -M_PI / 4);
        double w = b.w * 0.62, h = b.w * 0.46, lw = std::max(1.5, b.w * 0.018);
        c.rect({-w / 2 + b.w * 0.03, -h / 2 + b.w * 0.045, w, h}, Rgb{0, 0, 0, 0.25});
        c.rect({-w / 2, -h / 2, w, h}, kPaper);
        c.line(-w / 2, 0, w / 2, 0, kPaper.darker(0.12), lw);  // the fold over the barrel
        c.polygon({w / 2, -h / 2, w / 2 + b.w * 0.2, -h * 0.85, w / 2, h * 0.1}, kPaper.darker(0.08));  // the corner sticking out
        c.polyline({w * 0.1, -h / 2, w / 2 + b.w * 0.15, -h * 0.75}, kBlack.lighter(0.4), lw);
        c.polyline({-w / 2, -h / 2, w / 2, -h / 2, w / 2, h / 2, -w / 2, h / 2, -w / 2, -h / 2}, kPaper.darker(0.3), lw);
        c.rect({-w * 0.07, -h / 2 - b.w * 0.02, w * 0.14, h + b.w * 0.04}, kRed.darker(0.2));  // the band
        cairo_restore(cr);
        return;
    }
    if (is(state, "cut")) {
        c.polygon({b.px(0.5), b.py(0.1), b.px(0.85), b.py(0.5), b.px(0.5), b.py(0.9), b.px(0.15), b.py(0.5)}, kPaper);
        c.ring(b.px(0.5), b.py(0.5), b.w * 0.08, p.ink.alpha(0.4), 2);
        return;
    }
    c.rect(b.sub(0.15, 0.15, 0.7, 0.7), kPaper);
    c.polyline({b.px(0.5), b.py(0.2), b.px(0.8), b.py(0.5), b.px(0.5), b.py(0.8), b.px(0.2), b.py(0.5), b.px(0.5), b.py(0.2)},
               p.ink.alpha(0.5), 2);
}

void fork(Canvas& c, Box b, const Palette& p, std::string_view state) {
    bool big = is(state, "big");
    Box f = forkBox(b.sub(0.05, 0.05, 0.9, 0.9), big);
    Rgb steel = kMetal.lighter(0.1);
    forkShape(c, {f.x + f.w * 0.03, f.y + f.h * 0.04, f.w, f.h}, big, Rgb{0, 0, 0, 0.25});
    forkShape(c, f, big, steel, kMetal.darker(0.55), std::max(1.0, b.w * 0.012));
    if (big) {
        // The carving fork's handle is dark wood held by three brass rivets.
        Box handle = f.sub(0.435, 0.6, 0.13, 0.38);
        c.roundRect(handle, handle.w * 0.3, kCoffee.lighter(0.2));
        for (int i = 0; i < 3; ++i) c.circle(handle.px(0.5), handle.py(0.2 + i * 0.3), handle.w * 0.18, kBrass);
    } else {
        c.line(f.px(0.5), f.py(0.47), f.px(0.5), f.py(0.78), steel.lighter(0.5), std::max(1.0, f.w * 0.015));
    }
}

void converter(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.rect(b.sub(0.4, 0.15, 0.2, 0.6), kGlass.darker(0.2).alpha(0.9));
    c.rect(b.sub(0.42, 0.4, 0.16, 0.33), kBlue);
    c.rect(b.sub(0.38, 0.72, 0.24, 0.12), kMetal.darker(0.2));
    c.rect(b.sub(0.44, 0.06, 0.12, 0.1), kBrass);
}

void matches(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.rect(b.sub(0.2, 0.3, 0.6, 0.45), kRed);
    c.rect(b.sub(0.2, 0.68, 0.6, 0.07), kBrown);
    for (int i = 0; i < 4; ++i) {
        c.line(b.px(0.3 + i * 0.13), b.py(0.3), b.px(0.3 + i * 0.13), b.py(0.15), kYellow.lighter(0.3), b.w * 0.03);
        c.circle(b.px(0.3 + i * 0.13), b.py(0.14), b.w * 0.03, kRed.darker(0.3));
    }
}

void beans(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.roundRect(b.sub(0.25, 0.2, 0.5, 0.65), b.w * 0.05, kPaper.darker(0.15));
    const double spots[][2] = {{0.4, 0.45}, {0.58, 0.42}, {0.48, 0.6}, {0.62, 0.65}, {0.38, 0.7}};
    for (auto& s : spots) {
        c.ellipse({b.px(s[0]) - b.w * 0.06, b.py(s[1]) - b.h * 0.045, b.w * 0.12, b.h * 0.09}, kCoffee);
        c.line(b.px(s[0]) - b.w * 0.04, b.py(s[1]), b.px(s[0]) + b.w * 0.04, b.py(s[1]), kCoffee.lighter(0.3), 2);
    }
}

void powder(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.roundRect(b.sub(0.25, 0.25, 0.5, 0.6), b.w * 0.05, kPaper.darker(0.1));
    c.polygon({b.px(0.3), b.py(0.55), b.px(0.5), b.py(0.38), b.px(0.7), b.py(0.55), b.px(0.7), b.py(0.8), b.px(0.3), b.py(0.8)}, kCoffee.lighter(0.15));
}

void icedCoffee(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.polygon({b.px(0.3), b.py(0.2), b.px(0.7), b.py(0.2), b.px(0.64), b.py(0.88), b.px(0.36), b.py(0.88)}, kGlass);
    c.polygon({b.px(0.32), b.py(0.35), b.px(0.68), b.py(0.35), b.px(0.64), b.py(0.86), b.px(0.36), b.py(0.86)}, kCoffee.lighter(0.2));
    c.rect(b.sub(0.4, 0.4, 0.1, 0.1), kWhite.alpha(0.7));
    c.rect(b.sub(0.52, 0.5, 0.1, 0.1), kWhite.alpha(0.7));
    c.line(b.px(0.58), b.py(0.08), b.px(0.55), b.py(0.6), kRed, b.w * 0.025);
}

void key(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Rgb metal = is(state, "gold") ? kBrass : kMetal.darker(0.1);
    c.ring(b.px(0.3), b.py(0.5), b.w * 0.14, metal, b.w * 0.06);
    c.line(b.px(0.44), b.py(0.5), b.px(0.85), b.py(0.5), metal, b.w * 0.06);
    c.line(b.px(0.72), b.py(0.5), b.px(0.72), b.py(0.62), metal, b.w * 0.05);
    c.line(b.px(0.82), b.py(0.5), b.px(0.82), b.py(0.65), metal, b.w * 0.05);
}

void driver(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.roundRect(b.sub(0.15, 0.42, 0.35, 0.16), b.h * 0.06, kRed);
    c.line(b.px(0.5), b.py(0.5), b.px(0.85), b.py(0.5), kMetal.darker(0.2), b.w * 0.04);
    c.line(b.px(0.85), b.py(0.44), b.px(0.85), b.py(0.56), kMetal.darker(0.2), b.w * 0.03);
}

void nameTag(Canvas& c, Box b, const Palette& p, std::string_view state) {
    // Large in its box, so the sticker and its curled corner read on the item bar.
    tagCard(c, b.sub(0.06, 0.22, 0.88, 0.54), !is(state, "examined"));
}

// A sealed envelope; being cut ("cutting"), a slit running in from its right end along the top
// where the scissors are, the rest of the line still to go; cut open ("cut"), its top strip off
// and curled away, the slit open over the record inside.
void envelope(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Box e = b.sub(0.12, 0.28, 0.76, 0.46);
    double line = std::max(1.5, e.w * 0.008), cutY = e.py(0.1);
    bool cut = is(state, "cut");
    if (cut) {
        // The record's rim shows in the open slit, the strip cut off lies curled above.
        c.rect({e.x, cutY - e.h * 0.04, e.w, e.h * 0.08}, p.ink.darker(0.4));
        cairo_save(c.cr());
        cairo_rectangle(c.cr(), e.x, e.y - e.h, e.w, cutY - e.y + e.h);
        cairo_clip(c.cr());
        c.circle(e.px(0.5), cutY + e.w * 0.3, e.w * 0.36, kBlack);
        c.ring(e.px(0.5), cutY + e.w * 0.3, e.w * 0.3, kBlack.lighter(0.3), line);
        cairo_restore(c.cr());
        Box strip{e.px(0.58), e.y - e.h * 0.42, e.w * 0.5, e.h * 0.1};
        cairo_save(c.cr());
        cairo_translate(c.cr(), strip.px(0.5), strip.py(0.5));
        cairo_rotate(c.cr(), -0.35);
        c.rect({-strip.w / 2, -strip.h / 2, strip.w, strip.h}, kPaper.darker(0.1));
        c.polyline({-strip.w / 2, strip.h / 2, strip.w / 2, strip.h / 2}, p.ink.alpha(0.4), line);
        cairo_restore(c.cr());
        c.rect({e.x, cutY, e.w, e.y + e.h - cutY}, kPaper.darker(0.05));
    } else {
        c.rect(e, kPaper.darker(0.05));
    }
    c.polyline({e.x, cut ? cutY : e.y, e.px(cut ? 0.12 : 0), cut ? cutY : e.y, e.px(0.5), e.py(0.55), e.px(cut ? 0.88 : 1), cut ? cutY : e.y,
                e.x + e.w, cut ? cutY : e.y},
               p.ink.alpha(0.5), 3);
    c.circle(e.px(0.5), e.py(0.55), e.w * 0.06, kRed);
    if (is(state, "cutting")) {
        // the slit so far, from the right end, and the dashes of the cut still to come
        c.line(e.px(0.62), cutY, e.x + e.w, cutY, p.ink.darker(0.3), line * 1.6);
        for (double f = 0.04; f < 0.58; f += 0.07) c.line(e.px(f), cutY, e.px(f + 0.035), cutY, p.ink.alpha(0.45), line);
    }
}

void record(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.circle(b.px(0.5), b.py(0.5), b.w * 0.42, kBlack);
    for (int i = 1; i < 4; ++i) c.ring(b.px(0.5), b.py(0.5), b.w * (0.15 + i * 0.07), kBlack.lighter(0.25), 1.5);
    c.circle(b.px(0.5), b.py(0.5), b.w * 0.12, kRed);
    c.circle(b.px(0.5), b.py(0.5), b.w * 0.02, kWhite);
}

void pudding(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.ellipse(b.sub(0.08, 0.7, 0.84, 0.16), kGlass.darker(0.2).alpha(0.9));
    c.polygon({b.px(0.32), b.py(0.35), b.px(0.68), b.py(0.35), b.px(0.75), b.py(0.75), b.px(0.25), b.py(0.75)}, kYellow.lighter(0.2));
    c.ellipse(b.sub(0.32, 0.3, 0.36, 0.1), kCoffee.lighter(0.25));
    c.circle(b.px(0.5), b.py(0.24), b.w * 0.06, kRed);
    c.ellipse(b.sub(0.12, 0.6, 0.2, 0.12), kWhite);
    c.ellipse(b.sub(0.68, 0.6, 0.2, 0.12), kPink);
}

// The five bonus hats: a top hat, a bowler, a beret, a cap and a party cone, each in its colour.
void hat(Canvas& c, Box b, const Palette& p, std::string_view state) {
    Rgb colour = p.accent;
    int n = state.size() == 1 ? state[0] - '0' : 1;
    switch (n) {
    case 2:  // bowler: a dome on a narrow curled brim
        c.ellipse(b.sub(0.15, 0.64, 0.7, 0.14), colour.darker(0.3));
        c.ellipse(b.sub(0.24, 0.26, 0.52, 0.62), colour);
        c.rect(b.sub(0.2, 0.57, 0.6, 0.14), colour);
        c.rect(b.sub(0.24, 0.55, 0.52, 0.07), kWhite);
        c.ellipse(b.sub(0.32, 0.32, 0.14, 0.12), colour.lighter(0.35));
        break;
    case 3:  // beret: a wide flat disc tipped to one side, with a stalk
        c.ellipse(b.sub(0.08, 0.4, 0.84, 0.34), colour);
        c.ellipse(b.sub(0.2, 0.62, 0.6, 0.14), colour.darker(0.3));
        c.ellipse(b.sub(0.2, 0.44, 0.4, 0.12), colour.lighter(0.3));
        c.line(b.px(0.55), b.py(0.41), b.px(0.6), b.py(0.3), colour.darker(0.3), b.w * 0.05);
        break;
    case 4:  // cap: a round crown and a long peak to the right
        c.ellipse(b.sub(0.45, 0.58, 0.48, 0.14), colour.darker(0.3));
        c.ellipse(b.sub(0.12, 0.3, 0.56, 0.5), colour);
        c.rect(b.sub(0.12, 0.55, 0.56, 0.12), colour);
        c.rect(b.sub(0.12, 0.6, 0.56, 0.07), kWhite);
        c.circle(b.px(0.4), b.py(0.3), b.w * 0.04, colour.darker(0.3));
        break;
    case 5:  // party cone with a pompom
        c.polygon({b.px(0.5), b.py(0.14), b.px(0.76), b.py(0.78), b.px(0.24), b.py(0.78)}, colour);
        c.line(b.px(0.38), b.py(0.5), b.px(0.62), b.py(0.5), kWhite, b.w * 0.05);
        c.line(b.px(0.32), b.py(0.66), b.px(0.68), b.py(0.66), kWhite, b.w * 0.05);
        c.ellipse(b.sub(0.2, 0.74, 0.6, 0.08), colour.darker(0.3));
        c.circle(b.px(0.5), b.py(0.14), b.w * 0.07, kWhite);
        break;
    default:  // top hat: a tall crown on a wide brim
        c.ellipse(b.sub(0.1, 0.62, 0.8, 0.18), colour.darker(0.25));
        c.roundRect(b.sub(0.25, 0.18, 0.5, 0.52), b.w * 0.05, colour);
        c.rect(b.sub(0.25, 0.55, 0.5, 0.08), kWhite);
        break;
    }
}

// The roaster's drum seen through its round window, full of beans: the cut-in turns it while
// the beans roast, over the same window drawn in its frame.
void roasterDrum(Canvas& c, Box b, const Palette& p, std::string_view state) {
    double cx = b.px(0.5), cy = b.py(0.5), r = b.minSide() * 0.47;
    c.circle(cx, cy, r, kMetal.darker(0.45));
    c.circle(cx, cy, r * 0.86, Rgb{0.2, 0.12, 0.08});
    // The beans heaped at the bottom and carried up one side by the turning drum.
    const double beans[][3] = {{0.0, 0.55, 0.2},  {-0.3, 0.5, 1.1}, {0.3, 0.5, 2.0},  {-0.55, 0.3, 0.4}, {0.55, 0.3, 2.6},
                               {-0.15, 0.3, 1.7}, {0.15, 0.28, 0.9}, {0.4, 0.05, 1.3}, {0.6, -0.15, 0.2}, {0.5, -0.4, 2.2},
                               {-0.4, 0.1, 2.9},  {0.1, 0.05, 0.5}};
    Rgb roast = is(state, "green") ? Rgb{0.55, 0.55, 0.3} : Rgb{0.45, 0.27, 0.14};
    for (auto& bn : beans) {
        double bx = cx + bn[0] * r * 0.75, by = cy + bn[1] * r * 0.75, a = bn[2], w = r * 0.2;
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, bx, by);
        cairo_rotate(cr, a);
        c.ellipse({-w / 2, -w * 0.35, w, w * 0.7}, roast);
        c.line(-w * 0.35, 0, w * 0.35, 0, roast.darker(0.4), std::max(1.0, w * 0.08));
        cairo_restore(cr);
    }
    // Vanes inside the drum, and the glass's glint.
    for (int k = 0; k < 3; ++k) {
        double a = k * 2 * M_PI / 3 + 0.3;
        c.line(cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, cx + std::cos(a) * r * 0.84, cy + std::sin(a) * r * 0.84,
               kMetal.darker(0.2), r * 0.06);
    }
    c.ring(cx, cy, r * 0.93, kMetal.lighter(0.1), r * 0.1);
    c.ellipse({cx - r * 0.55, cy - r * 0.7, r * 0.5, r * 0.22}, kWhite.alpha(0.25));
}

void crank(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.line(b.px(0.5), b.py(0.5), b.px(0.5), b.py(0.12), kMetal.darker(0.3), b.w * 0.08);
    c.circle(b.px(0.5), b.py(0.5), b.w * 0.1, kMetal.darker(0.4));
    c.circle(b.px(0.5), b.py(0.12), b.w * 0.08, p.trim.darker(0.2));
}

// Lock pieces

void wheel(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.roundRect(b.sub(0.05, 0.05, 0.9, 0.9), b.w * 0.12, kWhite);
    c.roundRectStroke(b.sub(0.05, 0.05, 0.9, 0.9), b.w * 0.12, p.ink, b.w * 0.03);
}

void dial(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.circle(b.px(0.5), b.py(0.5), b.w * 0.45, kMetal.darker(0.1));
    c.circle(b.px(0.5), b.py(0.5), b.w * 0.35, kMetal.lighter(0.2));
    c.polygon({b.px(0.5), b.py(0.08), b.px(0.44), b.py(0.22), b.px(0.56), b.py(0.22)}, kRed);
}

void handHour(Canvas& c, Box b, const Palette& p, std::string_view) {
    c.line(b.px(0.5), b.py(0.5), b.px(0.5), b.py(0.22), p.ink, b.w * 0.07);
    c.circle(b.px(0.5), b.py(0.5), b.w * 0.06, p.ink);
}

void handMinute(Canvas& c, Box b, const Palette& p, std::string_view) {
    minuteHand(c, b.px(0.5), b.py(0.5), 0, b.h * 0.44, b.w * 0.04, kClockRed);
    c.circle(b.px(0.5), b.py(0.5), b.w * 0.045, kClockRed);
}

const std::map<std::string, Fn, std::less<>>& motifs() {
    static const std::map<std::string, Fn, std::less<>> table = {
        {"door", [](Canvas& c, Box b, const Palette& p, std::string_view s) { door(c, b, p, s, DoorLock::Key); }},
        {"door_small_fork", [](Canvas& c, Box b, const Palette& p, std::string_view s) { door(c, b, p, s, DoorLock::SmallFork); }},
        {"door_big_fork", [](Canvas& c, Box b, const Palette& p, std::string_view s) { door(c, b, p, s, DoorLock::BigFork); }},
        {"door_open_way", [](Canvas& c, Box b, const Palette& p, std::string_view s) { door(c, b, p, s, DoorLock::None); }},
        {"signboard", signboard},
        {"plant", plant},
        {"box", [](Canvas& c, Box b, const Palette& p, std::string_view s) { box(c, b, p, s, BoxLock::Diamond); }},
        {"box_wheels", [](Canvas& c, Box b, const Palette& p, std::string_view s) { box(c, b, p, s, BoxLock::Wheels); }},
        {"chip", [](Canvas& c, Box b, const Palette& p, std::string_view) { paintChip(c, b.sub(0.05, 0.05, 0.9, 0.9), p.accent); }},
        {"box_tiles", [](Canvas& c, Box b, const Palette& p, std::string_view s) { box(c, b, p, s, BoxLock::Tiles); }},
        {"box_stuck", [](Canvas& c, Box b, const Palette& p, std::string_view s) { box(c, b, p, s, BoxLock::Stuck); }},
        {"lamp", lamp},
        {"sample_case", sampleCase},
        {"mailbox", mailbox},
        {"umbrella_stand", umbrellaStand},
        {"note", note},
        {"cup", cup},
        {"dog", dog},
        {"ticket", ticket},
        {"bear", bear},
        {"gramophone", gramophone},
        {"roaster_drum", roasterDrum},
        {"siphon", siphon},
        {"register", reg},
        {"shelf", shelf},
        {"compartment0", [](Canvas& c, Box b, const Palette& p, std::string_view s) { compartment(c, b, p, s, 0); }},
        {"compartment1", [](Canvas& c, Box b, const Palette& p, std::string_view s) { compartment(c, b, p, s, 1); }},
        {"compartment2", [](Canvas& c, Box b, const Palette& p, std::string_view s) { compartment(c, b, p, s, 2); }},
        {"compartment3", [](Canvas& c, Box b, const Palette& p, std::string_view s) { compartment(c, b, p, s, 3); }},
        {"pig", pig},
        {"ashtray", ashtray},
        {"ashtray_card", ashtrayCard},
        {"lamps", lamps},
        {"clock", clockWithDial},
        {"memo", memo},
        {"mill", mill},
        {"phone", phone},
        {"roaster", roaster},
        {"flag", flag},
        {"camera", camera},
        {"calendar", calendar},
        {"seal", seal},
        {"scissors", scissors},
        {"plant_scissors", plantWithScissors},
        {"umbrella", umbrella},
        {"knob", knob},
        {"cookie", cookie},
        {"handle", handle},
        {"battery", battery},
        {"plate", plate},
        {"pen", pen},
        {"paper", paper},
        {"fork", fork},
        {"converter", converter},
        {"matches", matches},
        {"beans", beans},
        {"powder", powder},
        {"iced_coffee", icedCoffee},
        {"key", key},
        {"driver", driver},
        {"name_tag", nameTag},
        {"envelope", envelope},
        {"record", record},
        {"pudding", pudding},
        {"hat", hat},
        {"crank", crank},
        {"wheel", wheel},
        {"dial", dial},
        {"hour_hand", handHour},
        {"minute_hand", handMinute},
    };
    return table;
}

void star(Canvas& c, Box b, Rgb colour, int points, double inner) {
    std::vector<double> xy;
    for (int i = 0; i < points * 2; ++i) {
        double a = (i * 180.0 / points - 90) * M_PI / 180;
        double r = (i % 2 ? inner : 1.0) * b.w * 0.45;
        xy.push_back(b.px(0.5) + std::cos(a) * r);
        xy.push_back(b.py(0.52) + std::sin(a) * r);
    }
    c.polygon(xy, colour);
}

void arrow(Canvas& c, Box b, Rgb colour, double degrees) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, b.px(0.5), b.py(0.5));
    cairo_rotate(cr, degrees * M_PI / 180);
    double s = b.minSide();
    c.polygon({0, -s * 0.4, s * 0.35, 0, s * 0.12, 0, s * 0.12, s * 0.38, -s * 0.12, s * 0.38, -s * 0.12, 0, -s * 0.35, 0},
              colour);
    cairo_restore(cr);
}

// A dog's paw print, its toes pointing `degrees` clockwise from up: a broad heel pad and four
// toes fanned out in front of it, as the dog of the calendar leaves them.
void paw(Canvas& c, Box b, Rgb ink, double degrees) {
    Box s = b.square();
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, s.px(0.5), s.py(0.5));
    cairo_rotate(cr, degrees * M_PI / 180);
    double u = s.w;
    // The heel pad: wide, with the three lobes of a real one along its back edge.
    c.ellipse({-u * 0.22, u * 0.0, u * 0.44, u * 0.3}, ink);
    for (double fx : {-0.12, 0.0, 0.12}) c.circle(u * fx, u * 0.26, u * 0.08, ink);
    const double toes[4][2] = {{-0.29, -0.1}, {-0.11, -0.3}, {0.11, -0.3}, {0.29, -0.1}};
    for (auto& t : toes) c.ellipse({u * t[0] - u * 0.085, u * t[1] - u * 0.11, u * 0.17, u * 0.22}, ink);
    cairo_restore(cr);
}

}  // namespace

bool drawMotif(Canvas& c, std::string_view motif, Box b, const Palette& p, std::string_view state) {
    auto it = motifs().find(motif);
    if (it == motifs().end()) return false;
    it->second(c, b, p, state);
    return true;
}

bool drawSymbol(Canvas& c, std::string_view symbol, Box b, Rgb colour) {
    Box s = b.square();
    if (symbol.substr(0, 5) == "lamp:") {
        // A lamp lit in a colour, over the same lamp unlit: the lamp fills the picture round the
        // symbol's box (a third of it again on each side), its glow to the picture's edge.
        Rgb fill;
        if (!parseColour(symbol.substr(5), fill)) return false;
        pendantLamp(c, s.sub(-1.0 / 3, -1.0 / 3, 5.0 / 3, 5.0 / 3), fill, true);
        return true;
    }
    if (symbol.substr(0, 7) == "colour:") {
        Rgb fill;
        if (!parseColour(symbol.substr(7), fill)) return false;
        c.circle(s.px(0.5), s.py(0.5), s.w * 0.4, fill);
        return true;
    }
    if (symbol == "circle") c.circle(s.px(0.5), s.py(0.5), s.w * 0.38, colour);
    else if (symbol == "ring") c.ring(s.px(0.5), s.py(0.5), s.w * 0.34, colour, s.w * 0.1);
    else if (symbol == "dot") c.circle(s.px(0.5), s.py(0.5), s.w * 0.22, colour);
    else if (symbol == "bead") {
        // A round bead in the given colour under a darker rim; drawn white, it takes any tint.
        c.circle(s.px(0.5), s.py(0.5), s.w * 0.48, colour.darker(0.55));
        c.circle(s.px(0.5), s.py(0.5), s.w * 0.4, colour);
    }
    else if (symbol == "square") c.rect(s.sub(0.15, 0.15, 0.7, 0.7), colour);
    else if (symbol == "triangle") c.polygon({s.px(0.5), s.py(0.12), s.px(0.9), s.py(0.85), s.px(0.1), s.py(0.85)}, colour);
    else if (symbol == "diamond") c.polygon({s.px(0.5), s.py(0.08), s.px(0.88), s.py(0.5), s.px(0.5), s.py(0.92), s.px(0.12), s.py(0.5)}, colour);
    else if (symbol == "star") star(c, s, colour, 5, 0.45);
    else if (symbol == "sun") {
        star(c, s, colour, 12, 0.7);
        c.circle(s.px(0.5), s.py(0.52), s.w * 0.25, colour.lighter(0.3));
    } else if (symbol == "heart") {
        c.circle(s.px(0.33), s.py(0.38), s.w * 0.2, colour);
        c.circle(s.px(0.67), s.py(0.38), s.w * 0.2, colour);
        c.polygon({s.px(0.14), s.py(0.45), s.px(0.86), s.py(0.45), s.px(0.5), s.py(0.9)}, colour);
    } else if (symbol == "moon") {
        c.circle(s.px(0.5), s.py(0.5), s.w * 0.38, colour);
        c.circle(s.px(0.66), s.py(0.4), s.w * 0.32, kWhite);
    } else if (symbol == "cloud") {
        c.circle(s.px(0.35), s.py(0.55), s.w * 0.2, colour);
        c.circle(s.px(0.55), s.py(0.45), s.w * 0.24, colour);
        c.circle(s.px(0.72), s.py(0.58), s.w * 0.17, colour);
        c.rect(s.sub(0.3, 0.55, 0.45, 0.2), colour);
    } else if (symbol == "drop") {
        c.circle(s.px(0.5), s.py(0.62), s.w * 0.26, colour);
        c.polygon({s.px(0.5), s.py(0.1), s.px(0.74), s.py(0.55), s.px(0.26), s.py(0.55)}, colour);
    } else if (symbol == "cross") {
        c.line(s.px(0.2), s.py(0.2), s.px(0.8), s.py(0.8), colour, s.w * 0.14);
        c.line(s.px(0.8), s.py(0.2), s.px(0.2), s.py(0.8), colour, s.w * 0.14);
    } else if (symbol == "candle" || symbol == "candle_lit") {
        // A candle, its wick bare or burning.
        c.rect(s.sub(0.36, 0.42, 0.28, 0.5), Rgb{0.97, 0.95, 0.88});
        c.roundRectStroke(s.sub(0.36, 0.42, 0.28, 0.5), 2, colour, s.w * 0.03);
        c.line(s.px(0.5), s.py(0.42), s.px(0.5), s.py(0.34), colour, s.w * 0.03);
        if (symbol == "candle_lit") flame(c, s.sub(0.38, 0.06, 0.24, 0.3));
    } else if (symbol == "flame") flame(c, b);  // filling its box, not a square
    else if (symbol == "on") c.rect(s.sub(0.1, 0.1, 0.8, 0.8), colour);
    else if (symbol == "off") c.roundRectStroke(s.sub(0.12, 0.12, 0.76, 0.76), s.w * 0.05, colour, s.w * 0.06);
    else if (symbol == "arrow_up") arrow(c, s, colour, 0);
    else if (symbol == "arrow_right") arrow(c, s, colour, 90);
    else if (symbol == "arrow_down") arrow(c, s, colour, 180);
    else if (symbol == "arrow_left") arrow(c, s, colour, 270);
    else if (symbol == "paw_up") paw(c, s, colour, 0);
    else if (symbol == "paw_right") paw(c, s, colour, 90);
    else if (symbol == "paw_down") paw(c, s, colour, 180);
    else if (symbol == "paw_left") paw(c, s, colour, 270);
    else if (symbol == "camera") {
        // A camera in the glyph's colour, its lens a dark eye: the header's album button.
        const Rgb hole{0.23, 0.15, 0.1};
        c.roundRect(s.sub(0.3, 0.2, 0.24, 0.16), s.w * 0.04, colour);
        c.roundRect(s.sub(0.08, 0.3, 0.84, 0.52), s.w * 0.1, colour);
        c.circle(s.px(0.5), s.py(0.56), s.w * 0.18, hole);
        c.ring(s.px(0.5), s.py(0.56), s.w * 0.1, colour, s.w * 0.045);
        c.circle(s.px(0.77), s.py(0.4), s.w * 0.04, hole);
    } else return false;
    return true;
}

void clockBezel(Canvas& c, double cx, double cy, double r) {
    const Rgb enamel{0.10, 0.40, 0.34};
    c.circle(cx + r * 0.03, cy + r * 0.05, r, Rgb{0, 0, 0, 0.28});
    c.circle(cx, cy, r, kBrass.darker(0.1));
    c.ring(cx, cy, r * 0.985, kBrass.darker(0.45), std::max(1.0, r * 0.03));
    c.circle(cx, cy, r * 0.94, enamel);
    c.ring(cx, cy, r * 0.85, kBrass.lighter(0.1), std::max(1.0, r * 0.035));
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 2;
        c.circle(cx + std::sin(a) * r * 0.895, cy - std::cos(a) * r * 0.895, std::max(1.0, r * 0.035), kBrass.lighter(0.25));
    }
}

const Rgb kClockRed{0.65, 0.15, 0.12};

void paintChip(Canvas& c, Box b, Rgb colour) {
    double r = std::min(b.w, b.h) * 0.1;
    c.roundRect(b, r, colour);
    c.rect({b.x, b.py(0.72), b.w, b.h * 0.2}, kWhite.alpha(0.75));
    c.roundRectStroke(b, r, kBlack.alpha(0.4), std::max(1.0, b.w * 0.012));
}

Box chipSymbolBox(Box picture) { return picture.sub(0.25, 0.12, 0.5, 0.5); }

void minuteHand(Canvas& c, double cx, double cy, double degrees, double length, double width, Rgb colour) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * M_PI / 180);
    // Drawn pointing up from the pin: y runs from 0 at the pin to -length at the tip.
    const double w = width / 2, neck = 0.76, spade = width * 2.2, yn = -neck * length, h = (1 - neck) * length;
    c.polygon({-w, 0, w, 0, w, yn, -w, yn}, colour);
    // The spade: a pointed leaf wider than the shaft, with a pierced eye when it is big enough
    // to show one.
    c.polygon({0, yn + h * 0.12, -spade, yn - h * 0.3, 0, -length, spade, yn - h * 0.3}, colour);
    if (width >= 4) c.circle(0, yn - h * 0.3, width * 0.4, colour.lighter(0.6));
    cairo_restore(cr);
}

void pendantLamp(Canvas& c, Box square, Rgb colour, bool lit) {
    Box s = square.square();
    double cx = s.px(0.5), cy = s.py(0.6), r = s.w * 0.3;
    if (lit) {
        c.circle(cx, cy, s.w * 0.5, colour.lighter(0.4).alpha(0.3));
        c.circle(cx, cy, s.w * 0.4, colour.lighter(0.3).alpha(0.45));
    } else {
        c.circle(cx + r * 0.1, cy + r * 0.16, r, Rgb{0, 0, 0, 0.22});
    }
    // The cap, a little brass cone over the glass.
    c.polygon({s.px(0.44), s.py(0.1), s.px(0.56), s.py(0.1), s.px(0.62), s.py(0.34), s.px(0.38), s.py(0.34)}, kBrass.darker(lit ? 0 : 0.2));
    c.rect({s.px(0.37), s.py(0.32), s.w * 0.26, s.h * 0.05}, kBrass.darker(0.4));
    Rgb glass = lit ? colour.lighter(0.25) : colour.darker(0.45);
    c.circle(cx, cy, r, glass);
    c.ring(cx, cy, r, lit ? colour.darker(0.25) : colour.darker(0.7), std::max(1.0, r * 0.08));
    // The filament on its two wires: glowing when lit, a thin dark wire when not.
    Rgb wire = lit ? kWhite.alpha(0.95) : kBlack.alpha(0.4);
    double lw = std::max(1.0, r * 0.06);
    c.line(cx - r * 0.3, cy - r * 0.9, cx - r * 0.3, cy - r * 0.05, wire.alpha(wire.a * 0.6), lw);
    c.line(cx + r * 0.3, cy - r * 0.9, cx + r * 0.3, cy - r * 0.05, wire.alpha(wire.a * 0.6), lw);
    c.polyline({cx - r * 0.3, cy - r * 0.05, cx - r * 0.15, cy + r * 0.2, cx, cy - r * 0.05, cx + r * 0.15, cy + r * 0.2, cx + r * 0.3, cy - r * 0.05},
               wire, lw * 1.3);
    c.circle(cx - r * 0.4, cy - r * 0.35, r * 0.16, kWhite.alpha(lit ? 0.85 : 0.35));
}

std::vector<std::string> knownMotifs() {
    std::vector<std::string> out;
    for (auto& [name, fn] : motifs()) out.push_back(name);
    return out;
}

}  // namespace pelora::content
