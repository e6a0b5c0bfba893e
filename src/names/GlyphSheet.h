#pragma once
// The packaged glyph sheet "Common/Button_Common00": the lock dials' letters and digits.
//
// The sheet is 768 x 768 pixels, a grid of 6 x 6 cells of 128 x 128, numbered row by row from
// the top-left corner (top-left origin, y down, as the PNG is stored):
//
//          col 0  col 1  col 2  col 3  col 4  col 5
//   row 0    A 0    B 1    C 2    D 3    E 4    F 5
//   row 1    G 6    H 7    I 8    J 9    K 10   L 11
//   row 2    M 12   N 13   O 14   P 15   Q 16   R 17
//   row 3    S 18   T 19   U 20   V 21   W 22   X 23
//   row 4    Y 24   Z 25   0 26   1 27   2 28   3 29
//   row 5    4 30   5 31   6 32   7 33   8 34   9 35
//
// Slice k is named "Button_Common00_" + k: letters are 0..25 (letter - 'A'), digits 26..35
// (digit + 26). The content builder draws the sheet to this table and the game cuts it with the
// same table, so this header is the one place the layout lives. Header-only on purpose: the
// builder includes it without linking the game.
#include <array>
#include <string>

namespace pelora::glyphs {

inline constexpr const char* kSheetResource = "Common/Button_Common00";
inline constexpr const char* kSliceNamePrefix = "Button_Common00_";
inline constexpr int kColumns = 6;
inline constexpr int kRows = 6;
inline constexpr int kCellSize = 128;
inline constexpr int kSheetWidth = kColumns * kCellSize;
inline constexpr int kSheetHeight = kRows * kCellSize;
inline constexpr int kLetterCount = 26;
inline constexpr int kDigitCount = 10;
inline constexpr int kSliceCount = kLetterCount + kDigitCount;
inline constexpr int kFirstDigitSlice = kLetterCount;

struct GlyphSlice {
    int number;  // the slice's number in its name
    char glyph;  // what the builder draws in it: 'A'..'Z' or '0'..'9'
    int x, y, w, h;  // in sheet pixels, top-left origin

    std::string name() const { return kSliceNamePrefix + std::to_string(number); }
};

constexpr std::array<GlyphSlice, kSliceCount> makeGlyphSlices() {
    std::array<GlyphSlice, kSliceCount> out{};
    for (int k = 0; k < kSliceCount; ++k) {
        char glyph = k < kLetterCount ? char('A' + k) : char('0' + (k - kFirstDigitSlice));
        out[k] = {k, glyph, (k % kColumns) * kCellSize, (k / kColumns) * kCellSize, kCellSize, kCellSize};
    }
    return out;
}

// Indexed by slice number.
inline constexpr std::array<GlyphSlice, kSliceCount> kGlyphSlices = makeGlyphSlices();

static_assert(kColumns * kRows >= kSliceCount, "the grid must hold every slice");

}  // namespace pelora::glyphs
