#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"
#include "platform/sdl/CanvasRenderer.h"

namespace pelora {

namespace {
constexpr unsigned kWheelPauseMs = 250;
}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(int windowW, int windowH, bool fullscreen, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: cannot start SDL video (") + SDL_GetError() + ")";
        return nullptr;
    }
    // With nothing to show a window on, SDL settles for a driver that draws nowhere; that is no
    // display either, unless someone asked for it by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool nowhere = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (SDL_GetNumVideoDisplays() < 1 || (nowhere && !(asked && SDL_strcasecmp(asked, driver) == 0))) {
        error = std::string("no display: SDL found no screen to open a window on (video driver '") +
                (driver ? driver : "none") + "'); run it on a desktop, under Xvfb, or with --headless";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    // Leaving a full-screen window to look at something else should not minimize the game.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    b->window_ = SDL_CreateWindow("Escape from Café Pelora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, windowW),
                                  std::max(1, windowH), flags);
    if (!b->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // No vsync: the program paces its frames itself and sleeps between them.
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(b->renderer_, &info) == 0) Log(std::string("window: renderer ") + info.name);
    b->canvas_ = std::make_unique<CanvasRenderer>(b->renderer_);
    if (SDL_GetRendererInfo(b->renderer_, &info) == 0 && std::strcmp(info.name, "opengl") == 0) b->findCopySubBuffer();
    // The texture cache's budget in MiB, for measuring (bench/): PELORA_TEXTURE_CACHE_MB.
    if (const char* mb = SDL_getenv("PELORA_TEXTURE_CACHE_MB"); mb && *mb)
        b->canvas_->setCacheBudget(size_t(std::max(0, std::atoi(mb))) << 20);
    b->audio_ = std::make_unique<MixerAudio>();
    b->fullscreen_ = fullscreen;
    b->windowedW_ = std::max(1, windowW);
    b->windowedH_ = std::max(1, windowH);
    b->start_ = SDL_GetPerformanceCounter();
    b->frequency_ = double(SDL_GetPerformanceFrequency());
    return b;
}

