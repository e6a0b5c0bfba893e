#include "Clues.h"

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

struct Clue {
    std::string lock;
    std::string on;
    bool hasBox = false;
    Box box;
    int columns = 0;
    std::vector<std::string> pictures, marks;
    std::string text;
    std::vector<int> clock, dials;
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
    bool hasFace = false;
    Box face;
    std::vector<Control> controls;
    std::vector<std::pair<std::string, Box>> images;  // from layout.json's lockImages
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
    if (!d.motif.empty() && !drawMotif(c, d.motif, b, kLockPalette, d.state))
        return error = name + ": unknown motif '" + d.motif + "'", false;
    Rgb colour = kLockPalette.ink;
    if (!d.colour.empty()) parseColour(d.colour, colour);
    if (!d.symbol.empty() && !drawSymbol(c, d.symbol, d.motif.empty() ? b : b.sub(0.2, 0.2, 0.6, 0.6), colour))
        return error = name + ": unknown symbol '" + d.symbol + "'", false;
    return true;
}

// A digit or letter as on the glyph wheels.
void tile(Canvas& c, char glyph, Box b) {
    c.roundRect(b.sub(0.04, 0.04, 0.92, 0.92), b.w * 0.12, kWhite.darker(0.02));
    c.roundRectStroke(b.sub(0.04, 0.04, 0.92, 0.92), b.w * 0.12, kDark, b.w * 0.04);
    c.label(std::string(1, glyph), b.sub(0.1, 0.08, 0.8, 0.84), kFont + " Bold", b.h * 0.5, kDark);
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

void dialAt(Canvas& c, Box b, int position) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, b.px(0.5), b.py(0.5));
    cairo_rotate(cr, position * 45 * M_PI / 180);
    cairo_translate(cr, -b.px(0.5), -b.py(0.5));
    drawMotif(c, "dial", b, kLockPalette, "");
    cairo_restore(cr);
}

// The object a lock belongs to ("Mailbox00" -> "R01_Mailbox00"), drawn small on its clue so the
// player knows which lock the clue opens.
void lockIcon(Canvas& c, const PictureDesignFile& design, const std::string& lock, Box b, const Palette& p) {
    for (auto& [name, o] : design.objects)
        if (name.size() > lock.size() && name.compare(name.size() - lock.size(), lock.size(), lock) == 0 &&
            name[name.size() - lock.size() - 1] == '_') {
            c.circle(b.px(0.5), b.py(0.5), b.w * 0.5, kWhite.alpha(0.9));
            drawMotif(c, o.motif, b.sub(0.12, 0.12, 0.76, 0.76), p, "lock");
            return;
        }
}

// ---- clues ----

size_t itemCount(const Clue& k) {
    if (!k.pictures.empty()) return k.pictures.size();
    if (!k.text.empty()) return k.text.size();
    if (!k.marks.empty()) return k.marks.size();
    if (!k.dials.empty()) return k.dials.size();
    return k.clock.empty() ? 0 : 1;
}

bool drawItem(Canvas& c, const PictureDesignFile& design, const Clue& k, size_t i, Box cell, std::string& error) {
    if (!k.pictures.empty()) return lockPicture(c, design, k.pictures[i], cell, error);
    if (!k.text.empty()) return tile(c, k.text[i], cell), true;
    if (!k.dials.empty()) return dialAt(c, cell, k.dials[i]), true;
    if (!k.marks.empty()) {
        c.circle(cell.px(0.5), cell.py(0.5), cell.w * 0.46, kWhite);
        c.ring(cell.px(0.5), cell.py(0.5), cell.w * 0.46, kDark.alpha(0.5), cell.w * 0.03);
        return mark(c, k.marks[i], cell.sub(0.2, 0.2, 0.6, 0.6), kDark, error);
    }
    // The clock: the short hand at its hour, the long hand at its minute mark.
    clockFace(c, cell, true);
    double cx = cell.px(0.5), cy = cell.py(0.5), r = cell.minSide() * 0.48;
    hand(c, cx, cy, k.clock[0] * 30.0, r * 0.5, kDark, r * 0.09);
    hand(c, cx, cy, k.clock[1] * 30.0, r * 0.82, Rgb{0.65, 0.15, 0.12}, r * 0.05);
    c.circle(cx, cy, r * 0.07, kDark);
    return true;
}

