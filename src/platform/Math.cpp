/*
 * Turns a colour written as '#' and hex digits into floats from 0 to 1.
 */
#include "platform/Math.h"

#include <cctype>

namespace pelora {

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool parseColor(const std::string& text, Color& out) {
    if (text.empty() || text[0] != '#') return false;
    std::string h = text.substr(1);
    // Checking every digit first leaves out untouched on failure and lets byte skip the check.
    for (char c : h)
        if (hexDigit(c) < 0) return false;
    auto byte = [&](size_t i) { return (hexDigit(h[i]) * 16 + hexDigit(h[i + 1])) / 255.0f; };
    if (h.size() == 3) {
        // One digit is scaled by 15: "#f80" gives 1, 8/15 and 0, the same as "#ff8800".
        out = {hexDigit(h[0]) / 15.0f, hexDigit(h[1]) / 15.0f, hexDigit(h[2]) / 15.0f, 1};
        return true;
    }
    if (h.size() == 6 || h.size() == 8) {
        out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
        return true;
    }
    return false;
}

}  // namespace pelora
