// The blur that the "_Blur" material property asks of the renderer: the pixels themselves, the
// screenshot path that draws them, and the scene design's material key.
#include <gtest/gtest.h>

#include "platform/Log.h"

#include <array>
#include <cmath>

#include "platform/Media.h"
#include "platform/sdl/Blur.h"
#include "support/World.h"

namespace pelora {
namespace {

// A picture of four bytes a pixel, its rows packed without padding, so the row length handed to
// the blur is w * 4. The coordinates given to at are not checked.
struct Pixels {
    int w, h;
    std::vector<std::uint8_t> px;
    Pixels(int w_, int h_, std::array<std::uint8_t, 4> fill) : w(w_), h(h_), px(size_t(w_ * h_) * 4) {
        for (size_t i = 0; i < px.size(); ++i) px[i] = fill[i % 4];
    }
    std::uint8_t* at(int x, int y) { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
    void blur(int radius) { blurRgba(px.data(), w, h, w * 4, radius); }
};

// The radius is a tenth of the strength, and the fractions tested go up: 185 gives 18.5 and so 19,
// 5 gives 0.5 and so 1. Zero and below mean no blur, and a huge strength stops at 200.
TEST(Blur, StrengthToRadius) {
    EXPECT_EQ(blurRadiusOf(0), 0);
    EXPECT_EQ(blurRadiusOf(-3), 0);
    EXPECT_EQ(blurRadiusOf(5), 1) << "the last step before sharp still blurs";
    EXPECT_EQ(blurRadiusOf(200), 20);
    EXPECT_EQ(blurRadiusOf(185), 19);
    EXPECT_EQ(blurRadiusOf(1000000), 200);
}

TEST(Blur, AnEvenPictureStaysAndAPointSpreadsSymmetricallyKeepingItsLight) {
    Pixels even(30, 20, {90, 120, 200, 255});
    even.blur(5);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(even.at(x, y)[1], 120);

    // The side is odd so that the dot at 20 has the same room on every side. A single box of
    // radius 3 would reach only to 23, so light at 24 shows that the blur makes more than one
    // pass.
    Pixels dot(41, 41, {0, 0, 0, 255});
    dot.at(20, 20)[0] = 255;
    dot.blur(3);
    EXPECT_LT(dot.at(20, 20)[0], 255);
    EXPECT_GT(dot.at(24, 20)[0], 0) << "spread beyond one box";
    EXPECT_EQ(dot.at(16, 20)[0], dot.at(24, 20)[0]);
    EXPECT_EQ(dot.at(20, 16)[0], dot.at(20, 24)[0]);
    EXPECT_EQ(dot.at(0, 0)[0], 0) << "far corners stay dark";
    EXPECT_GE(dot.at(20, 20)[0], dot.at(21, 20)[0]);
}

TEST(Blur, TransparentPixelsDoNotDarkenTheColourNextToThem) {
    // The left half is transparent black and the right half opaque white, which makes pixel 9 the
    // last one before the edge. A plain average over 7 to 11 would give it 250 * 2 / 5 = 100;
    // weighting the colours by their alpha keeps it near 250 while only the alpha falls.
    Pixels p(20, 1, {0, 0, 0, 0});
    for (int x = 10; x < 20; ++x) {
        auto* q = p.at(x, 0);
        q[0] = 250, q[1] = 250, q[2] = 250, q[3] = 255;
    }
    p.blur(2);
    EXPECT_GT(p.at(9, 0)[3], 0);
    EXPECT_LT(p.at(9, 0)[3], 255);
    EXPECT_GE(p.at(9, 0)[0], 245) << "the half-transparent edge keeps the white";
}

// A picture with sharp stripes, drawn across the canvas with the given blur.
std::string design(const std::string& material) {
    // The material text is spliced in right after the sprite's value, so it has to begin with a
    // comma or be empty.
    return R"({"objects": [{"name": "Back", "rect": {"anchor": "stretch"},
               "image": {"sprite": "stripes.png")" + material + R"(}}]})";
}

// The steepest step between neighbouring pixels across a row: 255 at a sharp black-white edge.
int steepest(const std::vector<std::uint8_t>& px, int w, int y) {
    int most = 0;
    // The 150 columns cross several stripes away from the picture's sides. Only the first channel
    // is read, which is enough for a grey picture.
    for (int x = 300; x < 450; ++x) {
        int a = px[(size_t(y) * size_t(w) + size_t(x)) * 4], b = px[(size_t(y) * size_t(w) + size_t(x) + 1) * 4];
        most = std::max(most, std::abs(a - b));
    }
    return most;
}

