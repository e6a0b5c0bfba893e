#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/Backend.h"
#include "platform/sdl/MixerAudio.h"

struct SDL_Window;
struct SDL_Renderer;

namespace pelora {

class CanvasRenderer;

// The desktop: a resizable window showing the canvas letterboxed, mouse and keys as input,
// SDL_mixer for sound, the system clipboard, real time.
class SdlBackend : public Backend {
public:
    // Null, with the reason in error, when there is no display or no window can be made.
    static std::unique_ptr<SdlBackend> create(int windowW, int windowH, bool fullscreen, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool hasWindow() const override { return true; }
    void pollEvents(std::vector<InputEvent>& out) override;
    void present(const DrawList& list) override;
    bool screenshot(const DrawList& list, const std::string& path, std::string& error) override;
    void releaseUnused(const DrawList& inUse) override;
    void releaseCache(const DrawList& inUse) override;
    size_t decodedTextures() const override;
    long long pictureDecodes() const override;
    AudioBackend& audio() override { return *audio_; }
    Vec2 screenSize() const override;
    void setClipboard(const std::string& text) override;
    void setFullscreen(bool on) override;
    double now() const override;
    void sleepUntil(double t) override;
    bool realTime() const override { return true; }

    void setAudioClock(std::function<double()> clock) { audio_->setClock(std::move(clock)); }
    // The window's icon, from a PNG; a missing one is logged and the window keeps none.
    void setIcon(const std::string& pngPath);
    // The size the window has when it is not full screen (what a player resized it to), and
    // whether it is full screen now: what the next start opens again.
    std::pair<int, int> windowedSize() const { return {windowedW_, windowedH_}; }
    bool fullscreen() const { return fullscreen_; }

private:
    SdlBackend() = default;
    // Draws the list and shows it: the boxes of the window that changed where they can be
    // shown alone, else the whole frame.
    void drawAndShow(const DrawList& list, const std::function<void(int, int)>& beforeShowing);
    // Software GL under X: the back buffer is copied to the window box by box
    // (GLX_MESA_copy_sub_buffer) and never swapped, so that it keeps the last frame.
    void findCopySubBuffer();
    bool toCanvas(int windowX, int windowY, Vec2& canvas) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<CanvasRenderer> canvas_;
    std::unique_ptr<MixerAudio> audio_;
    unsigned long long start_ = 0;
    double frequency_ = 1;
    bool fullscreen_ = false;
    bool pressed_ = false;    // a press began on the canvas: its moves and release belong to it
    bool minimized_ = false;
    int windowedW_ = 0, windowedH_ = 0;
    unsigned lastWheel_ = 0;  // when the wheel last moved (SDL ticks)
    void (*copySubBuffer_)(void*, unsigned long, int, int, int, int) = nullptr;
    void (*glxQueryDrawable_)(void*, unsigned long, int, unsigned int*) = nullptr;
    void* glxDisplay_ = nullptr;
    unsigned long glxDrawable_ = 0;
    bool showWhole_ = true;  // the window lost what it showed: the next frame is copied whole
    bool resized_ = false;   // the window changed its size: the next frame is swapped in whole
    int shownW_ = 0, shownH_ = 0;
    int settled_ = 0;        // frames shown at this size
};

}  // namespace pelora
