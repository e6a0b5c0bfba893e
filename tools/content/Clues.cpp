#include "Clues.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "Motifs.h"

namespace pelora::content {
namespace {

using Json = nlohmann::json;

const Palette kLockPalette = {{0.93, 0.90, 0.84}, {0.55, 0.40, 0.28}, {0.45, 0.30, 0.20}, {0.75, 0.30, 0.22}, {0.20, 0.15, 0.12}};
const Rgb kWhite{1, 1, 1};
const Rgb kCard{0.98, 0.96, 0.90};
const Rgb kInk{0.12, 0.20, 0.50};
const Rgb kDark{0.14, 0.12, 0.11};
const std::string kFont = "DejaVu Sans";

struct Item {
    std::string show;  // a lock picture, a button mark or a character
    Json rank;         // what ties it to a position of the lock: dots, an hour, a colour
};

struct Group {
    Rgb colour;
    int count = 0;
};

struct Clue {
    std::string lock;
    std::string kind, on;
    bool hasBox = false;
    Box box;
    int columns = 0;
    std::vector<std::string> pictures, marks;
    std::string text;
    std::vector<int> clock, counts;
    std::vector<Item> items;
    std::vector<Group> groups;
    std::vector<std::pair<std::string, int>> rows;
    std::map<std::string, std::string> parts;  // view -> "hour" or "minute"
};

struct Control {
    std::string name;  // the hotspot's name in layout.json
    std::string op;
    Json arg;
    Box box;
};

struct LockView {
    std::string lock;
    std::vector<std::string> buttons, labels;
    std::string rankStyle;
    Json ranks;
    std::vector<std::pair<int, std::string>> legend;
    int plate = 0;  // the plate fitted into the lock's face (a shelf compartment's), 0 for none
    bool bare = false;  // the controls sit on the object itself, which shows nothing under them
    bool swaps = false;  // its pieces change places two at a time
    bool hasFace = false;
    Box face;
    std::vector<Control> controls;
    std::vector<std::pair<std::string, Box>> images;  // from layout.json's lockImages
    std::vector<std::string> tabs;  // the keypad's labels over its display's digits, left to right
    double digitSize = 0, digitSpacing = 0;  // the keypad display's text, as layout.json sets it
};

// Loaded once before the pictures are drawn (by several threads), read-only after.
struct ClueDesign {
    std::deque<Clue> clues;
    // Each clue view with the clue and where on that view it is drawn.
    std::map<std::string, std::vector<std::pair<const Clue*, Box>>> byView;
    std::map<std::string, LockView> lockViews;
};
ClueDesign& clueDesign() {
    static ClueDesign d;
    return d;
}

Box boxOf(const Json& j) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error("a box must be [x, y, w, h]: " + j.dump());
    return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>()};
}

std::vector<std::string> strings(const Json& j, const char* key) {
    return j.contains(key) ? j.at(key).get<std::vector<std::string>>() : std::vector<std::string>{};
}

bool readJson(const std::string& path, Json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = "cannot read " + path, false;
    out = Json::parse(in, nullptr, false);
    if (out.is_discarded()) return error = path + ": not JSON", false;
    return true;
}

// ---- pieces ----

// A lock picture as the game shows it on a wheel: its motif, then its symbol.
bool lockPicture(Canvas& c, const PictureDesignFile& design, const std::string& name, Box b, std::string& error) {
    auto it = design.pictures.find(name);
    if (it == design.pictures.end()) return error = "clues.json names the lock picture " + name + ", which pictures.json lacks", false;
    const PictureDesign& d = it->second;
    Rgb colour = kLockPalette.ink;
    if (!d.colour.empty()) parseColour(d.colour, colour);
    bool chip = d.motif == "chip";  // a paint chip: its colour, its symbol white on it
    Palette own = kLockPalette;
    if (chip) own.accent = colour, colour = kWhite;
    if (!d.motif.empty() && !drawMotif(c, d.motif, b, own, d.state))
        return error = name + ": unknown motif '" + d.motif + "'", false;
    if (!d.symbol.empty() && !drawSymbol(c, d.symbol, chip ? chipSymbolBox(b) : d.motif.empty() ? b : b.sub(0.2, 0.2, 0.6, 0.6), colour))
        return error = name + ": unknown symbol '" + d.symbol + "'", false;
    return true;
}


bool mark(Canvas& c, const std::string& symbol, Box b, Rgb colour, std::string& error) {
    if (!drawSymbol(c, symbol, b, colour)) return error = "clues.json: unknown mark '" + symbol + "'", false;
    return true;
}

// Degrees clockwise from twelve o'clock, in the picture's y-down space.
void hand(Canvas& c, double cx, double cy, double degrees, double length, Rgb colour, double width) {
    double a = degrees * M_PI / 180;
    c.line(cx, cy, cx + std::sin(a) * length, cy - std::cos(a) * length, colour, width);
}

void clockFace(Canvas& c, Box b, bool numbers) {
    double cx = b.px(0.5), cy = b.py(0.5), r = b.minSide() * 0.48;
    c.circle(cx, cy, r, kWhite);
    c.ring(cx, cy, r, kDark, r * 0.05);
    for (int h = 0; h < 12; ++h) {
        double a = h * 30 * M_PI / 180;
        double inner = h % 3 == 0 ? 0.78 : 0.86;
        c.line(cx + std::sin(a) * r * inner, cy - std::cos(a) * r * inner, cx + std::sin(a) * r * 0.94,
               cy - std::cos(a) * r * 0.94, kDark, r * (h % 3 == 0 ? 0.05 : 0.025));
        if (numbers && h % 3 == 0) {
            double s = r * 0.3;
            c.label(std::to_string(h == 0 ? 12 : h), {cx + std::sin(a) * r * 0.6 - s / 2, cy - std::cos(a) * r * 0.6 - s / 2, s, s},
                    kFont + " Bold", s * 0.8, kDark);
        }
    }
}


// ---- what the clues are drawn as ----

// The face the locks' controls are mounted on, and the roastery memo's card of paint chips,
// which the box of chips is opened by: cream enamel in a screwed brass rim.
const Rgb kBrassRim{0.72, 0.56, 0.28}, kEnamel{0.95, 0.92, 0.84};
// `k` scales its rim and screws for a plate seen from further off.
void brassPlate(Canvas& c, Box plate, double k = 1) {
    const Rgb brass = kBrassRim, enamel = kEnamel;
    double radius = std::min(plate.w, plate.h) * 0.08;
    c.roundRect({plate.x + 6 * k, plate.y + 9 * k, plate.w, plate.h}, radius, Rgb{0, 0, 0, 0.3});
    c.roundRect(plate, radius, brass);
    c.roundRect(plate.sub(0, 0, 1, 0.5), radius, brass.lighter(0.12));  // light from above on the rim
    Box face{plate.x + 8 * k, plate.y + 8 * k, plate.w - 16 * k, plate.h - 16 * k};
    c.roundRect(face, radius * 0.8, enamel);
    c.roundRectStroke(face, radius * 0.8, brass.darker(0.35), std::max(1.0, 2 * k));
    c.roundRectStroke(plate, radius, brass.darker(0.45), std::max(1.0, 3 * k));
    for (auto [fx, fy] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
        double sx = plate.x + 15 * k + fx * (plate.w - 30 * k), sy = plate.y + 15 * k + fy * (plate.h - 30 * k);
        c.circle(sx, sy, 6 * k, brass.darker(0.15));
        c.line(sx - 4 * k, sy - 4 * k, sx + 4 * k, sy + 4 * k, brass.darker(0.55), std::max(1.0, 2 * k));
    }
}

const Rgb kPaperTone{0.97, 0.94, 0.86};
const Rgb kPencil{0.25, 0.22, 0.2};

// A sheet of paper lying a little askew, with a soft shadow and a strip of tape.
void paper(Canvas& c, Box b, Rgb tone = kPaperTone, double tilt = -0.02) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, b.px(0.5), b.py(0.5));
    cairo_rotate(cr, tilt);
    cairo_translate(cr, -b.px(0.5), -b.py(0.5));
    // Sized for a sheet up close; a sheet seen from across the room keeps the same proportions.
    double k = std::min(1.0, b.w / 400);
    c.roundRect({b.x + 6 * k, b.y + 9 * k, b.w, b.h}, 6 * k, Rgb{0, 0, 0, 0.22});
    c.roundRect(b, 6 * k, tone);
    c.roundRectStroke(b, 6 * k, tone.darker(0.25), std::max(1.0, 2 * k));
    c.rect({b.px(0.42), b.y - 12 * k, b.w * 0.16, 26 * k}, Rgb{0.95, 0.92, 0.75, 0.8});
    cairo_restore(cr);
}

