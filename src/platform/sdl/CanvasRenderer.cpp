#include "platform/sdl/CanvasRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/Log.h"
#include "platform/sdl/TextRenderer.h"

namespace pelora {

Letterbox Letterbox::fit(float outputW, float outputH) {
    if (outputW <= 0 || outputH <= 0) return {0, 0, 0};
    float s = std::min(outputW / kCanvasWidth, outputH / kCanvasHeight);
    return {s, (outputW - kCanvasWidth * s) / 2, (outputH - kCanvasHeight * s) / 2};
}

Vec2 Letterbox::toOutput(Vec2 c) const { return {x + c.x * scale, y + (kCanvasHeight - c.y) * scale}; }

Vec2 Letterbox::toCanvas(Vec2 o) const {
    if (scale <= 0) return {};
    return {(o.x - x) / scale, kCanvasHeight - (o.y - y) / scale};
}

bool Letterbox::inside(Vec2 o) const {
    return scale > 0 && o.x >= x && o.y >= y && o.x < x + kCanvasWidth * scale && o.y < y + kCanvasHeight * scale;
}

namespace {

Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

bool axisAligned(const Affine& xf) { return xf.b == 0 && xf.c == 0 && xf.a > 0 && xf.d > 0; }

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), text_(std::make_unique<TextRenderer>()) {}

CanvasRenderer::~CanvasRenderer() {
    forgetTextures();
}

void CanvasRenderer::forgetTextures() {
    for (auto& [bytes, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    pictures_.clear();
    texts_.clear();
}

void CanvasRenderer::draw(const DrawList& list, int outputW, int outputH) {
    box_ = Letterbox::fit(float(outputW), float(outputH));
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // What slides in from off the canvas stays hidden behind the bars.
    SDL_Rect canvas{int(std::lround(box_.x)), int(std::lround(box_.y)), int(std::lround(kCanvasWidth * box_.scale)),
                    int(std::lround(kCanvasHeight * box_.scale))};
    SDL_RenderSetClipRect(renderer_, &canvas);
    for (auto& [key, t] : texts_) t.used = false;
    for (const DrawCmd& cmd : list) {
        switch (cmd.kind) {
            case DrawCmd::Kind::Rect: drawRect(cmd); break;
            case DrawCmd::Kind::Picture: drawPicture(cmd); break;
            case DrawCmd::Kind::Text: drawText(cmd); break;
            case DrawCmd::Kind::Cover:
                drawCover(cmd, outputW, outputH);
                SDL_RenderSetClipRect(renderer_, &canvas);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
    }
}

void CanvasRenderer::quad(SDL_Texture* texture, const Affine& xf, Rect r, Color c, float u0, float v0, float u1,
                          float v1, bool snap) {
    SDL_Color col = toSdl(c);
    // Local space has y up: the first corner is the top left of the picture.
    const Vec2 corners[4] = {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 o = box_.toOutput(xf.apply(corners[i]));
        v[i] = {{o.x, o.y}, col, uv[i]};
    }
    if (snap) {
        // Glyphs drawn on whole pixels stay sharp.
        float dx = std::round(v[0].position.x) - v[0].position.x, dy = std::round(v[0].position.y) - v[0].position.y;
        for (auto& p : v) p.position.x += dx, p.position.y += dy;
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

void CanvasRenderer::drawRect(const DrawCmd& cmd) {
    if (cmd.color.a <= 0) return;
    quad(nullptr, cmd.xf, cmd.local, cmd.color, 0, 0, 1, 1);
}

void CanvasRenderer::drawCover(const DrawCmd& cmd, int outputW, int outputH) {
    if (cmd.color.a <= 0) return;
    SDL_Color c = toSdl(cmd.color);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_Rect all{0, 0, outputW, outputH};
    SDL_RenderFillRect(renderer_, &all);
}

CanvasRenderer::Picture* CanvasRenderer::picture(const Sprite& sprite) {
    const Bytes* key = sprite.png.get();
    if (auto it = pictures_.find(key); it != pictures_.end()) return &it->second;
    Picture p;
    p.png = sprite.png;
    SDL_RWops* rw = sprite.png->empty() ? nullptr : SDL_RWFromConstMem(sprite.png->data(), int(sprite.png->size()));
    p.texture = rw ? IMG_LoadTexture_RW(renderer_, rw, 1) : nullptr;
    if (p.texture) {
        SDL_QueryTexture(p.texture, nullptr, nullptr, &p.width, &p.height);
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    } else {
        LogError("picture '" + sprite.name + "' cannot be decoded: " + (rw ? IMG_GetError() : "no bytes"));
    }
    return &pictures_.emplace(key, std::move(p)).first->second;
}

void CanvasRenderer::drawPicture(const DrawCmd& cmd) {
    if (cmd.color.a <= 0) return;
    if (!cmd.sprite || !cmd.sprite->png) {
        drawRect(cmd);  // an image without a picture is a plain rectangle of its colour
        return;
    }
    const Sprite& s = *cmd.sprite;
    Picture* p = picture(s);
    if (!p->texture || p->width <= 0 || p->height <= 0) return;
    Rect r = cmd.local;
    if (cmd.preserveAspect && s.width > 0 && s.height > 0 && r.w > 0 && r.h > 0) {
        float aspect = float(s.width) / float(s.height);
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (s.isSlice) {
        auto clamp01 = [](float f) { return std::clamp(f, 0.0f, 1.0f); };
        u0 = clamp01(float(s.sliceX) / float(p->width));
        v0 = clamp01(float(s.sliceY) / float(p->height));
        u1 = clamp01(float(s.sliceX + s.width) / float(p->width));
        v1 = clamp01(float(s.sliceY + s.height) / float(p->height));
    }
    quad(p->texture, cmd.xf, r, cmd.color, u0, v0, u1, v1);
}

void CanvasRenderer::drawText(const DrawCmd& cmd) {
    if (cmd.text.empty() || cmd.fontSize <= 0 || cmd.color.a <= 0) return;
    const Affine& xf = cmd.xf;
    float det = std::fabs(xf.a * xf.d - xf.b * xf.c);
    if (det < 1e-8f || box_.scale <= 0) return;
    // Rasterized at the size it covers on the output, so it stays crisp at any window size.
    float s = box_.scale * std::sqrt(det);
    int index = int(cmd.alignment);
    TextLayout layout;
    layout.text = cmd.text;
    layout.pixelSize = std::max(1, int(std::lround(cmd.fontSize * s)));
    layout.wrapWidth = cmd.wrap ? std::max(1, int(std::lround(cmd.local.w * s))) : 0;
    layout.lineSpacing = cmd.lineSpacing;
    layout.letterSpacing = int(std::lround(cmd.letterSpacing * s));
    layout.bold = cmd.bold;
    layout.align = index % 3;
    std::string key = layout.key();
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextPicture t;
        if (SDL_Surface* block = text_->render(layout)) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, block);
            t.width = block->w;
            t.height = block->h;
            SDL_FreeSurface(block);
            if (t.texture) {
                SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
            } else {
                LogError("text: cannot make a texture: " + std::string(SDL_GetError()));
            }
        }
        it = texts_.emplace(std::move(key), t).first;
    }
    it->second.used = true;
    const TextPicture& t = it->second;
    if (!t.texture) return;
    float w = float(t.width) / s, h = float(t.height) / s;
    const Rect& r = cmd.local;
    int column = index % 3, row = index / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
    float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) / 2 : r.y;
    quad(t.texture, xf, {x, y, w, h}, cmd.color, 0, 0, 1, 1, axisAligned(xf));
}

void CanvasRenderer::releaseUnused(const DrawList& inUse) {
    std::unordered_set<const Bytes*> shown;
    for (const DrawCmd& cmd : inUse)
        if (cmd.kind == DrawCmd::Kind::Picture && cmd.sprite && cmd.sprite->png) shown.insert(cmd.sprite->png.get());
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (shown.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = pictures_.erase(it);
    }
}

size_t CanvasRenderer::decodedTextures() const {
    return size_t(std::count_if(pictures_.begin(), pictures_.end(), [](auto& e) { return e.second.texture != nullptr; }));
}

bool CanvasRenderer::savePng(int outputW, int outputH, const std::string& path, std::string& error) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outputW, outputH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        error = "screenshot " + path + ": " + SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) error = "screenshot " + path + ": cannot read the frame: " + SDL_GetError();
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        ok = false;
        error = "screenshot " + path + ": cannot write: " + IMG_GetError();
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace pelora
