#include "platform/sdl/CanvasRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/Blur.h"
#include "platform/sdl/PngDecoder.h"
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

// Looked at once, when the picture is decoded: most room pictures have no transparent pixel.
bool opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_LockSurface(s) != 0) return false;
    bool all = true;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h && all; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch);
        if (s->format->BytesPerPixel != 4) {
            all = false;
            break;
        }
        const Uint32* px = reinterpret_cast<const Uint32*>(row);
        for (int x = 0; x < s->w; ++x)
            if ((px[x] & mask) != mask) {
                all = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return all;
}

// A large picture is decoded at the size the output shows it, never above its own: a room
// picture in the default 450 x 800 window takes 1.4 MB of texture rather than 4. Small pictures
// and sheets of slices keep every pixel.
std::pair<int, int> fittedSize(int w, int h, float scale) {
    constexpr int kLarge = 256 * 256;
    if (scale >= 0.95f || w * h < kLarge) return {w, h};
    return {std::max(1, int(std::ceil(float(w) * scale))), std::max(1, int(std::ceil(float(h) * scale)))};
}

// The pixels a blur of `radius` (in the picture's own pixels) is made on: a strong blur keeps
// nothing finer than a few pixels of its radius, so it is made on a copy shrunk until its radius
// is about three pixels, and the texture's linear scaling brings it back to size. A fraction of
// the pixels to blur and to upload, and the same look.
SDL_Surface* reducedForBlur(SDL_Surface* source, int radius, int ownWidth) {
    const float radiusHere = float(radius) * float(source->w) / float(std::max(1, ownWidth));
    const int factor = std::clamp(int(radiusHere / 3.0f), 1, 8);
    if (factor == 1) return SDL_DuplicateSurface(source);
    const int w = std::max(1, source->w / factor), h = std::max(1, source->h / factor);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, source->format->format);
    if (small && SDL_SoftStretchLinear(source, nullptr, small, nullptr) != 0) {
        SDL_FreeSurface(small);
        return SDL_DuplicateSurface(source);
    }
    return small;
}

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), text_(std::make_unique<TextRenderer>()) {}

CanvasRenderer::~CanvasRenderer() {
    forgetTextures();
}

void CanvasRenderer::dropLayer() {
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerCmds_.clear();
}

