#pragma once
#include <functional>
#include <memory>
#include <string>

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
    size_t decodedTextures() const override;
    AudioBackend& audio() override { return *audio_; }
    Vec2 screenSize() const override;
    void setClipboard(const std::string& text) override;
    void setFullscreen(bool on) override;
    double now() const override;
    void sleepUntil(double t) override;
    bool realTime() const override { return true; }

    void setAudioClock(std::function<double()> clock) { audio_->setClock(std::move(clock)); }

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
};

}  // namespace pelora
