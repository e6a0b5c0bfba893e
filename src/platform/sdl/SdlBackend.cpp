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
                        once(redraw, Kind::Redraw);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Full screen is a state, not a size the player chose.
                        if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) {
                            windowedW_ = e.window.data1;
                            windowedH_ = e.window.data2;
                        }
                        once(redraw, Kind::Redraw);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESIZED: once(redraw, Kind::Redraw); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void SdlBackend::draw(const DrawList& list, int& outputW, int& outputH) {
    outputW = outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    canvas_->draw(list, outputW, outputH);
}

void SdlBackend::present(const DrawList& list) {
    int w, h;
    draw(list, w, h);
    SDL_RenderPresent(renderer_);
}

bool SdlBackend::screenshot(const DrawList& list, const std::string& path, std::string& error) {
    int w, h;
    draw(list, w, h);
    // Read before presenting: afterwards the back buffer's content is undefined.
    bool ok = canvas_->savePng(w, h, path, error);
    SDL_RenderPresent(renderer_);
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
