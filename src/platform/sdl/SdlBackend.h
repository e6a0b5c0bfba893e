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
    void draw(const DrawList& list, int& outputW, int& outputH);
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
};

}  // namespace pelora
