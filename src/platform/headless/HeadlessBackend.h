#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/headless/RecordingAudio.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace pelora {

class CanvasRenderer;

// No window and no decoding: frames are not drawn, sounds are recorded, time moves only when
// the program says so. A screenshot draws the list in software onto a canvas-sized picture.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    bool hasWindow() const override { return false; }
    void pollEvents(std::vector<InputEvent>&) override {}
    void present(const DrawList&) override {}
    bool screenshot(const DrawList& list, const std::string& path, std::string& error) override;
    void releaseUnused(const DrawList& inUse) override;
    void releaseCache(const DrawList& inUse) override;
    size_t decodedTextures() const override;
    long long pictureDecodes() const override;
    AudioBackend& audio() override { return audio_; }
    Vec2 screenSize() const override { return {kCanvasWidth, kCanvasHeight}; }
    void setClipboard(const std::string& text) override { clipboard_ = text; }
    void setFullscreen(bool) override {}
    double now() const override { return now_; }
    void sleepUntil(double t) override {
        if (t > now_) now_ = t;
    }
    bool realTime() const override { return false; }

    const std::string& clipboard() const { return clipboard_; }
    // The texture cache's budget in bytes (the renderer's default until set).
    void setTextureCacheBudget(size_t bytes);
    RecordingAudio& recorder() { return audio_; }
    void setAudioClock(std::function<double()> clock) { audio_.setClock(std::move(clock)); }

private:
    bool ensureCanvas(std::string& error);

    RecordingAudio audio_;
    std::string clipboard_;
    double now_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<CanvasRenderer> canvas_;
    long long budget_ = -1;  // -1: the renderer's default
};

}  // namespace pelora
