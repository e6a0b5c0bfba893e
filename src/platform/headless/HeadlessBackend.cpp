/*
 * Renders screenshots through a software renderer that draws into a canvas-sized surface in
 * memory. The surface, renderer and canvas are made together on first use and reused by later
 * screenshots. Until then the cache calls have nothing to act on and the counters read 0.
 */
#include "platform/headless/HeadlessBackend.h"

#include <SDL.h>

#include "platform/sdl/CanvasRenderer.h"

namespace pelora {

namespace {
constexpr int kWidth = int(kCanvasWidth), kHeight = int(kCanvasHeight);
}

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() {
    canvas_.reset();  // its textures belong to the renderer
    // The renderer draws into the surface, so it has to go before the surface does.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Made on the first screenshot: a run that takes none never touches a picture.
bool HeadlessBackend::ensureCanvas(std::string& error) {
    if (canvas_) return true;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed surface leaves the renderer null too, so one test below covers both failures.
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        if (surface_) SDL_FreeSurface(surface_);
        // With all three pointers null again, the next screenshot starts afresh and the destructor
        // frees nothing twice.
        surface_ = nullptr;
        return false;
    }
    canvas_ = std::make_unique<CanvasRenderer>(renderer_);
    // Applies a budget that was set before the canvas existed; a negative value means none was
    // set.
    if (budget_ >= 0) canvas_->setCacheBudget(size_t(budget_));
    return true;
}

bool HeadlessBackend::screenshot(const DrawList& list, const std::string& path, std::string& error) {
    if (!ensureCanvas(error)) return false;
    canvas_->draw(list, kWidth, kHeight);
    return canvas_->savePng(kWidth, kHeight, path, error);
}

void HeadlessBackend::releaseUnused(const DrawList& inUse) {
    if (canvas_) canvas_->releaseUnused(inUse);
}

void HeadlessBackend::setTextureCacheBudget(size_t bytes) {
    // Remembered even when a canvas exists, since ensureCanvas reads it on creation.
    budget_ = (long long)bytes;
    if (canvas_) canvas_->setCacheBudget(bytes);
}

void HeadlessBackend::releaseCache(const DrawList& inUse) {
    if (canvas_) canvas_->releaseCache(inUse);
}

long long HeadlessBackend::pictureDecodes() const { return canvas_ ? canvas_->pictureDecodes() : 0; }

size_t HeadlessBackend::decodedTextures() const { return canvas_ ? canvas_->decodedTextures() : 0; }

}  // namespace pelora
