#include "Icons.h"

#include <cmath>

#include "../scenepics/TitleCup.h"

namespace pelora::content {
namespace {

// The title's palette (the street front at dusk).
const Rgb kSkyTop{0.16, 0.12, 0.30}, kSkyLow{0.86, 0.52, 0.38};
const Rgb kBrick{0.541, 0.294, 0.196}, kMortar{0.369, 0.184, 0.122}, kBrickLight{0.647, 0.373, 0.263};
const Rgb kFrame{0.231, 0.141, 0.094};
const Rgb kGreen{0.184, 0.420, 0.310}, kCream{0.953, 0.898, 0.816};
const Rgb kGlowCentre{1.0, 0.86, 0.55}, kGlowEdge{0.78, 0.45, 0.22};
const Rgb kCup{1, 1, 1};

void linear(cairo_t* c, double y0, double y1, Rgb top, Rgb low) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, low.r, low.g, low.b);
    cairo_set_source(c, p);
    cairo_pattern_destroy(p);
}

}  // namespace

// Drawn on a 512-unit square and scaled: one picture at every size.
Bytes drawIcon(int size) {
    Canvas k(size, size, true);
    cairo_t* c = k.cr();
    const bool small = size <= 32;
    cairo_scale(c, size / 512.0, size / 512.0);

    // The tile: a rounded square the rest is clipped to.
    const double m = 16, r = 92;
    cairo_new_sub_path(c);
    cairo_arc(c, 512 - m - r, m + r, r, -M_PI / 2, 0);
    cairo_arc(c, 512 - m - r, 512 - m - r, r, 0, M_PI / 2);
    cairo_arc(c, m + r, 512 - m - r, r, M_PI / 2, M_PI);
    cairo_arc(c, m + r, m + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(c);
    cairo_clip(c);

    // Dusk sky, then the brick front below the roof line.
    linear(c, 0, 150, kSkyTop, kSkyLow);
    cairo_paint(c);
    k.rect({0, 120, 512, 392}, kBrick);
    if (!small) {
        for (int row = 0; row * 40 < 392; ++row) {
            double y = 120 + row * 40;
            k.rect({0, y, 512, 5}, kMortar);
            for (int col = -1; col * 96 < 512 + 96; ++col) {
                double x = col * 96 + (row % 2 ? 48 : 0);
                k.rect({x, y, 5, 40}, kMortar);
                k.rect({x + 10, y + 10, 74, 7}, kBrickLight.alpha(0.5));
            }
        }
    }
    k.rect({0, 104, 512, 22}, kFrame);

    // The striped awning with its scalloped edge.
    const int stripes = small ? 4 : 6;
    const double w = 512.0 / stripes, top = 126, bottom = 206;
    for (int i = 0; i < stripes; ++i) {
        Rgb colour = i % 2 ? kCream : kGreen;
        k.rect({i * w, top, w, bottom - top}, colour);
        k.sector(i * w + w / 2, bottom, w / 2, 0, 180, colour);
    }

    // The lit window in its frame, the steaming cup on the sill.
    const Box frame{84, 272, 344, 240};
    k.rect(frame, kFrame);
    const Box pane{frame.x + 18, frame.y + 18, frame.w - 36, frame.h};
    cairo_pattern_t* glow = cairo_pattern_create_radial(256, 400, 16, 256, 400, 230);
    cairo_pattern_add_color_stop_rgb(glow, 0, kGlowCentre.r, kGlowCentre.g, kGlowCentre.b);
    cairo_pattern_add_color_stop_rgb(glow, 1, kGlowEdge.r, kGlowEdge.g, kGlowEdge.b);
    cairo_set_source(c, glow);
    cairo_rectangle(c, pane.x, pane.y, pane.w, pane.h);
    cairo_fill(c);
    cairo_pattern_destroy(glow);
    k.rect({frame.x - 12, 480, frame.w + 24, 32}, kFrame);  // the sill
    cairo_set_source_rgb(c, kCup.r, kCup.g, kCup.b);
    titleart::cup(c, 256, small ? 408 : 412, small ? 2.3 : 1.9, !small);
    return k.png();
}

}  // namespace pelora::content
