#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <sys/stat.h>
#else
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "platform/Log.h"

namespace pelora {

namespace {

const char* const kPrimaryFamily = "Noto Sans CJK JP";
const char* const kFallbackFamily = "DejaVu Sans";

// ---- characters ----

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0 && i + size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);  // a broken byte shows as one replacement mark, the rest survives
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces: a line may break between any two of their characters.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Japanese line-breaking rules: closing marks and small kana never start a line, opening
// brackets never end one.
bool noBreakBefore(char32_t c) {
    static const std::u32string set =
        U"、。，．・：；？！ー…‥）」』】〕〉》〙〗｝］’”ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々゛゜,.!?:;)]}";
    return set.find(c) != std::u32string::npos;
}
bool noBreakAfter(char32_t c) {
    static const std::u32string set = U"（「『【〔〈《〘〖｛［‘“([{";
    return set.find(c) != std::u32string::npos;
}

bool isArabicDigit(char32_t c) { return (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9); }
bool isHebrew(char32_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F); }
bool isRtl(char32_t c) {
    if (isArabicDigit(c)) return false;  // numbers read left to right inside Arabic too
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}
bool isNeutral(char32_t c) {
    if (c < 0x80) return !std::isalnum(int(c));
    return (c >= 0x00A0 && c <= 0x00BF) || (c >= 0x2000 && c <= 0x206F) || c == 0x3000;
}
// Marks that combine with the character before them: they must come from the same font.
bool isMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06ED) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// ---- fonts ----

#ifdef __EMSCRIPTEN__
// The page has no fontconfig: it preloads the subset fonts into one folder, a file per face
// (scripts/web/fonts.sh names them), and their weights are the ones fontconfig would report.
enum { FC_WEIGHT_REGULAR = 80, FC_WEIGHT_DEMIBOLD = 180, FC_WEIGHT_BOLD = 200 };
using FcConfig = void;
#endif

struct FaceFile {
    std::string path;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
};

#ifdef __EMSCRIPTEN__
bool findFace(FcConfig*, const char* family, bool bold, FaceFile& out) {
    struct Entry {
        const char* family;
        const char* file[2];  // regular, bold
    };
    static const Entry kFaces[] = {
        {"Noto Sans CJK JP", {"NotoSansCJKjp-Regular.otf", "NotoSansCJKjp-Bold.otf"}},
        {"DejaVu Sans", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}},
    };
    for (auto& e : kFaces) {
        if (std::strcmp(e.family, family) != 0) continue;
        std::string path = std::string(PELORA_SOURCE_DIR "/fonts/") + e.file[bold];
        struct stat st;
        if (stat(path.c_str(), &st) != 0) return false;
        out = {path, 0, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR};
        return true;
    }
    return false;
}
#else

bool familyIs(FcPattern* match, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) return true;
    return false;
}

// fontconfig always answers with something; only a face of the asked family counts.
bool findFace(FcConfig* config, const char* family, bool bold, FaceFile& out) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool found = false;
    FcChar8* file = nullptr;
    if (familyIs(match, family) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &out.weight) != FcResultMatch) out.weight = FC_WEIGHT_REGULAR;
        found = true;
    }
    FcPatternDestroy(match);
    return found;
}
#endif

// The characters the game's cut of the faces was made for (empty: no cut is used).
using CutSet = std::unordered_set<char32_t>;

struct Face {
    TTF_Font* font = nullptr;
    bool syntheticBold = false;  // the family has no bold face: SDL_ttf emboldens the regular one
    // When `font` is the game's cut of the face: the whole face, opened the first time a text
    // needs a character the cut was not made for (a newer content pack may bring some).
    std::string wholePath;
    int wholeIndex = 0;
    TTF_Font* whole = nullptr;
    bool wholeTried = false;
    int size = 16, style = 0;  // what render() set on the face

    void setSizeAndStyle(int pixelSize, int fontStyle) {
        size = pixelSize;
        style = fontStyle;
        for (TTF_Font* f : {font, whole}) {
            if (!f) continue;
            TTF_SetFontSize(f, size);
            TTF_SetFontStyle(f, style);
        }
    }
    // The font of the face that draws the character, null when the face has none for it.
    TTF_Font* fontWith(char32_t c, const CutSet& cut) {
        if (TTF_GlyphIsProvided32(font, c)) return font;
        if (wholePath.empty() || cut.count(c)) return nullptr;  // the cut has what the face has
        if (!wholeTried) {
            wholeTried = true;
            whole = TTF_OpenFontIndex(wholePath.c_str(), size, wholeIndex);
            if (whole) {
                TTF_SetFontStyle(whole, style);
                Log("text: a character outside the game's own cut of the fonts; opened " + wholePath);
            } else {
                LogWarning("text: cannot open " + wholePath + ": " + TTF_GetError());
            }
        }
        return whole && TTF_GlyphIsProvided32(whole, c) ? whole : nullptr;
    }
};

