#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pelora {

// A picture decoded from PNG bytes into 8-bit RGBA (R, G, B, A bytes in memory order), row
// after row without padding, at the size it is drawn at.
struct DecodedPng {
    int width = 0, height = 0;        // the picture's own size, from its header
    int outWidth = 0, outHeight = 0;  // the size of `rgba`
    bool opaque = true;               // no pixel lets anything through
    std::vector<std::uint8_t> rgba;
};

// Chooses the size to decode to from the picture's own size.
using PngFit = std::function<std::pair<int, int>(int width, int height)>;

// Decodes every PNG kind (palette, grey, 16-bit, with or without alpha, interlaced) row by row
// and scales each row into the result as it arrives (bilinear, pixel centres aligned), so that
// no picture of the full size exists when a smaller one is asked for. `fit` may be empty: the
// picture's own size. False, with the reason, when the bytes are no whole PNG.
bool decodePng(const std::uint8_t* data, size_t size, const PngFit& fit, DecodedPng& out, std::string& error);

// Writes an 8-bit RGBA picture to a PNG file a band of rows at a time, from whatever gives the
// rows, so that no copy of the whole picture is needed. `rows(y, n, out)` fills n rows from
// row y into out (width * 4 bytes a row) or says why it cannot. A file not wholly written is
// removed. False, with the reason and the path, when it fails.
using PngRows = std::function<bool(int y, int n, std::uint8_t* out, std::string& error)>;
bool writePng(const std::string& path, int width, int height, const PngRows& rows, std::string& error);

}  // namespace pelora