void CanvasRenderer::forgetTextures() {
    outputHolds_ = false;
    dropLayer();
    for (auto& [bytes, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [bytes, b] : blurred_)
        if (b.picture.texture) SDL_DestroyTexture(b.picture.texture);
    pictures_.clear();
    blurred_.clear();
    texts_.clear();
    dropBlurSource();
}

namespace {

// The pixels a rectangle of the output fills: those whose centres lie inside it, as the
// rasterizer decides (a centre on an edge is left out, to be safe).
PixelBox filled(float x0, float y0, float x1, float y1) {
    constexpr float e = 1e-3f;
    return {int(std::ceil(x0 - 0.5f + e)), int(std::ceil(y0 - 0.5f + e)), int(std::ceil(x1 - 0.5f - e)),
            int(std::ceil(y1 - 0.5f - e))};
}

bool covers(const PixelBox& c, const PixelBox& v) { return c.x0 <= v.x0 && c.x1 >= v.x1 && c.y0 <= v.y0 && c.y1 >= v.y1; }

// Cuts from `v` the sides that the opaque boxes of commands `first` on span entirely; false
// when one of them hides it all.
bool trim(PixelBox& v, const std::vector<std::pair<size_t, PixelBox>>& opaque, size_t first) {
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [index, c] : opaque) {
            if (index < first) continue;
            if (covers(c, v)) return false;
            if (c.y0 <= v.y0 && c.y1 >= v.y1) {
                if (c.x0 <= v.x0 && c.x1 > v.x0) v.x0 = c.x1, changed = true;
                else if (c.x1 >= v.x1 && c.x0 < v.x1) v.x1 = c.x0, changed = true;
            } else if (c.x0 <= v.x0 && c.x1 >= v.x1) {
                if (c.y0 <= v.y0 && c.y1 > v.y0) v.y0 = c.y1, changed = true;
                else if (c.y1 >= v.y1 && c.y0 < v.y1) v.y1 = c.y0, changed = true;
            }
        }
    }
    return true;
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace

bool CanvasRenderer::outputBounds(const DrawCmd& cmd, float& x0, float& y0, float& x1, float& y1) const {
    if (cmd.xf.b != 0 || cmd.xf.c != 0) return false;  // turned: no box to trim or to hide behind
    Rect r = cmd.kind == DrawCmd::Kind::Picture ? fitted(cmd) : cmd.local;
    Vec2 a = box_.toOutput(cmd.xf.apply({r.x, r.y})), b = box_.toOutput(cmd.xf.apply({r.x + r.w, r.y + r.h}));
    x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return true;
}

bool CanvasRenderer::isBlackVeil(const DrawCmd& cmd, int outputW, int outputH) const {
    const Color& c = cmd.color;
    if (c.r > 0 || c.g > 0 || c.b > 0 || c.a <= 0 || c.a >= 1) return false;
    if (cmd.kind == DrawCmd::Kind::Cover) return true;
    float x0, y0, x1, y1;
    if (cmd.kind != DrawCmd::Kind::Rect || !outputBounds(cmd, x0, y0, x1, y1)) return false;
    // It must darken every pixel of the canvas the window shows (the bars are black already).
    const PixelBox shown = intersect(canvasPixels(), {0, 0, outputW, outputH});
    return covers(filled(x0, y0, x1, y1), shown);
}

PixelBox CanvasRenderer::canvasPixels() const {
    int x = int(std::lround(box_.x)), y = int(std::lround(box_.y));
    return {x, y, x + int(std::lround(kCanvasWidth * box_.scale)), y + int(std::lround(kCanvasHeight * box_.scale))};
}

bool CanvasRenderer::opaqueBox(const DrawCmd& cmd, PixelBox& out, bool decode) {
    if (cmd.color.a < 1) return false;
    if (cmd.kind == DrawCmd::Kind::Picture) {
        if (!cmd.sprite || !cmd.sprite->png) return false;
        // Made now rather than when its turn comes, so that a picture new in this frame (a
        // blur's next strength) already hides what lies under it.
        int radius = blurRadiusOf(cmd.blur);
        const Picture* p = radius > 0 ? (decode ? blurredPicture(*cmd.sprite, radius) : findBlurred(*cmd.sprite, radius))
                                      : (decode ? picture(*cmd.sprite) : findPicture(*cmd.sprite));
        if (!p || !p->texture || !p->opaque) return false;
    } else if (cmd.kind != DrawCmd::Kind::Rect || cmd.cornerRadius > 0) {
        return false;  // what a rounded corner leaves out still shows
    }
    float x0, y0, x1, y1;
    if (!outputBounds(cmd, x0, y0, x1, y1)) return false;
    out = filled(x0, y0, x1, y1);
    return !out.empty();
}

bool CanvasRenderer::touchedPixels(const DrawCmd& cmd, PixelBox& v) const {
    float x0, y0, x1, y1;
    if (!outputBounds(cmd, x0, y0, x1, y1)) return false;
    v = intersect({int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)), int(std::ceil(y1))}, canvasPixels());
    return true;
}

void CanvasRenderer::findOpaque(const DrawList& list, size_t from, size_t to, int outputW, int outputH, bool decode,
                                std::vector<char>* hidden) {
    const PixelBox canvasBox = canvasPixels();
    const PixelBox all{0, 0, outputW, outputH};
    opaque_.clear();
    if (hidden) hidden->assign(to - from, 0);
    for (size_t i = to; i-- > from;) {
        const DrawCmd& cmd = list[i];
        PixelBox b;
        if (cmd.kind == DrawCmd::Kind::Cover && cmd.color.a >= 1) {
            opaque_.push_back({i, all});
            continue;
        }
        // What the opaque commands above hide, or what lies off the canvas, is not decoded
        // for a frame it does not show in: the room and the wall under a close-up.
        if (cmd.kind == DrawCmd::Kind::Picture && touchedPixels(cmd, b) && (b.empty() || !trim(b, opaque_, i + 1))) {
            if (hidden) (*hidden)[i - from] = 1;
            continue;
        }
        if (opaqueBox(cmd, b, decode)) opaque_.push_back({i, intersect(b, canvasBox)});
    }
}

