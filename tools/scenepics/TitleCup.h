#pragma once
// The title's coffee cup (the ones in the café's window), shared by the title pictures and the
// desktop icon so that the icon shows the same cup.
#include <cairo.h>

#include <cmath>

namespace pelora::titleart {

// A cup with its saucer centred at (x, y), s times its size in the title's background, in the
// current source colour; with steam, three white wisps rise from it.
inline void cup(cairo_t* c, double x, double y, double s, bool steam = true) {
    cairo_move_to(c, x - 30 * s, y - 30 * s);
    cairo_line_to(c, x + 30 * s, y - 30 * s);
    cairo_curve_to(c, x + 28 * s, y + 10 * s, x + 18 * s, y + 22 * s, x, y + 22 * s);
    cairo_curve_to(c, x - 18 * s, y + 22 * s, x - 28 * s, y + 10 * s, x - 30 * s, y - 30 * s);
    cairo_fill(c);
    cairo_set_line_width(c, 7 * s);
    cairo_arc(c, x + 32 * s, y - 12 * s, 12 * s, -M_PI / 2, M_PI / 2);
    cairo_stroke(c);
    cairo_save(c);
    cairo_translate(c, x, y + 26 * s);
    cairo_scale(c, 48 * s, 8 * s);
    cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(c);
    cairo_fill(c);
    if (!steam) return;
    cairo_set_source_rgba(c, 1, 1, 1, 0.7);
    cairo_set_line_width(c, 4 * s);
    for (int i = -1; i <= 1; ++i) {
        double sx = x + i * 14 * s;
        cairo_move_to(c, sx, y - 40 * s);
        cairo_curve_to(c, sx - 10 * s, y - 55 * s, sx + 10 * s, y - 65 * s, sx, y - 80 * s);
        cairo_stroke(c);
    }
}

}  // namespace pelora::titleart
