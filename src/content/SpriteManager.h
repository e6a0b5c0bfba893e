#pragma once
// The lock dials' glyphs: ten digits and twenty-six letters cut from the packaged sheet
// "Common/Button_Common00" (layout in content/GlyphSheet.h). Static, as the game has it: the two
// arrays are made on first use, filled once for the process and never changed afterwards; an
// entry whose slice the sheet lacks stays empty. Bad arguments and missing glyphs only warn and
// hand back nothing, so a dial shows an empty picture instead of failing.
#include <memory>
#include <string>
#include <vector>

#include "platform/Media.h"

namespace pelora {

class SpriteManager {
public:
    using SpriteRef = std::shared_ptr<const Sprite>;
    using SpriteArray = std::vector<SpriteRef>;

    // Every sprite of the packaged resource fileName (loaded afresh), the first named spriteName
    // exactly; nothing when there is none.
    static SpriteRef Load(const std::string& fileName, const std::string& spriteName);
    // The digit 0..9; anything else warns and returns nothing.
    static SpriteRef GetNumSprite(int index);
    // A one-character letter, either case; A..Z only.
    static SpriteRef GetAlphaSprite(const std::string& letter);
    // One entry per comma-separated part (empty parts kept, and empty in the result).
    static SpriteArray GetAlphaSpriteArray(const std::string& tarCsv);
    // The shared digit array itself, the same object on every call. Callers must not change it.
    static const SpriteArray& GetNumSpriteArray();

    // Forgets the arrays so that the next use fills them again. The game never calls it: each
    // test brings its own engine and sheet.
    static void resetForTesting();

private:
    static void ensureLoaded();
};

}  // namespace pelora
