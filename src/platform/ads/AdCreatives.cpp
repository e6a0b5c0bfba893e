/*
 * Draws the pictures for a fixed table of ads in memory, with no image files. Canvas paints shapes
 * into an RGBA buffer, encodePng packs that into a PNG, and the sprite is made from those bytes.
 * The creatives and the logo are built once, on first use, and then shared, so the references and
 * pointers handed out refer to the same objects each time.
 */
#include "platform/ads/AdCreatives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <zlib.h>

namespace pelora::ads {

namespace {

// The table-driven CRC-32 that PNG uses. Passing an earlier result as crc continues it, since the
// inversion at the start undoes the one at the end. Within this namespace it hides zlib's function
// of the same name.
std::uint32_t crc32(const std::uint8_t* p, size_t n, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG requires: 320 is written as 0, 0, 1, 64.
void put32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

void chunk(Bytes& out, const char type[4], const Bytes& data) {
    put32(out, std::uint32_t(data.size()));
    // Taken after the length field, because the checksum covers the type and the data but not the
    // length, which itself counts the data alone.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h) * 4, 0) {}
    // Pixels outside the canvas are dropped, so shapes may hang over the edge. The weight a mixes
    // the colour with what is stored, whatever its alpha; a new canvas holds transparent black, so
    // paint a background first or soft edges turn dark.
    void set(int x, int y, Rgb c, float a = 1) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        std::uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        auto blend = [a](std::uint8_t old, float v) {
            return std::uint8_t(std::clamp(old * (1 - a) + v * 255 * a, 0.0f, 255.0f));
        };
        p[0] = blend(p[0], c.r);
        p[1] = blend(p[1], c.g);
        p[2] = blend(p[2], c.b);
        p[3] = std::uint8_t(std::clamp(p[3] + (255 - p[3]) * a, 0.0f, 255.0f));
    }
    // Dividing by h_ - 1 gives the last row exactly the bottom colour; the max keeps a canvas one
    // row high from dividing by zero.
    void gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) set(x, y, mix(top, bottom, float(y) / float(std::max(1, h_ - 1))));
    }
    void disc(float cx, float cy, float r, Rgb c) {
        for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
            for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Distance is measured from the pixel's centre, and the edge fades over one pixel:
                // with r = 48, full colour up to 47.5, half at 48, nothing from 48.5.
                if (d < r + 0.5f) set(x, y, c, std::clamp(r + 0.5f - d, 0.0f, 1.0f));
            }
    }
    // x1 and y1 are excluded, so a box from 130 to 180 fills 50 rows.
    void box(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, c);
    }
    std::shared_ptr<const Sprite> sprite(const std::string& name) const {
        auto png = std::make_shared<const Bytes>(encodePng(w_, h_, px_.data()));
        std::string error;
        return Sprite::fromPng(name, png, error);
    }

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

// Colour parts run from 0 to 1. The table below fills the fields by position, so a change of their
// order must be made there too.
struct Look {
    const char* headline;
    const char* body;
    const char* advertiser;
    const char* callToAction;
    Rgb sky, ground, accent;
};

const Look kLooks[] = {
    {"Roast & Ritual: beans from small farms",
     "Fresh roasted every Monday, at your door by Friday.",
     "Ritual Coffee Co.",
     "Shop now",
     {0.95f, 0.78f, 0.55f},
     {0.45f, 0.27f, 0.15f},
     {0.98f, 0.95f, 0.90f}},
    {"Puzzle Lanes: a new escape every week",
     "Twelve rooms, one key. Can you find it?",
     "Lanes Studio",
     "Install",
     {0.35f, 0.55f, 0.85f},
     {0.10f, 0.15f, 0.35f},
     {1.00f, 0.85f, 0.30f}},
    {"Kettle Club: brew like a barista",
     "Short lessons, long pours.",
     "Kettle Club",
     "Learn more",
     {0.55f, 0.85f, 0.70f},
     {0.10f, 0.40f, 0.30f},
     {0.95f, 0.95f, 0.95f}},
    {"Night Market Tales",
     "Solve the stalls before dawn.",
     "Lantern Games",
     "Play now",
     {0.30f, 0.15f, 0.40f},
     {0.05f, 0.05f, 0.10f},
     {1.00f, 0.55f, 0.25f}},
};
constexpr int kLookCount = int(sizeof kLooks / sizeof kLooks[0]);

