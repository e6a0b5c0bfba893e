/*
 * Draws command lists through the headless backend, reads the saved pictures back as pixels, and
 * also checks the backend's texture cache, its clock, the letterbox mapping and the audio
 * recorder. The drawing tests share one path: small builders make the commands, a backend writes
 * them to a temporary PNG, and the pixels read back are probed or searched for ink. The cache
 * tests count decodes and held textures instead, so there the order of screenshots and releases is
 * what is being tested. The audio tests drive the recorder with a clock variable they set by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/sdl/CanvasRenderer.h"
#include "platform/sdl/TextRenderer.h"

namespace pelora {
namespace {

// Channels are int rather than bytes, so a failed comparison prints numbers instead of characters.
struct Rgba {
    int r, g, b, a;
};

// A screenshot read back, addressed in canvas coordinates (y up).
struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // The rows of the picture run downwards while canvas y runs up, so y 1175 reads row 1334 -
    // 1175 = 159. Nothing is range-checked: x must be at least 0 and below the width, and y above
    // 0 and at most 1334, since y 0 would give the row after the last.
    Rgba at(float x, float y) const {
        int px = int(x), py = int(kCanvasHeight - y);
        const std::uint8_t* p = &rgba[(size_t(py) * size_t(width) + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // The bounding box (canvas units) of the pixels brighter than the black background in r.
    Rect inked(Rect r) const {
        // The box starts inside out, so the first inked pixel sets all four sides, and x1 still
        // below x0 at the end means that no ink was found.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        // Sampling at half units reads each pixel at its centre. It also keeps y off 0, where at()
        // would leave the picture.
        for (float y = r.y + 0.5f; y < r.y + r.h; ++y)
            for (float x = r.x + 0.5f; x < r.x + r.w; ++x) {
                Rgba c = at(x, y);
                // The three channels are summed, so a grey of 66 (198) is passed over and one of
                // 67 (201) counts. Faint smoothed edges of glyphs therefore do not widen the box.
                if (c.r + c.g + c.b < 200) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        // Width and height run between pixel centres, one less than the number of pixels: ink in
        // columns 100 to 104 gives w 4. A single inked column gives w 0, as an empty result does,
        // so callers that ask for w above 0 need at least two.
        return x1 < x0 ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0};
    }
};

// Named per process: the test runs of several checkouts (and CTest's parallel tests) share /tmp.
std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("pelora_backend_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// Fatal gtest checks need a void function, so a failure here is reported and the test goes on with
// whatever was read. The file is removed once read, which lets one test use the same name again
// for its next shot.
Shot take(HeadlessBackend& backend, const DrawList& list, const std::string& name) {
    std::string path = tempPath(name), error;
    Shot s;
    EXPECT_TRUE(backend.screenshot(list, path, error)) << error;
    EXPECT_TRUE(readPngPixels(path, s.width, s.height, s.rgba, error)) << error;
    std::filesystem::remove(path);
    return s;
}

std::shared_ptr<Sprite> checker() {
    std::string error;
    auto s = Sprite::fromFile(std::string(PELORA_TEST_DATA) + "/pictures/checker.png", error);
    EXPECT_TRUE(s) << error;
    return s;
}

// The rectangle is in the command's own space and xf carries it onto the canvas; with the default
// transform the two are the same. The picture and text builders start from this command and then
// change its kind.
DrawCmd rect(Rect r, Color c, Affine xf = {}) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Rect;
    d.local = r;
    d.color = c;
    d.xf = xf;
    return d;
}

// The tint travels in the command's colour: white leaves the picture as it is, and white with
// alpha 0.5 lets half of what lies below show through.
DrawCmd picture(std::shared_ptr<const Sprite> s, Rect r, Affine xf = {}, Color tint = Color::white()) {
    DrawCmd d = rect(r, tint, xf);
    d.kind = DrawCmd::Kind::Picture;
    d.sprite = std::move(s);
    return d;
}

// Wrapping and boldness stay at the defaults of DrawCmd; tests that depend on them set them on the
// returned command.
DrawCmd text(std::string str, Rect r, TextAnchor anchor, float size = 40) {
    DrawCmd d = rect(r, Color::white());
    d.kind = DrawCmd::Kind::Text;
    d.text = std::move(str);
    d.fontSize = size;
    d.alignment = anchor;
    return d;
}

const Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255},
    kGreen{0, 255, 0, 255};

// A tolerance of 3 absorbs rounding, since half of 255 may come out as 127 or 128, and is far too
// small to confuse two of the test colours.
void expectNear(Rgba got, Rgba want, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, 3) << where;
    EXPECT_NEAR(got.g, want.g, 3) << where;
    EXPECT_NEAR(got.b, want.b, 3) << where;
    EXPECT_NEAR(got.a, want.a, 3) << where;
}

// The checker is blue top-left and bottom-right, yellow elsewhere (4x4 quadrants of 8x8).
TEST(HeadlessScreenshot, DrawsEachKindOfCommandWhereItBelongs) {
    HeadlessBackend backend;
    auto sheet = checker();
    // Slice coordinates count from the top of the sheet: x 4, y 0 is the yellow top-right
    // quadrant. Counted from the bottom it would be the blue one, and the two slice probes would
    // fail.
    auto topRight = sheet->slice("topRight", 4, 0, 4, 4);
    // Commands are drawn in list order, so the white rectangle must come before the
    // half-transparent picture that is blended over it.
    DrawList list = {
        rect({50, 1100, 200, 150}, Color{1, 0, 0, 1}),
        picture(sheet, {300, 1000, 200, 200}),
        picture(topRight, {550, 1000, 100, 100}),
        // mirrored: x scale -1 about the rectangle's own centre
        picture(sheet, {-100, -100, 200, 200}, Affine::translate(150, 750) * Affine::scale(-1, 1)),
        // a square sprite in a wide rectangle keeps its shape, centred
        picture(sheet, {300, 700, 300, 100}, {}, Color{1, 1, 1, 1}),
        // a bar 200 long and 40 thick, turned upright
        rect({-100, -20, 200, 40}, Color{0, 1, 0, 1}, Affine::translate(375, 400) * Affine::rotate(90)),
        rect({500, 200, 200, 200}, Color::white()),
        picture(sheet, {500, 200, 200, 200}, {}, Color{1, 1, 1, 0.5f}),
    };
    // Index 4 is the picture in the 300 by 100 rectangle, so it must follow any change to the
    // order of the list. Keeping its shape, the square sprite covers only 100 by 100, from x 400
    // to 500, which leaves the probes at x 320 and 580 black.
    list[4].preserveAspect = true;
    Shot shot = take(backend, list, "kinds.png");
    ASSERT_EQ(shot.width, 750);
    ASSERT_EQ(shot.height, 1334);

    // Points lie well inside a colour field, away from edges where scaling may mix colours. The
    // upright bar, for example, spans x 355 to 395 and y 300 to 500, so y 480 and 320 hit it,
    // while x 455 lies only in the bar as it was before turning.
    struct Probe {
        float x, y;
        Rgba want;
        const char* what;
    } probes[] = {
        {150, 1175, kRed, "rect"},
        {40, 1175, kBlack, "left of the rect"},
        {150, 1260, kBlack, "above the rect"},
        {350, 1150, kBlue, "picture top-left"},
        {450, 1150, kYellow, "picture top-right"},
        {350, 1050, kYellow, "picture bottom-left"},
        {450, 1050, kBlue, "picture bottom-right"},
        {560, 1010, kYellow, "slice"},
        {640, 1090, kYellow, "slice"},
        {100, 800, kYellow, "mirrored top-left"},
        {200, 800, kBlue, "mirrored top-right"},
        {320, 750, kBlack, "aspect: left margin"},
        {580, 750, kBlack, "aspect: right margin"},
        {410, 790, kBlue, "aspect: top-left of the fitted picture"},
        {490, 710, kBlue, "aspect: bottom-right of the fitted picture"},
        {375, 480, kGreen, "rotated bar, upper end"},
        {375, 320, kGreen, "rotated bar, lower end"},
        {455, 400, kBlack, "where the bar lay before turning"},
        {550, 350, {128, 128, 255, 255}, "half-transparent blue over white"},
        {650, 350, {255, 255, 128, 255}, "half-transparent yellow over white"},
    };
    for (const Probe& p : probes) expectNear(shot.at(p.x, p.y), p.want, p.what);
}

// The cover command is given no rectangle, and the two probes near opposite corners show that it
// fills the canvas anyway. Blue at alpha 0.5 turns red into (128, 0, 128) and the black background
// into (0, 0, 128).
TEST(HeadlessScreenshot, CoverBlendsOverEverything) {
    HeadlessBackend backend;
    DrawCmd cover;
    cover.kind = DrawCmd::Kind::Cover;
    cover.color = {0, 0, 1, 0.5f};
    Shot shot = take(backend, {rect({0, 0, 375, 1334}, Color{1, 0, 0, 1}), cover}, "cover.png");
    expectNear(shot.at(10, 10), {128, 0, 128, 255}, "red under the cover");
    expectNear(shot.at(740, 1320), {0, 0, 128, 255}, "black under the cover");
}

TEST(HeadlessScreenshot, TextIsLaidOutInsideItsRectangle) {
    struct Case {
        const char* what;
        std::string str;
        TextAnchor anchor;
        bool wrap;
        // where the ink must be, as fractions of the rectangle's width and height
        float minX, maxX, minY, maxY;
        // A lower bound, checked through the height of the ink: three lines at size 40 must span
        // at least 2 * 40 + 20 = 100 units.
        int minLines;
        float firstLineMaxX = 1;
    } cases[] = {
        {"upper left", "Hello", TextAnchor::UpperLeft, true, 0, 0.5f, 0.4f, 1, 1},
        {"middle centre", "Hello", TextAnchor::MiddleCenter, true, 0.2f, 0.8f, 0.2f, 0.8f, 1},
        {"lower right", "Hello", TextAnchor::LowerRight, true, 0.5f, 1, 0, 0.6f, 1},
        {"Japanese, English and Arabic", "日本語 and عربي", TextAnchor::MiddleCenter, true, 0, 1, 0, 1, 1},
        {"wrapped at the width", "one two three four five six seven eight nine ten", TextAnchor::UpperLeft, true,
         0, 1, 0, 1, 3},
        {"a word moves down whole", "Hello, this is extraordinary", TextAnchor::UpperLeft, true, 0, 1, 0, 1, 2,
         0.8f},
        {"kanji wrap anywhere", "ひらがなとカタカナと漢字が混ざった長い文章をここで折り返します", TextAnchor::UpperLeft,
         true, 0, 1, 0, 1, 3},
        {"line breaks", "one\ntwo\nthree", TextAnchor::UpperLeft, false, 0, 1, 0, 1, 3},
    };
    const Rect box{100, 500, 400, 400};
    for (const Case& c : cases) {
        HeadlessBackend backend;
        DrawCmd t = text(c.str, box, c.anchor);
        t.wrap = c.wrap;
        Shot shot = take(backend, {t}, "text.png");
        // The whole canvas is searched, not just the box, so text that spills over the box is
        // found and fails the bounds below.
        Rect ink = shot.inked({0, 0, kCanvasWidth, kCanvasHeight});
        ASSERT_GT(ink.w, 0) << c.what << ": nothing drawn";
        EXPECT_GE(ink.x, box.x + c.minX * box.w - 1) << c.what;
        EXPECT_LE(ink.x + ink.w, box.x + c.maxX * box.w + 1) << c.what;
        EXPECT_GE(ink.y, box.y + c.minY * box.h - 1) << c.what;
        EXPECT_LE(ink.y + ink.h, box.y + c.maxY * box.h + 1) << c.what;
        EXPECT_GE(ink.h, (c.minLines - 1) * 40 + 20) << c.what << ": too few lines";
        // The top 50 units of the box hold the first line at size 40. For the long last word the
        // limit is 0.8 of the width, x 421 with the tolerance: had the word been split to fill the
        // line, the ink would run on past that.
        Rect firstLine = shot.inked({box.x, box.y + box.h - 50, box.w, 50});
        EXPECT_LE(firstLine.x + firstLine.w, box.x + c.firstLineMaxX * box.w + 1) << c.what << ": first line";
    }
}

// The game's own cut of its fonts draws its characters as the whole faces do, and a character
// it was not made for still shows, from the whole face opened for it then.
TEST(HeadlessScreenshot, TheCutFontsDrawAsTheWholeFacesDo) {
    const std::string cut = tempPath("cut");
    std::filesystem::create_directories(cut);
    const std::string known = "Hello 日本";
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before pyftsubset reads it.
        std::ofstream(cut + "/characters.txt") << known;
    }
    // The same faces scripts/web/fonts.sh cuts, here for a handful of characters.
    const std::string noto = "/usr/share/fonts/opentype/noto/", dejavu = "/usr/share/fonts/truetype/dejavu/";
    // Source font and the file name it gets in the cut folder. The first part goes unquoted into
    // the shell command, which is how it can carry an option: a .ttc holds several faces and the
    // number picks one.
    const std::pair<std::string, std::string> faces[] = {
        {noto + "NotoSansCJK-Regular.ttc --font-number=0", "NotoSansCJKjp-Regular.otf"},
        {noto + "NotoSansCJK-Bold.ttc --font-number=0", "NotoSansCJKjp-Bold.otf"},
        {dejavu + "DejaVuSans.ttf", "DejaVuSans.ttf"},
        {dejavu + "DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
    };
    for (const auto& [from, to] : faces) {
        // Keeping every layout feature matters because pyftsubset drops some by default, and the
        // text could then be shaped differently from the whole face.
        const std::string cmd = "pyftsubset " + from + " --text-file=" + cut + "/characters.txt --layout-features='*' --output-file=" +
                                cut + "/" + to + " 2>/dev/null";
        // Fatal, because the comparison below means nothing without all four cut faces. The tool's
        // own messages are discarded, so the command is printed to be run by hand.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << " (fonttools, scripts/deps.sh)";
    }
    struct Case {
        const char* what;
        std::string str;
        bool bold;
        bool opensWhole;
    } cases[] = {
        {"the cut's characters", "Hello 日本", false, false},
        {"bold", "Hello 日本", true, false},
        {"kanji outside the cut", "Hello 漢字", false, true},
        {"Arabic outside the cut", "Hello عربي", false, true},
    };
    for (const Case& c : cases) {
        DrawCmd t = text(c.str, {100, 500, 400, 400}, TextAnchor::MiddleCenter);
        t.bold = c.bold;
        // The font setting is static and so not tied to one backend. Each picture is drawn by a
        // new backend made after the setting is chosen, so nothing a backend holds from one
        // setting reaches the other picture.
        TextRenderer::useCutFonts("");
        Shot whole;
        {
            HeadlessBackend backend;
            whole = take(backend, {t}, "whole.png");
        }
        TextRenderer::useCutFonts(cut);
        // Capturing starts after the reference picture is drawn, so only messages from the drawing
        // with the cut fonts are counted.
        LogCapture log;
        Shot drawn;
        {
            HeadlessBackend backend;
            drawn = take(backend, {t}, "cut.png");
        }
        // Set back before the checks, since the ASSERT below leaves the test at once and the
        // static setting would carry over into later tests.
        TextRenderer::useCutFonts("");
        EXPECT_TRUE(log.contains("cut from")) << c.what;
        // Compared in both directions: characters in the cut must not cause a whole face to be
        // opened, and characters outside it must.
        EXPECT_EQ(log.contains("outside the game's own cut"), c.opensWhole) << c.what;
        // Two blank pictures would also be equal, so the reference must contain ink before the
        // comparison proves anything.
        ASSERT_GT(whole.inked({0, 0, kCanvasWidth, kCanvasHeight}).w, 0) << c.what;
        EXPECT_TRUE(drawn.rgba == whole.rgba) << c.what << ": the cut draws other pixels";
    }
    std::filesystem::remove_all(cut);
}

// Follows one cache through its stages: presenting decodes nothing, a screenshot decodes,
// releaseUnused may keep what is no longer shown, and releaseCache drops it. The second half
// relies on the cache being empty by then.
TEST(HeadlessBackend, DecodesPicturesOnlyForScreenshotsAndReleasesThem) {
    HeadlessBackend backend;
    auto sheet = checker();
    DrawList shown = {picture(sheet, {0, 0, 100, 100}), picture(sheet->slice("s", 0, 0, 4, 4), {100, 0, 50, 50})};
    backend.present(shown);
    backend.releaseUnused(shown);
    EXPECT_EQ(backend.decodedTextures(), 0u) << "nothing is decoded without a screenshot";

    take(backend, shown, "decode.png");
    EXPECT_EQ(backend.decodedTextures(), 1u) << "a sheet and its slice share one texture";
    backend.releaseUnused(shown);
    EXPECT_EQ(backend.decodedTextures(), 1u);
    DrawList none = {rect({0, 0, 10, 10}, Color::white())};
    backend.releaseUnused(none);
    EXPECT_EQ(backend.decodedTextures(), 1u) << "a picture no longer shown stays in the cache";
    backend.releaseCache(none);
    EXPECT_EQ(backend.decodedTextures(), 0u) << "an explicit release empties the cache";

    // Bytes that are no picture: logged once, nothing drawn, the rest of the frame intact.
    auto broken = std::make_shared<Sprite>(*sheet);
    broken->name = "broken";
    std::string error;
    // The bytes are copied before they are shortened, so the sheet's own file stays whole. Forty
    // bytes keep the PNG signature and header (33 bytes) but no complete chunk after them, so
    // there are no pixels to decode.
    auto bytes = std::make_shared<Bytes>(*sheet->png->bytes(error));
    bytes->resize(40);
    broken->png = std::make_shared<ContentFile>(bytes);
    // A file its bundle can no longer give (a read error): the same, with the bundle's reason.
    auto unreadable = std::make_shared<Sprite>(*sheet);
    unreadable->name = "unreadable";
    // The reader always fails and puts its reason into why, which must turn up in the logged
    // message.
    unreadable->png = std::make_shared<ContentFile>(
        [](Bytes&, std::string& why) { return why = "entry 'unreadable.png' ends early", false; }, 1000);
    LogCapture log;
    DrawList withBroken = {picture(broken, {0, 0, 100, 100}), picture(unreadable, {0, 100, 100, 100}),
                           rect({200, 0, 100, 100}, Color{1, 0, 0, 1})};
    // The same list is drawn twice under one log capture, so a count of 1 shows that a failed
    // picture is not reported again on the next frame.
    take(backend, withBroken, "broken1.png");
    Shot shot = take(backend, withBroken, "broken2.png");
    EXPECT_EQ(log.count("picture 'broken' cannot be decoded"), 1u);
    EXPECT_EQ(log.count("picture 'unreadable' cannot be decoded: entry 'unreadable.png' ends early"), 1u);
    EXPECT_EQ(backend.decodedTextures(), 0u);
    expectNear(shot.at(250, 50), kRed, "the rest of the frame");
}

// Pictures nothing shows stay decoded while they fit the budget, the least recently drawn going
// first; a picture taken from the cache is not decoded again.
TEST(HeadlessBackend, TheTextureCacheKeepsTheMostRecentlyDrawnWithinItsBudget) {
    // Sprites sharing a content file share a texture, as the sheet and its slice do. Copying the
    // sprite alone would leave all four on one texture, so the bytes get a new content file too.
    auto copyOf = [](const std::shared_ptr<Sprite>& s, const char* name) {
        auto c = std::make_shared<Sprite>(*s);
        c->name = name;
        std::string error;
        c->png = std::make_shared<ContentFile>(std::make_shared<Bytes>(*s->png->bytes(error)));  // its own texture
        return c;
    };
    auto sheet = checker();
    std::vector<std::shared_ptr<Sprite>> pics = {copyOf(sheet, "a"), copyOf(sheet, "b"), copyOf(sheet, "c"),
                                                 copyOf(sheet, "d")};
    // A decoded picture takes four bytes per pixel, so the budget can be given in whole pictures.
    const size_t one = size_t(sheet->width) * size_t(sheet->height) * 4;
    HeadlessBackend backend;
    backend.setTextureCacheBudget(2 * one);
    // Stands for one frame: draw, then trim. The picture in the list is shown and does not count
    // against the budget, which is why a budget of two leaves three textures.
    auto show = [&](size_t i) {
        DrawList list = {picture(pics[i], {0, 0, 100, 100})};
        take(backend, list, "cache.png");
        backend.releaseUnused(list);
    };
    show(0), show(1), show(2);
    EXPECT_EQ(backend.pictureDecodes(), 3);
    EXPECT_EQ(backend.decodedTextures(), 3u) << "the shown one and two within the budget";
    show(3);  // a, b, c unshown: c and b stay, a goes
    EXPECT_EQ(backend.decodedTextures(), 3u);
    show(1), show(2);
    EXPECT_EQ(backend.pictureDecodes(), 4) << "b and c came from the cache";
    // Decoding a again leaves b, c and d unshown, one too many. The one drawn longest ago is now
    // d, since b and c were drawn again after it.
    show(0);
    EXPECT_EQ(backend.pictureDecodes(), 5) << "a had left the cache";

    backend.setTextureCacheBudget(0);
    show(1);
    EXPECT_EQ(backend.decodedTextures(), 1u) << "a budget of 0 keeps only what is shown";

    // Between releases too: a picture about to be decoded makes room first.
    backend.setTextureCacheBudget(one);
    // Starts with only b held. Drawing c finds a and b unshown and drops a; drawing d finds b and
    // c and drops b, so c and d remain.
    for (size_t i = 0; i < pics.size(); ++i) take(backend, {picture(pics[i], {0, 0, 100, 100})}, "cache.png");
    EXPECT_EQ(backend.decodedTextures(), 2u) << "the shown one and one within the budget, with no release between";
}

// A close-up over its wall: what the opaque close-up hides, and what lies off the canvas, is
// not decoded; when the cache is trimmed, the wall under the close-up is kept before a picture
// drawn more recently, since the player goes back to it.
TEST(HeadlessBackend, WhatTheTopPictureHidesIsNotDecodedAndIsKeptFirst) {
    auto copyOf = [](const std::shared_ptr<Sprite>& s, const char* name) {
        auto c = std::make_shared<Sprite>(*s);
        c->name = name;
        std::string error;
        c->png = std::make_shared<ContentFile>(std::make_shared<Bytes>(*s->png->bytes(error)));
        return c;
    };
    auto sheet = checker();
    auto wall = copyOf(sheet, "wall"), closeUp = copyOf(sheet, "closeUp"), other = copyOf(sheet, "other"),
         under = copyOf(sheet, "under"), aside = copyOf(sheet, "aside");
    const Rect full{0, 0, kCanvasWidth, kCanvasHeight};
    HeadlessBackend backend;
    // Room for one unshown picture, so the trim further down must choose between the wall and the
    // other picture.
    backend.setTextureCacheBudget(size_t(sheet->width) * size_t(sheet->height) * 4);  // one picture
    take(backend, {picture(wall, full)}, "stack.png");
    DrawList elsewhere = {picture(other, full)};
    take(backend, elsewhere, "stack.png");
    backend.releaseUnused(elsewhere);
    EXPECT_EQ(backend.pictureDecodes(), 2);

    // Bottom to top: the close-up covers the whole canvas and hides the two pictures before it,
    // while the last one starts at x 760, beyond the canvas width of 750.
    DrawList stack = {picture(under, full), picture(wall, full), picture(closeUp, full),
                      picture(aside, {kCanvasWidth + 10, 0, 100, 100})};
    Shot shot = take(backend, stack, "stack.png");
    EXPECT_EQ(backend.pictureDecodes(), 3) << "only the close-up is new; what it hides and what lies aside are not decoded";
    // All the copies look alike, so the colour only shows that a picture was drawn upright here;
    // which ones were decoded is told by the count above.
    expectNear(shot.at(5, kCanvasHeight - 5), kBlue, "the close-up on top");
    // The wall and the other picture are both unshown here. By age alone the wall would go, as it
    // was drawn first, so this checks that lying under the close-up comes before recency.
    backend.releaseUnused(stack);
    EXPECT_EQ(backend.decodedTextures(), 2u) << "the close-up and the wall under it; the other picture went";
    take(backend, {picture(wall, full)}, "stack.png");
    EXPECT_EQ(backend.pictureDecodes(), 3) << "back on the wall: it came from the cache";
}

TEST(HeadlessBackend, ScreenshotToAnUnwritablePlaceSaysWhere) {
    HeadlessBackend backend;
    std::string error;
    EXPECT_FALSE(backend.screenshot({}, "/nonexistent-dir/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

// Time here is simulated: it starts at 0 and sleepUntil moves it straight to the given moment, so
// tests that wait take no real time.
TEST(HeadlessBackend, ClockClipboardAndScreen) {
    HeadlessBackend backend;
    EXPECT_FALSE(backend.realTime());
    EXPECT_EQ(backend.now(), 0);
    backend.sleepUntil(1.5);
    EXPECT_EQ(backend.now(), 1.5);
    backend.sleepUntil(1.0);  // never back in time
    EXPECT_EQ(backend.now(), 1.5);
    backend.setClipboard("share me");
    EXPECT_EQ(backend.clipboard(), "share me");
    EXPECT_EQ(backend.screenSize(), (Vec2{750, 1334}));
}

// Output y runs down from the top and canvas y runs up. The canvas is scaled to fit and centred:
// in 375 by 1334 the scale is 0.5, the picture is 667 high and the bars are 333.5 each, so output
// y 667 falls on canvas y 1334 - 333.5 * 2 = 667.
TEST(Letterbox, MapsOutputToCanvasBothWays) {
    struct Case {
        float w, h;
        Vec2 output;  // a point of the output
        Vec2 canvas;  // where it falls on the canvas
        bool inside;
    } cases[] = {
        {750, 1334, {0, 0}, {0, 1334}, true},
        {750, 1334, {375, 1334}, {375, 0}, false},  // the row below the last one
        {1500, 1334, {375, 667}, {0, 667}, true},   // bars left and right of 375 px each
        {1500, 1334, {374, 667}, {-1, 667}, false},
        {375, 1334, {0, 667}, {0, 667}, true},      // half width: bars above and below
        {375, 1334, {0, 300}, {0, 1334 - (300 - 333.5f) * 2}, false},
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::fit(c.w, c.h);
        // Points in the bars are not clamped but map outside the canvas, such as x -1 just left of
        // it. That is what lets the way back below return the original point for every case.
        Vec2 got = box.toCanvas(c.output);
        EXPECT_NEAR(got.x, c.canvas.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(got.y, c.canvas.y, 0.01) << c.w << "x" << c.h;
        // The near edge belongs to the canvas and the far edge does not: x 375 beside a 375 wide
        // bar is inside, while y 1334 in an output 1334 high is outside.
        EXPECT_EQ(box.inside(c.output), c.inside) << c.w << "x" << c.h;
        Vec2 back = box.toOutput(got);
        EXPECT_NEAR(back.x, c.output.x, 0.01);
        EXPECT_NEAR(back.y, c.output.y, 0.01);
    }
}

// Each case is a script of times, operations and the expected state after each. The clip lasts 2
// seconds: paused at 1 and resumed at 5 it has one second left and ends at 6, and played again at
// 1.5 it ends at 3.5.
TEST(RecordingAudio, PlaysForTheClipLengthOnItsClock) {
    enum Op { Play, Loop, Stop, Pause, Resume, Check };
    struct Step {
        double t;
        Op op;
        bool playing;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"plays its length", {{0, Play, true}, {1.9, Check, true}, {2.1, Check, false}}},
        {"stopped early", {{0, Play, true}, {0.5, Stop, false}, {1, Check, false}}},
        {"paused time does not count",
         {{0, Play, true}, {1, Pause, false}, {5, Check, false}, {5, Resume, true}, {5.9, Check, true},
          {6.1, Check, false}}},
        {"loops until stopped", {{0, Loop, true}, {100, Check, true}, {100, Stop, false}}},
        {"played again starts over", {{0, Play, true}, {1.5, Play, true}, {3, Check, true}, {3.6, Check, false}}},
    };
    auto clip = std::make_shared<AudioClip>();
    clip->name = "se_click";
    clip->length = 2;
    for (const Case& c : cases) {
        double now = 0;
        // The recorder reads the time through this reference, so assigning to now is all it takes
        // to move its clock.
        RecordingAudio audio([&] { return now; });
        int ch = audio.open("SE");
        for (const Step& s : c.steps) {
            // The clock is set before the operation, because start, pause and resume are timed by
            // it.
            now = s.t;
            switch (s.op) {
                case Play: audio.play(ch, clip, false, 0.5f); break;
                case Loop: audio.play(ch, clip, true, 0.5f); break;
                case Stop: audio.stop(ch); break;
                case Pause: audio.pause(ch); break;
                case Resume: audio.resume(ch); break;
                case Check: break;
            }
            EXPECT_EQ(audio.isPlaying(ch), s.playing) << c.what << " at " << s.t;
        }
    }
}

TEST(RecordingAudio, HistoryNamesChannelClipVolumeAndTime) {
    double now = 0;
    RecordingAudio audio([&] { return now; });
    auto clip = std::make_shared<AudioClip>();
    clip->name = "bgm_room";
    clip->length = 10;
    int bgm = audio.open("BGM");
    int se = audio.open("SE");
    EXPECT_NE(bgm, se);
    audio.play(bgm, clip, true, 0.8f);
    now = 1;
    // The clamped value stays with the channel, so the pause, resume and stop after it are all
    // expected at volume 1, not 0.8.
    audio.setVolume(bgm, 1.5f);  // clamped to 1
    audio.pause(bgm);
    audio.resume(bgm);
    now = 2;
    audio.stop(bgm);
    {
        LogCapture log;
        audio.play(99, clip, false, 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, "channel 99")) << "a channel never opened is an error";
    }
    using K = AudioEvent::Kind;
    struct Want {
        K kind;
        float volume;
        double time;
    } want[] = {{K::Play, 0.8f, 0}, {K::Volume, 1, 1}, {K::Pause, 1, 1}, {K::Resume, 1, 1}, {K::Stop, 1, 2}};
    const auto& h = audio.history();
    // Fatal because the loop indexes the expected list by the history's size. Five entries also
    // show that opening channels and the rejected play on channel 99 leave no event.
    ASSERT_EQ(h.size(), std::size(want));
    for (size_t i = 0; i < h.size(); ++i) {
        EXPECT_EQ(h[i].kind, want[i].kind) << i;
        EXPECT_EQ(h[i].channel, bgm) << i;
        EXPECT_EQ(h[i].channelName, "BGM") << i;
        // Volume, pause, resume and stop are given no clip, so their events must name the one the
        // channel is playing.
        EXPECT_EQ(h[i].clip, "bgm_room") << i;
        EXPECT_FLOAT_EQ(h[i].volume, want[i].volume) << i;
        EXPECT_DOUBLE_EQ(h[i].time, want[i].time) << i;
    }
    audio.clearHistory();
    EXPECT_TRUE(audio.history().empty());
}

}  // namespace
}  // namespace pelora
