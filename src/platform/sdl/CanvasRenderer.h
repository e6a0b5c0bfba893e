#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Math.h"
#include "platform/Media.h"
#include "platform/Render.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace pelora {

class TextRenderer;
struct DecodedPng;

// A rectangle of output pixels, [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// How the canvas sits in an output of some size: scaled uniformly, centred, bars around it.
// Output space has its origin at the top left and y down, as windows and pictures do.
struct Letterbox {
    float scale = 1, x = 0, y = 0;

    static Letterbox fit(float outputW, float outputH);
    Vec2 toOutput(Vec2 canvas) const;
    Vec2 toCanvas(Vec2 output) const;
    bool inside(Vec2 output) const;
};

// Draws a DrawList into an SDL renderer. Pictures are decoded the first time they are drawn.
// Those the list no longer shows stay decoded while they fit a byte budget, the least recently
// drawn going first, so that a view the player comes back to is not decoded again; releasing
// the cache drops all of them. Rendered texts are kept while the drawn lists still show them.
class CanvasRenderer {
public:
    explicit CanvasRenderer(SDL_Renderer* renderer);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Clears the output to black and draws the list, letterboxed, into it. With `onlyChanges`,
    // while the output still holds the last list drawn into it, only the pixels where the two
    // lists differ are drawn again (the rest is left as it is). Returns the boxes of output
    // drawn: the whole output, or those of the changes (none when nothing changed).
    std::vector<PixelBox> draw(const DrawList& list, int outputW, int outputH, bool onlyChanges = false);
    // The output's pixels were lost (a reset device or render targets): the next draw is whole.
    void outputLost() { outputHolds_ = false; }
    // Reads back what draw() left in the output and writes it as PNG.
    bool savePng(int outputW, int outputH, const std::string& path, std::string& error);

