// pelora_contact_sheet: every picture of a built content pack on a few large sheets, drawn
// through the game's own canvas renderer, so that the whole pack can be looked at at once.
//
//   pelora_contact_sheet [--pack DIR] [--out DIR] [--per-sheet N] [--only TEXT]
//
// Reads DIR/pelora/Android/spritebundle.bundle (default build/content) and writes PNG sheets to
// OUT (default build/contact): rooms and wall views, close-ups (one sheet per room), items (each
// large and at the item bar's size beside it), lying and placed items, cut-in frames, locks and
// controls, endings and hint pictures. The name of each picture is printed under its thumbnail,
// on the sheet only: it is never part of the picture.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "names/ContentNames.h"
#include "platform/Bundle.h"
#include "platform/Media.h"
#include "platform/Render.h"
#include "platform/sdl/CanvasRenderer.h"

namespace fs = std::filesystem;
using namespace pelora;

namespace {

// The game's reference canvas; a sheet is drawn on it and scaled up into the output.
constexpr float kCanvasW = 750, kCanvasH = 1334;
// A sheet of 750 x 1334 canvas units becomes an image of 2250 x 4002 pixels, so a caption set at
// 7.5 units comes out at 22.5 pixels.
constexpr int kScale = 3;
// The item bar's slot, in canvas units, as the game scene draws it.
constexpr float kSlot = 110;

const char* kUsage =
    "usage: pelora_contact_sheet [--pack DIR] [--out DIR] [--per-sheet N] [--only TEXT]\n"
    "  --pack DIR       the built content folder (default build/content)\n"
    "  --out DIR        where the sheets go (default build/contact)\n"
    "  --per-sheet N    thumbnails on a sheet before the next one starts (default 40)\n"
    "  --only TEXT      only the pictures whose name holds TEXT (repeatable), to look at a few closely\n";

struct Entry {
    std::string name;
    std::shared_ptr<Sprite> sprite;
};

// One subject's pictures, which render() may spread over several files. main() fills these fields
// by position, as in {"items", {}, 4, true}, so their order matters.
struct Sheet {
    std::string file;
    std::vector<Entry> entries;
    int columns = 5;
    bool itemSizes = false;  // items: also at the item bar's size
};

DrawCmd rect(Rect r, Color c) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Rect;
    d.local = r;
    d.color = c;
    return d;
}

// The picture is fitted into r with its own proportions rather than stretched, so r is only the
// space it may take.
DrawCmd picture(Rect r, std::shared_ptr<Sprite> s) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Picture;
    d.local = r;
    d.sprite = std::move(s);
    d.preserveAspect = true;
    return d;
}

// Wrapping is off, so a long name stays on its one line instead of breaking into a second.
DrawCmd text(Rect r, const std::string& t, float size) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Text;
    d.local = r;
    d.text = t;
    d.fontSize = size;
    d.color = {0.15f, 0.12f, 0.10f, 1};
    d.alignment = TextAnchor::MiddleCenter;
    d.wrap = false;
    return d;
}

// A checker under each picture so that its transparent parts show.
void checker(DrawList& list, Rect r) {
    list.push_back(rect(r, {0.80f, 0.80f, 0.80f, 1}));
    float step = 10;
    // Only every second square is drawn over the darker ground, and odd rows start one step
    // further right. The last square of a row or column is cut to fit: in a width of 47 the
    // squares of the first row start at 0, 20 and 40, and the last is 7 wide.
    for (float y = r.y; y < r.y + r.h; y += step)
        for (float x = r.x + (int((y - r.y) / step) % 2) * step; x < r.x + r.w; x += 2 * step)
            list.push_back(rect({x, y, std::min(step, r.x + r.w - x), std::min(step, r.y + r.h - y)}, {0.9f, 0.9f, 0.9f, 1}));
}

