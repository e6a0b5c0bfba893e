#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "Clues.h"
#include "Scenery.h"
#include "names/GlyphSheet.h"
#include "names/ItemTable.h"
#include "names/ViewTable.h"

namespace pelora::content {
namespace {

const Palette kNeutral = {{0.93, 0.90, 0.84}, {0.55, 0.40, 0.28}, {0.45, 0.30, 0.20}, {0.75, 0.30, 0.22}, {0.20, 0.15, 0.12}};
const Rgb kWhite{1, 1, 1};
const Rgb kShadow{0, 0, 0, 0.25};

const std::string kCaptionFont = "DejaVu Sans";

// How a motif stands in a room: its height as a share of the wall, and whether it hangs on the
// wall rather than standing on the floor.
struct Placement {
    double height;
    bool hangs;
    double aspect = 1;  // width over height
};

Placement placementOf(const std::string& motif) {
    static const std::map<std::string, Placement> table = {
        {"door", {0.78, false, 0.5}},     {"signboard", {0.34, true}}, {"plant", {0.38, false, 0.8}},
        {"box", {0.24, false}},      {"box_tiles", {0.24, false}}, {"lamp", {0.42, false, 0.6}},     {"sample_case", {0.3, false}},
        {"mailbox", {0.4, false, 0.7}},   {"umbrella_stand", {0.36, false, 0.6}}, {"note", {0.22, true}},
        {"cup", {0.16, false}},      {"dog", {0.3, false}},       {"ticket", {0.14, true}},
        {"bear", {0.3, false}},      {"gramophone", {0.3, false}}, {"siphon", {0.3, false}},
        {"register", {0.26, false}}, {"shelf", {0.6, false, 0.8}},     {"pig", {0.22, false}},
        {"ashtray", {0.12, false}},  {"lamps", {0.2, true}},      {"clock", {0.28, true}},
        {"memo", {0.18, true}},      {"mill", {0.3, false}},      {"phone", {0.22, false}},
        {"roaster", {0.34, false}},  {"flag", {0.34, true}},      {"camera", {0.2, false}},
        {"calendar", {0.26, true}},  {"seal", {0.28, false}},
    };
    auto it = table.find(motif);
    return it == table.end() ? Placement{0.3, false} : it->second;
}

// The first two digits after "R0" in a view name, or what a room picture name says.
int roomOfPicture(const PictureJob& job) {
    if (job.design && job.design->room >= 0) return job.design->room;
    int r = roomOfViewName(job.name);
    if (r >= 0) return r;
    // "room00_00", "Room03_01"
    if (job.name.size() >= 6 && (job.name[0] == 'r' || job.name[0] == 'R') && job.name.compare(1, 3, "oom") == 0)
        return (job.name[4] - '0') * 10 + (job.name[5] - '0');
    return -1;
}

// "R00_Box00_01" -> "R00_Box00"; "R00_R00Wall01_00" -> "R00_R00Wall01".
std::string objectOfView(const std::string& view) {
    auto last = view.rfind('_');
    return last == std::string::npos ? view : view.substr(0, last);
}

std::string stateOf(const std::map<std::string, std::string>& states, const std::string& object) {
    auto it = states.find(object);
    return it == states.end() ? "" : it->second;
}

struct Context {
    const PictureDesignFile& design;
    const PictureJob& job;
    std::string& error;