// Dots in a die-like cluster, 1 to 8.
void pips(Canvas& c, Box b, int n, Rgb colour, Rgb outline = Rgb{0, 0, 0, 0}) {
    static const double at[9][8][2] = {
        {},
        {{0.5, 0.5}},
        {{0.3, 0.5}, {0.7, 0.5}},
        {{0.2, 0.5}, {0.5, 0.5}, {0.8, 0.5}},
        {{0.3, 0.3}, {0.7, 0.3}, {0.3, 0.7}, {0.7, 0.7}},
        {{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.5}, {0.25, 0.75}, {0.75, 0.75}},
        {{0.3, 0.2}, {0.7, 0.2}, {0.3, 0.5}, {0.7, 0.5}, {0.3, 0.8}, {0.7, 0.8}},
        {{0.3, 0.2}, {0.7, 0.2}, {0.3, 0.5}, {0.5, 0.5}, {0.7, 0.5}, {0.3, 0.8}, {0.7, 0.8}},
        {{0.3, 0.14}, {0.7, 0.14}, {0.3, 0.38}, {0.7, 0.38}, {0.3, 0.62}, {0.7, 0.62}, {0.3, 0.86}, {0.7, 0.86}},
    };
    if (n < 1 || n > 8) return;
    Box s = b.square();
    for (int i = 0; i < n; ++i) {
        if (outline.a > 0) c.circle(s.px(at[n][i][0]), s.py(at[n][i][1]), s.w * 0.105, outline);
        c.circle(s.px(at[n][i][0]), s.py(at[n][i][1]), s.w * 0.085, colour);
    }
}

// A small clock face with only its hour hand.
void smallClock(Canvas& c, Box b, int hour, Rgb ink) {
    Box s = b.square();
    double cx = s.px(0.5), cy = s.py(0.5), r = s.w * 0.46;
    c.circle(cx, cy, r, kWhite);
    c.ring(cx, cy, r, ink, r * 0.1);
    // A mark at every hour, the quarters larger and twelve o'clock largest, so the hour the hand
    // points at can be counted.
    for (int h = 0; h < 12; ++h) {
        double a = h * 30 * M_PI / 180;
        double dot = h == 0 ? 0.11 : h % 3 == 0 ? 0.08 : 0.05;
        c.circle(cx + std::sin(a) * r * 0.78, cy - std::cos(a) * r * 0.78, r * dot, ink);
    }
    hand(c, cx, cy, hour * 30.0, r * 0.58, ink, r * 0.14);
    c.circle(cx, cy, r * 0.1, ink);
}

// A flower of n petals in a colour, with a yellow heart.
void blossom(Canvas& c, Box b, int petals, Rgb colour) {
    Box s = b.square();
    double cx = s.px(0.5), cy = s.py(0.5), r = s.w * 0.22;
    // Each petal a long drop from the heart outwards, so that even a lone one reads as a petal.
    cairo_t* cr = c.cr();
    for (int i = 0; i < petals; ++i) {
        double a = (i * 360.0 / petals - 90) * M_PI / 180;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        Box petal{r * 0.2, -r * 0.55, r * 1.75, r * 1.1};
        c.ellipse({petal.x - r * 0.06, petal.y - r * 0.06, petal.w + r * 0.12, petal.h + r * 0.12}, colour.darker(0.35));
        c.ellipse(petal, colour);
        c.line(r * 0.5, 0, r * 1.6, 0, colour.darker(0.2), r * 0.08);
        cairo_restore(cr);
    }
    c.circle(cx, cy, r * 0.62, Rgb{0.97, 0.82, 0.3});
    c.ring(cx, cy, r * 0.62, Rgb{0.7, 0.5, 0.1}, r * 0.08);
}

// A coffee bean, tilted, in a colour.
void bean(Canvas& c, double cx, double cy, double r, double angle, Rgb colour) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    c.ellipse({-r, -r * 0.7, 2 * r, 1.4 * r}, colour);
    c.line(-r * 0.7, 0, r * 0.7, 0, colour.darker(0.5), r * 0.18);
    cairo_restore(cr);
}

// A match lying flat: a red head when unused, a black burnt head and charred stick when used.
// A match in the dish: fresh, its red head unstruck, or struck and still burning with the very
// flame the lock's lit candle has, its stick charred below it.
void match(Canvas& c, Box b, bool burning) {
    double x = b.px(0.5);
    c.rect({x - b.w * 0.06, b.py(0.3), b.w * 0.12, b.h * 0.63}, burning ? Rgb{0.55, 0.42, 0.3} : Rgb{0.93, 0.8, 0.55});
    if (!burning) {
        c.ellipse({x - b.w * 0.11, b.py(0.18), b.w * 0.22, b.h * 0.2}, Rgb{0.6, 0.1, 0.08});  // dark red, no flame's colour
        return;
    }
    c.rect({x - b.w * 0.06, b.py(0.3), b.w * 0.12, b.h * 0.2}, kDark);
    c.ellipse({x - b.w * 0.1, b.py(0.22), b.w * 0.2, b.h * 0.14}, kDark);
    // The candle's flame, drawn as the lock's candle draws it, over the head.
    Box f{x - b.w * 0.17, b.py(0.0), b.w * 0.34, b.h * 0.3};
    c.circle(f.px(0.5), f.py(0.7), f.w * 0.75, Rgb{1.0, 0.7, 0.2, 0.22});
    drawSymbol(c, "flame", f, Rgb{});
}

// The treats of the postcard, each the shape of one of the note's marks.
void treat(Canvas& c, Box b, const std::string& mark) {
    Box s = b.square();
    Rgb biscuit{0.85, 0.62, 0.32};
    if (mark == "triangle") {  // a slice of cake: sponge, cream, a cherry
        c.polygon({s.px(0.5), s.py(0.1), s.px(0.92), s.py(0.88), s.px(0.08), s.py(0.88)}, Rgb{0.96, 0.86, 0.62});
        c.polygon({s.px(0.5), s.py(0.1), s.px(0.71), s.py(0.5), s.px(0.29), s.py(0.5)}, Rgb{0.98, 0.97, 0.95});
        c.polyline({s.px(0.5), s.py(0.1), s.px(0.92), s.py(0.88), s.px(0.08), s.py(0.88), s.px(0.5), s.py(0.1)}, biscuit.darker(0.4), 3);
        c.circle(s.px(0.5), s.py(0.14), s.w * 0.07, Rgb{0.8, 0.1, 0.15});
    } else if (mark == "circle") {  // a round biscuit with chocolate chips
        c.circle(s.px(0.5), s.py(0.5), s.w * 0.4, biscuit);
        c.ring(s.px(0.5), s.py(0.5), s.w * 0.4, biscuit.darker(0.4), 3);
        for (auto [fx, fy] : {std::pair{0.38, 0.4}, {0.6, 0.35}, {0.45, 0.62}, {0.65, 0.6}})
            c.circle(s.px(fx), s.py(fy), s.w * 0.045, Rgb{0.3, 0.18, 0.1});
    } else if (mark == "star") {  // a star biscuit, sugared
        drawSymbol(c, "star", s, biscuit.darker(0.4));
        drawSymbol(c, "star", s.sub(0.08, 0.08, 0.84, 0.84), Rgb{0.95, 0.78, 0.45});
    } else if (mark == "square") {  // a sugar cube
        c.rect(s.sub(0.18, 0.18, 0.64, 0.64), kWhite);
        c.polygon({s.px(0.18), s.py(0.18), s.px(0.3), s.py(0.08), s.px(0.92), s.py(0.08), s.px(0.82), s.py(0.18)}, Rgb{0.9, 0.9, 0.92});
        c.polygon({s.px(0.82), s.py(0.18), s.px(0.92), s.py(0.08), s.px(0.92), s.py(0.72), s.px(0.82), s.py(0.82)}, Rgb{0.8, 0.8, 0.84});
        c.roundRectStroke(s.sub(0.18, 0.18, 0.64, 0.64), 2, Rgb{0.6, 0.6, 0.65}, 2);
    }
}