// The items in rows of `columns`, as large as the area allows, centred.
bool drawGrid(Canvas& c, const PictureDesignFile& design, const Clue& k, Box area, std::string& error) {
    size_t n = itemCount(k);
    if (n == 0) return true;
    size_t cols = k.columns > 0 ? size_t(k.columns) : n;
    size_t rows = (n + cols - 1) / cols;
    double cell = std::min(area.w / cols, area.h / rows);
    double gap = cell * 0.08;
    double x0 = area.x + (area.w - cell * cols) / 2, y0 = area.y + (area.h - cell * rows) / 2;
    for (size_t i = 0; i < n; ++i) {
        Box b{x0 + (i % cols) * cell + gap / 2, y0 + (i / cols) * cell + gap / 2, cell - gap, cell - gap};
        if (!drawItem(c, design, k, i, b, error)) return false;
    }
    return true;
}

bool colourOfMark(const std::string& m, Rgb& out) { return m.rfind("colour:", 0) == 0 && parseColour(m.substr(7), out); }

bool drawClue(Canvas& c, const PictureDesignFile& design, const Clue& k, Box b, const Palette& p, std::string& error) {
    if (k.on == "lamps") return true;  // the lamps show their order themselves
    if (k.on == "ink") {
        // Written over by the pen: the marks in ink on the note itself.
        for (size_t i = 0; i < k.marks.size(); ++i) {
            double w = b.w / k.marks.size();
            if (!mark(c, k.marks[i], {b.x + i * w + w * 0.12, b.y + b.h * 0.2, w * 0.76, b.h * 0.6}, kInk, error)) return false;
        }
        return true;
    }
    c.roundRect(b.sub(0.01, 0.02, 1, 1), 18, kDark.alpha(0.25));
    c.roundRect(b, 18, kCard);
    c.roundRectStroke(b, 18, p.ink.alpha(0.8), 4);
    double icon = std::min(b.h * 0.32, 72.0);
    lockIcon(c, design, k.lock, {b.x + 14, b.y + 14, icon, icon}, p);
    Box area{b.x + icon + 28, b.y + 14, b.w - icon - 42, b.h - 28};
    if (k.on == "stripes") {
        // A pennant sewn in stripes, left to right.
        c.rect(area.sub(-0.01, 0.05, 1.02, 0.9), kDark.alpha(0.6));
        for (size_t i = 0; i < k.marks.size(); ++i) {
            Rgb colour;
            if (!colourOfMark(k.marks[i], colour)) return error = "clues.json: the stripes of " + k.lock + " need colours", false;
            double w = area.w / k.marks.size();
            c.rect({area.x + i * w, area.py(0.06), w + 0.5, area.h * 0.88}, colour);
        }
        // Seams, so that two stripes of one colour still count as two.
        for (size_t i = 1; i < k.marks.size(); ++i) {
            double x = area.x + i * area.w / k.marks.size();
            c.line(x, area.py(0.06), x, area.py(0.94), kWhite, 3);
        }
        return true;
    }
    if (k.on == "score") {
        // Notes on a stave: their colours are the buttons to press, left to right.
        for (int l = 0; l < 5; ++l) c.line(area.x, area.py(0.3 + l * 0.1), area.x + area.w, area.py(0.3 + l * 0.1), kDark, 2);
        for (size_t i = 0; i < k.marks.size(); ++i) {
            Rgb colour;
            if (!colourOfMark(k.marks[i], colour)) return error = "clues.json: the notes of " + k.lock + " need colours", false;
            double w = area.w / k.marks.size();
            double cx = area.x + w * (i + 0.5), cy = area.py(0.6);
            c.ellipse({cx - w * 0.32, cy - area.h * 0.09, w * 0.64, area.h * 0.18}, colour);
            c.line(cx + w * 0.28, cy, cx + w * 0.28, cy - area.h * 0.45, kDark, 3);
        }
        return true;
    }
    return drawGrid(c, design, k, area, error);
}

// ---- lock views ----

void button(Canvas& c, Box b, Rgb fill) {
    c.roundRect(b.sub(0.02, 0.06, 1, 1), b.h * 0.2, kDark.alpha(0.35));
    c.roundRect(b, b.h * 0.2, fill);
    c.roundRectStroke(b, b.h * 0.2, kDark, 3);
}