    const Palette& palette(int room) const {
        const RoomDesign* r = design.room(room);
        return r ? r->palette : kNeutral;
    }
    // The motif of an object of a room ("Box00" in room 0), or empty with an error.
    std::string motifOf(int room, const std::string& object) const {
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "R%02d_", room);
        auto it = design.objects.find(prefix + object);
        if (it == design.objects.end()) {
            error = "pictures.json has no object " + std::string(prefix) + object + " (needed by " + job.name + ")";
            return "";
        }
        return it->second.motif;
    }
    bool motif(Canvas& c, const std::string& m, Box b, const Palette& p, const std::string& state) const {
        if (drawMotif(c, m, b, p, state)) return true;
        error = job.name + ": unknown motif '" + m + "'";
        return false;
    }
    // An item drawn by the motif its own picture has in the design.
    bool item(Canvas& c, const std::string& identifier, Box b, const Palette& p) const {
        auto it = design.pictures.find(identifier);
        if (it == design.pictures.end() || it->second.motif.empty()) {
            error = job.name + ": the item " + identifier + " has no motif in pictures.json";
            return false;
        }
        Palette own = p;
        if (!it->second.colour.empty()) parseColour(it->second.colour, own.accent);
        return motif(c, it->second.motif, b, own, it->second.state);
    }
};

// The objects of one wall, each in the rectangle layout.json gives it (where its hotspot lies).
bool wallObjects(Canvas& c, const Context& ctx, int room, const std::string& wall, double floorY,
                 const std::map<std::string, std::string>& states) {
    const Palette& p = ctx.palette(room);
    auto it = ctx.design.placed.find(wall);
    if (it == ctx.design.placed.end()) return ctx.error = ctx.job.name + ": layout.json has no " + wall, false;
    for (const PlacedObject& o : it->second) {
        std::string m = ctx.motifOf(room, o.object);
        if (m.empty()) return false;
        Box b{o.box[0], o.box[1], o.box[2], o.box[3]};
        if (!placementOf(m).hangs) contactShadow(c, b, floorY);
        size_t from = c.marks().size();
        if (!ctx.motif(c, m, b, p, stateOf(states, o.object))) return false;
        c.prefixMarks(from, o.object);
        c.mark(o.object, b);
    }
    return true;
}

// What the furnishing of a room's walls must leave free: each wall's objects on its wall view
// and on the room picture, and what lies on any picture of either.
Clearance clearanceOf(const Context& ctx, int room) {
    Clearance out;
    auto add = [](std::vector<Box>& to, const std::vector<PlacedObject>& list) {
        for (const PlacedObject& o : list) to.push_back({o.box[0], o.box[1], o.box[2], o.box[3]});
    };
    for (int w = 0; w < 2; ++w) {
        char view[24], half[16];
        std::snprintf(view, sizeof view, "R%02d_R%02dWall%02d", room, room, w);
        std::snprintf(half, sizeof half, "Room%02d/%d", room, w);
        if (auto it = ctx.design.placed.find(view); it != ctx.design.placed.end()) add(out.onView[w], it->second);
        if (auto it = ctx.design.placed.find(half); it != ctx.design.placed.end()) add(out.onRoom[w], it->second);
        for (auto& [on, card] : ctx.design.adCards) {
            auto toBox = [](const std::array<double, 4>& a) { return Box{a[0], a[1], a[2], a[3]}; };
            Clearance::AdBoard board{toBox(card.card), toBox(card.board), card.seed};
            if (on.rfind(view, 0) == 0) out.card[w] = board;
            if (auto wallBox = card.seenFrom.find(view); wallBox != card.seenFrom.end()) {
                Clearance::FarBoard far{board, toBox(wallBox->second), {}};
                if (auto roomBox = card.seenFrom.find(half); roomBox != card.seenFrom.end()) far.onRoom = toBox(roomBox->second);
                out.far[w].push_back(far);
            }
        }
        for (auto& [picture, boxes] : ctx.design.lyingOn) {
            bool onView = picture.rfind(view, 0) == 0;
            char roomName[16];
            std::snprintf(roomName, sizeof roomName, "oom%02d_", room);
            bool onRoom = picture.size() > 7 && picture.compare(1, 6, roomName) == 0;
            for (auto& b : boxes) {
                if (onView) out.onView[w].push_back({b[0], b[1], b[2], b[3]});
                if (onView && b[1] + b[3] < 1334 * 0.74 - 60) out.resting[w].push_back({b[0], b[1], b[2], b[3]});
                if (onRoom && w == 0) out.onRoom[b[0] < 375 ? 0 : 1].push_back({b[0], b[1], b[2], b[3]});
            }
        }
    }
    return out;
}

bool drawRoomPicture(Canvas& c, const Context& ctx, int room, int onlyWall, const std::map<std::string, std::string>& states) {
    const RoomDesign* r = ctx.design.room(room);
    if (!r) return ctx.error = ctx.job.name + ": pictures.json has no room " + std::to_string(room), false;
    const Palette& p = r->palette;
    double floorY = c.height() * (onlyWall < 0 ? 0.7 : 0.74);
    if (onlyWall < 0) {
        // Two walls meet in the middle; each half holds one wall's objects.
        char keys[2][16];
        for (int w = 0; w < 2; ++w) std::snprintf(keys[w], sizeof keys[w], "Room%02d/%d", room, w);
        drawRoomShell(c, p, room, floorY, -1, clearanceOf(ctx, room));
        for (int w = 0; w < 2; ++w) {
            const char* key = keys[w];
            if (!wallObjects(c, ctx, room, key, floorY, states)) return false;
            // A wall of the overview is what its objects cover.
            Box all{1e9, 1e9, 0, 0};
            double x1 = -1e9, y1 = -1e9;
            for (const PlacedObject& o : ctx.design.placed.at(key)) {
                all.x = std::min(all.x, o.box[0]), all.y = std::min(all.y, o.box[1]);
                x1 = std::max(x1, o.box[0] + o.box[2]), y1 = std::max(y1, o.box[1] + o.box[3]);
            }
            c.mark(w ? "Wall01" : "Wall00", {all.x, all.y, x1 - all.x, y1 - all.y});
        }
    } else {
        char key[24];
        std::snprintf(key, sizeof key, "R%02d_R%02dWall%02d", room, room, onlyWall);
        drawRoomShell(c, p, room, floorY, onlyWall, clearanceOf(ctx, room));
        if (!wallObjects(c, ctx, room, key, floorY, states)) return false;
    }
    // What a clue shows up close that is also seen from afar (the blossoms by the plant), small.
    if (!drawCluesAndLocks(c, ctx.design, ctx.job.name, r->palette, ctx.error)) return false;
    drawRoomLight(c, room, floorY);
    return true;
}

// Behind a close-up of a thing hung high on its wall (the signboard under the front room's
// window): that wall itself, nearer, so what hangs round it shows where it hangs round it and
// the panelling and floor lie far below. The close-up draws the thing larger than the wall
// would at that nearness, so the wall comes only so near that its neighbours still show at the
// sides, the thing's upper part (a share of its box) where the close-up has it. False where the
// layout has no wall for the object.
bool drawWallNearer(Canvas& c, const Context& ctx, int room, const std::string& object, Box area) {
    for (int w = 0; w < 2; ++w) {
        char view[24];
        std::snprintf(view, sizeof view, "R%02d_R%02dWall%02d", room, room, w);
        auto it = ctx.design.placed.find(view);
        if (it == ctx.design.placed.end()) continue;
        for (const PlacedObject& o : it->second) {
            if (o.object != object) continue;
            Box on{o.box[0], o.box[1], o.box[2], o.box[3]};
            const double zoom = area.w / on.w * 0.6, top = 0.22;
            cairo_t* cr = c.cr();
            cairo_save(cr);
            cairo_translate(cr, area.px(0.5), area.py(top));
            cairo_scale(cr, zoom, zoom);
            cairo_translate(cr, -on.px(0.5), -on.py(top));
            drawRoomShell(c, ctx.palette(room), room, c.height() * 0.74, w, clearanceOf(ctx, room));
            cairo_restore(cr);
            return true;
        }
    }
    return false;
}

bool drawObjectView(Canvas& c, const Context& ctx, const PictureDesign& d, int room) {
    const Palette& p = ctx.palette(room);
    std::string object = objectOfView(ctx.job.name).substr(4);
    std::string m = ctx.motifOf(room, object);
    if (m.empty()) return false;
    Box b = c.box();
    // Where the close-up's hotspots lie (layout.json).
    const auto& a = ctx.design.closeUpArea;
    Box area{a[0], a[1], a[2], a[3]};
    // A close look: the object fills the picture, standing on its table or floor before the
    // same wall as in its wall view, nearer.
    if (!d.onWall) drawCloseUpShell(c, p, room, b.h * 0.78);
    else if (!drawWallNearer(c, ctx, room, object, area))
        return ctx.error = ctx.job.name + ": layout.json has no wall with " + object + " for its close-up", false;
    // A close-up that hangs a native ad card has the card's notice board on the wall above its
    // object, which stands a little further away, clear under it (its hotspots lie there too).
    if (auto card = ctx.design.adCards.find(ctx.job.name); card != ctx.design.adCards.end() && d.nearer.empty()) {
        const auto &k = card->second.card, &n = card->second.board;
        Box board{n[0], n[1], n[2], n[3]};
        c.mark("NoticeBoard", board);
        noticeBoard(c, board, {k[0], k[1], k[2], k[3]}, p, 1, card->second.seed);
        Canvas scratch(c.width(), c.height(), true);
        if (!ctx.motif(scratch, m, area, p, d.state)) return false;
        double top = area.y + area.h;
        for (const Canvas::Mark& mk : scratch.marks()) top = std::min(top, mk.box.y);
        double bottom = area.y + area.h, clearTop = board.y + board.h + 40;
        if (top < clearTop) {
            double f = (bottom - clearTop) / (bottom - top);
            area = {area.px(0.5) - area.w * f / 2, bottom - area.h * f, area.w * f, area.h * f};
        }
    }
    // A closer look ("detail") draws the same object in the same frame, so nothing the puzzle
    // needs is cut off, and the motif shows its detail in that state; one that says which part
    // it comes near to ("nearer") is drawn enlarged round that part. What lies in an opened
    // object (the "with" item) is a picture of its own, laid over the view and hidden once taken.
    if (d.nearer.empty()) {
        if (!placementOf(m).hangs) contactShadow(c, area.sub(0.15, 0, 0.7, 1), b.h * 0.78 + 30);
        size_t from = c.marks().size();
        if (!ctx.motif(c, m, area, p, d.state)) return false;
        c.prefixMarks(from, object);
        c.mark(object, area);
        drawCloseUpLight(c, b.h * 0.78);
        return drawCluesAndLocks(c, ctx.design, ctx.job.name, p, ctx.error);
    }
    // A closer look comes near to one part of the object: the part, found where the motif draws
    // it, is brought to the middle and enlarged ("zoom", or to a good size), and with it the
    // rest of the object, the wall and floor behind it and what a clue shows on it.
    // The part is a mark of the motif ("lock") or, where the motif marks none there, a box in
    // shares of the close-up's area ("0.3 0.7 0.4 0.28": the plant's pot).
    Box near{};
    double sx, sy, sw, sh;
    if (std::sscanf(d.nearer.c_str(), "%lf %lf %lf %lf", &sx, &sy, &sw, &sh) == 4) {
        near = area.sub(sx, sy, sw, sh);
    } else {
        Canvas scratch(c.width(), c.height(), true);
        if (!ctx.motif(scratch, m, area, p, d.state)) return false;
        for (const Canvas::Mark& mk : scratch.marks())
            if (mk.name == d.nearer) near = mk.box;
    }
    if (near.w <= 0) return ctx.error = ctx.job.name + ": the " + m + " draws no part '" + d.nearer + "' to come near to", false;
    // A part as wide as much of the object (the roaster's burner) comes near until it fills the
    // view's width: a closer look is never smaller than the look it comes from. A zoom the
    // design gives (the plant's tags, the flag's pennants, as wide as the view) stands.
    double zoom = d.zoom > 0 ? d.zoom : std::min(4.0, area.w * 0.42 / near.w);
    if (d.zoom <= 0 && zoom < 1.25) zoom = std::max(1.25, area.w * 0.92 / near.w);
    double cx = near.px(0.5), cy = near.py(0.5);
    auto nearer = [&] {
        cairo_translate(c.cr(), area.px(0.5), area.py(0.55));
        cairo_scale(c.cr(), zoom, zoom);
        cairo_translate(c.cr(), -cx, -cy);
    };
    cairo_t* cr = c.cr();
    cairo_save(cr);
    nearer();
    // The whole picture, seen through the enlargement: the wall and floor reach to its edges.
    double ax = area.px(0.5), ay = area.py(0.55);
    Box seen{cx - ax / zoom, cy - ay / zoom, b.w / zoom, b.h / zoom};
    if (d.onWall) drawWallNearer(c, ctx, room, object, area);
    else drawCloseUpShell(c, p, room, b.h * 0.78, seen);
    if (!placementOf(m).hangs) contactShadow(c, area.sub(0.15, 0, 0.7, 1), b.h * 0.78 + 30);
    size_t from = c.marks().size();
    bool ok = ctx.motif(c, m, area, p, d.state);
    cairo_restore(cr);
    if (!ok) return false;
    // Enlarged, the object runs past the close-up's area; only what lies within it is its part
    // of the view, where the view's hotspots are.
    std::vector<Canvas::Mark> drawn(c.marks().begin() + long(from), c.marks().end());
    for (const Canvas::Mark& mk : drawn) {
        double x0 = std::max(mk.box.x, area.x), y0 = std::max(mk.box.y, area.y);
        double x1 = std::min(mk.box.x + mk.box.w, area.x + area.w), y1 = std::min(mk.box.y + mk.box.h, area.y + area.h);
        c.mark(mk.name, {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)});
    }
    c.prefixMarks(from, object);
    c.mark(object, area);
    cairo_save(cr);
    nearer();
    ok = drawCluesAndLocks(c, ctx.design, ctx.job.name, p, ctx.error);
    cairo_restore(cr);
    drawCloseUpLight(c, b.h * 0.78);
    return ok;
}