// A note head on a stave of three lines (0 bottom .. 2 top), with its stem.
void staveNote(Canvas& c, Box b, int line, Rgb colour, bool drawStave) {
    double gap = b.h * 0.22;
    double y0 = b.py(0.5) + gap;  // the bottom line
    if (drawStave)
        for (int l = 0; l < 3; ++l) c.line(b.x, y0 - l * gap, b.x + b.w, y0 - l * gap, kDark, 2);
    double cy = y0 - line * gap, cx = b.px(0.5);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.35);
    c.ellipse({-gap * 0.62, -gap * 0.42, gap * 1.24, gap * 0.84}, colour);
    cairo_restore(cr);
    // As written music has it: a note on the top line has its stem down on its left, so it
    // stays on the stave (and on a key's face).
    if (line == 2) c.line(cx - gap * 0.55, cy, cx - gap * 0.55, cy + gap * 2.6, kDark, 3);
    else c.line(cx + gap * 0.55, cy, cx + gap * 0.55, cy - gap * 2.6, kDark, 3);
}

// "note:1:#e2b42b": the stave line and the button's colour.
bool parseNote(const std::string& mark, int& line, Rgb& colour) {
    if (mark.rfind("note:", 0) != 0 || mark.size() < 8) return false;
    line = mark[5] - '0';
    return line >= 0 && line <= 2 && parseColour(mark.substr(7), colour);
}

bool colourOfMark(const std::string& m, Rgb& out) { return m.rfind("colour:", 0) == 0 && parseColour(m.substr(7), out); }

Rgb colourOfPicture(const PictureDesignFile& design, const std::string& name) {
    Rgb out = kDark;
    auto it = design.pictures.find(name);
    if (it != design.pictures.end()) {
        if (!it->second.colour.empty()) parseColour(it->second.colour, out);
        else colourOfMark(it->second.symbol, out);
    }
    return out;
}

std::string symbolOfPicture(const PictureDesignFile& design, const std::string& name) {
    auto it = design.pictures.find(name);
    return it == design.pictures.end() ? "" : it->second.symbol;
}

// What the register sells, as the receipt and the keypad's labels draw it: small, outlined, each
// its own silhouette, so a white cup reads on a white slip and a coffee is never taken for a cup.
bool goods(Canvas& c, const std::string& what, Box b) {
    Box s = b.square();
    const Rgb line = kDark.alpha(0.85), coffee{0.36, 0.22, 0.12}, china{0.99, 0.99, 0.97};
    const double w = std::max(1.5, s.w * 0.05);
    auto cupShape = [&](Rgb band, bool full) {
        Box body = s.sub(0.1, 0.3, 0.64, 0.56);
        c.ring(body.x + body.w, body.py(0.42), body.w * 0.2, line, w * 2.2);
        c.ring(body.x + body.w, body.py(0.42), body.w * 0.2, china, w);
        c.roundRect(body, body.w * 0.18, china);
        c.roundRectStroke(body, body.w * 0.18, line, w);
        if (full) c.ellipse({body.x + w, body.y - body.h * 0.06, body.w - 2 * w, body.h * 0.2}, coffee);
        else c.rect(body.sub(0.05, 0.28, 0.9, 0.2), band);
        c.ellipse(s.sub(0.06, 0.82, 0.8, 0.1), line.alpha(0.5));
    };
    if (what == "coffee") {
        cupShape(Rgb{}, true);
        for (double fx : {0.3, 0.5})
            c.polyline({s.px(fx), s.py(0.28), s.px(fx + 0.05), s.py(0.18), s.px(fx), s.py(0.08)}, kPencil.alpha(0.55), w);
    } else if (what == "cup") {  // an empty cup for sale, with a blue band
        cupShape(Rgb{0.18, 0.43, 0.69}, false);
    } else if (what == "cookie") {
        c.circle(s.px(0.5), s.py(0.5), s.w * 0.4, Rgb{0.85, 0.62, 0.32});
        c.ring(s.px(0.5), s.py(0.5), s.w * 0.4, line, w);
        for (auto [fx, fy] : {std::pair{0.36, 0.38}, {0.6, 0.33}, {0.45, 0.6}, {0.66, 0.6}})
            c.circle(s.px(fx), s.py(fy), s.w * 0.055, Rgb{0.3, 0.18, 0.1});
    } else if (what == "pudding") {
        std::vector<double> flan = {s.px(0.28), s.py(0.3), s.px(0.72), s.py(0.3), s.px(0.84), s.py(0.82), s.px(0.16), s.py(0.82)};
        c.polygon(flan, Rgb{0.98, 0.85, 0.4});
        c.polygon({s.px(0.28), s.py(0.3), s.px(0.72), s.py(0.3), s.px(0.75), s.py(0.42), s.px(0.25), s.py(0.42)}, coffee.lighter(0.2));
        flan.insert(flan.end(), {s.px(0.28), s.py(0.3)});
        c.polyline(flan, line, w);
        c.line(s.px(0.06), s.py(0.86), s.px(0.94), s.py(0.86), line, w * 1.4);
    } else if (what == "iced_coffee") {
        std::vector<double> glass = {s.px(0.24), s.py(0.14), s.px(0.76), s.py(0.14), s.px(0.68), s.py(0.92), s.px(0.32), s.py(0.92)};
        c.polygon(glass, Rgb{0.85, 0.93, 0.97});
        c.polygon({s.px(0.27), s.py(0.36), s.px(0.73), s.py(0.36), s.px(0.68), s.py(0.92), s.px(0.32), s.py(0.92)}, coffee.lighter(0.15));
        for (auto [fx, fy] : {std::pair{0.36, 0.42}, {0.52, 0.5}})
            c.rect({s.px(fx), s.py(fy), s.w * 0.15, s.w * 0.15}, Rgb{0.92, 0.97, 1.0, 0.85});
        c.line(s.px(0.58), s.py(0.02), s.px(0.5), s.py(0.5), Rgb{0.8, 0.2, 0.2}, w * 1.4);
        glass.insert(glass.end(), {s.px(0.24), s.py(0.14)});
        c.polyline(glass, line, w);
    } else if (what == "beans") {  // a bag of beans, its top folded over, a bean on its front
        std::vector<double> bag = {s.px(0.22), s.py(0.2), s.px(0.78), s.py(0.2), s.px(0.84), s.py(0.9), s.px(0.16), s.py(0.9)};
        c.polygon(bag, Rgb{0.8, 0.66, 0.48});
        c.rect(s.sub(0.2, 0.12, 0.6, 0.14), Rgb{0.68, 0.54, 0.38});
        bag.insert(bag.end(), {s.px(0.22), s.py(0.2)});
        c.polyline(bag, line, w);
        bean(c, s.px(0.5), s.py(0.58), s.w * 0.16, 0.5, coffee);
    } else if (what == "cake") {  // a slice of cake, its tip to the right
        c.polygon({s.px(0.08), s.py(0.3), s.px(0.92), s.py(0.55), s.px(0.08), s.py(0.86)}, Rgb{0.96, 0.86, 0.62});
        c.polygon({s.px(0.08), s.py(0.3), s.px(0.92), s.py(0.55), s.px(0.08), s.py(0.44)}, Rgb{0.97, 0.74, 0.8});
        c.polyline({s.px(0.08), s.py(0.3), s.px(0.92), s.py(0.55), s.px(0.08), s.py(0.86), s.px(0.08), s.py(0.3)}, line, w);
        c.circle(s.px(0.2), s.py(0.24), s.w * 0.08, Rgb{0.8, 0.1, 0.15});
    } else {
        return false;
    }
    return true;
}

// A dashed rule across a slip.
void dashes(Canvas& c, double x0, double y, double x1, Rgb colour) {
    for (double x = x0; x < x1; x += 14) c.line(x, y, std::min(x + 7, x1), y, colour, 2);
}

// Places for n things scattered over an area, the same for every build.
std::vector<Box> scatter(Box area, size_t n, double cell) {
    std::vector<Box> out;
    size_t cols = std::max<size_t>(1, size_t(area.w / cell));
    size_t rows = (n + cols - 1) / cols;
    double dx = area.w / cols, dy = area.h / std::max<size_t>(rows, 1);
    for (size_t i = 0; i < n; ++i) {
        double jx = std::sin(i * 12.9898 + 1.3) * 0.18, jy = std::cos(i * 78.233 + 0.7) * 0.16;
        out.push_back({area.x + (i % cols + 0.5 + jx) * dx - cell / 2, area.y + (i / cols + 0.5 + jy) * dy - cell / 2, cell, cell});
    }
    return out;
}

