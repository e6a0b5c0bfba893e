#include "hints/HintCsv.h"

#include <charconv>
#include <climits>

#include "names/HintTableNames.h"

namespace pelora {
namespace {

// The length of the white-space character at the front of text (0 when it is none): the ASCII
// controls tab to carriage return, the space, and the Unicode spaces in UTF-8.
size_t whiteSpaceAt(std::string_view t) {
    if (t.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(t[0]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    auto at = [&](size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0u; };
    if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;                    // NEL, NBSP
    if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;                       // ogham space
    if (c == 0xE2 && at(1) == 0x80 && ((at(2) >= 0x80 && at(2) <= 0x8A) || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF))
        return 3;                                                                    // en quad .. hair space, separators, narrow NBSP
    if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;                       // medium mathematical space
    if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;                       // ideographic space
    return 0;
}

std::string_view trimWhite(std::string_view t) {
    while (size_t n = whiteSpaceAt(t)) t.remove_prefix(n);
    // From the back: only the ASCII white space can end a number's field, and a trailing
    // Unicode space ends it as white space too.
    for (;;) {
        bool cut = false;
        for (size_t n : {size_t(1), size_t(2), size_t(3)})
            if (t.size() >= n && whiteSpaceAt(t.substr(t.size() - n)) == n) {
                t.remove_suffix(n);
                cut = true;
                break;
            }
        if (!cut) return t;
    }
}

}  // namespace

bool isBlank(std::string_view text) {
    while (!text.empty()) {
        size_t n = whiteSpaceAt(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

HintRows readHintRows(std::string_view text) {
    HintRows rows;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (isBlank(line)) continue;
        HintRow row;
        for (size_t f = 0;;) {
            size_t comma = line.find(',', f);
            row.emplace_back(line.substr(f, comma == std::string_view::npos ? std::string_view::npos : comma - f));
            if (comma == std::string_view::npos) break;
            f = comma + 1;
        }
        if (row.size() < 2 || isBlank(row[hint_column::kFirstPicture])) continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<int> parseHintInt(std::string_view text) {
    std::string_view t = trimWhite(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    // from_chars would take a second minus sign; only digits may follow the one sign.
    if (t.empty() || t[0] < '0' || t[0] > '9') return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

const HintRow* hintRowFor(const HintRows& rows, int milestone) {
    for (const HintRow& row : rows)
        if (!row.empty())
            if (auto m = parseHintInt(row[hint_column::kMilestone]); m && *m == milestone) return &row;
    return nullptr;
}

int openingRuleFor(const HintRows& skipRows, int milestone) {
    for (const HintRow& row : skipRows) {
        if (row.size() < skip_column::kCount) continue;
        auto m = parseHintInt(row[skip_column::kMilestone]);
        if (!m || *m != milestone) continue;
        if (auto rule = parseHintInt(row[skip_column::kRule])) return *rule;
    }
    return 0;
}

std::string joinHintRow(const HintRow& row) {
    std::string out;
    for (size_t i = 0; i < row.size(); ++i) {
        if (i) out += ", ";
        out += row[i];
    }
    return out;
}

}  // namespace pelora