void CanvasRenderer::drawRange(const DrawList& list, size_t from, size_t to, int outputW, int outputH, Under under) {
    // What slides in from off the canvas stays hidden behind the bars.
    const PixelBox canvasBox = canvasPixels();
    const PixelBox all{0, 0, outputW, outputH};
    // Software GL pays for every pixel it fills: what a later opaque rectangle paints over is
    // not drawn first (a wall under the one sliding over it, the room behind the item bar's
    // panel). Only whole sides are cut, through the clip rectangle, so what shows is the same.
    findOpaque(list, from, to, outputW, outputH, true, nullptr);
    // Nothing to clear or copy under a frame the opaque boxes fill.
    PixelBox background = all;
    if (under == Under::Layer && trim(background, opaque_, from) && clipTo(nullptr)) {
        SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    } else if (under == Under::Black && trim(background, opaque_, from) && clipTo(nullptr)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // A clear ignores the clip rectangle: a box drawn again is filled instead.
        if (part_) SDL_RenderFillRect(renderer_, nullptr);
        else SDL_RenderClear(renderer_);
    }
    const bool canvasShows = clipTo(&canvasBox);
    for (size_t i = from; i < to; ++i) {
        const DrawCmd& cmd = list[i];
        bool clipped = false;
        PixelBox v;
        const bool boxed = (cmd.kind == DrawCmd::Kind::Picture || cmd.kind == DrawCmd::Kind::Rect) && touchedPixels(cmd, v);
        if (boxed && v.empty()) continue;  // off the canvas
        if (boxed && part_ && intersect(v, *part_).empty()) continue;  // outside the box drawn again
        if (!canvasShows && cmd.kind != DrawCmd::Kind::Cover) continue;
        if (boxed && !opaque_.empty()) {
            if (!trim(v, opaque_, i + 1)) continue;
            if (v.x0 != canvasBox.x0 || v.y0 != canvasBox.y0 || v.x1 != canvasBox.x1 || v.y1 != canvasBox.y1) {
                clipped = true;
                if (!clipTo(&v)) {
                    clipTo(&canvasBox);
                    continue;  // it changes nothing in the box drawn again
                }
            }
        }
        switch (cmd.kind) {
            case DrawCmd::Kind::Rect: drawRect(cmd); break;
            case DrawCmd::Kind::Picture: drawPicture(cmd); break;
            case DrawCmd::Kind::Text: drawText(cmd); break;
            case DrawCmd::Kind::Cover:
                drawCover(cmd, outputW, outputH);
                clipped = true;
                break;
        }
        if (clipped) clipTo(&canvasBox);
    }
    clipTo(nullptr);
}

bool CanvasRenderer::clipTo(const PixelBox* box) {
    if (!box && !part_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return true;
    }
    PixelBox b = box ? *box : PixelBox{0, 0, outputW_, outputH_};
    if (part_) b = intersect(b, *part_);
    // An empty rectangle would turn clipping off: nothing is to be drawn then.
    if (b.empty()) return false;
    SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    SDL_RenderSetClipRect(renderer_, &r);
    return true;
}

bool CanvasRenderer::updateLayer(const DrawList& list, int outputW, int outputH, bool wanted, bool readBack) {
    size_t common = 0;
    while (common < list.size() && common < previous_.size() && list[common] == previous_[common]) ++common;
    bool stable = common > 0 && common == previousCommon_ && common < list.size();
    previousCommon_ = common;
    previous_ = list;
    if (layer_ && !wanted) dropLayer();
    if (layer_) {
        bool same = layerW_ == outputW && layerH_ == outputH && layerCmds_.size() <= list.size() &&
                    std::equal(layerCmds_.begin(), layerCmds_.end(), list.begin());
        if (same) return true;
        dropLayer();
    }
    // Only worth it when the same bottom has held for two frames under a changing top.
    if (!stable || !wanted) return false;
    const PixelBox* part = part_;
    part_ = nullptr;  // the layer is drawn whole
    if (readBack) {
        // Software GL compiles its shaders anew for each kind of target it draws into, and
        // keeps them: some 3 MB for a texture target beside the window. There the layer is
        // drawn into the output, read back a band of rows at a time and uploaded instead.
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, outputW, outputH);
        if (!layer_) return part_ = part, false;
        drawRange(list, 0, common, outputW, outputH, Under::Black);
        constexpr int kBand = 32;
        std::vector<std::uint8_t> rows(size_t(outputW) * kBand * 4);
        for (int y = 0; y < outputH; y += kBand) {
            SDL_Rect band{0, y, outputW, std::min(kBand, outputH - y)};
            if (SDL_RenderReadPixels(renderer_, &band, SDL_PIXELFORMAT_ARGB8888, rows.data(), outputW * 4) != 0 ||
                SDL_UpdateTexture(layer_, &band, rows.data(), outputW * 4) != 0) {
                dropLayer();
                return part_ = part, false;
            }
        }
    } else {
        if (!SDL_RenderTargetSupported(renderer_)) return part_ = part, false;
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputW, outputH);
        if (!layer_) return part_ = part, false;
        SDL_Texture* before = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, layer_);
        drawRange(list, 0, common, outputW, outputH, Under::Black);
        SDL_SetRenderTarget(renderer_, before);
    }
    part_ = part;
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    layerCmds_.assign(list.begin(), list.begin() + long(common));
    layerW_ = outputW;
    layerH_ = outputH;
    return true;
}