bool drawClue(Canvas& c, const PictureDesignFile& design, const Clue& k, const std::string& view, Box b, const Palette& p,
              std::string& error) {
    const std::string& on = k.on;
    if (on == "lamps") return true;  // the lamps show their order themselves
    if (on == "treats" && view.find("Note00") != std::string::npos) {
        // The ink on the note: a little mailbox and six empty boxes, to send the player there.
        drawMotif(c, "mailbox", {b.x, b.y, b.h * 0.8, b.h}, Palette{kInk, kInk, kInk, kInk, kWhite}, "");
        for (int i = 0; i < 6; ++i) c.roundRectStroke({b.x + b.h * 0.95 + i * (b.w - b.h) / 6, b.py(0.3), b.h * 0.4, b.h * 0.4}, 6, kInk, 3);
        return true;
    }
    if (on == "halves") {
        // One half of the time, on one of the café's clocks in their shared frame: the door's has
        // only its short black hour hand, the wall clock's small dial only its long red minute
        // hand, two half clocks that make one time. The hour dial is marked in hours, the minute
        // dial in minutes.
        auto part = k.parts.find(view);
        if (part == k.parts.end()) return error = "clues.json: the clock of " + k.lock + " says no hand for " + view, false;
        Box s = b.square();
        double cx = s.px(0.5), cy = s.py(0.5), r = s.w * 0.5 * 0.84;
        clockBezel(c, cx, cy, s.w * 0.5);
        c.circle(cx, cy, r, kWhite);
        bool hours = part->second == "hour";
        for (int m = 0; m < 60; ++m) {
            double a = m * 6 * M_PI / 180;
            bool big = m % 15 == 0, mid = m % 5 == 0;
            if (hours && !mid) continue;
            // Short marks at the rim, well clear of the hands, so no mark reads as a hand.
            double inner = hours ? (big ? 0.8 : 0.85) : (big ? 0.8 : mid ? 0.84 : 0.89);
            double width = r * (big ? 0.07 : mid ? (hours ? 0.045 : 0.035) : 0.015);
            c.line(cx + std::sin(a) * r * inner, cy - std::cos(a) * r * inner, cx + std::sin(a) * r * 0.93,
                   cy - std::cos(a) * r * 0.93, kDark, std::max(1.0, width));
        }
        if (hours) hand(c, cx, cy, k.clock[0] * 30.0, r * 0.52, kDark, r * 0.11);
        else minuteHand(c, cx, cy, k.clock[1] * 30.0, r * 0.86, r * 0.06, kClockRed);
        c.circle(cx, cy, r * 0.08, hours ? kDark : kClockRed);
        return true;
    }
    if (on == "matches") {
        // The matches laid in the ashtray's own dish, each with its soft shadow, in rows as the
        // lock's wheels stand.
        size_t cols = k.columns > 0 ? size_t(k.columns) : k.pictures.size(), rows = (k.pictures.size() + cols - 1) / cols;
        double w = b.w / cols, h = b.h / rows;
        for (size_t i = 0; i < k.pictures.size(); ++i) {
            bool lit = symbolOfPicture(design, k.pictures[i]) == "candle_lit";
            Box m{b.x + (i % cols) * w + w * 0.2, b.y + (i / cols) * h + h * 0.12, w * 0.6, h * 0.86};
            c.rect({m.px(0.47), m.py(0.2), m.w * 0.14, m.h * 0.76}, Rgb{0, 0, 0, 0.18});
            match(c, m, lit);
        }
        return true;
    }
    if (on == "paws") {
        // A calendar page: sixteen days, a paw print on each.
        paper(c, b, kWhite, 0);
        c.rect({b.x, b.y, b.w, b.h * 0.14}, p.accent);
        size_t cols = size_t(std::max(k.columns, 1)), rows = (k.pictures.size() + cols - 1) / cols;
        double margin = std::min(10.0, b.w * 0.023);
        Box grid = {b.x + margin, b.y + b.h * 0.17, b.w - 2 * margin, b.h * 0.8};
        double cw = grid.w / cols, ch = grid.h / rows;
        for (size_t i = 0; i < k.pictures.size(); ++i) {
            Box cell{grid.x + (i % cols) * cw, grid.y + (i / cols) * ch, cw, ch};
            c.rect(cell.sub(0.03, 0.03, 0.94, 0.94), Rgb{0.96, 0.95, 0.92});
            c.label(std::to_string(i + 1), cell.sub(0.06, 0.04, 0.3, 0.26), kFont, ch * 0.2, kPencil.alpha(0.6));
            // The very print the signboard's wheel shows, so a wheel is set by matching, not by
            // working out which way a paw points.
            if (!drawSymbol(c, symbolOfPicture(design, k.pictures[i]), cell.sub(0.14, 0.2, 0.72, 0.76), colourOfPicture(design, k.pictures[i])))
                return error = "clues.json: the calendar of " + k.lock + " needs the signboard's paw prints", false;
        }
        return true;
    }
    if (on == "swatches") {
        // Paint chips in rows on a card in the same brass rim as the box's face: only their colours.
        brassPlate(c, b, std::min(1.0, b.minSide() / 300));
        size_t cols = size_t(std::max(k.columns, 1)), rows = (k.pictures.size() + cols - 1) / cols;
        double cw = (b.w - 40) / cols, ch = (b.h - 40) / rows;
        for (size_t i = 0; i < k.pictures.size(); ++i) {
            Box cell{b.x + 20 + (i % cols) * cw, b.y + 20 + (i / cols) * ch, cw, ch};
            paintChip(c, cell.sub(0.12, 0.1, 0.76, 0.8), colourOfPicture(design, k.pictures[i]));
        }
        return true;
    }
    if (on == "score") {
        // A sheet of music: black notes on a three-line stave.
        paper(c, b, kPaperTone, -0.01);
        Box area = b.sub(0.06, 0.12, 0.88, 0.76);
        for (int l = 0; l < 3; ++l) c.line(area.x, area.py(0.5) + area.h * 0.22 - l * area.h * 0.22, area.x + area.w,
                                          area.py(0.5) + area.h * 0.22 - l * area.h * 0.22, kDark, 2);
        for (size_t i = 0; i < k.marks.size(); ++i) {
            int line = 0;
            Rgb colour;
            if (!parseNote(k.marks[i], line, colour)) return error = "clues.json: the score of " + k.lock + " needs notes", false;
            double w = area.w / k.marks.size();
            staveNote(c, {area.x + i * w, area.y, w, area.h}, line, kDark, false);
        }
        return true;
    }
    if (on == "treats") {
        // A postcard of six treats in a row.
        paper(c, b, Rgb{0.93, 0.96, 0.98}, 0.02);
        // Its stamp: perforated white edges round a little coffee cup, a wavy postmark over it.
        Box stamp = b.sub(0.82, 0.08, 0.13, 0.3);
        c.rect({stamp.x + 2, stamp.y + 3, stamp.w, stamp.h}, Rgb{0, 0, 0, 0.18});
        c.rect(stamp, kWhite);
        double tooth = stamp.w / 6;
        for (int i = 0; i <= 6; ++i) {
            c.circle(stamp.x + i * tooth, stamp.y, tooth * 0.28, Rgb{0.93, 0.96, 0.98});
            c.circle(stamp.x + i * tooth, stamp.y + stamp.h, tooth * 0.28, Rgb{0.93, 0.96, 0.98});
        }
        Box art = stamp.sub(0.14, 0.12, 0.72, 0.76);
        c.rect(art, Rgb{0.55, 0.72, 0.82});
        c.roundRect(art.sub(0.25, 0.42, 0.42, 0.38), art.w * 0.08, kWhite);
        c.ring(art.px(0.72), art.py(0.58), art.w * 0.1, kWhite, art.w * 0.05);
        c.ellipse(art.sub(0.25, 0.38, 0.42, 0.1), Rgb{0.35, 0.2, 0.12});
        std::vector<double> wave;
        for (int k = 0; k <= 12; ++k) wave.push_back(stamp.px(-0.45 + k * 0.1)), wave.push_back(stamp.py(0.35) + std::sin(k * 1.4) * stamp.h * 0.04);
        c.polyline(wave, kDark.alpha(0.45), 2);
        for (size_t k = 1; k < wave.size(); k += 2) wave[k] += stamp.h * 0.14;
        c.polyline(wave, kDark.alpha(0.45), 2);
        for (size_t i = 0; i < k.marks.size(); ++i) {
            double w = b.w * 0.78 / k.marks.size();
            treat(c, {b.px(0.03) + i * w, b.py(0.25), w, w}, k.marks[i]);
        }
        return true;
    }
    if (on == "receipt") {
        // A till slip with no prices and no total: each line is what was sold, drawn as many
        // times as it was sold, so a line is a count and nothing invites adding them up.
        Box slip = b;
        paper(c, slip, kWhite, 0.008);
        double top = slip.py(0.04), rh = (slip.h * 0.93) / k.rows.size();
        c.line(slip.px(0.05), top - 4, slip.px(0.95), top - 4, kPencil.alpha(0.35), 2);
        size_t most = 1;
        for (auto& r : k.rows) most = std::max(most, size_t(r.second));
        double pitch = std::min(rh * 1.05, slip.w * 0.9 / most), side = std::min(pitch * 0.98, rh * 0.9);
        for (size_t i = 0; i < k.rows.size(); ++i) {
            Box row{slip.px(0.05), top + i * rh, slip.w * 0.9, rh};
            if (i > 0) dashes(c, row.x, row.y, row.x + row.w, kPencil.alpha(0.25));
            for (int j = 0; j < k.rows[i].second; ++j)
                if (!goods(c, k.rows[i].first, {row.x + j * pitch + (pitch - side) / 2, row.py(0.5) - side / 2, side, side}))
                    return error = "clues.json: the receipt of " + k.lock + " sells '" + k.rows[i].first + "', which the builder cannot draw", false;
        }
        c.line(slip.px(0.05), top + k.rows.size() * rh + 4, slip.px(0.95), top + k.rows.size() * rh + 4, kPencil.alpha(0.35), 2);
        return true;
    }
    if (on == "beans" || on == "bubbles") {
        // Coloured beans scattered on a notepad, or bubbles in three tinted bulbs.
        if (on == "beans") {
            paper(c, b, Rgb{0.98, 0.97, 0.9}, -0.015);
            std::vector<std::pair<Rgb, int>> all;
            size_t total = 0;
            for (auto& g : k.groups) total += size_t(g.count);
            auto spots = scatter(b.sub(0.04, 0.06, 0.92, 0.88), total, std::min(b.w / 7, b.h / 3.2));
            size_t n = 0;
            // Deal the beans out round the groups so the colours mix.
            std::vector<int> left;
            for (auto& g : k.groups) left.push_back(g.count);
            for (size_t round = 0; n < total; ++round)
                for (size_t gi = 0; gi < k.groups.size() && n < total; ++gi)
                    if (left[gi] > 0) {
                        --left[gi];
                        Box s = spots[n++];
                        bean(c, s.px(0.5), s.py(0.5), s.w * 0.3, n * 0.9, k.groups[gi].colour);
                    }
            return true;
        }
        double bw = b.w / k.groups.size();
        {
            // The bulbs stand in a wooden rack beside the siphon: a shelf on two legs, a ring
            // cut in it for each.
            double r = std::min(bw * 0.8, b.h) * 0.45, top = b.py(0.55) + r * 0.8;
            Rgb wood{0.55, 0.36, 0.22};
            c.rect({b.px(0.06), top, b.w * 0.05, b.y + b.h - top}, wood.darker(0.25));
            c.rect({b.px(0.89), top, b.w * 0.05, b.y + b.h - top}, wood.darker(0.25));
            c.rect({b.x, top, b.w, std::max(4.0, r * 0.28)}, wood);
            c.rect({b.x, top, b.w, std::max(1.5, r * 0.06)}, wood.lighter(0.3));
        }
        for (size_t gi = 0; gi < k.groups.size(); ++gi) {
            Box bulb{b.x + gi * bw + bw * 0.1, b.y, bw * 0.8, b.h};
            double cx = bulb.px(0.5), cy = bulb.py(0.55), r = std::min(bulb.w, bulb.h) * 0.45;
            // Solid glass standing in the rack, lit from the upper left, its shadow on the wood:
            // a thing on the counter, not a picture laid over the siphon.
            c.ellipse({cx - r * 0.9, cy + r * 0.7, r * 1.8, r * 0.4}, Rgb{0, 0, 0, 0.25});
            c.circle(cx, cy, r, Rgb{0.86, 0.93, 0.97});
            c.circle(cx + r * 0.12, cy + r * 0.14, r * 0.8, Rgb{0.78, 0.87, 0.92});
            c.ring(cx, cy, r, k.groups[gi].colour, r * 0.12);
            c.rect({cx - r * 0.2, cy - r * 1.2, r * 0.4, r * 0.3}, k.groups[gi].colour);
            c.ellipse({cx - r * 0.6, cy - r * 0.62, r * 0.36, r * 0.22}, kWhite.alpha(0.85));
            for (int j = 0; j < k.groups[gi].count; ++j) {
                double a = j * 2.4, rr = r * 0.22 + r * 0.5 * ((j * 37 % 10) / 10.0);
                c.ring(cx + std::cos(a) * rr, cy + std::sin(a) * rr, r * 0.11, Rgb{0.3, 0.45, 0.6}, 2.5);
            }
        }
        return true;
    }
    if (!k.items.empty()) {
        // Ranked things, out of order: stamps with postmarks, weather signs with clocks, flowers
        // with their pot labels, blossoms with petals, pennants with dots.
        if (on == "pennants") {
            // Bunting on strings (two when there are many), wide pennants whose dots count at a glance.
            size_t rows = k.items.size() > 5 ? 2 : 1, perRow = (k.items.size() + rows - 1) / rows;
            double w = b.w / perRow, rowH = b.h / rows, ph = rowH * 0.86;
            for (size_t row = 0; row < rows; ++row) {
                // The string sags a little; its offsets go with the size, so the same bunting
                // reads on the close-up and, small, on the wall.
                double top = b.y + row * rowH + rowH * 0.05, sag = rowH * 0.07;
                c.line(b.x, top, b.x + b.w, top + sag, kDark, std::max(1.0, rowH * 0.015));
                for (size_t j = 0; j < perRow && row * perRow + j < k.items.size(); ++j) {
                    size_t i = row * perRow + j;
                    Rgb colour;
                    colourOfMark(k.items[i].show, colour);
                    double x = b.x + j * w, y = top + sag * (j + 0.5) / perRow, gap = w * 0.03;
                    c.polygon({x + gap, y, x + w - gap, y, x + w / 2, y + ph}, colour);
                    c.polyline({x + gap, y, x + w - gap, y, x + w / 2, y + ph, x + gap, y}, colour.darker(0.4), std::max(1.0, rowH * 0.01));
                    pips(c, {x + w * 0.2, y + ph * 0.04, w * 0.6, ph * 0.5}, k.items[i].rank.get<int>(), kWhite, colour.darker(0.5));
                }
            }
            return true;
        }
        if (on == "blossoms") {
            double w = b.w / k.items.size();
            for (size_t i = 0; i < k.items.size(); ++i) {
                Rgb colour;
                colourOfMark(k.items[i].show, colour);
                double y = b.py(i % 2 ? 0.42 : 0.08);
                // Every stem grows out of the pot's mouth, under the middle of the row.
                double root = b.px(0.5 + ((i + 0.5) / k.items.size() - 0.5) * 0.4);
                c.line(b.x + (i + 0.5) * w, y + w * 0.5, root, b.y + b.h, Rgb{0.25, 0.5, 0.2}, std::max(1.5, w * 0.05));
                blossom(c, {b.x + i * w, y, w, w}, k.items[i].rank.get<int>(), colour);
            }
            return true;
        }
        if (on == "flowers") {
            // Five flowers in a window box, each with a little label stuck in the soil.
            c.roundRect(b.sub(0, 0.62, 1, 0.38), 10, Rgb{0.6, 0.36, 0.22});
            c.rect(b.sub(0.02, 0.6, 0.96, 0.06), Rgb{0.3, 0.2, 0.14});
            double w = b.w / k.items.size();
            for (size_t i = 0; i < k.items.size(); ++i) {
                Rgb colour;
                parseColour(k.items[i].rank.get<std::string>(), colour);
                double cx = b.x + (i + 0.5) * w;
                c.line(cx, b.py(0.2), cx, b.py(0.62), Rgb{0.25, 0.5, 0.2}, 5);
                blossom(c, {cx - w * 0.45, b.py(0.0), w * 0.9, w * 0.9}, 6, colour);
                Box tag{cx - w * 0.28, b.py(0.68), w * 0.56, b.h * 0.26};
                c.roundRect(tag, 5, Rgb{0.98, 0.96, 0.9});
                c.label(k.items[i].show, tag.sub(0.1, 0.08, 0.8, 0.84), kFont + " Bold", tag.h * 0.7, kPencil);
            }
            return true;
        }
        if (on == "diary") {
            // A weather card: a clock over each sign, big enough to read the hour from.
            paper(c, b, kPaperTone, 0.02);
            double w = b.w / k.items.size();
            double clock = std::min(w * 0.86, b.h * 0.5), sign = std::min(w * 0.56, b.h * 0.3);
            double top = b.py(0.5) - (clock + sign + 10) / 2;
            for (size_t i = 0; i < k.items.size(); ++i) {
                double cx = b.x + (i + 0.5) * w;
                smallClock(c, {cx - clock / 2, top, clock, clock}, k.items[i].rank.get<int>(), kPencil);
                if (!lockPicture(c, design, k.items[i].show, {cx - sign / 2, top + clock + 10, sign, sign}, error)) return false;
            }
            return true;
        }
        if (on == "stamps") {
            double w = b.w / k.items.size();
            for (size_t i = 0; i < k.items.size(); ++i) {
                Box st{b.x + i * w + w * 0.06, b.py(i % 2 ? 0.3 : 0.05), w * 0.88, b.h * 0.65};
                cairo_t* cr = c.cr();
                cairo_save(cr);
                cairo_translate(cr, st.px(0.5), st.py(0.5));
                cairo_rotate(cr, (int(i) % 3 - 1) * 0.12);
                cairo_translate(cr, -st.px(0.5), -st.py(0.5));
                c.rect({st.x + 3, st.y + 5, st.w, st.h}, Rgb{0, 0, 0, 0.2});
                c.rect(st, kWhite);
                c.rect(st.sub(0.1, 0.08, 0.8, 0.84), Rgb{0.8, 0.2, 0.17});
                std::string sym = symbolOfPicture(design, k.items[i].show);
                drawSymbol(c, sym, st.sub(0.22, 0.14, 0.56, 0.42), kWhite);
                pips(c, st.sub(0.2, 0.58, 0.6, 0.32), k.items[i].rank.get<int>(), kWhite);
                cairo_restore(cr);
            }
            return true;
        }
        return error = "clues.json: " + k.lock + " is drawn on '" + on + "', which the builder does not know", false;
    }
    if (on == "ticket") {
        // A punch card: five fields, each stamped with beans.
        paper(c, b, Rgb{0.96, 0.9, 0.78}, -0.02);
        double w = b.w / k.counts.size();
        for (size_t i = 0; i < k.counts.size(); ++i) {
            Box f{b.x + i * w + 8, b.py(0.15), w - 16, b.h * 0.7};
            c.roundRectStroke(f, 8, Rgb{0.5, 0.35, 0.25}, 2);
            for (int j = 0; j < k.counts[i]; ++j) bean(c, f.px(0.5), f.py((j + 0.6) / (k.counts[i] + 0.2)), f.w * 0.2, 0.5, Rgb{0.42, 0.26, 0.14});
        }
        return true;
    }
    return error = "clues.json: " + k.lock + " is drawn on '" + on + "', which the builder does not know", false;
}