bool drawLockView(Canvas& c, const LockView& v, const Palette& p, std::string& error) {
    if (v.hasFace) clockFace(c, v.face, true);
    for (auto& [name, b] : v.images) {
        if (name.rfind("upTarPosObj", 0) != 0) c.mark(name, b);
        if (name.rfind("Image_RotateClock00", 0) == 0 || name.rfind("upTarPosObj", 0) == 0) continue;
        if (name.rfind("Image_Rotate", 0) == 0) {
            // The socket a dial turns in, its eight positions marked.
            double cx = b.px(0.5), cy = b.py(0.5), r = b.w * 0.6;
            c.circle(cx, cy, r, kDark.alpha(0.8));
            for (int k = 0; k < 8; ++k) {
                double a = k * 45 * M_PI / 180;
                c.circle(cx + std::sin(a) * r * 0.88, cy - std::cos(a) * r * 0.88, r * 0.05, kWhite);
            }
        } else if (name.rfind("Image_Game", 0) == 0) {
            // The lamps' motif draws them unlit; the lit pictures fade in over them.
        } else if (name.find("Ct_") != std::string::npos) {
            // A position of a tap lock, empty until it is filled.
            c.ring(b.px(0.5), b.py(0.5), b.w * 0.3, kDark.alpha(0.6), 3);
        } else if (name == "NumShelf03Text") {
            c.roundRect(b.sub(-0.03, -0.1, 1.06, 1.2), 12, kDark);
        } else {
            // The window a wheel or a piece sits in.
            c.roundRect(b.sub(-0.06, -0.06, 1.12, 1.12), b.w * 0.14, kDark.alpha(0.85));
        }
    }
    for (const Control& k : v.controls) {
        Box b = k.box;
        c.mark(k.name, b);
        if (k.op.find("Enter") != std::string::npos) {
            button(c, b, p.accent);
            c.label("OK", b.sub(0.1, 0.15, 0.8, 0.7), kFont + " Bold", b.h * 0.5, kWhite);
        } else if (k.arg.is_string()) {
            button(c, b, kWhite.darker(0.06));
            c.label(k.arg.get<std::string>(), b.sub(0.1, 0.12, 0.8, 0.76), kFont + " Bold", b.h * 0.55, kDark);
        } else if (k.arg.is_number_integer() && !v.buttons.empty()) {
            int n = k.arg.get<int>();
            if (n < 0 || size_t(n) >= v.buttons.size())
                return error = "clues.json: " + v.lock + " has no mark for its button " + std::to_string(n), false;
            button(c, b, kWhite.darker(0.04));
            if (!mark(c, v.buttons[n], b.sub(0.2, 0.2, 0.6, 0.6), kDark, error)) return false;
        } else if (k.arg.is_number_integer() && !v.labels.empty()) {
            int n = k.arg.get<int>();
            if (n < 0 || size_t(n) >= v.labels.size())
                return error = "clues.json: " + v.lock + " has no label for its button " + std::to_string(n), false;
            button(c, b, kWhite.darker(0.06));
            c.label(v.labels[n], b.sub(0.08, 0.2, 0.84, 0.6), kFont + " Bold", b.h * 0.4, kDark);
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
            k.on = o.value("on", "");
            if (o.contains("box")) k.hasBox = true, k.box = boxOf(o.at("box"));
            k.columns = o.value("columns", 0);
            k.pictures = strings(o, "pictures");
            k.marks = strings(o, "marks");
            k.text = o.value("text", "");
            if (o.contains("clock")) k.clock = o.at("clock").get<std::vector<int>>();
            if (o.contains("dials")) k.dials = o.at("dials").get<std::vector<int>>();
            if (!k.clock.empty() && k.clock.size() != 2) return error = path + ": the clock of " + lock + " needs [hour, minute]", false;
            d.clues.push_back(std::move(k));
            const Clue& added = d.clues.back();
            for (auto& view : o.at("views")) {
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
            if (o.contains("face")) v.hasFace = true, v.face = boxOf(o.at("face"));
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
                if (it != d.lockViews.end()) it->second.images.push_back({name, boxOf(o.at("box"))});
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
        if (!drawLockView(c, it->second, p, error)) return error = view + ": " + error, false;
    if (auto it = d.byView.find(view); it != d.byView.end())
        for (auto& [k, box] : it->second) {
            if (!drawClue(c, design, *k, box, p, error)) return error = view + ": " + error, false;
            if (k->on != "lamps") c.mark("clue:" + k->lock, box);
        }
    return true;
}

}  // namespace pelora::content
