#include "platform/sdl/Blur.h"

#include <algorithm>
#include <vector>

namespace pelora {

int blurRadiusOf(int strength) {
    if (strength <= 0) return 0;
    // The title's background steps from 200 down by 15: 20, 19, 17 ... 2, then 1 px; beyond
    // 200 the cost grows with the radius, so it stops at a picture-wide smear.
    return std::min(200, (strength + 5) / 10);
}

namespace {

// Division by the window as a multiplication by 2^32 / window, rounded up: exact for every sum a
// window of up to 401 pixels of 8 bits can make.
std::uint64_t reciprocal(std::uint64_t window) { return (std::uint64_t(1) << 32) / window + 1; }

// One box pass over `count` pixels `stride` bytes apart, 4 channels, edges clamped. The line is
// copied out with the border pixels repeated `radius` times on each side, so the running sum
// needs no bounds checks.
void boxPass(std::uint8_t* first, int count, int stride, int radius, std::vector<std::uint32_t>& line) {
    const size_t n = size_t(count) + 2 * size_t(radius) + 1;
    line.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        int from = std::clamp(int(i) - radius, 0, count - 1);
        const std::uint8_t* p = first + size_t(from) * size_t(stride);
        for (int c = 0; c < 4; ++c) line[i * 4 + size_t(c)] = p[c];
    }
    const std::uint64_t window = std::uint64_t(2 * radius + 1), scale = reciprocal(window);
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < size_t(2 * radius + 1); ++i)
        for (int c = 0; c < 4; ++c) sum[c] += line[i * 4 + size_t(c)];
    for (int i = 0; i < count; ++i) {
        std::uint8_t* p = first + size_t(i) * size_t(stride);
        const std::uint32_t* enter = &line[(size_t(i) + 2 * size_t(radius) + 1) * 4];
        const std::uint32_t* leave = &line[size_t(i) * 4];
        for (int c = 0; c < 4; ++c) {
            p[c] = std::uint8_t(((sum[c] + window / 2) * scale) >> 32);
            sum[c] += enter[c] - leave[c];
        }
    }
}

// One box pass down every column at once, row by row (the rows are read from a copy, so that
// the pass can write in place and still stay in memory order).
void columnPass(std::uint8_t* pixels, int width, int height, int pitch, int radius, std::vector<std::uint8_t>& copy,
                std::vector<std::uint32_t>& sums) {
    const size_t rowBytes = size_t(width) * 4;
    copy.resize(rowBytes * size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + size_t(y) * size_t(pitch), rowBytes, copy.data() + size_t(y) * rowBytes);
    auto row = [&](int y) { return copy.data() + size_t(std::clamp(y, 0, height - 1)) * rowBytes; };
    sums.assign(rowBytes, 0);
    for (int k = -radius; k <= radius; ++k) {
        const std::uint8_t* r = row(k);
        for (size_t i = 0; i < rowBytes; ++i) sums[i] += r[i];
    }
    const std::uint64_t window = std::uint64_t(2 * radius + 1), scale = reciprocal(window);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = pixels + size_t(y) * size_t(pitch);
        const std::uint8_t *enter = row(y + radius + 1), *leave = row(y - radius);
        for (size_t i = 0; i < rowBytes; ++i) {
            out[i] = std::uint8_t(((sums[i] + window / 2) * scale) >> 32);
            sums[i] += std::uint32_t(enter[i]) - leave[i];
        }
    }
}

}  // namespace

void blurRgba(std::uint8_t* pixels, int width, int height, int pitch, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0) return;
    bool translucent = false;
    for (int y = 0; y < height && !translucent; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[size_t(y) * size_t(pitch) + size_t(x) * 4 + 3] != 255) {
                translucent = true;
                break;
            }
    auto eachPixel = [&](auto f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) f(pixels + size_t(y) * size_t(pitch) + size_t(x) * 4);
    };
    if (translucent)
        eachPixel([](std::uint8_t* p) {
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * p[3] + 127) / 255);
        });
    std::vector<std::uint32_t> line;
    std::vector<std::uint8_t> copy;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) boxPass(pixels + size_t(y) * size_t(pitch), width, 4, radius, line);
        columnPass(pixels, width, height, pitch, radius, copy, line);
    }
    if (translucent)
        eachPixel([](std::uint8_t* p) {
            if (p[3] == 0) return;
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::min(255, (p[c] * 255 + p[3] / 2) / p[3]));
        });
}

}  // namespace pelora
