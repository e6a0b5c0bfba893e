#pragma once
// A thin drawing surface over Cairo and Pango for the content builder: filled shapes in a few
// calls, text laid out by Pango (so Japanese and Cyrillic labels find their fonts through
// fontconfig), and the result as PNG bytes.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelora::content {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    Rgb lighter(double f) const;  // f of the way to white
    Rgb darker(double f) const;   // f of the way to black
    Rgb alpha(double a) const;
};
// "#rrggbb" or "#rrggbbaa"; false when it is neither.
bool parseColour(std::string_view text, Rgb& out);

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    // Points and sub-boxes in fractions of this box.
    double px(double f) const { return x + w * f; }
    double py(double f) const { return y + h * f; }
    Box sub(double fx, double fy, double fw, double fh) const { return {px(fx), py(fy), w * fw, h * fh}; }
    double minSide() const { return w < h ? w : h; }
    // The largest square centred in this box.
    Box square() const;
};

enum class Align { Left, Centre, Right };

class Canvas {
public:
    // alpha: a transparent background (items, buttons); otherwise an opaque picture.
    Canvas(int width, int height, bool alpha);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    Box box() const { return {0, 0, double(w_), double(h_)}; }
    cairo_t* cr() { return cr_; }

    void clear(Rgb c);
    void rect(Box b, Rgb fill);
    void roundRect(Box b, double radius, Rgb fill);
    void roundRectStroke(Box b, double radius, Rgb stroke, double width);
    void circle(double cx, double cy, double r, Rgb fill);
    void ring(double cx, double cy, double r, Rgb stroke, double width);
    void ellipse(Box b, Rgb fill);
    void line(double x0, double y0, double x1, double y1, Rgb stroke, double width);
    void polygon(const std::vector<double>& xy, Rgb fill);
    void polyline(const std::vector<double>& xy, Rgb stroke, double width);
    // A filled pie slice, angles in degrees clockwise from three o'clock.
    void sector(double cx, double cy, double r, double fromDeg, double toDeg, Rgb fill);

    // Text wrapped to the box's width and placed at its top; font is a Pango description
    // ("Sans Bold 28"). Returns the height the text took.
    double text(std::string_view text, Box b, const std::string& font, Rgb colour, Align align = Align::Left);
    // The height text() would take in that width.
    double textHeight(std::string_view text, double width, const std::string& font);
    // Text centred in the box, on one line, shrunk until it fits.
    void label(std::string_view text, Box b, const std::string& family, double maxSize, Rgb colour);

    Bytes png();

    // Where a tappable thing was drawn: b in the current drawing coordinates, kept as the
    // rectangle it covers on the picture (after any turn or scale), so the builder can say where
    // each hotspot's object lies. A later mark of the same name replaces an earlier one.
    struct Mark {
        std::string name;
        Box box;
    };
    void mark(const std::string& name, Box b);
    const std::vector<Mark>& marks() const { return marks_; }
    // Renames the marks made since `from` to prefix + "/" + their name ("Sample00/keyhole").
    void prefixMarks(size_t from, const std::string& prefix);

private:
    std::vector<Mark> marks_;
    int w_, h_;
    bool alpha_ = false;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace pelora::content
