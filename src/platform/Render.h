#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace pelora {

// One thing to draw, in canvas space (lower-left origin, y up). A backend turns the list into
// pixels; the engine compares it with the last presented list to know whether anything changed.
struct DrawCmd {
    enum class Kind { Rect, Picture, Text, Cover };
    Kind kind = Kind::Rect;
    Affine xf;   // local to canvas
    Rect local;  // the rectangle in local space
    Color color;
    std::shared_ptr<const Sprite> sprite;
    bool preserveAspect = false;
    // The "_Blur" strength of the image's material (0: sharp).
    int blur = 0;
    float cornerRadius = 0;  // a plain rectangle's rounded corners
    // text
    std::string text;
    float fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true, bold = false;
    float lineSpacing = 1, letterSpacing = 0;

    bool operator==(const DrawCmd& o) const;
};

using DrawList = std::vector<DrawCmd>;

// The immediate-mode pass after the canvas: what behaviours draw in OnGUI, above everything.
class Gui {
public:
    explicit Gui(DrawList& out) : out_(out) {}
    // Covers the whole window, letterbox included.
    void DrawFullScreen(Color c);
    // A rectangle in canvas units with a top-left origin, as screen-space GUI code expects.
    void DrawRect(Rect topLeftRect, Color c);
    void DrawTexture(Rect topLeftRect, std::shared_ptr<const Sprite> sprite, Color tint = Color::white());

private:
    DrawList& out_;
};

}  // namespace pelora