// ---- lock views ----

void button(Canvas& c, Box b, Rgb fill) {
    c.roundRect(b.sub(0.02, 0.06, 1, 1), b.h * 0.2, kDark.alpha(0.35));
    c.roundRect(b, b.h * 0.2, fill);
    c.roundRectStroke(b, b.h * 0.2, kDark, 3);
}

double rankMarkSide(const Box& at) { return std::max(at.w * 0.5, std::min(at.w, 56.0)); }

// What ties each position of a lock to its clue, drawn next to the position: dots, a small
// clock, a coloured frame or a flower of so many petals.
void rankMark(Canvas& c, const LockView& v, size_t i, Box at) {
    if (!v.ranks.is_array() || i >= v.ranks.size()) return;
    const Json& r = v.ranks[i];
    if (v.rankStyle == "colour") {
        // The window or socket itself is the colour (drawn with it); a tab of it under it
        // too, bright enough to be told apart at a glance.
        Rgb colour;
        parseColour(r.get<std::string>(), colour);
        Box tab{at.px(0.2), at.y + at.h * 1.2, at.w * 0.6, at.w * 0.22};
        c.roundRect(tab, tab.h * 0.4, colour);
        c.roundRectStroke(tab, tab.h * 0.4, colour.darker(0.45), 3);
        return;
    }
    if (v.rankStyle == "lamp") {
        // A little lamp hangs over the position, its glass the colour it stands for: the
        // shelf room's lamps, lit.
        Rgb colour;
        parseColour(r.get<std::string>(), colour);
        double cx = at.px(0.5), cy = at.y - at.h * 0.42, rr = at.w * 0.2;
        double side = rr / 0.3;
        Box lamp{cx - side / 2, cy - side * 0.6, side, side};
        c.line(cx, cy - at.h * 0.32 - rr, cx, lamp.py(0.1), kDark, 3);
        pendantLamp(c, lamp, colour, true);
        return;
    }
    // Half the position's width, but never so small that eight dots or six petals blur.
    double side = rankMarkSide(at);
    Box below{at.px(0.5) - side / 2, at.y + at.h * 1.04, side, side};
    if (v.rankStyle == "pips") {
        c.roundRect(below, 8, kWhite.alpha(0.85));
        pips(c, below.sub(0.1, 0.1, 0.8, 0.8), r.get<int>(), kDark);
    } else if (v.rankStyle == "petals") {
        blossom(c, below, r.get<int>(), Rgb{0.62, 0.5, 0.42});  // plain, so only the count ties it to a flower
    } else if (v.rankStyle == "clock") {
        // Clear of the wheel's window, so neither hand hides under it.
        Box above{at.px(0.1), at.y - at.w * 1.02, at.w * 0.8, at.w * 0.8};
        smallClock(c, above, r.get<int>(), kDark);
    }
}