// One shaped piece of a line: a run of characters of one font and one direction.
struct Piece {
    TTF_Font* font = nullptr;
    bool rtl = false;
    const char* script = "Zzzz";
    std::string utf8;
    int level = 0;
    int width = 0;
    bool blank = true;
};

}  // namespace

struct TextRenderer::Faces {
    // [family][bold]: family 0 is the primary, 1 the fallback; either may be missing.
    Face face[2][2];
    CutSet cut;
    bool ttf = false;

    ~Faces() {
        for (auto& family : face)
            for (auto& f : family) {
                if (f.font) TTF_CloseFont(f.font);
                if (f.whole) TTF_CloseFont(f.whole);
            }
        if (ttf) TTF_Quit();
    }
    // Without the primary family the fallback stands in for it.
    Face* primary(bool bold) {
        return face[0][bold].font ? &face[0][bold] : face[1][bold].font ? &face[1][bold] : nullptr;
    }
    Face* fallback(bool bold) { return face[0][bold].font && face[1][bold].font ? &face[1][bold] : nullptr; }
};

std::string TextLayout::key() const {
    // Text last: it is the only part that can hold any byte.
    return std::to_string(pixelSize) + '|' + std::to_string(wrapWidth) + '|' + std::to_string(lineSpacing) + '|' +
           std::to_string(letterSpacing) + '|' + (bold ? 'b' : 'r') + std::to_string(align) + '|' + text;
}

namespace {

std::string& cutFolder() {
    static std::string folder;
    return folder;
}

#ifndef __EMSCRIPTEN__
// The files scripts/web/fonts.sh writes: [family][bold].
const char* const kCutFiles[2][2] = {{"NotoSansCJKjp-Regular.otf", "NotoSansCJKjp-Bold.otf"},
                                     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}};

// The characters the cut was made for; empty when the folder holds no usable cut.
CutSet readCutSet(const std::string& folder) {
    CutSet set;
    if (folder.empty()) return set;
    std::ifstream in(folder + "/characters.txt", std::ios::binary);
    if (!in) return set;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char32_t c : decodeUtf8(text))
        if (c != 0xFFFD && c != '\n') set.insert(c);
    return set;
}
#endif

}  // namespace

void TextRenderer::useCutFonts(std::string folder) { cutFolder() = std::move(folder); }

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;

bool TextRenderer::ready() {
    if (tried_) return faces_ != nullptr;
    tried_ = true;
    auto faces = std::make_unique<Faces>();
    if (TTF_Init() != 0) {
        LogError(std::string("text: cannot start SDL_ttf (") + TTF_GetError() + "); text is not drawn");
        return false;
    }
    faces->ttf = true;
    const char* families[2] = {kPrimaryFamily, kFallbackFamily};
    std::string found;
    // A configuration of our own, let go once the faces are known: fontconfig's global one
    // lives until exit and shows up as a leak in the sanitizer build.
#ifdef __EMSCRIPTEN__
    FcConfig* config = nullptr;
#else
    FcConfig* config = FcInitLoadConfigAndFonts();
    // The game's own cut of the faces holds only the characters its texts use, a fraction of
    // the memory the whole CJK face takes once open.
    faces->cut = readCutSet(cutFolder());
#endif
    for (int fam = 0; fam < 2; ++fam) {
        for (int bold = 0; bold < 2; ++bold) {
            FaceFile file;
            if (!findFace(config, families[fam], bold, file)) continue;
            Face& face = faces->face[fam][bold];
            face.syntheticBold = bold && file.weight < FC_WEIGHT_DEMIBOLD;
            std::string opened = file.path;
#ifndef __EMSCRIPTEN__
            if (!faces->cut.empty()) {
                const std::string cut = cutFolder() + "/" + kCutFiles[fam][bold];
                // The size is set before each use; this one only opens the face.
                if ((face.font = TTF_OpenFont(cut.c_str(), 16))) {
                    face.wholePath = file.path;
                    face.wholeIndex = file.index;
                    opened = cut + ", cut from " + file.path;
                }
            }
#endif
            if (!face.font) face.font = TTF_OpenFontIndex(file.path.c_str(), 16, file.index);
            if (!face.font) {
                LogWarning("text: cannot open " + file.path + ": " + TTF_GetError());
                continue;
            }
            if (!bold) found += std::string(found.empty() ? "" : ", ") + families[fam] + " (" + opened + ")";
        }
    }
#ifndef __EMSCRIPTEN__
    if (config) FcConfigDestroy(config);
#endif
    if (!faces->primary(false)) {
        LogError(std::string("text: no font found through fontconfig (looked for '") + kPrimaryFamily + "' and '" +
                 kFallbackFamily + "'); text is not drawn");
        return false;
    }
    if (!faces->face[0][0].font)
        LogWarning(std::string("text: '") + kPrimaryFamily + "' not found; Japanese text will not show");
    Log("text: fonts " + found);
    faces_ = std::move(faces);
    return true;
}

