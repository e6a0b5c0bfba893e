// Draws the title scene's pictures into data/scenes/PL00_TitleScene/. The pictures are committed;
// run this by hand after changing it:  <build>/pelora_scenepics [--out DIR]
//
//   Background.png  the coffee house at dusk, seen from the street (the picture the intro blurs)
//   TitleLogo.png   the game's name in both languages, on a transparent ground
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "TitleCup.h"

namespace {

// Paints two PNG pictures with cairo, a full street scene and a logo on a transparent ground, and
// writes them into one directory. Small helpers set a colour, fill rectangles, centre outlined
// text and draw the shared cup; the two picture functions call them in back-to-front order, since
// later paint covers earlier paint. They all work on one cairo context, whose source colour and
// line width carry over from call to call, so a colour has to be set before each shape. Positions
// are fixed pixel coordinates, so moving one object usually means moving its neighbours too.
struct Rgb {
    double r, g, b;
};

// Takes 0xRRGGBB and scales each byte to 0..1, ignoring higher bits: 0x8a4b32 gives 138/255,
// 75/255 and 50/255, about 0.54, 0.29 and 0.20.
Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
void paint(cairo_t* c, Rgb k, double a = 1) { cairo_set_source_rgba(c, k.r, k.g, k.b, a); }

void box(cairo_t* c, double x, double y, double w, double h, Rgb k, double a = 1) {
    paint(c, k, a);
    cairo_rectangle(c, x, y, w, h);
    cairo_fill(c);
}

// cx is the middle of the text, but y is the top of its layout box, not the baseline. An outline
// of 0 skips the stroke.
void text(cairo_t* c, const std::string& s, const char* font, double cx, double y, Rgb fill, double outline = 0,
          Rgb stroke = {0, 0, 0}) {
    PangoLayout* l = pango_cairo_create_layout(c);
    PangoFontDescription* d = pango_font_description_from_string(font);
    pango_layout_set_font_description(l, d);
    pango_layout_set_text(l, s.c_str(), -1);
    int w, h;
    pango_layout_get_pixel_size(l, &w, &h);
    cairo_move_to(c, cx - w / 2.0, y);
    pango_cairo_layout_path(c, l);
    if (outline > 0) {
        paint(c, stroke);
        cairo_set_line_width(c, outline);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        // Stroking first and keeping the path lets the fill cover the inner half of the line, so
        // an outline of 10 shows about 5 pixels outside the letters and doesn't thin them.
        cairo_stroke_preserve(c);
    }
    paint(c, fill);
    cairo_fill(c);
    pango_font_description_free(d);
    g_object_unref(l);
}

// With steam on, the shared cup leaves the source translucent white, so whatever is drawn next
// must set its own colour.
void cup(cairo_t* c, double x, double y, double s, Rgb body) {
    paint(c, body);
    pelora::titleart::cup(c, x, y, s);
}

void background(const std::string& path) {
    const int W = 750, H = 1334;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* c = cairo_create(s);
    // Dusk sky.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 420);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.16, 0.12, 0.30);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.86, 0.52, 0.38);
    cairo_set_source(c, sky);
    cairo_paint(c);
    cairo_pattern_destroy(sky);
    for (int i = 0; i < 40; ++i) {
        // Multiplying and wrapping scatters the stars without a random generator, so each run
        // gives the same sky: i = 6 lands at x = 822 - 750 = 72, y = 426 - 260 = 166. The 260
        // keeps them above the roof line at 280.
        double x = std::fmod(i * 137.0, W), y = std::fmod(i * 71.0, 260);
        box(c, x, y, 3, 3, hex(0xfff6d8), 0.8);
    }
    // Brick front.
    box(c, 0, 300, W, H - 300, hex(0x8a4b32));
    for (int row = 0; row * 36 < H - 300; ++row) {
        double y = 300 + row * 36;
        box(c, 0, y, W, 4, hex(0x5e2f1f));
        // Odd rows shift by half a brick, so counting starts at -1: that brick begins at x = -45
        // and its highlight fills the left edge.
        for (int col = -1; col * 90 < W + 90; ++col) {
            double x = col * 90 + (row % 2 ? 45 : 0);
            box(c, x, y, 4, 36, hex(0x5e2f1f));
            box(c, x + 8, y + 8, 70, 6, hex(0xa55f43), 0.5);
        }
    }
    // Roof line and striped awning.
    box(c, 0, 280, W, 30, hex(0x3b2418));
    for (int i = 0; i < 10; ++i) box(c, i * 75, 430, 75, 110, i % 2 ? hex(0xf3e5d0) : hex(0x2f6b4f));
    for (int i = 0; i < 10; ++i) {
        paint(c, i % 2 ? hex(0xf3e5d0) : hex(0x2f6b4f));
        // With y pointing down, 0 to pi is the lower half circle, which hangs a scallop from each
        // stripe's bottom edge at 430 + 110 = 540.
        cairo_arc(c, i * 75 + 37.5, 540, 37.5, 0, M_PI);
        cairo_fill(c);
    }
    // The sign above the awning.
    box(c, 140, 330, 470, 86, hex(0x3b2418));
    box(c, 148, 338, 454, 70, hex(0xe0a458));
    text(c, "CAFÉ PELORA", "DejaVu Serif Bold 40", W / 2.0, 344, hex(0x3b2418));
    // Big warm window with cups on the sill and a shelf inside.
    box(c, 60, 620, 400, 420, hex(0x3b2418));
    cairo_pattern_t* glow = cairo_pattern_create_radial(260, 820, 20, 260, 820, 260);
    cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.86, 0.55);
    cairo_pattern_add_color_stop_rgb(glow, 1, 0.78, 0.45, 0.22);
    cairo_set_source(c, glow);
    cairo_rectangle(c, 76, 636, 368, 388);
    cairo_fill(c);
    cairo_pattern_destroy(glow);
    box(c, 76, 760, 368, 10, hex(0x5e2f1f));
    for (int i = 0; i < 6; ++i) box(c, 96 + i * 56, 700, 34, 60, i % 2 ? hex(0x6b3b25) : hex(0x2f6b4f));
    cup(c, 170, 930, 1.2, hex(0xffffff));
    cup(c, 330, 940, 0.9, hex(0xf3e5d0));
    // The window bars come after the cups and jars so that these appear behind them.
    box(c, 256, 636, 8, 388, hex(0x3b2418));
    box(c, 76, 826, 368, 8, hex(0x3b2418));
    box(c, 40, 1040, 440, 24, hex(0x3b2418));
    // The door with its round window and brass knob.
    box(c, 520, 640, 180, 420, hex(0x2a1a12));
    box(c, 532, 652, 156, 408, hex(0x2f6b4f));
    paint(c, hex(0xffdc8c));
    cairo_arc(c, 610, 740, 48, 0, 2 * M_PI);
    cairo_fill(c);
    paint(c, hex(0x2a1a12));
    cairo_set_line_width(c, 8);
    // The circle is built again because cairo_fill cleared the path.
    cairo_arc(c, 610, 740, 48, 0, 2 * M_PI);
    cairo_stroke(c);
    paint(c, hex(0xe8c46a));
    cairo_arc(c, 560, 880, 12, 0, 2 * M_PI);
    cairo_fill(c);
    box(c, 560, 960, 100, 60, hex(0xf3e5d0));
    text(c, "OPEN", "DejaVu Sans Bold 22", 610, 972, hex(0xc0392b));
    // Pavement, a plant pot, a lamp post and its light.
    box(c, 0, 1060, W, H - 1060, hex(0x4a4038));
    for (int i = 0; i < 9; ++i) box(c, i * 90, 1060, 4, H - 1060, hex(0x383028));
    box(c, 0, 1160, W, 4, hex(0x383028));
    box(c, 0, 1260, W, 4, hex(0x383028));
    box(c, 470, 990, 40, 70, hex(0xb5653b));
    paint(c, hex(0x3f8a5a));
    for (int i = 0; i < 5; ++i) {
        cairo_arc(c, 476 + i * 7, 980 - (i % 2) * 20, 16, 0, 2 * M_PI);
        cairo_fill(c);
    }
    box(c, 700, 520, 12, 540, hex(0x222222));
    cairo_pattern_t* lamp = cairo_pattern_create_radial(706, 510, 4, 706, 510, 120);
    cairo_pattern_add_color_stop_rgba(lamp, 0, 1, 0.95, 0.7, 1);
    // Alpha reaches 0 at radius 120, the same as the arc below, so the light fades out without a
    // visible rim.
    cairo_pattern_add_color_stop_rgba(lamp, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(c, lamp);
    cairo_arc(c, 706, 510, 120, 0, 2 * M_PI);
    cairo_fill(c);
    cairo_pattern_destroy(lamp);
    cairo_destroy(c);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

void logo(const std::string& path) {
    const int W = 700, H = 300;
    // A new ARGB32 surface starts fully transparent, and nothing here paints a ground.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* c = cairo_create(s);
    cup(c, W / 2.0, 70, 0.7, hex(0xf3e5d0));
    text(c, "ペローラ珈琲店からの脱出", "Noto Sans CJK JP Bold 40", W / 2.0, 112, hex(0xfff6e6), 10, hex(0x3b2418));
    text(c, "Escape from Café Pelora", "DejaVu Serif Bold Italic 34", W / 2.0, 200, hex(0xe0a458), 8, hex(0x3b2418));
    cairo_destroy(c);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = std::string(PELORA_SOURCE_DIR) + "/data/scenes/PL00_TitleScene";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A trailing --out with no directory fails this test and ends in the usage message with
        // exit code 2.
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: pelora_scenepics [--out DIR]\n");
            return 2;
        }
    }
    background(out + "/Background.png");
    logo(out + "/TitleLogo.png");
    std::printf("pelora_scenepics: wrote Background.png and TitleLogo.png to %s\n", out.c_str());
    return 0;
}
