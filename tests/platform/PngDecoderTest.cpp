#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Media.h"
#include "platform/sdl/PngDecoder.h"

namespace pelora {
namespace {

// Small pictures of every PNG kind (tests/data/pictures/kinds): the same 64 x 48 drawing of
// gradients with see-through squares, stored as each kind stores it.
const char* const kKinds[] = {"rgba",          "rgb",        "palette",         "palette_alpha",
                              "grey",          "grey_alpha", "one_bit",         "rgba16",
                              "rgba_interlaced", "rgb16_interlaced"};

std::string kindPath(const std::string& kind) {
    return std::string(PELORA_TEST_DATA) + "/pictures/kinds/" + kind + ".png";
}

Bytes fileBytes(const std::string& path) {
    Bytes b;
    std::string error;
    EXPECT_TRUE(readFile(path, b, error)) << error;
    return b;
}

// Every kind decodes to the very pixels the SDL_image decoder gives at its own size.
TEST(PngDecoder, EveryKindDecodesAsTheImageLibraryDoes) {
    for (const char* kind : kKinds) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> expected;
        std::string error;
        ASSERT_TRUE(readPngPixels(kindPath(kind), w, h, expected, error)) << kind << ": " << error;
        Bytes bytes = fileBytes(kindPath(kind));
        DecodedPng got;
        ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), {}, got, error)) << kind << ": " << error;
        EXPECT_EQ(got.width, w) << kind;
        EXPECT_EQ(got.height, h) << kind;
        EXPECT_EQ(got.outWidth, w) << kind;
        EXPECT_EQ(got.outHeight, h) << kind;
        EXPECT_TRUE(got.rgba == expected) << kind << ": other pixels than the image library's";
        bool opaque = true;
        for (size_t i = 3; i < expected.size(); i += 4) opaque = opaque && expected[i] == 255;
        EXPECT_EQ(got.opaque, opaque) << kind;
    }
}

// Scaled as the rows arrive, a picture is what bilinear sampling of the whole picture gives
// (each output pixel's centre mapped into the source, the four pixels around it weighed).
TEST(PngDecoder, ScalesRowByRowAsBilinearSamplingOfTheWholePicture) {
    const std::pair<int, int> sizes[] = {{29, 21}, {64, 20}, {10, 48}, {1, 1}, {63, 47}};
    for (const char* kind : {"rgba", "palette", "rgba_interlaced"}) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> whole;
        std::string error;
        ASSERT_TRUE(readPngPixels(kindPath(kind), w, h, whole, error)) << error;
        Bytes bytes = fileBytes(kindPath(kind));
        for (auto [ow, oh] : sizes) {
            DecodedPng got;
            PngFit fit = [&, ow = ow, oh = oh](int pw, int ph) {
                EXPECT_EQ(pw, w);
                EXPECT_EQ(ph, h);
                return std::pair<int, int>{ow, oh};
            };
            ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), fit, got, error)) << error;
            ASSERT_EQ(got.outWidth, ow);
            ASSERT_EQ(got.outHeight, oh);
            EXPECT_EQ(got.width, w) << "the picture's own size stays known";
            ASSERT_EQ(got.rgba.size(), size_t(ow) * size_t(oh) * 4);
            auto at = [&](int x, int y, int c) { return double(whole[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)]); };
            double sum = 0;
            int worst = 0;
            for (int y = 0; y < oh; ++y) {
                double sy = std::clamp((y + 0.5) * h / oh - 0.5, 0.0, double(h - 1));
                int y0 = int(sy), y1 = std::min(y0 + 1, h - 1);
                for (int x = 0; x < ow; ++x) {
                    double sx = std::clamp((x + 0.5) * w / ow - 0.5, 0.0, double(w - 1));
                    int x0 = int(sx), x1 = std::min(x0 + 1, w - 1);
                    for (int c = 0; c < 4; ++c) {
                        double top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * (sx - x0);
                        double bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * (sx - x0);
                        double want = top + (bottom - top) * (sy - y0);
                        int d = std::abs(int(got.rgba[(size_t(y) * size_t(ow) + size_t(x)) * 4 + size_t(c)]) -
                                         int(std::lround(want)));
                        sum += d;
                        worst = std::max(worst, d);
                    }
                }
            }
            EXPECT_LE(worst, 1) << kind << " at " << ow << "x" << oh;
            EXPECT_LT(sum / double(got.rgba.size()), 0.2) << kind << " at " << ow << "x" << oh;
        }
    }
}

// Bytes that are no whole PNG are refused with a reason, whatever point they stop at or go
// wrong at; nothing is left half made.
TEST(PngDecoder, RefusesBytesThatAreNoWholePicture) {
    Bytes good = fileBytes(kindPath("rgba"));
    std::vector<std::pair<std::string, Bytes>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"not a PNG", Bytes(good.size(), 'x')});
    for (size_t keep : {size_t(8), size_t(20), size_t(40), good.size() / 2, good.size() - 13, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(keep), Bytes(good.begin(), good.begin() + long(keep))});
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0x5a;  // inside the compressed rows: a checksum or inflate error
    cases.push_back({"a changed byte", flipped});
    Bytes hugeHeader = good;
    hugeHeader[16] = 0x7f;  // width 2 billion (the header's checksum no longer matches either)
    cases.push_back({"a broken header", hugeHeader});
    for (auto& [what, bytes] : cases) {
        DecodedPng got;
        std::string error;
        EXPECT_FALSE(decodePng(bytes.data(), bytes.size(), {}, got, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_TRUE(got.rgba.empty()) << what;
    }
}

// A picture written band by band reads back as it was; a write that fails on the way leaves no
// file behind and says where and why.
TEST(PngWriter, WritesBandByBandAndLeavesNothingHalfWritten) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> picture;
    std::string error;
    ASSERT_TRUE(readPngPixels(kindPath("rgba"), w, h, picture, error)) << error;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("pelora_pngwriter_" + std::to_string(::getpid()) + ".png")).string();
    std::vector<int> asked;
    PngRows rows = [&](int y, int n, std::uint8_t* out, std::string&) {
        asked.push_back(n);
        std::memcpy(out, picture.data() + size_t(y) * size_t(w) * 4, size_t(n) * size_t(w) * 4);
        return true;
    };
    ASSERT_TRUE(writePng(path, w, h, rows, error)) << error;
    EXPECT_GT(asked.size(), 1u) << "read in bands, not whole";
    int rw = 0, rh = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(readPngPixels(path, rw, rh, back, error)) << error;
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_TRUE(back == picture);

    PngRows failing = [&](int y, int n, std::uint8_t* out, std::string& why) {
        if (y > 0) return why = "cannot read the frame: lost", false;
        return rows(y, n, out, why);
    };
    EXPECT_FALSE(writePng(path, w, h, failing, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("cannot read the frame: lost"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path)) << "a half-written picture is removed";

    EXPECT_FALSE(writePng("/nonexistent-dir/shot.png", w, h, rows, error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png: cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace pelora