const Rgb kMetalSpoon{0.72, 0.74, 0.77};

// Short strokes that say something moves: behind a thing coming in, around a thing at work.
void speedLines(Canvas& c, Box from, Rgb colour) {
    for (int i = 0; i < 3; ++i) {
        double y = from.py(0.3 + i * 0.2);
        c.line(from.x + from.w + 10 + i * 6, y, from.x + from.w + 60 + i * 14, y, colour, 5);
    }
}

void workMarks(Canvas& c, Box around, Rgb colour) {
    // Little arcs at both sides: it shakes, turns, bubbles.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 3; ++i) {
            double x = side ? around.x + around.w + 14 + i * 16 : around.x - 14 - i * 16;
            double y = around.py(0.35) + i * 22;
            c.line(x, y - 18, x + (side ? 8 : -8), y, colour, 5);
            c.line(x + (side ? 8 : -8), y, x, y + 18, colour, 5);
        }
}

void burst(Canvas& c, double cx, double cy, double r) {
    glow(c, cx, cy, r * 1.4, {1, 0.95, 0.7}, 0.9);
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6;
        c.line(cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9, cx + std::cos(a) * r * 1.3, cy + std::sin(a) * r * 1.3,
               {1, 0.85, 0.3}, 6);
    }
}

// An item drawn turned by `radians` about its own centre.
bool turnedItem(Canvas& c, const Context& ctx, const std::string& item, Box at, double radians, const Palette& p) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, at.px(0.5), at.py(0.5));
    cairo_rotate(cr, radians);
    cairo_translate(cr, -at.px(0.5), -at.py(0.5));
    bool ok = ctx.item(c, item, at, p);
    cairo_restore(cr);
    return ok;
}

// A flame: a teardrop of orange round a yellow core.
void flame(Canvas& c, double cx, double bottom, double h) {
    for (int k = 0; k < 2; ++k) {
        double s = k ? 0.55 : 1;
        double w = h * 0.42 * s, top = bottom - h * s;
        c.polygon({cx, top, cx + w * 0.7, bottom - h * s * 0.45, cx + w * 0.5, bottom - h * s * 0.1, cx, bottom, cx - w * 0.5,
                   bottom - h * s * 0.1, cx - w * 0.7, bottom - h * s * 0.45},
                  k ? Rgb{1, 0.92, 0.45} : Rgb{0.96, 0.5, 0.12});
    }
}