// Lays out the entries from `from` up to but not including `to` as one page; `from` must not
// exceed `to`, as their difference is unsigned. Commands are in painting order: background, then
// for each cell the ground, the picture and the name.
DrawList layout(const Sheet& s, size_t from, size_t to) {
    DrawList list;
    list.push_back(rect({0, 0, kCanvasW, kCanvasH}, {0.97f, 0.95f, 0.91f, 1}));
    const float margin = 8, label = 12;
    size_t n = to - from;
    int cols = s.columns;
    // Rounded up, so 40 entries in 5 columns take 8 rows and a 41st would open a ninth.
    int rows = int((n + cols - 1) / cols);
    float cellW = (kCanvasW - margin) / cols;
    // Cells keep the pictures' usual shape: tall for views, square for the rest.
    float pictureH = s.itemSizes ? cellW * 0.62f : (cellW - margin) * kCanvasH / kCanvasW;
    // Rows shrink when they would not all fit. With 5 columns a picture is 140.4 wide and would
    // like to be about 249.7 high, a cell of 269.7; 8 rows leave only 1326 / 8 = 165.75 for each,
    // so the picture gets 145.75. A last page with few rows keeps the full height.
    float cellH = std::min(pictureH + label + margin, (kCanvasH - margin) / std::max(rows, 1));
    pictureH = cellH - label - margin;
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = s.entries[from + i];
        // Entries fill a row from left to right before the next: with 5 columns, entry 7 stands in
        // column 2 of row 1, at x = 8 + 2 * 148.4 = 304.8.
        float x = margin + (i % cols) * cellW;
        float top = kCanvasH - margin - (i / cols) * cellH;  // canvas y grows upwards
        Rect area{x, top - pictureH, cellW - margin, pictureH};
        // The cell is split: the small copy takes a square of 110 * 0.55 = 60.5 units in the top
        // right corner, the large one the rest less a gap of 4. With 4 columns the area is 177.5
        // wide, which leaves 113 for the large picture.
        if (s.itemSizes) {
            Rect large{area.x, area.y, area.w - kSlot * 0.55f - 4, area.h};
            Rect small{area.x + area.w - kSlot * 0.55f, area.y + area.h - kSlot * 0.55f, kSlot * 0.55f, kSlot * 0.55f};
            checker(list, large);
            list.push_back(picture(large, e.sprite));
            list.push_back(rect(small, {0.42f, 0.30f, 0.22f, 1}));
            list.push_back(picture(small, e.sprite));
        } else {
            checker(list, area);
            list.push_back(picture(area, e.sprite));
        }
        // The label box ends one unit below the picture, and the rest of the cell's height keeps
        // it off the row beneath.
        list.push_back(text({x, top - pictureH - label - 1, cellW - margin, label}, e.name, 7.5f));
    }
    return list;
}

// Draws and saves a sheet page by page, adding each saved file to `written`. It stops at the first
// file that cannot be saved, leaving the earlier ones in place. perSheet must be positive or the
// loop would not move on; main() accepts no other value.
bool render(CanvasRenderer& canvas, const Sheet& s, const std::string& outDir, int perSheet, int& written) {
    int outW = int(kCanvasW) * kScale, outH = int(kCanvasH) * kScale;
    for (size_t from = 0, page = 0; from < s.entries.size(); from += size_t(perSheet), ++page) {
        size_t to = std::min(s.entries.size(), from + size_t(perSheet));
        // All pages share one surface; the layout begins with a rectangle over the whole canvas,
        // which covers the page before.
        canvas.draw(layout(s, from, to), outW, outH);
        std::string path = outDir + "/" + s.file;
        // Only a sheet that needs several pages gets numbers: 40 entries at 40 a page give
        // rooms.png, 95 give rooms-1.png to rooms-3.png, the last with 15 pictures.
        if (s.entries.size() > size_t(perSheet)) path += "-" + std::to_string(page + 1);
        path += ".png";
        std::string error;
        if (!canvas.savePng(outW, outH, path, error)) {
            std::fprintf(stderr, "pelora_contact_sheet: %s\n", error.c_str());
            return false;
        }
        std::printf("%-40s %3zu pictures\n", path.c_str(), to - from);
        ++written;
    }
    return true;
}

}  // namespace