namespace {

class LineShaper {
public:
    LineShaper(Face* primary, Face* fallback, const CutSet& cut, int letterSpacing)
        : primary_(primary), fallback_(fallback), cut_(cut), letterSpacing_(letterSpacing) {}

    TTF_Font* fontFor(char32_t c, TTF_Font* previous) const {
        if (previous && (isNeutral(c) || isMark(c)) && TTF_GlyphIsProvided32(previous, c)) return previous;
        if (TTF_Font* f = primary_->fontWith(c, cut_)) return f;
        if (fallback_)
            if (TTF_Font* f = fallback_->fontWith(c, cut_)) return f;
        return primary_->font;  // its missing-glyph box at least shows that something is there
    }

    static void prepare(const Piece& p) {
        TTF_SetFontDirection(p.font, p.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(p.font, p.script);
    }

    // The pieces of one line in visual order, each measured. A reduced bidirectional algorithm:
    // strong left-to-right and right-to-left characters, neutrals taking the direction around
    // them, runs reordered by level.
    std::vector<Piece> shape(const std::u32string& text, size_t from, size_t to, bool paragraphRtl) const {
        std::vector<Piece> pieces;
        size_t n = to - from;
        if (n == 0) return pieces;
        std::vector<int> dir(n);  // 0 ltr, 1 rtl, 2 neutral
        for (size_t i = 0; i < n; ++i) {
            char32_t c = text[from + i];
            dir[i] = isRtl(c) ? 1 : (isNeutral(c) || isMark(c)) ? 2 : 0;
        }
        std::vector<int> before(n, -1), after(n, -1);
        for (size_t i = 0, last = size_t(-1); i < n; ++i) {
            before[i] = last == size_t(-1) ? -1 : dir[last];
            if (dir[i] != 2) last = i;
        }
        for (size_t i = n, next = size_t(-1); i-- > 0;) {
            after[i] = next == size_t(-1) ? -1 : dir[next];
            if (dir[i] != 2) next = i;
        }
        int base = paragraphRtl ? 1 : 0;
        TTF_Font* previous = nullptr;
        for (size_t i = 0; i < n; ++i) {
            char32_t c = text[from + i];
            int d = dir[i];
            // A mark goes with its base; other neutrals take the direction they sit in, if any.
            if (d == 2 && before[i] >= 0 && (isMark(c) || before[i] == after[i])) d = before[i];
            else if (d == 2) d = base;
            int level = d == 1 ? 1 : (base == 1 ? 2 : 0);
            TTF_Font* font = fontFor(c, previous);
            previous = font;
            bool split = pieces.empty() || pieces.back().font != font || pieces.back().level != level ||
                         (letterSpacing_ != 0 && level % 2 == 0 && !isMark(c));
            if (split) {
                Piece p;
                p.font = font;
                p.level = level;
                p.rtl = level % 2 == 1;
                p.script = p.rtl ? (isHebrew(c) ? "Hebr" : "Arab") : "Zzzz";
                pieces.push_back(std::move(p));
            }
            appendUtf8(c, pieces.back().utf8);
            if (!isSpace(c)) pieces.back().blank = false;
        }
        reorder(pieces);
        for (Piece& p : pieces) {
            prepare(p);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(p.font, p.utf8.c_str(), &w, &h) == 0) p.width = w;
        }
        return pieces;
    }

    int width(const std::vector<Piece>& pieces) const {
        int w = 0;
        for (size_t i = 0; i < pieces.size(); ++i) w += pieces[i].width + (i > 0 ? letterSpacing_ : 0);
        return w;
    }

    int letterSpacing() const { return letterSpacing_; }

private:
    static void reorder(std::vector<Piece>& pieces) {
        int top = 0;
        for (auto& p : pieces) top = std::max(top, p.level);
        for (int level = top; level >= 1; --level) {
            for (size_t i = 0; i < pieces.size();) {
                if (pieces[i].level < level) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < pieces.size() && pieces[j].level >= level) ++j;
                std::reverse(pieces.begin() + long(i), pieces.begin() + long(j));
                i = j;
            }
        }
    }

    Face* primary_;
    Face* fallback_;
    const CutSet& cut_;
    int letterSpacing_;
};