// The keypad's display: the digits typed fill it from the left, one to a cell, and a label over
// each of the first cells shows what that digit counts. The cells follow the display's text: its
// size and spacing from layout.json, and the game face's digit advance.
constexpr double kDigitAdvance = 0.555;  // Noto Sans CJK JP's digits, in ems (all of one width)

struct KeypadCells {
    std::vector<Box> cells, tabs;
    Box window;
};

KeypadCells keypadCells(const LockView& v, Box text) {
    KeypadCells k;
    double advance = kDigitAdvance * v.digitSize, pitch = advance + v.digitSpacing;
    double side = std::min(pitch - 6, 56.0);
    for (size_t i = 0; i < v.tabs.size(); ++i) {
        double cx = text.x + advance / 2 + i * pitch;
        k.cells.push_back({cx - pitch / 2 + 3, text.y + 4, pitch - 6, text.h - 8});
        k.tabs.push_back({cx - side / 2, text.y - side - 10, side, side});
    }
    double top = k.tabs.empty() ? text.y : k.tabs.front().y - 10;
    k.window = {text.x - v.digitSpacing / 2 - 14, top, text.w + v.digitSpacing / 2 + 28, text.y + text.h + 6 - top};
    return k;
}

void keypadDisplay(Canvas& c, const LockView& v, Box text) {
    KeypadCells k = keypadCells(v, text);
    c.roundRect(k.window, 14, kDark);
    for (Box cell : k.cells) c.roundRect(cell, 8, Rgb{0.2, 0.26, 0.2});
    for (size_t i = 0; i < k.tabs.size(); ++i) {
        // Each label a kraft tab, like the chips of a register's keys, the good on it.
        Box tab = k.tabs[i];
        c.roundRect(tab, tab.w * 0.18, Rgb{0.86, 0.75, 0.58});
        c.roundRectStroke(tab, tab.w * 0.18, Rgb{0.55, 0.42, 0.3}, 2);
        goods(c, v.tabs[i], tab.sub(0.08, 0.08, 0.84, 0.84));
        // A small notch points down into the cell under it.
        c.polygon({tab.px(0.4), tab.y + tab.h, tab.px(0.6), tab.y + tab.h, tab.px(0.5), tab.y + tab.h + 7}, Rgb{0.86, 0.75, 0.58});
    }
}