std::vector<PixelBox> CanvasRenderer::draw(const DrawList& list, int outputW, int outputH, bool onlyChanges) {
    ++draws_;
    drawing_ = &list;
    box_ = Letterbox::fit(float(outputW), float(outputH));
    outputW_ = outputW;
    outputH_ = outputH;
    // Pictures were fitted to the output's scale: after a resize they are decoded again.
    if (std::fabs(box_.scale - decodeScale_) > 0.05f * decodeScale_) {
        if (decodeScale_ > 0) forgetTextures();
        decodeScale_ = box_.scale;
    }
    // Software GL pays for every pixel it fills, the same ones again in every frame: where the
    // output still holds the last frame, only the boxes in which the lists differ are drawn
    // (the loading scene's turning leaf and its bar, not the picture behind them).
    const PixelBox whole{0, 0, outputW, outputH};
    std::vector<PixelBox> boxes;
    const bool partial = onlyChanges && outputHolds_ && heldW_ == outputW && heldH_ == outputH && !veiled_ &&
                         changedBoxes(list, boxes);
    if (!partial) boxes.assign(1, whole);
    // A frame drawn in boxes needs no layer under them: it is made for whole frames (a fade, a
    // slide) and goes at the first frame after them, its 1.4 MB with it.
    bool layered = updateLayer(list, outputW, outputH, !partial, onlyChanges);
    const bool veil = layered && layerCmds_.size() + 1 == list.size() && isBlackVeil(list.back(), outputW, outputH);
    if (veil && partial) boxes.assign(1, whole);  // drawn one way or the other: the same everywhere
    for (const PixelBox& b : boxes) {
        part_ = b.x0 == 0 && b.y0 == 0 && b.x1 == outputW && b.y1 == outputH ? nullptr : &b;
        clipTo(nullptr);
        if (veil) {
            // A black veil over the layer alone (a fade from or to black) darkens the layer's
            // copy instead of being drawn over it: one fill of the window rather than two.
            const Uint8 keep = Uint8(255 - channel(list.back().color.a));
            SDL_SetTextureColorMod(layer_, keep, keep, keep);
            SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
            SDL_SetTextureColorMod(layer_, 255, 255, 255);
        } else {
            drawRange(list, layered ? layerCmds_.size() : 0, list.size(), outputW, outputH,
                      layered ? Under::Layer : Under::Black);
        }
    }
    part_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    veiled_ = veil;
    outputHolds_ = true;
    heldW_ = outputW;
    heldH_ = outputH;
    // Texts not shown for a couple of seconds go (those inside the layer are kept by it), and
    // so do the pixels of a blur that stopped stepping.
    drawing_ = nullptr;
    constexpr long long kKeepDraws = 48;
    if (blurSource_.key && draws_ - blurSource_.lastUsed > kKeepDraws) dropBlurSource();
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (draws_ - it->second.lastUsed <= kKeepDraws) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
    }
    return boxes;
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
    const Rect& r = cmd.local;
    float radius = std::min({cmd.cornerRadius, r.w / 2, r.h / 2});
    // An opaque colour needs no blending, which costs on software GL; the corners of a rounded
    // one are smoothed by the blend.
    SDL_SetRenderDrawBlendMode(renderer_, cmd.color.a >= 1 && radius <= 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (radius <= 0) {
        quad(nullptr, cmd.xf, r, cmd.color, 0, 0, 1, 1);
        return;
    }
    // A fan from the centre over the outline: four quarter circles joined by straight edges.
    constexpr int kSteps = 8;
    constexpr float kQuarter = 1.5707963f;
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + r.h - radius}, {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}, {r.x + r.w - radius, r.y + radius}};
    SDL_Color col = toSdl(cmd.color);
    auto toFPoint = [](Vec2 o) { return SDL_FPoint{o.x, o.y}; };
    std::vector<SDL_Vertex> v;
    v.push_back({toFPoint(box_.toOutput(cmd.xf.apply({r.x + r.w / 2, r.y + r.h / 2}))), col, {0, 0}});
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= kSteps; ++s) {
            float a = kQuarter * (float(corner) + float(s) / kSteps);
            Vec2 p{centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)};
            v.push_back({toFPoint(box_.toOutput(cmd.xf.apply(p))), col, {0, 0}});
        }
    std::vector<int> indices;
    int outline = int(v.size()) - 1;
    for (int i = 0; i < outline; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % outline});
    SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), indices.data(), int(indices.size()));
}