// A curved arrow round a centre: something turning.
void turning(Canvas& c, double cx, double cy, double r, Rgb colour, double width) {
    std::vector<double> xy;
    for (int k = 0; k <= 20; ++k) {
        double a = (200 + k * 11) * M_PI / 180;
        xy.push_back(cx + std::cos(a) * r), xy.push_back(cy + std::sin(a) * r);
    }
    c.polyline(xy, colour, width);
    double a = (200 + 220) * M_PI / 180, tx = cx + std::cos(a) * r, ty = cy + std::sin(a) * r;
    double ux = -std::sin(a), uy = std::cos(a);  // along the turn
    c.polygon({tx + ux * width * 2.2, ty + uy * width * 2.2, tx - uy * width * 1.8, ty + ux * width * 1.8,
               tx + uy * width * 1.8, ty - ux * width * 1.8},
              colour);
}

// A music note floating: a head and a flagged stem.
void floatingNote(Canvas& c, double x, double y, double size, Rgb colour) {
    c.ellipse({x - size * 0.35, y - size * 0.22, size * 0.6, size * 0.44}, colour);
    c.line(x + size * 0.22, y, x + size * 0.22, y - size, colour, size * 0.12);
    c.polyline({x + size * 0.22, y - size, x + size * 0.6, y - size * 0.75, x + size * 0.55, y - size * 0.45}, colour, size * 0.12);
}

bool outlinedMotif(Canvas& c, const Context& ctx, const std::string& m, Box area, const Palette& p, const std::string& state);
// Where a cut-in's turning picture (the mill's crank, the roaster's drum) draws its motif: the
// picture lies 200 x 200 at the middle of the screen, turning about its centre, and draws in
// its middle 80 %.
const Box kTurnedPicture{295, 587, 160, 160};

