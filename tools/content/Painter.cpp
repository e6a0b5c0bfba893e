/*
 * Draws shapes and text into an in-memory Cairo picture, remembers named boxes on it, and encodes
 * the result as PNG. Each shape lays a path, sets the colour and fills or strokes it, which also
 * empties the path for the next call. Everything goes through one Cairo context, so its transform
 * and clip affect all drawing, and marks are converted through them into picture pixels. Text is
 * laid out by Pango with the same options for measuring and for drawing, so heights can be asked
 * for beforehand. Encoding reads the pixels straight from the surface.
 */
#include "Painter.h"

#include <algorithm>

#include <pango/pangocairo.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <stdexcept>

namespace pelora::content {
namespace {

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Pango layouts with fixed font options: hinting follows no screen, so the same design gives the
// same pixels on every run.
PangoLayout* makeLayout(cairo_t* cr, std::string_view text, const std::string& font) {
    // The caller owns the returned layout and must release it with g_object_unref.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The options were changed on the context after the layout was made, so the layout has to be
    // told to drop what it worked out from the old ones.
    pango_layout_context_changed(layout);
    PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // The length is passed because a string_view need not end in a zero byte.
    pango_layout_set_text(layout, text.data(), int(text.size()));
    return layout;
}

}  // namespace

// Moves each channel the fraction `f` of the way to white: 0.2 with f = 0.5 gives 0.6. darker goes
// towards black in the same way, giving 0.1, and both keep the alpha.
Rgb Rgb::lighter(double f) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
Rgb Rgb::darker(double f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
Rgb Rgb::alpha(double na) const { return {r, g, b, na}; }

// Accepts "#rrggbb" and "#rrggbbaa" in either case; without the last pair alpha stays 1. "#ff8000"
// gives 1, about 0.502, 0 and alpha 1. `out` is written at the end, so a failed parse leaves it as
// it was.
bool parseColour(std::string_view text, Rgb& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    double v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        v[i] = (hi * 16 + lo) / 255.0;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Centres the square in the box: with a minSide() of 40, a 100 by 40 box at (0, 0) gives a square
// at (30, 0).
Box Box::square() const {
    double s = minSide();
    return {x + (w - s) / 2, y + (h - s) / 2, s, s};
}

Canvas::Canvas(int width, int height, bool alpha) : w_(width), h_(height), alpha_(alpha) {
    // Both formats take 32 bits a pixel, which png() relies on when it reads the rows; without
    // alpha the top byte is unused.
    surface_ = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::clear(Rgb c) {
    cairo_save(cr_);
    // SOURCE replaces the pixels instead of blending over them, so a transparent colour really
    // empties the canvas. The restore brings back the former operator for later drawing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    setColour(cr_, c);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::rect(Box b, Rgb fill) {
    cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
    setColour(cr_, fill);
    cairo_fill(cr_);
}

static void roundPath(cairo_t* cr, Box b, double r) {
    // A radius over half the shorter side would make the corners overlap. A 100 by 20 box asked
    // for radius 50 gets 10 and turns into a pill.
    r = std::min(r, std::min(b.w, b.h) / 2);
    cairo_new_sub_path(cr);
    // Angles run clockwise because y grows downwards. The corners follow from top right round to
    // top left; cairo_arc joins each to the one before with a straight line, and closing the path
    // adds the left side.
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Canvas::roundRect(Box b, double radius, Rgb fill) {
    roundPath(cr_, b, radius);
    setColour(cr_, fill);
    cairo_fill(cr_);
}

// The stroke is centred on the outline, so half of `width` falls outside the box.
void Canvas::roundRectStroke(Box b, double radius, Rgb stroke, double width) {
    roundPath(cr_, b, radius);
    setColour(cr_, stroke);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::circle(double cx, double cy, double r, Rgb fill) {
    // Starts a fresh subpath, so that no line is drawn from an earlier current point to the start
    // of the arc.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    setColour(cr_, fill);
    cairo_fill(cr_);
}

// `r` is the middle of the band: radius 10 with width 4 covers 8 to 12.
void Canvas::ring(double cx, double cy, double r, Rgb stroke, double width) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    setColour(cr_, stroke);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

// A unit circle is stretched to the box. Restoring before the fill is fine, as the path is not
// part of the saved state and keeps its shape. Width and height must not be zero: a zero scale
// puts the Cairo context into an error state that stops later drawing too.
void Canvas::ellipse(Box b, Rgb fill) {
    cairo_save(cr_);
    cairo_translate(cr_, b.x + b.w / 2, b.y + b.h / 2);
    cairo_scale(cr_, b.w / 2, b.h / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    setColour(cr_, fill);
    cairo_fill(cr_);
}

void Canvas::line(double x0, double y0, double x1, double y1, Rgb stroke, double width) {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    setColour(cr_, stroke);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::polygon(const std::vector<double>& xy, Rgb fill) {
    // Coordinates come as x, y pairs, so six numbers make the smallest polygon, a triangle. The
    // loop below skips an odd number left at the end.
    if (xy.size() < 6) return;
    cairo_move_to(cr_, xy[0], xy[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr_, xy[i], xy[i + 1]);
    cairo_close_path(cr_);
    setColour(cr_, fill);
    cairo_fill(cr_);
}

void Canvas::polyline(const std::vector<double>& xy, Rgb stroke, double width) {
    // Two points are enough here, as the line stays open.
    if (xy.size() < 4) return;
    cairo_move_to(cr_, xy[0], xy[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr_, xy[i], xy[i + 1]);
    setColour(cr_, stroke);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

// Angles start at three o'clock and run clockwise. When `toDeg` is smaller, Cairo adds full turns
// to it: 270 to 90 is drawn as 270 to 450, the right half.
void Canvas::sector(double cx, double cy, double r, double fromDeg, double toDeg, Rgb fill) {
    cairo_move_to(cr_, cx, cy);
    cairo_arc(cr_, cx, cy, r, fromDeg * M_PI / 180, toDeg * M_PI / 180);
    cairo_close_path(cr_);
    setColour(cr_, fill);
    cairo_fill(cr_);
}

// Wraps to the box's width, breaking inside a word that is too long for a line. The box's height
// is not checked, so text may run below it; the returned height lets the caller see how far it
// went.
double Canvas::text(std::string_view text, Box b, const std::string& font, Rgb colour, Align align) {
    PangoLayout* layout = makeLayout(cr_, text, font);
    pango_layout_set_width(layout, int(b.w * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, align == Align::Left     ? PANGO_ALIGN_LEFT
                                       : align == Align::Centre ? PANGO_ALIGN_CENTER
                                                                : PANGO_ALIGN_RIGHT);
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    cairo_move_to(cr_, b.x, b.y);
    setColour(cr_, colour);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
    return th;
}

// The font options, width and wrapping must match those of text(), or the height measured here
// would differ from what is drawn. Alignment is left out because it moves lines sideways without
// changing their height.
double Canvas::textHeight(std::string_view text, double width, const std::string& font) {
    PangoLayout* layout = makeLayout(cr_, text, font);
    pango_layout_set_width(layout, int(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    g_object_unref(layout);
    return th;
}

// Centres the text at the first size that fits, shrinking by 15% a step and rounding down for the
// font. From 10 the sizes tried are 10, 8, 7 and 6.
void Canvas::label(std::string_view text, Box b, const std::string& family, double maxSize, Rgb colour) {
    for (double size = maxSize; size >= 6; size *= 0.85) {
        PangoLayout* layout = makeLayout(cr_, text, family + " " + std::to_string(int(size)));
        int tw = 0, th = 0;
        pango_layout_get_pixel_size(layout, &tw, &th);
        // The second test makes the last size draw even if it overflows; without it, text too big
        // for the box would vanish. A `maxSize` below 6 never enters the loop and draws nothing.
        if ((tw <= b.w && th <= b.h) || size * 0.85 < 6) {
            cairo_move_to(cr_, b.x + (b.w - tw) / 2, b.y + (b.h - th) / 2);
            setColour(cr_, colour);
            pango_cairo_show_layout(cr_, layout);
            g_object_unref(layout);
            return;
        }
        g_object_unref(layout);
    }
}

void Canvas::mark(const std::string& name, Box b) {
    // All four corners are converted, since under a rotation any of them can be the outermost; the
    // mark is the upright box around them.
    double xs[4] = {b.x, b.x + b.w, b.x, b.x + b.w}, ys[4] = {b.y, b.y, b.y + b.h, b.y + b.h};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr_, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]), y0 = std::min(y0, ys[i]), x1 = std::max(x1, xs[i]), y1 = std::max(y1, ys[i]);
    }
    // What the picture's clip cuts off is not drawn: a mark keeps only what shows.
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr_, &cx0, &cy0, &cx1, &cy1);
    double dx0 = cx0, dy0 = cy0, dx1 = cx1, dy1 = cy1;
    cairo_user_to_device(cr_, &dx0, &dy0);
    cairo_user_to_device(cr_, &dx1, &dy1);
    x0 = std::max(x0, std::max(0.0, std::min(dx0, dx1))), y0 = std::max(y0, std::max(0.0, std::min(dy0, dy1)));
    x1 = std::min(x1, std::min(double(w_), std::max(dx0, dx1))), y1 = std::min(y1, std::min(double(h_), std::max(dy0, dy1)));
    // A box wholly outside ends up with zero size instead of a negative one: x from 120 to 150 in
    // a picture 100 wide gives width 0. The mark is still recorded.
    Box out{x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
    // Marking a name again replaces its box and keeps its old place in the list, so positions
    // follow the first use of each name.
    for (auto& m : marks_)
        if (m.name == name) return void(m.box = out);
    marks_.push_back({name, out});
}

// Renames the marks from index `from` to the end, so a caller can group those added since it noted
// the count: "door" with prefix "hall" becomes "hall/door".
void Canvas::prefixMarks(size_t from, const std::string& prefix) {
    for (size_t i = from; i < marks_.size(); ++i) marks_[i].name = prefix + "/" + marks_[i].name;
}

// The picture as PNG, written through libpng rather than Cairo's own writer so that it is
// compressed as hard as zlib can (every row filter tried, level 9): the pack is downloaded and
// held in memory whole.
Bytes Canvas::png() {
    // Cairo may still hold drawing back; it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const int bpp = alpha_ ? 4 : 3;
    // Declared before setjmp: libpng's error path jumps back over anything made after it.
    Bytes out, row(size_t(w_) * size_t(bpp));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp gives 0 on the first pass. If a libpng call below fails, it jumps back here with a
    // non-zero value, and the same branch frees the structures and throws.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("a picture could not be encoded as PNG");
    }
    // `out` is handed to libpng as its I/O pointer, and the callback appends each piece to it. The
    // callback has to be a plain function for C, so the lambda captures nothing.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), bytes, bytes + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w_), png_uint_32(h_), 8, alpha_ ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_compression_level(png, 9);
    // Set explicitly because libpng otherwise picks zlib's filtered strategy for filtered rows.
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_write_info(png, info);
    for (int y = 0; y < h_; ++y) {
        // Rows are `stride` bytes apart, which may be more than the width needs.
        auto* px = reinterpret_cast<const std::uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w_; ++x) {
            std::uint32_t v = px[x];
            // Each pixel is one native 32-bit word, so the shifts work in either byte order. With
            // alpha, a stored 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128, the added half
            // rounding to nearest. Without alpha, the low three bits are dropped, so 255 becomes
            // 248.
            unsigned a = alpha_ ? v >> 24 : 255, r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            std::uint8_t* o = &row[size_t(x) * size_t(bpp)];
            if (alpha_) {
                // Cairo keeps colours multiplied by their alpha; PNG wants them straight.
                if (a == 0) r = g = b = 0;
                else r = (r * 255 + a / 2) / a, g = (g * 255 + a / 2) / a, b = (b * 255 + a / 2) / a;
                o[3] = std::uint8_t(a);
            } else {
                // Opaque pictures keep 5 bits a channel: drawn in flat colours, they look the
                // same on a phone, and their light and shade pack into half the bytes.
                r &= 0xf8, g &= 0xf8, b &= 0xf8;
            }
            o[0] = std::uint8_t(r), o[1] = std::uint8_t(g), o[2] = std::uint8_t(b);
        }
        // libpng is done with the row when this returns, so one buffer serves the whole picture.
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace pelora::content