TEST(Blur, TheScreenshotShowsTheMaterialsBlurAndFollowsItsChanges) {
    test::World w;
    // Black and white stripes 10 px wide, drawn by the engine itself and kept as a picture.
    {
        std::string stripes = R"({"objects": [{"name": "White", "rect": {"anchor": "stretch"}, "image": {"color": "#ffffff"}})";
        // The bars stand at 0, 20 and so on to 740, each 10 wide, and leave white gaps of the same
        // width.
        for (int x = 0; x < 750; x += 20)
            stripes += R"(, {"name": "S)" + std::to_string(x) + R"(", "rect": {"anchor": "left", "pivot": [0, 0.5], "pos": [)" +
                       std::to_string(x) + R"(, 0], "size": [10, 1334]}, "image": {"color": "#000000"}})";
        w.load(stripes + "]}");
        w.step();
        std::string error;
        // The file gets the name that design() asks for as its sprite.
        ASSERT_TRUE(w.engine.screenshot(w.dir.file("stripes.png"), error)) << error;
    }
    // The capture has to start before the design is loaded, since the count below covers the first
    // blurred shot as well.
    LogCapture log;
    w.load(design(R"(, "material": {"_Blur": 200})"));
    w.step();
    auto shoot = [&](const std::string& name) {
        std::string error, path = w.dir.file(name);
        EXPECT_TRUE(w.engine.screenshot(path, error)) << error;
        int sw = 0, sh = 0;
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(readPngPixels(path, sw, sh, px, error)) << error;
        return steepest(px, sw, sh / 2);
    };
    int blurred = shoot("blurred.png");
    Image* img = w.get("Back").image();
    EXPECT_TRUE(img->material.HasProperty("_Blur"));
    img->material.setInt("_Blur", 185);  // the intro's next step
    // At radius 19 a box spans 39 px, so moving it by one pixel changes the average by at most 255
    // / 39, about 7 levels, well below 20.
    EXPECT_LT(shoot("blurred185.png"), 20);
    EXPECT_EQ(log.count("picture 'stripes' blurred ("), 1u) << "the blur's steps decode the picture once";
    img->material.setInt("_Blur", 0);
    int sharp = shoot("sharp.png");
    // A strength of 5 gives radius 1, which softens the edges but leaves the stripes visible, so
    // its steepest step lies between the other two.
    img->material.setInt("_Blur", 5);
    int slight = shoot("slight.png");
    EXPECT_GT(sharp, 250);
    EXPECT_LT(blurred, 20) << "a radius of 20 px smears 10 px stripes";
    EXPECT_LT(slight, sharp);
    EXPECT_GT(slight, blurred);
}

TEST(Blur, TheDesignsMaterialTakesIntegerProperties) {
    struct Case {
        std::string material, error;
    };
    // The cases are a wrong type, a fraction, a number above the 32-bit limit of 2147483647, and a
    // list in place of the object.
    const Case cases[] = {
        {R"(, "material": {"_Blur": "lots"})", "material property '_Blur' must be a 32-bit integer"},
        {R"(, "material": {"_Blur": 2.5})", "material property '_Blur' must be a 32-bit integer"},
        {R"(, "material": {"_Blur": 99999999999})", "must be a 32-bit integer"},
        {R"(, "material": [200])", "\"material\" must be an object"},
    };
    for (const Case& c : cases) {
        test::World w;
        w.dir.write("stripes.png", "");
        std::string error;
        // If the load does not throw, error stays empty and both searches below fail, so a design
        // accepted by mistake is noticed.
        try {
            w.load(R"({"objects": [{"name": "Back", "image": {"color": "#ffffff")" + c.material + "}}]}");
        } catch (const SceneDesignError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << c.material << " gave: " << error;
        EXPECT_NE(error.find("object 'Back'"), std::string::npos) << error;
    }
    test::World w;
    w.load(R"({"objects": [{"name": "Plain", "image": {"color": "#ffffff"}}]})");
    EXPECT_FALSE(w.get("Plain").image()->material.HasProperty("_Blur")) << "only what the design declares";
}

}  // namespace
}  // namespace pelora