// Some cut-ins show an action of their own rather than the object with its item: the scissors
// at the ribbon, the umbrella pulled out, the dog sniffing, eating and bringing, the match at the
// burner, the beans tumbling over the flame, the record turning. Returns false when this frame
// is not one of them (`handled` false) or on an error.
bool drawAction(Canvas& c, const Context& ctx, const PictureDesign& d, Box frame, Box object, const Palette& p, bool& handled) {
    handled = true;
    const std::string& n = ctx.job.name;
    Rgb marks = p.ink.alpha(0.7);
    auto motif = [&](const std::string& state) { return ctx.motif(c, d.motif, object, p, state); };
    if (n == "Movie_UmbrellaStand00_00") {
        // The scissors' blades closing on the ribbon, a snip where they meet.
        if (!motif("")) return false;
        double rx = object.px(0.47), ry = object.py(0.35);
        for (int k = 0; k < 8; ++k) {
            double a = k * M_PI / 4;
            c.line(rx + std::cos(a) * 14, ry + std::sin(a) * 14, rx + std::cos(a) * 30, ry + std::sin(a) * 30, Rgb{1, 0.9, 0.4}, 5);
        }
        Box blades{object.px(0.5), ry - object.w * 0.1, object.w * 0.34, object.w * 0.34};
        return turnedItem(c, ctx, d.with, blades, -1.35, p);
    }
    if (n == "Movie_UmbrellaStand00_01") {
        // The stand empty, the umbrella drawn up out of it, the cut ribbon's ends falling.
        if (!motif("open")) return false;
        Box up = object.sub(0.22, -0.1, 0.5, 0.5);
        for (int k = 0; k < 3; ++k)
            c.line(up.px(0.35 + k * 0.15), up.py(1.05), up.px(0.35 + k * 0.15), up.py(1.3 + 0.08 * (k % 2)), marks, 5);
        c.line(object.px(0.22), object.py(0.52), object.px(0.18), object.py(0.66), Rgb{0.8, 0.22, 0.18}, 6);
        c.line(object.px(0.72), object.py(0.55), object.px(0.8), object.py(0.68), Rgb{0.8, 0.22, 0.18}, 6);
        return ctx.item(c, d.with, up, p);
    }
    if (n == "Movie_Dog00_00" || n == "Movie_Dog01_00") {
        // The cookie held out before its nose; it sniffs.
        if (!motif("")) return false;
        Box treat{object.px(0.68), object.py(0.36), object.w * 0.22, object.w * 0.22};
        for (int k = 0; k < 3; ++k) {
            double x = object.px(0.58) + k * object.w * 0.035, y = object.py(0.44);
            c.polyline({x, y - 14 - k * 6, x + 8, y - k * 3, x, y + 14 + k * 6}, marks, 4);
        }
        return ctx.item(c, d.with, treat, p);
    }
    if (n == "Movie_Dog00_01" || n == "Movie_Dog01_01") {
        // It eats: the cookie at its mouth, crumbs falling, hearts above, the tail wagging.
        if (!motif("happy")) return false;
        std::string cookie = n == "Movie_Dog00_01" ? "Item_Cookie00_00" : "Item_Cookie01_00";
        if (!ctx.item(c, cookie, {object.px(0.41), object.py(0.44), object.w * 0.18, object.w * 0.18}, p)) return false;
        for (int k = 0; k < 5; ++k)
            c.circle(object.px(0.42 + k * 0.04), object.py(0.62 + (k % 3) * 0.05), object.w * 0.012, Rgb{0.6, 0.42, 0.22});
        drawSymbol(c, "heart", {object.px(0.18), object.py(0.02), object.w * 0.16, object.w * 0.16}, Rgb{0.9, 0.35, 0.45});
        drawSymbol(c, "heart", {object.px(0.7), object.py(-0.04), object.w * 0.12, object.w * 0.12}, Rgb{0.9, 0.35, 0.45});
        for (int k = 0; k < 2; ++k) {
            double x = object.px(0.84 + k * 0.05);
            c.polyline({x, object.py(0.56), x + 10, object.py(0.64), x, object.py(0.72)}, marks, 4);
        }
        return true;
    }
    if (n == "Movie_Dog00_02" || n == "Movie_Dog01_02") {
        // It brings what it had: held in its mouth, a glint on it, the tail wagging.
        if (!motif("happy")) return false;
        Box held{object.px(0.26), object.py(0.5), object.w * 0.48, object.w * 0.48};
        if (!turnedItem(c, ctx, d.with, held, -0.2, p)) return false;
        for (int k = 0; k < 4; ++k) {
            double a = k * M_PI / 2 + 0.4, gx = held.px(0.85), gy = held.py(0.15);
            c.line(gx, gy, gx + std::cos(a) * 22, gy + std::sin(a) * 22, Rgb{1, 0.95, 0.6}, 4);
        }
        for (int k = 0; k < 2; ++k) {
            double x = object.px(0.84 + k * 0.05);
            c.polyline({x, object.py(0.56), x + 10, object.py(0.64), x, object.py(0.72)}, marks, 4);
        }
        return true;
    }
    if (n == "Movie_RoastingMachine00_00") {
        // A struck match held to the burner; the first flame catches.
        if (!motif("")) return false;
        double hx = object.px(0.42), hy = object.py(0.8);
        c.line(object.px(0.86), object.py(1.02), hx, hy, Rgb{0.93, 0.8, 0.55}, 9);
        c.circle(hx, hy, 9, Rgb{0.78, 0.16, 0.12});
        glow(c, hx, hy - 20, 90, {1, 0.8, 0.4}, 0.5);
        flame(c, hx, hy + 4, 70);
        flame(c, object.px(0.3), object.py(0.88), 30);
        return true;
    }
    if (n == "Movie_RoastingMachine00_01") {
        // The beans roasting: the drum turning over the flames, the beans tumbling in its window
        // (the cut-in turns the window's picture, laid just there, at the middle of the screen),
        // smoke rising, the first roasted beans spilling into the tray below.
        Box at{375 - object.w * 0.45, 667 - object.h * 0.45, object.w, object.h};
        if (!ctx.motif(c, d.motif, at, p, "after")) return false;
        glow(c, at.px(0.45), at.py(0.8), at.w * 0.45, {1, 0.7, 0.3}, 0.45);
        for (int k = 0; k < 5; ++k) flame(c, at.px(0.22 + k * 0.1), at.py(0.9), 60 + 25 * (k % 2));
        if (!outlinedMotif(c, ctx, "roaster_drum", kTurnedPicture, p, "")) return false;
        for (int k = 0; k < 3; ++k) {
            double x = at.px(0.25 + k * 0.2);
            std::vector<double> xy;
            for (int s = 0; s <= 10; ++s) xy.push_back(x + std::sin(s * 0.8 + k) * 10), xy.push_back(at.py(0.22) - s * 12);
            c.polyline(xy, Rgb{0.85, 0.85, 0.85, 0.7}, 6);
        }
        Box tray{at.px(0.02), at.py(0.96), at.w * 0.5, at.h * 0.06};
        c.roundRect(tray, 6, Rgb{0.62, 0.64, 0.67});
        for (int k = 0; k < 8; ++k)
            c.ellipse({tray.px(0.08 + k * 0.11), tray.py(-0.25 + 0.2 * (k % 2)), tray.w * 0.09, tray.h * 0.55}, Rgb{0.4, 0.24, 0.12});
        return true;
    }
    if (n == "Movie_Bear01_00") {
        // The record turning under the needle, notes rising from the horn, the player humming.
        Box player = object.sub(-0.05, 0.15, 0.75, 0.85);
        if (!ctx.motif(c, d.motif, player, p, d.state)) return false;
        Box disc = player.sub(0.1, 0.6, 0.8, 0.3).sub(0.1, -0.25, 0.6, 0.4);
        for (int k = 0; k < 2; ++k) {
            std::vector<double> xy;
            for (int s = 0; s <= 8; ++s) {
                double a = (k * 180 + 20 + s * 12) * M_PI / 180;
                xy.push_back(disc.px(0.5) + std::cos(a) * disc.w * 0.62), xy.push_back(disc.py(0.5) + std::sin(a) * disc.h * 0.7);
            }
            c.polyline(xy, Rgb{1, 1, 1, 0.7}, 4);
        }
        for (int k = 0; k < 4; ++k)
            floatingNote(c, player.px(0.95) + k * 38, player.py(0.08) - k * 42 + (k % 2) * 16, 34 + (k % 2) * 8, p.ink);
        workMarks(c, player.sub(0.1, 0.55, 0.8, 0.4), marks);
        return true;
    }
    if (n == "Movie_Light00_00") {
        // The umbrella raised by its handle, its tip reaching for what sits on the shade.
        if (!motif("")) return false;
        Box up = object.sub(0.5, -0.02, 0.46, 0.46);
        if (!turnedItem(c, ctx, d.with, up, -0.45, p)) return false;
        for (int k = 0; k < 3; ++k) c.line(up.px(0.75 + k * 0.08), up.py(0.95), up.px(0.8 + k * 0.08), up.py(1.2), marks, 5);
        return true;
    }
    if (n == "Movie_Mill00_01") {
        // The crank going round, grounds trickling into the drawer. The cut-in turns its crank's
        // picture at the middle of the screen a moment after this frame comes: the mill stands
        // with its spindle just there, its crank left to that picture, so no second one shows.
        double w = object.w * 0.74, h = object.h * 0.74;
        Box at{375 - w * 0.5, 667 - h * 0.18, w, h};
        if (!ctx.motif(c, d.motif, at, p, "turning")) return false;
        for (int k = 0; k < 6; ++k)
            c.circle(at.px(0.46 + (k % 3) * 0.04), at.py(0.72 + k * 0.025), at.w * 0.012, Rgb{0.35, 0.2, 0.1});
        workMarks(c, at.sub(0.2, 0.45, 0.6, 0.4), marks);
        return true;
    }
    if (n == "Movie_Pig00_01") {
        // The glass tipped over the slot, the coffee running in, gulps rising.
        if (!motif("")) return false;
        Box glass = object.sub(0.44, 0.0, 0.3, 0.3);
        if (!turnedItem(c, ctx, "Item_IcedCoffee00_00", glass, 2.2, p)) return false;
        c.line(object.px(0.52), object.py(0.24), object.px(0.5), object.py(0.36), Rgb{0.4, 0.24, 0.12}, 8);
        for (int k = 0; k < 3; ++k) c.ring(object.px(0.2 + k * 0.08), object.py(0.22 - k * 0.05), object.w * (0.02 + k * 0.008), marks, 3);
        return true;
    }
    if (n == "Movie_Seal00_01") {
        // The pudding at its mouth, a spoonful gone, happy hearts.
        if (!motif("")) return false;
        if (!ctx.item(c, "Item_Pudding00_00", {object.px(0.38), object.py(0.3), object.w * 0.3, object.w * 0.3}, p)) return false;
        drawSymbol(c, "heart", {object.px(0.16), object.py(0.08), object.w * 0.13, object.w * 0.13}, Rgb{0.9, 0.35, 0.45});
        drawSymbol(c, "heart", {object.px(0.5), object.py(0.02), object.w * 0.1, object.w * 0.1}, Rgb{0.9, 0.35, 0.45});
        return true;
    }
    if (n == "Movie_Bear00_01") {
        // What the bear does with the ground coffee: shaken from its bag into its glass of iced
        // water and stirred, the water going brown round the spoon, the ice knocking about.
        Box glass = object.sub(0.22, 0.3, 0.5, 0.62);
        std::vector<double> cup = {glass.x, glass.y, glass.x + glass.w, glass.y, glass.px(0.88), glass.y + glass.h, glass.px(0.12), glass.y + glass.h};
        std::vector<double> water = {glass.px(0.02), glass.py(0.18), glass.px(0.98), glass.py(0.18), glass.px(0.88), glass.y + glass.h,
                                     glass.px(0.12), glass.y + glass.h};
        c.polygon(water, Rgb{0.72, 0.52, 0.34, 0.85});
        c.ellipse(glass.sub(0.2, 0.12, 0.6, 0.14), Rgb{0.45, 0.28, 0.15, 0.9});  // the coffee swirling in at the top
        for (int k = 0; k < 4; ++k) {
            Box ice{glass.px(0.18 + k * 0.17), glass.py(0.3 + (k % 2) * 0.22), glass.w * 0.18, glass.w * 0.18};
            c.roundRect(ice, ice.w * 0.2, Rgb{1, 1, 1, 0.55});
        }
        c.polygon(cup, Rgb{0.85, 0.93, 0.97, 0.35});
        c.polyline({cup[0], cup[1], cup[6], cup[7], cup[4], cup[5], cup[2], cup[3]}, Rgb{1, 1, 1, 0.8}, 4);
        c.line(glass.px(0.62), glass.py(-0.35), glass.px(0.45), glass.py(0.75), kMetalSpoon, 8);  // the spoon
        turning(c, glass.px(0.5), glass.py(0.2), glass.w * 0.42, marks, 5);
        for (int k = 0; k < 6; ++k)
            c.circle(glass.px(0.3 + (k % 3) * 0.08), glass.py(-0.22 + k * 0.05), object.w * 0.012, Rgb{0.35, 0.2, 0.1});
        Box bag{glass.px(0.05), glass.py(-0.62), object.w * 0.3, object.w * 0.3};
        return turnedItem(c, ctx, "Item_CoffeePowder00_00", bag, 2.3, p);
    }
    handled = false;
    return true;
}