void CanvasRenderer::drawCover(const DrawCmd& cmd, int outputW, int outputH) {
    if (cmd.color.a <= 0) return;
    SDL_Color c = toSdl(cmd.color);
    if (!clipTo(nullptr)) return;
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_Rect all{0, 0, outputW, outputH};
    SDL_RenderFillRect(renderer_, &all);
}

SDL_Surface* CanvasRenderer::decodeForOutput(const Sprite& sprite, Picture& p, const char* what, DecodedPng& pixels) {
    ++decodes_;  // failed ones too: they are decoded again each time they leave the cache
    // A bundle's picture is read from the bundle now and its file let go once decoded.
    std::string why;
    std::shared_ptr<const Bytes> file = sprite.png->bytes(why);
    const float scale = decodeScale_;
    const bool whole = sprite.isSlice;
    PngFit fit = [scale, whole](int w, int h) { return whole ? std::pair<int, int>{w, h} : fittedSize(w, h, scale); };
    if (file && file->empty()) why = "no bytes";
    if (!file || file->empty() || !decodePng(file->data(), file->size(), fit, pixels, why)) {
        LogError("picture '" + sprite.name + "' cannot be " + what + ": " + why);
        return nullptr;
    }
    file.reset();
    // Counted and logged, so that a run can show which pictures were decoded more than once.
    Log("picture '" + sprite.name + "' " + what + " (" + std::to_string(pixels.width) + "x" +
        std::to_string(pixels.height) + ")");
    // Sizes stay the picture's own: slices and aspect are worked out in its pixels.
    p.width = pixels.width;
    p.height = pixels.height;
    // The surface only points at the decoded pixels: they are not copied again.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.outWidth, pixels.outHeight, 32,
                                                        pixels.outWidth * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) LogError("picture '" + sprite.name + "' cannot be " + what + ": " + SDL_GetError());
    return s;
}