bool paragraphIsRtl(const std::u32string& text, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (isRtl(text[i])) return true;
        if (!isNeutral(text[i]) && !isMark(text[i])) return false;
    }
    return false;
}

bool canBreakBetween(char32_t a, char32_t b) {
    if (isSpace(a)) return !isSpace(b);
    if (isSpace(b)) return false;
    return (isCjk(a) || isCjk(b)) && !noBreakBefore(b) && !noBreakAfter(a);
}

struct Line {
    size_t from, to;
};

// Greedy wrapping: as many break opportunities as fit; a word longer than the width is cut
// where it overflows rather than spilling out of its box.
void wrapParagraph(const LineShaper& shaper, const std::u32string& text, size_t from, size_t to, bool rtl,
                   int limit, std::vector<Line>& lines) {
    auto trimmedEnd = [&](size_t start, size_t end) {
        while (end > start && isSpace(text[end - 1])) --end;
        return end;
    };
    auto fits = [&](size_t start, size_t end) {
        return limit <= 0 || shaper.width(shaper.shape(text, start, trimmedEnd(start, end), rtl)) <= limit;
    };
    size_t pos = from;
    if (pos == to) {
        lines.push_back({from, to});
        return;
    }
    while (pos < to) {
        size_t best = 0, firstBreak = 0;
        for (size_t b = pos + 1; b <= to; ++b) {
            if (b < to && !canBreakBetween(text[b - 1], text[b])) continue;
            if (!firstBreak) firstBreak = b;
            if (!fits(pos, b)) break;
            best = b;
        }
        if (!best) {
            best = pos + 1;
            while (best < firstBreak && fits(pos, best + 1)) ++best;
        }
        lines.push_back({pos, trimmedEnd(pos, best)});
        pos = best;
    }
}

}  // namespace

SDL_Surface* TextRenderer::render(const TextLayout& layout) {
    if (layout.text.empty() || layout.pixelSize <= 0 || !ready()) return nullptr;
    Faces& f = *faces_;
    bool boldFace = layout.bold && f.primary(true);
    Face* faces[2] = {f.primary(boldFace), f.fallback(boldFace)};
    for (Face* face : faces) {
        if (!face) continue;
        bool embolden = layout.bold && (!boldFace || face->syntheticBold);
        face->setSizeAndStyle(layout.pixelSize, embolden ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    }
    TTF_Font* primary = faces[0]->font;

    LineShaper shaper(faces[0], faces[1], f.cut, layout.letterSpacing);
    std::u32string text = decodeUtf8(layout.text);
    std::vector<Line> lines;
    std::vector<bool> lineRtl;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        size_t stop = end > start && text[end - 1] == U'\r' ? end - 1 : end;
        bool rtl = paragraphIsRtl(text, start, stop);
        wrapParagraph(shaper, text, start, stop, rtl, layout.wrapWidth, lines);
        lineRtl.resize(lines.size(), rtl);
        start = end + 1;
    }

    std::vector<std::vector<Piece>> shaped;
    int blockWidth = 0;
    bool visible = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        shaped.push_back(shaper.shape(text, lines[i].from, lines[i].to, lineRtl[i]));
        blockWidth = std::max(blockWidth, shaper.width(shaped.back()));
        for (auto& p : shaped.back()) visible = visible || !p.blank;
    }
    if (!visible || blockWidth <= 0) return nullptr;

    int fontHeight = TTF_FontHeight(primary);
    int ascent = TTF_FontAscent(primary);
    int advance = std::max(0, int(std::lround(fontHeight * layout.lineSpacing)));
    int blockHeight = int(lines.size() - 1) * advance + fontHeight;
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockWidth, blockHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!block) {
        LogError(std::string("text: cannot make a ") + std::to_string(blockWidth) + "x" + std::to_string(blockHeight) +
                 " picture: " + SDL_GetError());
        return nullptr;
    }
    // Transparent white, so that blending glyph edges over it keeps them white.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < shaped.size(); ++i) {
        int lineWidth = shaper.width(shaped[i]);
        int x = layout.align == 1 ? (blockWidth - lineWidth) / 2 : layout.align == 2 ? blockWidth - lineWidth : 0;
        int top = int(i) * advance;
        for (const Piece& p : shaped[i]) {
            if (!p.blank) {
                LineShaper::prepare(p);
                if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(p.font, p.utf8.c_str(), white)) {
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                    // Pieces of different fonts share the primary font's baseline.
                    SDL_Rect at{x, top + ascent - TTF_FontAscent(p.font), glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, block, &at);
                    SDL_FreeSurface(glyphs);
                }
            }
            x += p.width + shaper.letterSpacing();
        }
    }
    return block;
}

}  // namespace pelora