// Returns 0 when the sheets are written or help was asked for, 1 when reading, decoding, setting
// up SDL or saving fails, and 2 for a wrong command line.
int main(int argc, char** argv) {
    std::string pack = std::string(PELORA_SOURCE_DIR) + "/build/content";
    std::string out = std::string(PELORA_SOURCE_DIR) + "/build/contact";
    int perSheet = 40;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") return std::fputs(kUsage, stdout), 0;
        // Every option but --help takes a value, so one standing last without it is a usage error.
        if (i + 1 >= argc) return std::fputs(kUsage, stderr), 2;
        std::string v = argv[++i];
        // A --per-sheet that is not a positive number matches no branch and ends in the usage
        // message.
        if (a == "--pack") pack = v;
        else if (a == "--out") out = v;
        else if (a == "--per-sheet" && std::atoi(v.c_str()) > 0) perSheet = std::atoi(v.c_str());
        else if (a == "--only") only.push_back(v);
        else return std::fputs(kUsage, stderr), 2;
    }
    std::string error;
    std::string file = pack + "/" + std::string(kContentProjectName) + "/" + std::string(kContentPlatformFolder) + "/" +
                       std::string(contentBundle(ContentKind::Picture).file);
    auto bundle = Bundle::open(file, error);
    if (!bundle) return std::fprintf(stderr, "pelora_contact_sheet: %s\n", error.c_str()), 1;
    // Bundle paths by content key. The loop over the known names removes each key it has dealt
    // with, so what remains afterwards are the pictures no name claimed.
    std::map<std::string, std::string> pathOfKey;
    for (auto& p : bundle->paths()) pathOfKey[std::string(contentKeyOfPath(p))] = p;

    // The sheets, in the order a player meets the pictures.
    std::vector<Sheet> sheets = {{"rooms"}, {"walls"}};
    // sheetOf below picks sheets by position: 0 rooms, 1 walls, 2 to 7 these six, 8 items, 9 lying
    // and placed, 10 cut-ins, 11 locks and controls, 12 endings and hints. Adding or moving a
    // sheet means changing those indices too.
    for (int r = 0; r < 6; ++r) sheets.push_back({"closeups-R0" + std::to_string(r)});
    sheets.push_back({"items", {}, 4, true});
    sheets.push_back({"lying-placed", {}, 6});
    sheets.push_back({"cutins", {}, 6});
    sheets.push_back({"locks-controls", {}, 8});
    sheets.push_back({"endings-hints", {}, 5});
    auto sheetOf = [&](const ContentName& n) -> Sheet& {
        switch (n.group) {
        case PictureGroup::Room:
        case PictureGroup::RoomVariant: return sheets[0];
        case PictureGroup::View:
            // Tested before the room number, so a wall view goes to the walls even when its name
            // starts with a room.
            if (n.name.find("Wall") != std::string::npos) return sheets[1];
            // The digit picks the close-up sheet: a name starting with R03 goes to 2 + 3 = 5,
            // closeups-R03.
            if (n.name.size() > 3 && n.name[0] == 'R' && n.name[1] == '0' && n.name[2] >= '0' && n.name[2] <= '5')
                return sheets[2 + (n.name[2] - '0')];
            return sheets[12];
        case PictureGroup::Item: return sheets[8];
        case PictureGroup::LyingItem:
        case PictureGroup::Overlay:
        case PictureGroup::State: return sheets[9];
        case PictureGroup::CutInFrame:
        case PictureGroup::CutInCrank: return sheets[10];
        case PictureGroup::Control:
        case PictureGroup::Lock: return sheets[11];
        default: return sheets[12];
        }
    };
    // One matching --only text is enough, upper and lower case count, and without the option every
    // name passes.
    auto wanted = [&](const std::string& name) {
        if (only.empty()) return true;
        for (auto& o : only)
            if (name.find(o) != std::string::npos) return true;
        return false;
    };
    size_t missing = 0;
    std::vector<ContentName> names = gatherContentNames().pictures;
    for (auto& n : names) {
        auto it = pathOfKey.find(n.key);
        if (it != pathOfKey.end() && !wanted(n.name)) {
            // Removed although it is not drawn, or the loop over the leftovers would test it again
            // by its key and might show it.
            pathOfKey.erase(it);
            continue;
        }
        if (it == pathOfKey.end()) {
            ++missing;
            continue;
        }
        auto bytes = std::make_shared<Bytes>();
        // A named picture that cannot be read or decoded ends the run, while the leftovers further
        // down are skipped without a message.
        if (!bundle->read(it->second, *bytes, error)) return std::fprintf(stderr, "pelora_contact_sheet: %s\n", error.c_str()), 1;
        auto sprite = Sprite::fromPng(n.name, bytes, error);
        if (!sprite) return std::fprintf(stderr, "pelora_contact_sheet: %s: %s\n", n.name.c_str(), error.c_str()), 1;
        sheetOf(n).entries.push_back({n.name, sprite});
        pathOfKey.erase(it);
    }
    // What the hint tables alone name.
    for (auto& [key, path] : pathOfKey) {
        if (!wanted(key)) continue;
        auto bytes = std::make_shared<Bytes>();
        if (!bundle->read(path, *bytes, error)) continue;
        if (auto sprite = Sprite::fromPng(key, bytes, error)) sheets[12].entries.push_back({key, sprite});
    }

    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return std::fprintf(stderr, "pelora_contact_sheet: cannot create %s: %s\n", out.c_str(), ec.message().c_str()), 1;
    // No subsystem is started, as the software renderer draws into a plain surface and needs no
    // window or display.
    if (SDL_Init(0) != 0) return std::fprintf(stderr, "pelora_contact_sheet: %s\n", SDL_GetError()), 1;
    IMG_Init(IMG_INIT_PNG);
    int outW = int(kCanvasW) * kScale, outH = int(kCanvasH) * kScale;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed surface leaves the renderer null as well, so the one check below covers both.
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return std::fprintf(stderr, "pelora_contact_sheet: no software renderer: %s\n", SDL_GetError()), 1;
    int written = 0;
    bool ok = true;
    {
        // The enclosing block ends the canvas before the renderer it draws with is destroyed.
        CanvasRenderer canvas(renderer);
        for (auto& s : sheets) {
            // A sheet without pictures writes no file, which is common with --only.
            if (s.entries.empty()) continue;
            if (!render(canvas, s, out, perSheet, written)) {
                ok = false;
                break;
            }
            // Called between sheets with nothing listed as in use, since the next sheet draws
            // other entries.
            canvas.releaseUnused({});
        }
    }
    // Taken down in reverse order: the renderer goes before the surface it draws into. A failed
    // save also passes through here, because the loop breaks instead of returning.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    IMG_Quit();
    SDL_Quit();
    // Only a warning: missing pictures do not change the exit code.
    if (missing) std::fprintf(stderr, "pelora_contact_sheet: the pack lacks %zu looked-up pictures (see --check-content)\n", missing);
    std::printf("%d sheets in %s\n", written, out.c_str());
    return ok ? 0 : 1;
}