SDL_Texture* CanvasRenderer::upload(SDL_Surface* pixels, const Sprite& sprite, const char* what) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, pixels);
    if (!t) {
        LogError("picture '" + sprite.name + "' cannot be " + what + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

CanvasRenderer::Picture* CanvasRenderer::findPicture(const Sprite& sprite) {
    auto it = pictures_.find(sprite.png.get());
    return it == pictures_.end() ? nullptr : &it->second;
}

CanvasRenderer::Picture* CanvasRenderer::findBlurred(const Sprite& sprite, int radius) {
    auto [from, to] = blurred_.equal_range(sprite.png.get());
    for (auto it = from; it != to; ++it)
        if (it->second.radius == radius) return &it->second.picture;
    return nullptr;
}

CanvasRenderer::Picture* CanvasRenderer::picture(const Sprite& sprite) {
    const ContentFile* key = sprite.png.get();
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = draws_;
        return &it->second;
    }
    // The budget holds between the view changes that release the cache too: what the list
    // being drawn no longer shows makes room before a new picture is decoded.
    if (drawing_) {
        std::unordered_set<const ContentFile*> listed;
        for (const DrawCmd& cmd : *drawing_)
            if (cmd.kind == DrawCmd::Kind::Picture && cmd.sprite && cmd.sprite->png) listed.insert(cmd.sprite->png.get());
        trimPictures(listed, {}, budget_);
    }
    Picture p;
    p.png = sprite.png;
    p.lastUsed = draws_;
    DecodedPng decoded;
    if (SDL_Surface* pixels = decodeForOutput(sprite, p, "decoded", decoded)) {
        p.opaque = decoded.opaque;
        p.texture = upload(pixels, sprite, "decoded");
        if (p.texture) p.bytes = size_t(pixels->w) * size_t(pixels->h) * 4;
        SDL_FreeSurface(pixels);
    }
    return &pictures_.emplace(key, std::move(p)).first->second;
}

CanvasRenderer::Picture* CanvasRenderer::blurredPicture(const Sprite& sprite, int radius) {
    const ContentFile* key = sprite.png.get();
    auto [from, to] = blurred_.equal_range(key);
    for (auto it = from; it != to; ++it)
        if (it->second.radius == radius) {
            it->second.lastUsed = draws_;
            return &it->second.picture;
        }
    // A blur that steps down makes a new strength every few frames: the old ones go at once.
    for (auto it = from; it != to;) {
        if (it->second.lastUsed == draws_) {
            ++it;
            continue;
        }
        if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
        it = blurred_.erase(it);
    }
    Blurred b;
    b.radius = radius;
    b.lastUsed = draws_;
    Picture& p = b.picture;
    p.png = sprite.png;
    // Blurred on the CPU once per strength, after the fitting to the output: fewer pixels, the
    // radius shrunk with them. The fitted pixels are decoded once for all the strengths.
    if (blurSource_.key != key) {
        dropBlurSource();
        Picture own;
        DecodedPng decoded;
        SDL_Surface* fitted = decodeForOutput(sprite, own, "blurred", decoded);
        blurSource_.pixels = fitted;  // over the decoded pixels, which the source keeps
        blurSource_.rgba = std::move(decoded.rgba);
        blurSource_.key = key;
        blurSource_.png = sprite.png;
        blurSource_.width = own.width;
        blurSource_.height = own.height;
    }
    blurSource_.lastUsed = draws_;
    p.width = blurSource_.width;
    p.height = blurSource_.height;
    SDL_Surface* pixels = blurSource_.pixels ? reducedForBlur(blurSource_.pixels, radius, p.width) : nullptr;
    if (pixels && SDL_LockSurface(pixels) == 0) {
        int shrunk = std::max(1, int(std::lround(float(radius) * float(pixels->w) / float(std::max(1, p.width)))));
        blurRgba(static_cast<std::uint8_t*>(pixels->pixels), pixels->w, pixels->h, pixels->pitch, shrunk);
        SDL_UnlockSurface(pixels);
        p.opaque = opaque(pixels);
        p.texture = upload(pixels, sprite, "blurred");
    }
    if (pixels) SDL_FreeSurface(pixels);
    return &blurred_.emplace(key, std::move(b))->second.picture;
}

Rect CanvasRenderer::fitted(const DrawCmd& cmd) const {
    Rect r = cmd.local;
    if (!cmd.sprite || !cmd.preserveAspect) return r;
    const Sprite& s = *cmd.sprite;
    if (s.width > 0 && s.height > 0 && r.w > 0 && r.h > 0) {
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
    return r;
}

void CanvasRenderer::drawPicture(const DrawCmd& cmd) {
    if (cmd.color.a <= 0) return;
    if (!cmd.sprite || !cmd.sprite->png) {
        drawRect(cmd);  // an image without a picture is a plain rectangle of its colour
        return;
    }
    const Sprite& s = *cmd.sprite;
    int radius = blurRadiusOf(cmd.blur);
    Picture* p = radius > 0 ? blurredPicture(s, radius) : picture(s);
    if (!p->texture || p->width <= 0 || p->height <= 0) return;
    Rect r = fitted(cmd);
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (s.isSlice) {
        auto clamp01 = [](float f) { return std::clamp(f, 0.0f, 1.0f); };
        u0 = clamp01(float(s.sliceX) / float(p->width));
        v0 = clamp01(float(s.sliceY) / float(p->height));
        u1 = clamp01(float(s.sliceX + s.width) / float(p->width));
        v1 = clamp01(float(s.sliceY + s.height) / float(p->height));
    }
    // An opaque picture drawn at full opacity needs no blending, which costs on software GL.
    SDL_SetTextureBlendMode(p->texture, p->opaque && cmd.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    quad(p->texture, cmd.xf, r, cmd.color, u0, v0, u1, v1);
}

void CanvasRenderer::drawText(const DrawCmd& cmd) {
    const TextPicture* t = nullptr;
    Rect at;
    if (!placeText(cmd, true, t, at) || !t) return;
    quad(t->texture, cmd.xf, at, cmd.color, 0, 0, 1, 1, axisAligned(cmd.xf));
}

bool CanvasRenderer::placeText(const DrawCmd& cmd, bool make, const TextPicture*& block, Rect& at) {
    block = nullptr;
    if (cmd.text.empty() || cmd.fontSize <= 0 || cmd.color.a <= 0) return true;
    const Affine& xf = cmd.xf;
    float det = std::fabs(xf.a * xf.d - xf.b * xf.c);
    if (det < 1e-8f || box_.scale <= 0) return true;
    // Rasterized at the size it covers on the output, so it stays crisp at any window size.
    float s = box_.scale * std::sqrt(det);
    // A text blown up by a tween is magnified beyond this size rather than rasterized larger.
    constexpr float kLargestPixelSize = 512;
    if (cmd.fontSize * s > kLargestPixelSize) s = kLargestPixelSize / cmd.fontSize;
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
    if (it == texts_.end() && !make) return false;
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
    if (make) it->second.lastUsed = draws_;
    const TextPicture& t = it->second;
    if (!t.texture) return true;
    float w = float(t.width) / s, h = float(t.height) / s;
    const Rect& r = cmd.local;
    int column = index % 3, row = index / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
    float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) / 2 : r.y;
    block = &t;
    at = {x, y, w, h};
    return true;
}

bool CanvasRenderer::reach(const DrawCmd& cmd, bool make, PixelBox& out) {
    out = {};
    Rect r = cmd.local;
    switch (cmd.kind) {
        case DrawCmd::Kind::Cover: return false;
        case DrawCmd::Kind::Rect: break;
        case DrawCmd::Kind::Picture: r = fitted(cmd); break;
        case DrawCmd::Kind::Text: {
            const TextPicture* t = nullptr;
            if (!placeText(cmd, make, t, r)) return false;
            if (!t) return true;  // it draws nothing
            break;
        }
    }
    if (cmd.color.a <= 0) return true;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        Vec2 o = box_.toOutput(cmd.xf.apply(corner));
        x0 = std::min(x0, o.x), y0 = std::min(y0, o.y), x1 = std::max(x1, o.x), y1 = std::max(y1, o.y);
    }
    if (!(x0 <= x1 && y0 <= y1) || x1 - x0 > 1e6f || y1 - y0 > 1e6f) return false;
    // Two pixels more each way: a glyph block snapped to whole pixels, rounding at the edges.
    constexpr float kMargin = 2;
    out = intersect({int(std::floor(std::max(x0 - kMargin, -1.0f))), int(std::floor(std::max(y0 - kMargin, -1.0f))),
                     int(std::ceil(std::min(x1 + kMargin, float(outputW_) + 1))),
                     int(std::ceil(std::min(y1 + kMargin, float(outputH_) + 1)))},
                    {0, 0, outputW_, outputH_});
    return true;
}

namespace {

PixelBox joined(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

bool CanvasRenderer::changedBoxes(const DrawList& list, std::vector<PixelBox>& out) {
    out.clear();
    const DrawList& last = previous_;
    // What lies between the same first and the same last commands differs; a pixel none of
    // those commands (of either list) touches is the same in both frames.
    size_t first = 0;
    while (first < last.size() && first < list.size() && last[first] == list[first]) ++first;
    size_t tail = 0;
    while (tail < last.size() - first && tail < list.size() - first &&
           last[last.size() - 1 - tail] == list[list.size() - 1 - tail])
        ++tail;
    std::vector<PixelBox> boxes;
    auto add = [&](const DrawList& l, bool make) {
        for (size_t i = first; i + tail < l.size(); ++i) {
            PixelBox b;
            if (!reach(l[i], make, b)) return false;
            if (!b.empty()) boxes.push_back(b);
        }
        return true;
    };
    if (!add(last, false) || !add(list, true)) return false;
    // Boxes that touch or lie close are drawn as one; a few boxes at most.
    constexpr int kNear = 16;
    constexpr size_t kMostBoxes = 4;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                const PixelBox& a = boxes[i];
                const PixelBox& b = boxes[j];
                bool near = a.x0 <= b.x1 + kNear && b.x0 <= a.x1 + kNear && a.y0 <= b.y1 + kNear && b.y0 <= a.y1 + kNear;
                if (near || boxes.size() > kMostBoxes) {
                    boxes[i] = joined(a, b);
                    boxes.erase(boxes.begin() + long(j));
                    merged = true;
                }
            }
    }
    out = std::move(boxes);
    return true;
}

void CanvasRenderer::releaseUnused(const DrawList& inUse) { release(inUse, budget_); }

void CanvasRenderer::releaseCache(const DrawList& inUse) { release(inUse, 0); }

void CanvasRenderer::release(const DrawList& inUse, size_t budget) {
    // What the list holds under opaque pictures (the room and the wall under a close-up) is
    // where the player goes back to: those are kept first, within the budget.
    std::vector<char> hidden;
    if (box_.scale > 0) findOpaque(inUse, 0, inUse.size(), outputW_, outputH_, false, &hidden);
    std::unordered_set<const ContentFile*> shown, under;
    std::set<std::pair<const ContentFile*, int>> shownBlurred;
    for (size_t i = 0; i < inUse.size(); ++i) {
        const DrawCmd& cmd = inUse[i];
        if (cmd.kind == DrawCmd::Kind::Picture && cmd.sprite && cmd.sprite->png) {
            int radius = blurRadiusOf(cmd.blur);
            if (radius > 0) shownBlurred.insert({cmd.sprite->png.get(), radius});
            else if (!hidden.empty() && hidden[i]) under.insert(cmd.sprite->png.get());
            else shown.insert(cmd.sprite->png.get());
        }
    }
    bool blurShown = false;
    for (auto it = blurred_.begin(); it != blurred_.end();) {
        if (shownBlurred.count({it->first, it->second.radius})) {
            blurShown = blurShown || it->first == blurSource_.key;
            ++it;
            continue;
        }
        if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
        it = blurred_.erase(it);
    }
    if (!blurShown) dropBlurSource();
    trimPictures(shown, under, budget);
}

void CanvasRenderer::trimPictures(const std::unordered_set<const ContentFile*>& shown,
                                  const std::unordered_set<const ContentFile*>& under, size_t budget) {
    // Of the pictures nothing shows, those under the top first, then the most recently drawn,
    // stay while they fit the budget.
    std::vector<std::tuple<bool, long long, const ContentFile*>> unshown;
    for (auto& [key, p] : pictures_)
        if (!shown.count(key)) unshown.push_back({under.count(key) > 0, p.lastUsed, key});
    std::sort(unshown.begin(), unshown.end(), [](auto& a, auto& b) { return a > b; });
    size_t kept = 0;
    bool full = budget == 0;
    for (auto& [isUnder, lastUsed, key] : unshown) {
        auto it = pictures_.find(key);
        full = full || kept + it->second.bytes > budget;
        if (!full) {
            kept += it->second.bytes;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        pictures_.erase(it);
    }
}

size_t CanvasRenderer::textureBytes() const {
    size_t total = 0;
    for (auto& [key, p] : pictures_) total += p.bytes;
    return total;
}

void CanvasRenderer::dropBlurSource() {
    if (blurSource_.pixels) SDL_FreeSurface(blurSource_.pixels);
    blurSource_ = {};
}

size_t CanvasRenderer::decodedTextures() const {
    auto decoded = [](auto& entry) { return entry.second.texture != nullptr; };
    auto blurred = [](auto& entry) { return entry.second.picture.texture != nullptr; };
    return size_t(std::count_if(pictures_.begin(), pictures_.end(), decoded)) +
           size_t(std::count_if(blurred_.begin(), blurred_.end(), blurred));
}

bool CanvasRenderer::savePng(int outputW, int outputH, const std::string& path, std::string& error) {
    // Read back and written a band of rows at a time: no copy of the whole frame is made.
    auto rows = [&](int y, int n, std::uint8_t* out, std::string& why) {
        SDL_Rect band{0, y, outputW, n};
        if (SDL_RenderReadPixels(renderer_, &band, SDL_PIXELFORMAT_RGBA32, out, outputW * 4) == 0) return true;
        why = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    };
    if (writePng(path, outputW, outputH, rows, error)) return true;
    error = "screenshot " + error;
    return false;
}

}  // namespace pelora