void SdlBackend::findCopySubBuffer() {
#ifndef __EMSCRIPTEN__
    // For measuring the whole frames against the boxes (bench/): PELORA_WHOLE_FRAMES=1.
    if (const char* whole = SDL_getenv("PELORA_WHOLE_FRAMES"); whole && std::strcmp(whole, "1") == 0) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // A GPU redraws a frame for next to nothing and may flip its buffers: only a software
    // rasterizer, which pays for every pixel, is worth it.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    const char* gl = reinterpret_cast<const char*>(name);
    if (!gl || !(std::strstr(gl, "llvmpipe") || std::strstr(gl, "softpipe") || std::strstr(gl, "Software Rasterizer")))
        return;
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using CurrentContext = void* (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using QueryExtensions = const char* (*)(void*, int);
    auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto context = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto queryContext = reinterpret_cast<QueryContext>(SDL_GL_GetProcAddress("glXQueryContext"));
    auto extensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<decltype(copySubBuffer_)>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    auto queryDrawable = reinterpret_cast<decltype(glxQueryDrawable_)>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    if (!display || !drawable || !context || !queryContext || !extensions || !copy || !queryDrawable) return;
    void* dpy = display();
    unsigned long window = drawable();
    void* ctx = context();
    int screen = 0;
    if (!dpy || !window || !ctx || queryContext(dpy, ctx, 0x800C /* GLX_SCREEN */, &screen) != 0) return;
    const char* list = extensions(dpy, screen);
    if (!list || !std::strstr(list, "GLX_MESA_copy_sub_buffer")) return;
    copySubBuffer_ = copy;
    glxQueryDrawable_ = queryDrawable;
    glxDisplay_ = dpy;
    glxDrawable_ = window;
    Log(std::string("window: ") + gl + " redraws and shows only what changed in a frame");
#endif
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    canvas_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::toCanvas(int windowX, int windowY, Vec2& canvas) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Letterbox box = Letterbox::fit(float(w), float(h));
    Vec2 at{float(windowX) + 0.5f, float(windowY) + 0.5f};  // the centre of the pixel under the pointer
    canvas = box.toCanvas(at);
    return box.inside(at);
}

void SdlBackend::pollEvents(std::vector<InputEvent>& out) {
    using Kind = InputEvent::Kind;
    bool quit = false, redraw = false;
    auto once = [&](bool& sent, Kind kind) {
        if (!sent) out.push_back({kind, {}});
        sent = true;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Vec2 at;
        switch (e.type) {
            case SDL_QUIT: once(quit, Kind::Quit); break;
            case SDL_APP_LOWMEMORY: out.push_back({Kind::LowMemory, {}}); break;
            case SDL_RENDER_DEVICE_RESET:
            case SDL_RENDER_TARGETS_RESET:
                if (e.type == SDL_RENDER_DEVICE_RESET) canvas_->forgetTextures();
                canvas_->outputLost();
                showWhole_ = true;
                once(redraw, Kind::Redraw);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT || !toCanvas(e.button.x, e.button.y, at)) break;
                pressed_ = true;
                out.push_back({Kind::PointerDown, at});
                break;
            case SDL_MOUSEBUTTONUP:
                // A release outside the canvas still ends the press that began inside it.
                if (e.button.button != SDL_BUTTON_LEFT || !pressed_) break;
                pressed_ = false;
                toCanvas(e.button.x, e.button.y, at);
                out.push_back({Kind::PointerUp, at});
                break;
            case SDL_MOUSEMOTION:
                if (toCanvas(e.motion.x, e.motion.y, at) || pressed_) out.push_back({Kind::PointerMove, at});
                break;
            case SDL_MOUSEWHEEL: {
                // One turn per movement of the wheel: a touchpad's flick sends a stream of
                // small steps, and only the first after a pause turns.
                int dx = e.wheel.x, dy = e.wheel.y;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
                bool fresh = e.wheel.timestamp - lastWheel_ > kWheelPauseMs || lastWheel_ == 0;
                lastWheel_ = e.wheel.timestamp;
                if (!fresh || (dx == 0 && dy == 0)) break;
                // Up or left turns to the left wall, down or right to the right one.
                bool left = dx != 0 ? dx < 0 : dy > 0;
                out.push_back({left ? Kind::ArrowLeft : Kind::ArrowRight, {}});
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE) out.push_back({Kind::Escape, {}});
                if (e.key.keysym.sym == SDLK_LEFT) out.push_back({Kind::ArrowLeft, {}});
                if (e.key.keysym.sym == SDLK_RIGHT) out.push_back({Kind::ArrowRight, {}});
                if (e.key.keysym.sym == SDLK_F11) setFullscreen(!fullscreen_);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: once(quit, Kind::Quit); break;
#ifdef __EMSCRIPTEN__
                    // In a page: its tab put behind another, or the phone's browser left.
                    case SDL_WINDOWEVENT_HIDDEN:
#endif
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!minimized_) out.push_back({Kind::Pause, {}});
                        minimized_ = true;
                        break;
#ifdef __EMSCRIPTEN__
                    case SDL_WINDOWEVENT_SHOWN:
#endif
                    case SDL_WINDOWEVENT_RESTORED:
                        if (minimized_) out.push_back({Kind::Resume, {}});
                        minimized_ = false;
                        showWhole_ = true;
                        once(redraw, Kind::Redraw);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Full screen is a state, not a size the player chose.
                        if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) {
                            windowedW_ = e.window.data1;
                            windowedH_ = e.window.data2;
                        }
                        resized_ = true;
                        once(redraw, Kind::Redraw);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESIZED:
                        resized_ = e.window.event == SDL_WINDOWEVENT_RESIZED || resized_;
                        showWhole_ = true;
                        once(redraw, Kind::Redraw);
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void SdlBackend::drawAndShow(const DrawList& list, const std::function<void(int, int)>& beforeShowing) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<PixelBox> boxes = canvas_->draw(list, w, h, copySubBuffer_ != nullptr);
    if (beforeShowing) beforeShowing(w, h);
    // While the window takes a new size its frames are swapped in whole: GL sizes its buffers
    // anew at a swap, and a box beyond the old buffer would be an X error. Boxes are copied
    // again once the size has held for a while and the window is the size drawn.
    constexpr int kSettlingFrames = 12;
    settled_ = w == shownW_ && h == shownH_ && !resized_ ? settled_ + 1 : 0;
    shownW_ = w;
    shownH_ = h;
    resized_ = false;
    bool copy = copySubBuffer_ && settled_ >= kSettlingFrames;
    if (copy) {
        unsigned int drawableW = 0, drawableH = 0;
        glxQueryDrawable_(glxDisplay_, glxDrawable_, 0x801D /* GLX_WIDTH */, &drawableW);
        glxQueryDrawable_(glxDisplay_, glxDrawable_, 0x801E /* GLX_HEIGHT */, &drawableH);
        copy = int(drawableW) == w && int(drawableH) == h;
    }
    if (!copy) {
        SDL_RenderPresent(renderer_);
        // Afterwards the back buffer's content is undefined: the next frame is drawn whole.
        if (copySubBuffer_) canvas_->outputLost();
        showWhole_ = true;
        settled_ = std::min(settled_, kSettlingFrames);
        return;
    }
    if (showWhole_) boxes.assign(1, PixelBox{0, 0, w, h});
    showWhole_ = false;
    SDL_RenderFlush(renderer_);
    // GL counts rows from the bottom.
    for (const PixelBox& b : boxes)
        if (!b.empty()) copySubBuffer_(glxDisplay_, glxDrawable_, b.x0, h - b.y1, b.x1 - b.x0, b.y1 - b.y0);
}

void SdlBackend::present(const DrawList& list) { drawAndShow(list, nullptr); }

bool SdlBackend::screenshot(const DrawList& list, const std::string& path, std::string& error) {
    bool ok = false;
    // Read before presenting: afterwards the back buffer's content is undefined.
    drawAndShow(list, [&](int w, int h) { ok = canvas_->savePng(w, h, path, error); });
    return ok;
}

void SdlBackend::releaseUnused(const DrawList& inUse) { canvas_->releaseUnused(inUse); }

void SdlBackend::releaseCache(const DrawList& inUse) { canvas_->releaseCache(inUse); }

size_t SdlBackend::decodedTextures() const { return canvas_->decodedTextures(); }

long long SdlBackend::pictureDecodes() const { return canvas_->pictureDecodes(); }

Vec2 SdlBackend::screenSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {float(w), float(h)};
}

void SdlBackend::setClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) LogWarning(std::string("clipboard: ") + SDL_GetError());
}

void SdlBackend::setIcon(const std::string& pngPath) {
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) {
        LogWarning("window: no icon (" + pngPath + ": " + IMG_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlBackend::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogWarning(std::string("window: cannot ") + (on ? "enter" : "leave") + " full screen: " + SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

double SdlBackend::now() const { return double(SDL_GetPerformanceCounter() - start_) / frequency_; }

void SdlBackend::sleepUntil(double t) {
    double ms = (t - now()) * 1000.0;
    // Capped so that a far-off time cannot overflow the delay.
    if (ms > 0) SDL_Delay(Uint32(std::ceil(std::min(ms, 3600000.0))));
}

}  // namespace pelora
