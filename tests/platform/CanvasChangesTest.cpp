#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/CanvasRenderer.h"
#include "support/Process.h"
#include "support/VirtualDisplay.h"

namespace pelora {
namespace {

// A texture of a GL renderer to draw into, the size of a small window: software GL under the
// test's own X server, as the game's window draws. The pixels a clip rectangle leaves out are
// exactly those of a whole draw there (SDL's own software renderer shifts a scaled picture
// by a pixel under a clip, so it cannot tell).
struct Output {
    static constexpr int kW = 150, kH = 267;
    SDL_Renderer* renderer;
    SDL_Texture* target;
    CanvasRenderer canvas;

    explicit Output(SDL_Renderer* r)
        : renderer(r), target(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH)),
          canvas(r) {}
    ~Output() {
        canvas.forgetTextures();
        if (target) SDL_DestroyTexture(target);
    }
    std::vector<PixelBox> draw(const DrawList& list, bool onlyChanges, int w = kW) {
        SDL_SetRenderTarget(renderer, target);
        return canvas.draw(list, w, kH, onlyChanges);
    }
    std::vector<std::uint8_t> pixels() const {
        std::vector<std::uint8_t> out(size_t(kW) * kH * 4);
        SDL_SetRenderTarget(renderer, target);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4), 0) << SDL_GetError();
        return out;
    }
};

