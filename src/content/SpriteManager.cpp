#include "content/SpriteManager.h"

#include <cstdio>
#include <locale>
#include <map>
#include <optional>
#include <utility>

#include "names/GlyphSheet.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {
namespace {

struct Glyphs {
    // A sheet once read: every slice of it shares its file, so they draw from one texture.
    std::map<std::string, std::shared_ptr<const Sprite>> sheets;
    std::optional<SpriteManager::SpriteArray> numSprites;
    std::optional<SpriteManager::SpriteArray> alphaSprites;
    bool warnedSheetSize = false;
};

Glyphs& state() {
    static Glyphs g;
    return g;
}

// What the engine's resource loader would hand out for a sheet: its slices when we know the
// sheet's layout, the whole picture under its file name otherwise.
SpriteManager::SpriteArray loadAllSprites(const std::string& fileName) {
    Engine* e = Engine::current();
    if (!e) {
        LogError("SpriteManager: no engine to load the resource '" + fileName + "' from");
        return {};
    }
    std::shared_ptr<const Sprite>& sheet = state().sheets[e->settings().resourceDir + "/" + fileName];
    if (!sheet) sheet = e->loadResourceSprite(fileName);  // logs when it is missing or not a PNG
    if (!sheet) return {};
    if (fileName != glyphs::kSheetResource) return {sheet};

    if ((sheet->width != glyphs::kSheetWidth || sheet->height != glyphs::kSheetHeight) &&
        !std::exchange(state().warnedSheetSize, true))
        LogWarning("SpriteManager: the glyph sheet '" + fileName + "' is " + std::to_string(sheet->width) + "x" +
                   std::to_string(sheet->height) + " but its layout expects " + std::to_string(glyphs::kSheetWidth) +
                   "x" + std::to_string(glyphs::kSheetHeight) + "; slices outside the picture are left out");
    SpriteManager::SpriteArray out;
    for (const auto& s : glyphs::kGlyphSlices)
        if (s.x + s.w <= sheet->width && s.y + s.h <= sheet->height)
            out.push_back(sheet->slice(s.name(), s.x, s.y, s.w, s.h));
    return out;
}

void fill(SpriteManager::SpriteArray& into, int firstSlice, int count, bool twoDigits) {
    into.assign(size_t(count), nullptr);
    for (int i = 0; i < count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, twoDigits ? "%02d" : "%d", firstSlice + i);
        std::string name = std::string(glyphs::kSliceNamePrefix) + number;
        into[size_t(i)] = SpriteManager::Load(glyphs::kSheetResource, name);
        if (!into[size_t(i)]) LogWarning("Sprite '" + name + "' が見つかりませんでした。");
    }
}

// ---- one letter of UTF-8 text ----

// The single code point of text; false when it is empty, longer, or not valid UTF-8.
bool singleCodePoint(const std::string& text, char32_t& out) {
    if (text.empty()) return false;
    auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t len = b(0) < 0x80 ? 1 : (b(0) >> 5) == 0x6 ? 2 : (b(0) >> 4) == 0xE ? 3 : (b(0) >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || text.size() != len) return false;
    char32_t cp = len == 1 ? b(0) : b(0) & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    out = cp;
    return true;
}

std::string utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) s += char(cp);
    else if (cp < 0x800) s += {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
    else if (cp < 0x10000) s += {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
    else
        s += {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)), char(0x80 | ((cp >> 6) & 0x3F)),
              char(0x80 | (cp & 0x3F))};
    return s;
}

// Letters beyond ASCII (an accented or a non-Latin letter) are letters too; they get the
// "A to Z" warning rather than the "single letter" one. The C library's Unicode classes decide,
// and they count the digits of other scripts as letters; either way the answer is nothing.
const std::locale& unicodeLocale() {
    static const std::locale loc = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::exception&) {
            return std::locale::classic();
        }
    }();
    return loc;
}
bool isLetter(char32_t cp) { return std::isalpha(static_cast<wchar_t>(cp), unicodeLocale()); }
char32_t upper(char32_t cp) { return static_cast<char32_t>(std::toupper(static_cast<wchar_t>(cp), unicodeLocale())); }

}  // namespace

void SpriteManager::ensureLoaded() {
    Glyphs& g = state();
    if (g.numSprites) return;
    g.numSprites.emplace();
    g.alphaSprites.emplace();
    fill(*g.numSprites, glyphs::kFirstDigitSlice, glyphs::kDigitCount, true);
    fill(*g.alphaSprites, 0, glyphs::kLetterCount, false);
}

void SpriteManager::resetForTesting() { state() = Glyphs{}; }

SpriteManager::SpriteRef SpriteManager::Load(const std::string& fileName, const std::string& spriteName) {
    Log("Load sprite:" + spriteName);
    for (auto& s : loadAllSprites(fileName))
        if (s->name == spriteName) return s;
    return nullptr;
}

SpriteManager::SpriteRef SpriteManager::GetNumSprite(int index) {
    ensureLoaded();
    if (index < 0 || index >= glyphs::kDigitCount) {
        LogWarning("Invalid index " + std::to_string(index) + ". Valid indices are between 0 and 9.");
        return nullptr;
    }
    return (*state().numSprites)[size_t(index)];
}

SpriteManager::SpriteRef SpriteManager::GetAlphaSprite(const std::string& letter) {
    ensureLoaded();
    char32_t cp = 0;
    if (!singleCodePoint(letter, cp) || !isLetter(cp)) {
        LogWarning("Invalid letter '" + letter + "'. Please provide a single alphabet letter (A-Z).");
        return nullptr;
    }
    cp = upper(cp);
    long index = long(cp) - long('A');
    Log("hoge letter:" + std::to_string(index));
    if (index < 0 || index >= glyphs::kLetterCount) {
        LogWarning("Invalid letter '" + utf8(cp) + "'. Valid letters are from A to Z.");
        return nullptr;
    }
    return (*state().alphaSprites)[size_t(index)];
}

SpriteManager::SpriteArray SpriteManager::GetAlphaSpriteArray(const std::string& tarCsv) {
    SpriteArray out;
    size_t start = 0;
    while (true) {
        size_t comma = tarCsv.find(',', start);
        std::string part = tarCsv.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        Log("letters:" + part);
        SpriteRef s = GetAlphaSprite(part);
        if (!s) LogWarning("Sprite for letter '" + part + "' not found.");
        out.push_back(std::move(s));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

const SpriteManager::SpriteArray& SpriteManager::GetNumSpriteArray() {
    ensureLoaded();
    const auto& nums = state().numSprites;
    if (!nums || nums->empty()) {
        LogError("numSprites has not been loaded. Please call LoadAlphaSprites() first.");
        static const SpriteArray none;
        return none;
    }
    return *nums;
}

}  // namespace pelora