bool drawCutInFrame(Canvas& c, const Context& ctx, const PictureDesign& d, int room) {
    const Palette& p = ctx.palette(room);
    Box b = c.box();
    c.clear({0.08, 0.06, 0.05});
    Box frame{b.w * 0.05, b.h * 0.2, b.w * 0.9, b.h * 0.56};
    for (int i = 0; i < 12; ++i) {  // the film's sprocket holes
        c.roundRect({b.w * 0.08 + i * b.w * 0.075, frame.y - 44, b.w * 0.04, 26}, 5, {0.85, 0.82, 0.74});
        c.roundRect({b.w * 0.08 + i * b.w * 0.075, frame.y + frame.h + 18, b.w * 0.04, 26}, 5, {0.85, 0.82, 0.74});
    }
    // The room it happens in behind it: its wall and its floor, as in its views.
    drawCutInBackdrop(c, frame, p, room);
    cairo_t* cr = c.cr();
    if (d.motif.empty()) return ctx.error = ctx.job.name + ": a cut-in frame needs a motif", false;

    // Which frame of its cut-in this is: "Movie_Dog00_01" is the second of Movie_Dog00_00 .. _02.
    std::string prefix = ctx.job.name.substr(0, ctx.job.name.size() - 2);
    int count = 0;
    for (auto f : cutInFrames())
        if (f.substr(0, prefix.size()) == prefix) ++count;
    int index = std::atoi(ctx.job.name.c_str() + ctx.job.name.size() - 2);
    bool first = index == 0, last = index == count - 1 && count > 1;

    Box object = frame.sub(0.12, 0.1, 0.6, 0.8);
    contactShadow(c, object.sub(0.1, 0, 0.8, 1), frame.py(0.82));
    bool handled = false;
    if (!drawAction(c, ctx, d, frame, object, p, handled)) return false;
    if (handled) return true;
    cairo_save(cr);
    if (!first && !last) {
        // At work: the object leans a little.
        cairo_translate(cr, object.px(0.5), object.py(1));
        cairo_rotate(cr, (index % 2 ? -1 : 1) * 0.05);
        cairo_translate(cr, -object.px(0.5), -object.py(1));
    }
    bool ok = ctx.motif(c, d.motif, object, p, d.state);
    cairo_restore(cr);
    if (!ok) return false;
    Rgb marks = p.ink.alpha(0.7);
    double side = 0.3 * frame.w / frame.h;
    if (!d.with.empty() && (first || count == 1)) {
        // The item coming in from the right, tilted towards the object.
        Box item = frame.sub(0.62, 0.28, 0.3, side);
        speedLines(c, item, marks);
        cairo_save(cr);
        cairo_translate(cr, item.px(0.5), item.py(0.5));
        cairo_rotate(cr, -0.5);
        cairo_translate(cr, -item.px(0.5), -item.py(0.5));
        ok = ctx.item(c, d.with, item, p);
        cairo_restore(cr);
    } else if (!d.with.empty()) {
        // What comes of it, held up in the light.
        Box item = frame.sub(0.6, 0.12, 0.34, side * 1.13);
        burst(c, item.px(0.5), item.py(0.5), item.w * 0.55);
        ok = ctx.item(c, d.with, item, p);
    } else {
        workMarks(c, object.sub(0.15, 0.1, 0.7, 0.6), marks);
    }
    return ok;
}

// An item as a picture of its own: its motif with a dark outline all round and a light from the
// top left, so it reads on any background and at the item bar's size.
bool outlinedMotif(Canvas& c, const Context& ctx, const std::string& m, Box area, const Palette& p, const std::string& state) {
    cairo_t* cr = c.cr();
    cairo_push_group(cr);
    bool ok = ctx.motif(c, m, area, p, state);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    if (!ok) return cairo_pattern_destroy(shape), false;
    double w = std::max(2.0, area.w * 0.022);
    Rgb edge = p.ink.darker(0.5);
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6;
        cairo_save(cr);
        cairo_translate(cr, std::cos(a) * w, std::sin(a) * w);
        cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, 0.9);
        cairo_mask(cr, shape);
        cairo_restore(cr);
    }
    cairo_set_source(cr, shape);
    cairo_paint(cr);
    // The light: brighter at the top left, darker at the bottom right, only where the item is.
    cairo_pattern_t* light = cairo_pattern_create_linear(area.x, area.y, area.x + area.w, area.y + area.h);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(light, 0.45, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(light, 0.6, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, light);
    cairo_mask(cr, shape);
    cairo_pattern_destroy(light);
    cairo_pattern_destroy(shape);
    return true;
}