// Where a lock's controls, windows and marks reach, so its plate can hold them all.
struct Extent {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    void add(Box b) {
        x0 = std::min(x0, b.x), y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.w), y1 = std::max(y1, b.y + b.h);
    }
    bool empty() const { return x1 < x0; }
};

// The clean face a lock's controls are mounted on: a cream enamel plate in a brass rim, screwed
// over the object, so nothing of what the object shows (its writing, its knob and keyhole, an
// older slot) shows between the buttons or behind the wheels. A clock's face is its own lock face
// (its plate holds only the buttons under it), and lamps that are the object itself have none.
void lockPlate(Canvas& c, const LockView& v, const std::vector<Box>& positions) {
    if (v.bare) return;
    Extent e;
    for (auto& k : v.controls) e.add(k.box);
    for (auto& [name, b] : v.images) {
        if (name.rfind("Image_Game", 0) == 0 || name.rfind("upTarPosObj", 0) == 0 || name.rfind("Image_RotateClock00", 0) == 0)
            continue;
        if (name == "NumShelf03Text") e.add(keypadCells(v, b).window);
        else e.add(name.rfind("Image_Rotate", 0) == 0 ? b.sub(-0.12, -0.12, 1.24, 1.24) : b.sub(-0.07, -0.07, 1.14, 1.14));
    }
    if (e.empty()) return;
    // What the rank marks and a legend add above or below the positions.
    if (!positions.empty()) {
        const Box& first = positions.front();
        double top = 0, bottom = 0;
        if (v.rankStyle == "clock") top = first.w * 1.04;
        else if (v.rankStyle == "lamp") top = first.h * 0.8;
        else if (v.rankStyle == "pips" || v.rankStyle == "petals") bottom = first.h * 0.04 + rankMarkSide(first);
        else if (v.rankStyle == "colour") bottom = first.h * 0.2 + first.w * 0.22;
        if (!v.legend.empty()) top = 175;
        for (auto& b : positions) e.add({b.x, b.y - top, b.w, b.h + top + bottom});
    }
    // A compartment's plate sits in a recess at the top of its lock's face.
    const double dish = 96;
    Box recess{(e.x0 + e.x1) / 2 - dish / 2, e.y0 - dish - 12, dish, dish};
    if (recess.y < 250) recess = {e.x0 - dish - 12, e.y0, dish, dish};  // no room under the header: beside
    if (v.plate > 0) e.add(recess);
    const double pad = 22;
    Box plate{e.x0 - pad, e.y0 - pad, e.x1 - e.x0 + 2 * pad, e.y1 - e.y0 + 2 * pad};
    brassPlate(c, plate);
    if (v.plate > 0) {
        c.circle(recess.px(0.5), recess.py(0.5), dish * 0.52, kEnamel.darker(0.35));
        c.circle(recess.px(0.5), recess.py(0.52), dish * 0.47, kEnamel.darker(0.55));
        drawMotif(c, "plate", recess, kLockPalette, std::to_string(v.plate));
    }
}

// Engraved in the face between the rows of pieces: two pieces with the arrows of an exchange
// between them, so the face says its pieces trade places two at a time.
void swapMark(Canvas& c, const std::vector<Box>& positions) {
    if (positions.size() < 2) return;
    const Box& first = positions.front();
    double rowEnd = first.y + first.h, next = -1, x0 = first.x, x1 = first.x + first.w;
    for (const Box& b : positions) {
        if (b.y > first.y + 1 && (next < 0 || b.y < next)) next = b.y;
        x0 = std::min(x0, b.x), x1 = std::max(x1, b.x + b.w);
    }
    if (next < 0) return;
    double gap = next - rowEnd - first.h * 0.12;  // clear of the windows round the pieces
    if (gap < 24) return;
    double cy = (rowEnd + next) / 2, h = std::min(gap * 0.8, 60.0), side = h * 0.5, cx = (x0 + x1) / 2;
    const Rgb cut = kBrassRim.darker(0.35);
    double lw = std::max(2.0, h * 0.07);
    for (double dx : {-h * 1.1, h * 1.1}) c.roundRectStroke({cx + dx - side / 2, cy - side / 2, side, side}, side * 0.2, cut, lw);
    // Between them the exchange: an arrow to the right over an arrow to the left.
    for (int k = 0; k < 2; ++k) {
        double y = cy + (k == 0 ? -1 : 1) * side * 0.26, to = k == 0 ? 1 : -1;
        double tip = cx + to * h * 0.72, tail = cx - to * h * 0.72, head = lw * 2.6;
        c.line(tail, y, tip - to * head, y, cut, lw);
        c.polygon({tip, y, tip - to * head * 1.4, y - head * 0.8, tip - to * head * 1.4, y + head * 0.8}, cut);
    }
}

bool drawLockView(Canvas& c, const LockView& v, const PictureDesignFile& design, const Palette& p, std::string& error) {
    if (v.hasFace) clockFace(c, v.face, true);
    // The wheels, dials and positions in order, for their rank marks.
    std::vector<Box> positions;
    for (auto& [name, b] : v.images)
        if (name.rfind("Image_Game", 0) != 0 && name.rfind("upTarPosObj", 0) != 0 && name != "NumShelf03Text" &&
            name.rfind("Image_RotateClock00", 0) != 0)
            positions.push_back(b);
    std::sort(positions.begin(), positions.end(), [](const Box& a, const Box& b) {
        return std::abs(a.y - b.y) > 1 ? a.y < b.y : a.x < b.x;
    });
    lockPlate(c, v, positions);
    if (v.swaps) swapMark(c, positions);
    for (size_t i = 0; i < positions.size(); ++i) rankMark(c, v, i, positions[i]);
    // The frame of a position whose rank is a colour takes that colour.
    auto frameOf = [&](const Box& b, Rgb plain) {
        if (v.rankStyle != "colour" || !v.ranks.is_array()) return plain;
        for (size_t i = 0; i < positions.size() && i < v.ranks.size(); ++i)
            if (positions[i].x == b.x && positions[i].y == b.y) {
                Rgb colour = plain;
                parseColour(v.ranks[i].get<std::string>(), colour);
                return colour;
            }
        return plain;
    };
    if (!positions.empty() && !v.legend.empty()) {
        // The lid's legend: so many beans stand for a colour.
        Box row{positions.front().x, positions.front().y - 170, positions.back().x + positions.back().w - positions.front().x, 120};
        c.roundRect(row, 14, Rgb{0.96, 0.9, 0.78});
        c.roundRectStroke(row, 14, Rgb{0.5, 0.35, 0.25}, 3);
        double w = row.w / v.legend.size();
        for (size_t i = 0; i < v.legend.size(); ++i) {
            Box cell{row.x + i * w, row.y, w, row.h};
            for (int j = 0; j < v.legend[i].first; ++j)
                bean(c, cell.px(0.2 + j * 0.12), cell.py(0.5), cell.w * 0.06, 0.5, Rgb{0.42, 0.26, 0.14});
            c.line(cell.px(0.58), cell.py(0.5), cell.px(0.68), cell.py(0.5), kDark, 3);
            // The colour's disc stays inside its cell, so the last one keeps within the panel.
            double r = std::min(cell.h * 0.3, cell.w * 0.13);
            c.circle(cell.px(0.82), cell.py(0.5), r, colourOfPicture(design, v.legend[i].second));
            c.ring(cell.px(0.82), cell.py(0.5), r, kDark, 3);
        }
    }
    for (auto& [name, b] : v.images) {
        if (name.rfind("upTarPosObj", 0) != 0) c.mark(name, b);
        if (name.rfind("Image_RotateClock00", 0) == 0 || name.rfind("upTarPosObj", 0) == 0) continue;
        if (name.rfind("Image_Rotate", 0) == 0) {
            // The socket a dial turns in, its eight positions marked.
            double cx = b.px(0.5), cy = b.py(0.5), r = b.w * 0.6;
            c.circle(cx, cy, r, frameOf(b, kDark.alpha(0.8)));
            c.ring(cx, cy, r, kDark, 3);
            // Its eight positions: the first, where the mark starts, in red.
            for (int k = 0; k < 8; ++k) {
                double a = k * 45 * M_PI / 180;
                c.circle(cx + std::sin(a) * r * 0.88, cy - std::cos(a) * r * 0.88, r * (k ? 0.05 : 0.08),
                         k ? kWhite : Rgb{0.85, 0.2, 0.15});
            }
        } else if (name.rfind("Image_Game", 0) == 0) {
            // The lamps' motif draws them unlit; the lit pictures fade in over them.
        } else if (name.find("Ct_") != std::string::npos) {
            // A position of a tap lock, empty until it is filled.
            c.ring(b.px(0.5), b.py(0.5), b.w * 0.3, kDark.alpha(0.6), 3);
        } else if (name == "NumShelf03Text") {
            keypadDisplay(c, v, b);
        } else {
            // The window a wheel or a piece sits in.
            c.roundRect(b.sub(-0.06, -0.06, 1.12, 1.12), b.w * 0.14, frameOf(b, kDark.alpha(0.85)));
            c.roundRectStroke(b.sub(-0.06, -0.06, 1.12, 1.12), b.w * 0.14, kDark, 3);
        }
    }
    for (const Control& k : v.controls) {
        Box b = k.box;
        c.mark(k.name, b);
        if (k.op.find("Enter") != std::string::npos) {
            button(c, b, p.accent);
            // The enter key: a check mark, as on a real lock's button.
            c.polyline({b.px(0.38), b.py(0.52), b.px(0.47), b.py(0.7), b.px(0.64), b.py(0.3)}, kWhite, b.h * 0.12);
        } else if (k.arg.is_string()) {
            button(c, b, kWhite.darker(0.06));
            c.label(k.arg.get<std::string>(), b.sub(0.1, 0.12, 0.8, 0.76), kFont + " Bold", b.h * 0.55, kDark);
        } else if (k.arg.is_number_integer() && !v.buttons.empty()) {
            int n = k.arg.get<int>();
            if (n < 0 || size_t(n) >= v.buttons.size())
                return error = "clues.json: " + v.lock + " has no mark for its button " + std::to_string(n), false;
            int line = 0;
            Rgb colour;
            if (parseNote(v.buttons[n], line, colour)) {
                // A key with its note on a little stave.
                button(c, b, colour);
                c.roundRect(b.sub(0.12, 0.12, 0.76, 0.76), b.w * 0.1, kWhite);
                staveNote(c, b.sub(0.16, 0.18, 0.68, 0.64), line, colour, true);
                continue;
            }
            button(c, b, kWhite.darker(0.04));
            if (!mark(c, v.buttons[n], b.sub(0.2, 0.2, 0.6, 0.6), kDark, error)) return false;
        } else if (k.arg.is_number_integer() && !v.labels.empty()) {
            int n = k.arg.get<int>();
            if (n < 0 || size_t(n) >= v.labels.size())
                return error = "clues.json: " + v.lock + " has no label for its button " + std::to_string(n), false;
            button(c, b, kWhite.darker(0.06));
            const std::string& label = v.labels[n];
            if (label.rfind("motif:", 0) == 0) {
                // A picture of what the button turns, never a word.
                Box s = b.sub(0.3, 0.05, 0.4, 0.9).square();
                cairo_t* cr = c.cr();
                cairo_save(cr);
                cairo_translate(cr, s.px(0.5), s.py(0.5));
                cairo_rotate(cr, M_PI / 2);
                cairo_translate(cr, -s.px(0.5), -s.py(0.5));
                drawMotif(c, label.substr(6), s, kLockPalette, "");
                cairo_restore(cr);
            } else {
                c.label(label, b.sub(0.08, 0.2, 0.84, 0.6), kFont + " Bold", b.h * 0.4, kDark);
            }
        }
        // Wheels, dials and pieces are their own controls: their pictures lie under them.
    }
    return true;
}

}  // namespace