    // Keeps what the list shows and, of the rest within the budget, first the pictures the list
    // holds under opaque ones (the views a close-up lies over), then the most recently drawn.
    void releaseUnused(const DrawList& inUse);
    // Drops every picture the list does not show (low memory, an explicit release).
    void releaseCache(const DrawList& inUse);
    size_t decodedTextures() const;
    // How many times picture bytes were decoded so far (sharp and blurred), and the texture
    // bytes the sharp pictures hold now.
    long long pictureDecodes() const { return decodes_; }
    size_t textureBytes() const;
    // The bytes of texture that pictures no list shows may keep; 0 keeps none.
    void setCacheBudget(size_t bytes) { budget_ = bytes; }
    // 3 MiB holds the two pictures a close-up lies over (its wall and its room, about 1.4 MB
    // each in the default window), which are kept first, since the player goes back to them.
    // Over the all-rooms walk, 4 MiB saves 2 decodes a loop of some 140 and adds 0.4 MB to the
    // peak, 5 MiB 8 decodes and 1.5 MB; the whole walk would need some 112 MiB
    // (PELORA_TEXTURE_CACHE_MB sets another budget).
    static constexpr size_t kDefaultCacheBudget = size_t(3) << 20;
    // After the renderer lost its textures (device reset): everything is made anew when drawn.
    void forgetTextures();

private:
    struct Picture {
        std::shared_ptr<const ContentFile> png;  // held so that its address cannot name another picture
        SDL_Texture* texture = nullptr;    // null: the bytes did not decode (logged once)
        int width = 0, height = 0;
        bool opaque = false;  // no pixel lets the background through: drawn without blending
        size_t bytes = 0;     // texture memory, as uploaded
        long long lastUsed = 0;
    };
    struct TextPicture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long long lastUsed = 0;  // the draw that last showed it
    };
    void drawRect(const DrawCmd& cmd);
    void drawPicture(const DrawCmd& cmd);
    void drawText(const DrawCmd& cmd);
    // Where a text command's rendered block goes, in its local space, and the block (null when
    // nothing shows); rendered now when `make`, otherwise false when it is not rendered yet.
    bool placeText(const DrawCmd& cmd, bool make, const TextPicture*& block, Rect& at);
    // The output pixels a command may touch, grown by a pixel or two of rounding; false when it
    // cannot tell (a cover, a text not rendered); an empty box when it touches none.
    bool reach(const DrawCmd& cmd, bool make, PixelBox& out);
    // The boxes of output in which the list differs from the one drawn last; false when the
    // whole output is to be drawn.
    bool changedBoxes(const DrawList& list, std::vector<PixelBox>& out);
    // Sets the clip rectangle to `box` (null: the whole output) within the box being drawn
    // again, if any; false when nothing of it is left to draw.
    bool clipTo(const PixelBox* box);
    void drawCover(const DrawCmd& cmd, int outputW, int outputH);
    Picture* picture(const Sprite& sprite);
    // The picture's pixels as the output needs them (large ones fitted to its scale), decoded
    // into `pixels`, which the returned surface shows without a copy; the picture's own size in
    // p; null, logged with `what`, when the bytes do not decode.
    SDL_Surface* decodeForOutput(const Sprite& sprite, Picture& p, const char* what, DecodedPng& pixels);
    // The texture every picture gets: blended, linear scaling; logged with `what` when it fails.
    SDL_Texture* upload(SDL_Surface* pixels, const Sprite& sprite, const char* what);
    // The picture blurred at a radius (>0): made from the bytes once per radius; a new radius
    // of the same picture replaces the ones the current draw does not show.
    Picture* blurredPicture(const Sprite& sprite, int radius);
    // What the commands of a range are drawn over: black, or the layer.
    enum class Under { Black, Layer };
    // Draws the commands [from, to) over what `under` says, where something of it would show.
    void drawRange(const DrawList& list, size_t from, size_t to, int outputW, int outputH, Under under);
    // The rectangle a picture command fills (its aspect kept when it asks).
    Rect fitted(const DrawCmd& cmd) const;
    // The output extent of an axis-aligned command; false when it is turned.
    bool outputBounds(const DrawCmd& cmd, float& x0, float& y0, float& x1, float& y1) const;
    // The output pixels the command paints whole and opaque; false when there are none.
    // A translucent black rectangle over the whole canvas the window shows.
    bool isBlackVeil(const DrawCmd& cmd, int outputW, int outputH) const;
    // The output pixels of the canvas (beyond the window's edges where it is cut).
    PixelBox canvasPixels() const;
    // Makes the picture it shows, if any, when it is drawn at full opacity.
    // With `decode` false a picture not decoded yet counts as see-through.
    bool opaqueBox(const DrawCmd& cmd, PixelBox& out, bool decode);
    // The output pixels of the canvas a command may touch (none: off the canvas); false when
    // it is turned.
    bool touchedPixels(const DrawCmd& cmd, PixelBox& v) const;
    // Fills opaque_ with the opaque boxes of the commands [from, to), from the top down; the
    // pictures those above them hide, or that lie off the canvas, are skipped (not decoded),
    // and marked in `hidden` (by index from `from`) when it is given.
    void findOpaque(const DrawList& list, size_t from, size_t to, int outputW, int outputH, bool decode,
                    std::vector<char>* hidden);
    Picture* findPicture(const Sprite& sprite);
    Picture* findBlurred(const Sprite& sprite, int radius);
    // Keeps the layer in step with the list; without `wanted` there is none. With `readBack`
    // a new layer is drawn in the output and read back from it (the output is drawn again).
    bool updateLayer(const DrawList& list, int outputW, int outputH, bool wanted, bool readBack);
    void dropLayer();
    void quad(SDL_Texture* texture, const Affine& xf, Rect r, Color c, float u0, float v0, float u1, float v1,
              bool snap = false);

    SDL_Renderer* renderer_;
    Letterbox box_;
    int outputW_ = 0, outputH_ = 0;  // of the last draw
    float decodeScale_ = 0;  // the output scale large pictures were decoded for
    std::unordered_map<const ContentFile*, Picture> pictures_;
    size_t budget_ = kDefaultCacheBudget;
    long long decodes_ = 0;
    // The picture a blur steps down on, decoded and fitted once for all its strengths.
    struct BlurSource {
        const ContentFile* key = nullptr;
        std::shared_ptr<const ContentFile> png;
        SDL_Surface* pixels = nullptr;  // RGBA32, fitted to the output, over `rgba`
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;      // the picture's own size
        long long lastUsed = 0;
    };
    BlurSource blurSource_;
    void dropBlurSource();
    void release(const DrawList& inUse, size_t budget);
    void trimPictures(const std::unordered_set<const ContentFile*>& shown,
                      const std::unordered_set<const ContentFile*>& under, size_t budget);
    const DrawList* drawing_ = nullptr;  // the list draw() is drawing
    struct Blurred {
        Picture picture;
        int radius = 0;
        long long lastUsed = 0;
    };
    std::unordered_multimap<const ContentFile*, Blurred> blurred_;
    std::unordered_map<std::string, TextPicture> texts_;
    std::vector<std::pair<size_t, PixelBox>> opaque_;  // of the range being drawn, by command
    std::unique_ptr<TextRenderer> text_;
    long long draws_ = 0;
    // What stays the same under a moving top: the unchanged first commands of the list, drawn
    // once into a texture and copied in one go while only the commands above them change.
    DrawList previous_;
    size_t previousCommon_ = 0;
    SDL_Texture* layer_ = nullptr;
    DrawList layerCmds_;
    int layerW_ = 0, layerH_ = 0;
    // The output holds previous_, drawn at this size: a draw of only the changes may follow.
    bool outputHolds_ = false;
    int heldW_ = 0, heldH_ = 0;
    bool veiled_ = false;               // the last draw darkened the layer for a black veil
    const PixelBox* part_ = nullptr;    // the box being drawn again, while one is
};

}  // namespace pelora