bool drawItemPicture(Canvas& c, const Context& ctx, const PictureDesign& d, const Palette& p, PictureGroup group) {
    Box b = c.box();
    Palette own = p;
    if (!d.colour.empty()) parseColour(d.colour, own.accent);
    std::string m = d.motif;
    const PictureDesign* itemDesign = &d;
    if (m.empty() && !d.with.empty()) {  // a lying or placed item: the item's own motif
        auto it = ctx.design.pictures.find(d.with);
        if (it != ctx.design.pictures.end()) itemDesign = &it->second, m = it->second.motif;
        if (!itemDesign->colour.empty()) parseColour(itemDesign->colour, own.accent);
    }
    if (m.empty()) return ctx.error = ctx.job.name + ": an item picture needs a motif (or an item 'with')", false;
    // A turning picture keeps its motif's centre on the centre it turns about.
    Box area = group == PictureGroup::CutInCrank ? b.sub(0.1, 0.1, 0.8, 0.8) : b.sub(0.1, 0.08, 0.8, 0.8);
    cairo_t* cr = c.cr();
    // A sheet banded round the pen lies on the pen, not on a floor: drawn as the pen holds it.
    if (group == PictureGroup::LyingItem && itemDesign->state != "banded") {
        // Lying on the floor: a little tilted, with a soft shadow.
        contactShadow(c, b.sub(0.15, 0, 0.7, 1), b.h * 0.86);
        cairo_save(cr);
        cairo_translate(cr, b.w / 2, b.h / 2);
        cairo_rotate(cr, -0.25);
        cairo_translate(cr, -b.w / 2, -b.h / 2);
        bool ok = outlinedMotif(c, ctx, m, area, own, itemDesign->state);
        cairo_restore(cr);
        return ok;
    }
    return outlinedMotif(c, ctx, m, area, own, itemDesign->state);
}

bool drawLockPicture(Canvas& c, const Context& ctx, const PictureDesign& d) {
    Box b = c.box();
    Rgb colour = kNeutral.ink;
    if (!d.colour.empty()) parseColour(d.colour, colour);
    // A paint chip is its colour, its symbol white on it.
    bool chip = d.motif == "chip";
    Palette own = kNeutral;
    if (chip) own.accent = colour, colour = Rgb{1, 1, 1};
    if (!d.motif.empty() && !ctx.motif(c, d.motif, b, own, d.state)) return false;
    if (!d.symbol.empty() && !drawSymbol(c, d.symbol, chip ? chipSymbolBox(b) : b.sub(0.2, 0.2, 0.6, 0.6), colour))
        return ctx.error = ctx.job.name + ": unknown symbol '" + d.symbol + "'", false;
    return true;
}

bool drawControl(Canvas& c, const Context& ctx, const PictureDesign& d) {
    Box b = c.box();
    Rgb colour = kNeutral.accent;
    if (!d.colour.empty()) parseColour(d.colour, colour);
    // The interface's one style, as on the title: a rounded warm tile with a cream rim, lit from
    // above, lifted off what lies under it by a soft shadow.
    Box tile = b.sub(0.07, 0.05, 0.86, 0.86);
    double r = tile.w * 0.26;
    c.roundRect({tile.x, tile.y + b.h * 0.05, tile.w, tile.h}, r, Rgb{0.15, 0.08, 0.03, 0.35});
    c.roundRect(tile, r, colour);
    c.roundRect(tile.sub(0.06, 0.05, 0.88, 0.45), r * 0.8, kWhite.alpha(0.16));
    c.roundRectStroke(tile, r, Rgb{0.97, 0.92, 0.83}, b.w * 0.045);
    if (!d.symbol.empty() && drawSymbol(c, d.symbol, b.sub(0.22, 0.22, 0.56, 0.56), kWhite)) return true;
    if (!d.motif.empty()) return ctx.motif(c, d.motif, b.sub(0.2, 0.2, 0.6, 0.6), kNeutral, d.state);
    // Words only where the interface has them (the menu, the completion badge); a control the
    // design says nothing of gets a plain dot, never its name.
    if (d.title.empty()) return drawSymbol(c, "dot", b.sub(0.3, 0.3, 0.4, 0.4), kWhite), true;
    c.label(d.title, b.sub(0.1, 0.3, 0.8, 0.4), kCaptionFont + " Bold", b.h * 0.2, kWhite);
    return true;
}

bool drawPoster(Canvas& c, const Context& ctx, const PictureDesign& d, const Palette& p, const std::string& title) {
    Box b = c.box();
    c.clear(p.wall);
    c.rect(b.sub(0, 0.72, 1, 0.28), p.floor);
    if (!d.motif.empty() && !ctx.motif(c, d.motif, b.sub(0.15, 0.25, 0.7, 0.5), p, d.state)) return false;
    // One item stands in front of the motif; several ("a,b,c") stand in a row across the middle,
    // as the bonus ending shows the five hats that were found.
    std::vector<std::string> items;
    for (size_t at = 0; !d.with.empty() && at <= d.with.size();) {
        size_t comma = std::min(d.with.find(',', at), d.with.size());
        items.push_back(d.with.substr(at, comma - at));
        at = comma + 1;
    }
    if (items.size() == 1 && !ctx.item(c, items[0], b.sub(0.35, 0.62, 0.3, 0.17), p)) return false;
    if (items.size() > 1) {
        // Standing on the floor, overlapping a little: every other one a step nearer, drawn last.
        const double step = 0.9 / double(items.size()), w = std::min(0.32, step * 1.6), h = w * b.w / b.h;
        for (size_t pass = 0; pass < 2; ++pass)
            for (size_t k = pass; k < items.size(); k += 2) {
                const double x = 0.05 + step * (double(k) + 0.5) - w / 2, bottom = pass ? 0.84 : 0.77;
                if (!ctx.item(c, items[k], b.sub(x, bottom - h, w, h), p)) return false;
            }
    }
    c.label(title, b.sub(0.05, 0.1, 0.9, 0.1), "Serif Bold", 64, p.ink);
    return true;
}

}  // namespace