bool loadClueDesign(const std::string& designDir, std::string& error) {
    ClueDesign& d = clueDesign();
    d = {};
    std::string path = (std::filesystem::path(designDir) / "clues.json").string();
    if (!std::filesystem::exists(path)) return true;
    Json j, layout;
    if (!readJson(path, j, error)) return false;
    std::string layoutPath = (std::filesystem::path(designDir) / "layout.json").string();
    if (!readJson(layoutPath, layout, error)) return false;
    try {
        for (auto& [lock, o] : j.at("clues").items()) {
            Clue k;
            k.lock = lock;
            k.kind = o.value("kind", "");
            k.on = o.value("on", "");
            if (o.contains("box")) k.hasBox = true, k.box = boxOf(o.at("box"));
            k.columns = o.value("columns", 0);
            k.pictures = strings(o, "pictures");
            k.marks = strings(o, "marks");
            k.text = o.value("text", "");
            if (o.contains("clock")) k.clock = o.at("clock").get<std::vector<int>>();
            if (o.contains("counts")) k.counts = o.at("counts").get<std::vector<int>>();
            if (o.contains("items"))
                for (auto& item : o.at("items")) k.items.push_back({item.at("show").get<std::string>(), item.at("rank")});
            if (o.contains("groups"))
                for (auto& g : o.at("groups")) {
                    Group group;
                    if (!parseColour(g.at("colour").get<std::string>(), group.colour))
                        return error = path + ": a group of " + lock + " has no colour", false;
                    group.count = g.at("count").get<int>();
                    k.groups.push_back(group);
                }
            if (o.contains("rows"))
                for (auto& r : o.at("rows")) k.rows.push_back({r.at(0).get<std::string>(), r.at(1).get<int>()});
            if (o.contains("parts")) k.parts = o.at("parts").get<std::map<std::string, std::string>>();
            if (!k.clock.empty() && k.clock.size() != 2) return error = path + ": the clock of " + lock + " needs [hour, minute]", false;
            d.clues.push_back(std::move(k));
            const Clue& added = d.clues.back();
            const Json& drawn = o.contains("drawnOn") ? o.at("drawnOn") : o.at("views");
            for (auto& view : drawn) {
                std::string name = view.get<std::string>();
                bool own = o.contains("boxes") && o["boxes"].contains(name);
                if (!own && !added.hasBox && added.on != "lamps")
                    return error = path + ": the clue of " + lock + " has no box on " + name, false;
                d.byView[name].push_back({&added, own ? boxOf(o["boxes"][name]) : added.box});
            }
        }
        for (auto& [view, o] : j.at("lockViews").items()) {
            LockView v;
            v.lock = o.at("lock").get<std::string>();
            v.buttons = strings(o, "buttons");
            v.labels = strings(o, "labels");
            if (o.contains("ranks")) {
                v.rankStyle = o["ranks"].at("style").get<std::string>();
                v.ranks = o["ranks"].at("values");
            }
            if (o.contains("legend"))
                for (auto& e : o.at("legend")) v.legend.push_back({e.at(0).get<int>(), e.at(1).get<std::string>()});
            if (o.contains("face")) v.hasFace = true, v.face = boxOf(o.at("face"));
            v.tabs = strings(o, "tabs");
            v.plate = o.value("plate", 0);
            v.bare = o.value("bare", false);
            v.swaps = o.value("swaps", false);
            d.lockViews[view] = std::move(v);
        }
        for (auto& [name, s] : layout.at("spots").items()) {
            auto it = d.lockViews.find(s.at("on").get<std::string>());
            if (it == d.lockViews.end() || !s.contains("op") || s["op"].get<std::string>().empty()) continue;
            it->second.controls.push_back({name, s["op"].get<std::string>(), s.value("arg", Json()), boxOf(s.at("box"))});
        }
        if (layout.contains("lockImages"))
            for (auto& [name, o] : layout.at("lockImages").items()) {
                auto it = d.lockViews.find(o.at("on").get<std::string>());
                if (it == d.lockViews.end()) continue;
                it->second.images.push_back({name, boxOf(o.at("box"))});
                if (name == "NumShelf03Text") {
                    it->second.digitSize = o.at("text").value("size", 0.0);
                    it->second.digitSpacing = o.at("text").value("letterSpacing", 0.0);
                }
            }
    } catch (const std::exception& e) {
        return error = path + ": " + e.what(), false;
    }
    return true;
}

bool drawCluesAndLocks(Canvas& c, const PictureDesignFile& design, const std::string& view, const Palette& p,
                       std::string& error) {
    const ClueDesign& d = clueDesign();
    if (auto it = d.lockViews.find(view); it != d.lockViews.end())
        if (!drawLockView(c, it->second, design, p, error)) return error = view + ": " + error, false;
    if (auto it = d.byView.find(view); it != d.byView.end())
        for (auto& [k, box] : it->second) {
            if (!drawClue(c, design, *k, view, box, p, error)) return error = view + ": " + error, false;
            if (k->on != "lamps") c.mark("clue:" + k->lock, box);
        }
    return true;
}

}  // namespace pelora::content