// The index is not checked here; it must be below kLookCount.
AdCreative make(int i) {
    const Look& l = kLooks[i];
    AdCreative c{l.headline, l.body, l.advertiser, l.callToAction, nullptr, nullptr};
    Canvas pic(320, 180);
    pic.gradient(l.sky, l.ground);
    pic.box(0, 130, 320, 180, mix(l.ground, {0, 0, 0}, 0.3f));
    // The disc reaches down to about row 143, over the darker band that starts at 130, so it has
    // to be drawn after it.
    pic.disc(160, 95, 48, l.accent);
    pic.disc(160, 95, 30, mix(l.accent, l.ground, 0.6f));
    c.picture = pic.sprite("sim_native_picture_" + std::to_string(i));
    Canvas icon(96, 96);
    icon.gradient(l.accent, l.sky);
    icon.disc(48, 48, 30, l.ground);
    c.icon = icon.sprite("sim_native_icon_" + std::to_string(i));
    return c;
}

const std::vector<AdCreative>& creatives() {
    static const std::vector<AdCreative> all = [] {
        std::vector<AdCreative> v;
        for (int i = 0; i < kLookCount; ++i) v.push_back(make(i));
        return v;
    }();
    return all;
}

}  // namespace

// Expects width * height * 4 bytes, top row first with no padding between rows. Returns an empty
// result when compression fails.
Bytes encodePng(int width, int height, const std::uint8_t* rgba) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put32(ihdr, std::uint32_t(width));
    put32(ihdr, std::uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    chunk(out, "IHDR", ihdr);

    Bytes raw;  // each row: filter type 0, then the pixels
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba + size_t(y) * row, rgba + size_t(y + 1) * row);
    }
    // Compressed: the creatives stay in memory as long as the game runs, and smooth gradients
    // pack to a few percent of their pixels.
    uLongf packed = compressBound(uLong(raw.size()));
    Bytes z(packed);
    if (compress2(z.data(), &packed, raw.data(), uLong(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK) return {};
    // The buffer was sized for the worst case, and compress2 has set packed to the real length;
    // without the cut, unused bytes would end up in the IDAT chunk.
    z.resize(packed);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

int creativeCount() { return kLookCount; }

const AdCreative& creative(int index) {
    int n = creativeCount();
    // Wraps any index into the table, negative ones too: with four entries, 5 gives 1 and -1 gives
    // 3. The second step is needed because % keeps the sign in C++.
    return creatives()[size_t(((index % n) + n) % n)];
}

std::shared_ptr<const Sprite> adChoicesLogo() {
    static const std::shared_ptr<const Sprite> logo = [] {
        Canvas c(40, 40);
        c.gradient({0.97f, 0.97f, 0.97f}, {0.90f, 0.90f, 0.90f});
        // The blue play-triangle with the "i" dot of the AdChoices mark.
        for (int y = 8; y < 32; ++y) {
            // Rows widen to 24 pixels at y = 20 and narrow again, with the left edge fixed at x =
            // 12, so the tip points right. Row 8 has no width and draws nothing.
            int half = (y < 20 ? y - 8 : 32 - y);
            c.box(12, y, 12 + half * 2, y + 1, {0.0f, 0.67f, 0.93f});
        }
        c.disc(18, 14, 2.5f, {1, 1, 1});
        c.box(16, 18, 20, 27, {1, 1, 1});
        return c.sprite("sim_adchoices");
    }();
    return logo;
}

}  // namespace pelora::ads