// SDL's video on the test's own display, and a hidden window with a GL renderer.
struct Gl {
    test::VirtualDisplay x;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Gl() {
        if (!x.ready()) return;
        setenv("DISPLAY", x.name().c_str(), 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("canvas", 0, 0, Output::kW, Output::kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    }
    ~Gl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Under the address sanitizer SDL's video (its D-Bus connection) and the software GL driver
// keep memory to the end, which the leak check at exit would report as this program's. So the
// test runs again alone in a child without the leak check, as the window tests run the game; the
// child's result is the test's.
bool ranInAChild() {
#if defined(__SANITIZE_ADDRESS__)
    if (std::getenv("PELORA_CANVAS_CHILD")) return false;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    test::ProcessResult r = test::runProcess(
        {"/proc/self/exe", std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name()},
        {"PELORA_CANVAS_CHILD=1", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return true;
#else
    return false;
#endif
}

std::shared_ptr<Sprite> checker() {
    std::string error;
    auto s = Sprite::fromFile(std::string(PELORA_TEST_DATA) + "/pictures/checker.png", error);
    EXPECT_TRUE(s) << error;
    return s;
}

DrawCmd rect(Rect r, Color c, Affine xf = {}) {
    DrawCmd d;
    d.local = r;
    d.color = c;
    d.xf = xf;
    return d;
}

DrawCmd picture(std::shared_ptr<const Sprite> s, Rect r, Affine xf = {}, Color tint = Color::white()) {
    DrawCmd d = rect(r, tint, xf);
    d.kind = DrawCmd::Kind::Picture;
    d.sprite = std::move(s);
    return d;
}

DrawCmd text(std::string str, Rect r) {
    DrawCmd d = rect(r, Color{0.95f, 0.9f, 0.8f, 1});
    d.kind = DrawCmd::Kind::Text;
    d.text = std::move(str);
    d.fontSize = 40;
    d.alignment = TextAnchor::MiddleCenter;
    return d;
}

// A frame of the loading scene's kind: a picture behind, a turning picture, a label, a bar
// and its fill, then whatever `extra` adds on top.
DrawList frame(const std::shared_ptr<Sprite>& sheet, float turn, Vec2 at, float filled, const std::string& label,
               std::vector<DrawCmd> extra = {}) {
    DrawList l;
    l.push_back(picture(sheet, {0, 0, kCanvasWidth, kCanvasHeight}));
    l.push_back(picture(sheet, {-120, -120, 240, 240}, Affine::translate(at.x, at.y) * Affine::rotate(turn),
                        Color{1, 1, 1, 0.8f}));
    l.push_back(text(label, {25, 300, 700, 80}));
    l.push_back(rect({75, 200, 600, 36}, Color{0.36f, 0.23f, 0.1f, 1}));
    l.push_back(rect({75, 200, 600 * filled, 36}, Color{0.88f, 0.64f, 0.35f, 1}));
    for (auto& e : extra) l.push_back(std::move(e));
    return l;
}

// The pixels two outputs differ in: how many, and the first one's place.
std::string differences(const Output& a, const Output& b) {
    const std::vector<std::uint8_t> pa = a.pixels(), pb = b.pixels();
    int count = 0, x = -1, y = -1;
    for (size_t i = 0; i < pa.size(); i += 4)
        if (std::memcmp(&pa[i], &pb[i], 3) != 0 && count++ == 0) x = int(i / 4) % Output::kW, y = int(i / 4) / Output::kW;
    return count == 0 ? "" : std::to_string(count) + " pixels, the first at " + std::to_string(x) + "," + std::to_string(y);
}

long long area(const std::vector<PixelBox>& boxes) {
    long long a = 0;
    for (const PixelBox& b : boxes) a += (long long)(b.x1 - b.x0) * (b.y1 - b.y0);
    return a;
}

// Each frame drawn over the last one, only where it changed, leaves the same pixels as the
// frame drawn whole: the picture on the screen does not depend on how it was drawn.
TEST(CanvasWindowTest, OnlyTheChangedBoxesAreDrawnAndThePixelsAreThoseOfAWholeFrame) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (ranInAChild()) return;
    Gl gl;
    ASSERT_TRUE(gl.renderer) << SDL_GetError();
    auto sheet = checker();
    ASSERT_TRUE(sheet);
    Output partial(gl.renderer), whole(gl.renderer);
    ASSERT_TRUE(partial.target && whole.target) << SDL_GetError();
    DrawCmd veil;
    veil.kind = DrawCmd::Kind::Cover;
    veil.color = Color{0, 0, 0, 0.5f};
    DrawCmd blackRect = rect({0, 0, kCanvasWidth, kCanvasHeight}, Color{0, 0, 0, 0.4f});
    struct Step {
        const char* what;
        DrawList list;
        long long mostArea;  // of the boxes drawn, in output pixels; -1: the whole output
    };
    const long long all = (long long)Output::kW * Output::kH;
    const std::vector<Step> steps = {
        {"the first frame", frame(sheet, 0, {375, 900}, 0, "Now Loading..."), all},
        {"the same frame again", frame(sheet, 0, {375, 900}, 0, "Now Loading..."), 0},
        {"the picture turns", frame(sheet, 20, {375, 900}, 0, "Now Loading..."), all / 4},
        {"it turns and moves, the bar grows", frame(sheet, 40, {420, 700}, 0.3f, "Now Loading..."), all * 3 / 4},
        {"the bar grows (the layer holds)", frame(sheet, 60, {420, 700}, 0.31f, "Now Loading..."), all / 2},
        {"the label changes", frame(sheet, 80, {420, 700}, 0.5f, "Sound data..."), all / 2},
        {"a rectangle over the top", frame(sheet, 100, {420, 700}, 0.5f, "Sound data...", {blackRect}), all},
        {"it goes again", frame(sheet, 120, {420, 700}, 0.6f, "Sound data..."), all},
        {"a cover over everything", frame(sheet, 140, {420, 700}, 0.6f, "Sound data...", {veil}), all},
        {"the cover stays, the bar grows", frame(sheet, 140, {420, 700}, 0.7f, "Sound data...", {veil}), all},
        {"no turning picture", [&] {
             DrawList l = frame(sheet, 0, {0, 0}, 0.9f, "Sound data...");
             l.erase(l.begin() + 1);
             return l;
         }(),
         all},
        {"the bar full", [&] {
             DrawList l = frame(sheet, 0, {0, 0}, 1, "Sound data...");
             l.erase(l.begin() + 1);
             return l;
         }(),
         all / 4},
        {"an empty list", {}, all},
        {"the frame again", frame(sheet, 0, {375, 900}, 1, "Sound data..."), all},
    };
    for (const Step& s : steps) {
        std::vector<PixelBox> boxes = partial.draw(s.list, true);
        whole.canvas.forgetTextures();
        whole.draw(s.list, false);
        EXPECT_LE(area(boxes), s.mostArea) << s.what;
        EXPECT_EQ(differences(partial, whole), "") << s.what;
    }
}

// A lost output (a device reset) is drawn whole, and so is an output of another size.
TEST(CanvasWindowTest, ALostOrResizedOutputIsDrawnWhole) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (ranInAChild()) return;
    Gl gl;
    ASSERT_TRUE(gl.renderer) << SDL_GetError();
    auto sheet = checker();
    ASSERT_TRUE(sheet);
    Output out(gl.renderer);
    const DrawList list = frame(sheet, 0, {375, 900}, 0.5f, "Now Loading...");
    out.draw(list, true);
    EXPECT_TRUE(out.draw(list, true).empty());
    out.canvas.outputLost();
    std::vector<PixelBox> boxes = out.draw(list, true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(area(boxes), (long long)Output::kW * Output::kH);
    boxes = out.draw(list, true, Output::kW - 10);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(area(boxes), (long long)(Output::kW - 10) * Output::kH);
    // Asked for the whole frame, it draws it whole.
    EXPECT_EQ(area(out.draw(list, false, Output::kW - 10)), (long long)(Output::kW - 10) * Output::kH);
}

}  // namespace
}  // namespace pelora
