#pragma once
#include <memory>
#include <string>

struct SDL_Surface;

namespace pelora {

// Everything that decides how a text looks once laid out, in output pixels. Two texts with the
// same layout share one rendered picture.
struct TextLayout {
    std::string text;
    int pixelSize = 0;
    int wrapWidth = 0;  // 0: no wrapping, only '\n' breaks lines
    float lineSpacing = 1;
    int letterSpacing = 0;  // extra pixels between characters
    bool bold = false;
    int align = 0;  // lines within the block: 0 left, 1 centre, 2 right

    std::string key() const;
};

// Lays out and rasterizes text with the fonts fontconfig finds: the CJK face first (it covers
// Latin, kana, kanji, Hangul and Cyrillic), DejaVu Sans for what it lacks (Arabic among others).
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // White glyphs with their coverage in alpha (RGBA32), one block holding every line; the
    // caller owns it. Null when there is nothing visible to draw or no font at all.
    SDL_Surface* render(const TextLayout& layout);

    // A folder holding the game's own cut of the two families (scripts/web/fonts.sh: the
    // characters its texts use, listed in characters.txt): renderers made afterwards draw with
    // the cut and open a whole face only for a character outside it. Empty: the whole faces.
    static void useCutFonts(std::string folder);

private:
    struct Faces;
    bool ready();
    std::unique_ptr<Faces> faces_;
    bool tried_ = false;
};

}  // namespace pelora