bool drawPicture(const PictureDesignFile& design, const PictureJob& job, Bytes& png, std::string& error,
                 std::vector<Canvas::Mark>* drawn) {
    static const PictureDesign kNothing;
    const PictureDesign& d = job.design ? *job.design : kNothing;
    if (job.group == PictureGroup::State) {
        for (const StatePicture& s : statePictures(design))
            if (s.name == job.name) return drawStatePicture(design, s, png, error);
        return error = job.name + ": layout.json gives no state (or no wall or room) for its object", false;
    }
    Context ctx{design, job, error};

    const char* sizeKey = "view";
    bool alpha = false;
    switch (job.group) {
        case PictureGroup::Room:
        case PictureGroup::RoomVariant: sizeKey = "room"; break;
        case PictureGroup::View: sizeKey = "view"; break;
        case PictureGroup::CutInFrame: sizeKey = "cutin"; break;
        case PictureGroup::Item: sizeKey = "item", alpha = true; break;
        case PictureGroup::LyingItem: sizeKey = "lying", alpha = true; break;
        case PictureGroup::Overlay: sizeKey = "overlay", alpha = true; break;
        case PictureGroup::State: break;
        case PictureGroup::CutInCrank: sizeKey = "crank", alpha = true; break;
        case PictureGroup::Control: sizeKey = "control", alpha = true; break;
        case PictureGroup::Lock: sizeKey = "lock", alpha = true; break;
        case PictureGroup::Ending: sizeKey = "ending"; break;
        case PictureGroup::Hint: sizeKey = "hint"; break;
    }
    auto size = design.sizes.find(sizeKey);
    if (size == design.sizes.end()) return error = "pictures.json gives no size for " + std::string(sizeKey) + " pictures", false;
    Canvas c(size->second[0], size->second[1], alpha);
    int room = roomOfPicture(job);
    const Palette& p = ctx.palette(room);
    bool ok = true;

    switch (job.group) {
        case PictureGroup::Room:
        case PictureGroup::RoomVariant: ok = drawRoomPicture(c, ctx, room, -1, d.states); break;
        case PictureGroup::View: {
            const ViewEntry* v = findView(job.name);
            if (v && v->kind != ViewKind::Object) {
                // "R00_R00Wall01_00": wall 01 of room 0.
                int wall = job.name[job.name.size() - 4] - '0';
                ok = drawRoomPicture(c, ctx, room, wall == 1 ? 1 : 0, d.states);
            } else {
                ok = drawObjectView(c, ctx, d, room);
            }
            break;
        }
        case PictureGroup::CutInFrame: ok = drawCutInFrame(c, ctx, d, room); break;
        case PictureGroup::Item:
        case PictureGroup::LyingItem:
        case PictureGroup::Overlay:
        case PictureGroup::State:
        case PictureGroup::CutInCrank: ok = drawItemPicture(c, ctx, d, p, job.group); break;
        case PictureGroup::Lock: ok = drawLockPicture(c, ctx, d); break;
        case PictureGroup::Control: ok = drawControl(c, ctx, d); break;
        case PictureGroup::Ending: ok = drawPoster(c, ctx, d, p, d.title.empty() ? "PELORA" : d.title); break;
        case PictureGroup::Hint: ok = drawPoster(c, ctx, d, p, d.title.empty() ? "HINT" : d.title); break;
    }
    if (!ok) return false;
    if (drawn) *drawn = c.marks();
    png = c.png();
    return true;
}

namespace {
// The part of a finished picture that a state picture lays over it.
void cutOut(Canvas& full, const std::array<double, 4>& box, Bytes& png) {
    Canvas c(int(std::lround(box[2])), int(std::lround(box[3])), false);
    cairo_set_source_surface(c.cr(), cairo_get_target(full.cr()), -box[0], -box[1]);
    cairo_paint(c.cr());
    png = c.png();
}
}  // namespace

bool drawStatePicture(const PictureDesignFile& design, const StatePicture& s, Bytes& png, std::string& error) {
    auto size = design.sizes.find("room");
    if (size == design.sizes.end()) return error = "pictures.json gives no size for room pictures", false;
    bool isRoom = s.on.rfind("Room", 0) == 0;
    if (const ViewEntry* v = findView(s.on); v && v->kind == ViewKind::Object) {
        // A close-up: drawn with its own object in the changed state, or with the part of it
        // that changed ("Shelf00=open": a compartment of the shelf).
        auto it = design.pictures.find(s.on);
        PictureDesign d = it == design.pictures.end() ? PictureDesign{} : it->second;
        d.state = objectOfView(s.on).substr(4) == s.object ? s.state : s.object + "=" + s.state;
        PictureJob job{s.on, PictureGroup::View, &d};
        Context ctx{design, job, error};
        Canvas full(size->second[0], size->second[1], false);
        if (!drawObjectView(full, ctx, d, roomOfViewName(s.on))) return false;
        return cutOut(full, s.box, png), true;
    }
    // The picture it lies on, as the game scene starts with it, with this object changed.
    std::string base = isRoom ? "room" + s.on.substr(4) + "_00" : s.on;
    auto it = design.pictures.find(base);
    std::map<std::string, std::string> states = it == design.pictures.end() ? std::map<std::string, std::string>{} : it->second.states;
    if (s.whole.empty()) states[s.object] = s.state;
    else states[s.whole] = s.object + "=" + s.state;  // a part of a whole: a compartment of the shelf
    PictureJob job{s.name, isRoom ? PictureGroup::Room : PictureGroup::View, nullptr};
    Context ctx{design, job, error};
    Canvas full(size->second[0], size->second[1], false);
    int room = std::atoi(s.on.c_str() + (isRoom ? 4 : 1));
    int wall = isRoom ? -1 : s.on[s.on.size() - 4] - '0';
    if (!drawRoomPicture(full, ctx, room, wall, states)) return false;
    cutOut(full, s.box, png);
    return true;
}

Bytes drawGlyphSheet() {
    Canvas c(glyphs::kSheetWidth, glyphs::kSheetHeight, true);
    for (const auto& slice : glyphs::kGlyphSlices) {
        Box cell{double(slice.x), double(slice.y), double(slice.w), double(slice.h)};
        c.roundRect(cell.sub(0.04, 0.04, 0.92, 0.92), slice.w * 0.12, {0.98, 0.97, 0.93});
        c.roundRectStroke(cell.sub(0.04, 0.04, 0.92, 0.92), slice.w * 0.12, {0.25, 0.2, 0.16}, slice.w * 0.04);
        c.label(std::string(1, slice.glyph), cell.sub(0.1, 0.08, 0.8, 0.84), "DejaVu Sans Bold", slice.h * 0.5,
                {0.12, 0.1, 0.08});
    }
    return c.png();
}

Bytes drawSharePicture() {
    Canvas c(512, 512, false);
    const Palette p{{0.94, 0.89, 0.81}, {0.54, 0.35, 0.24}, {0.42, 0.26, 0.16}, {0.72, 0.26, 0.18}, {0.23, 0.16, 0.12}};
    c.clear(p.floor.darker(0.55));
    c.roundRect({24, 24, 464, 464}, 64, p.wall);
    drawMotif(c, "cup", {116, 70, 280, 280}, p);
    c.label("CAFE PELORA", {56, 360, 400, 70}, "DejaVu Serif Bold", 52, p.accent.darker(0.2));
    c.label("ペローラ珈琲店からの脱出", {56, 428, 400, 40}, "Noto Sans CJK JP", 30, p.ink);
    return c.png();
}

}  // namespace pelora::content
