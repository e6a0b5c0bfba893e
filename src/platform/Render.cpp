/*
 * Turns immediate-mode calls into DrawCmds appended to a list the caller owns, so later calls come
 * after earlier ones, and compares two commands field by field.
 */
#include "platform/Render.h"

namespace pelora {

// Sprites compare by pointer, so one altered in place counts as unchanged. A field added to
// DrawCmd must be added here too, or its changes go unnoticed.
bool DrawCmd::operator==(const DrawCmd& o) const {
    return kind == o.kind && xf == o.xf && local == o.local && color == o.color && sprite == o.sprite &&
           preserveAspect == o.preserveAspect && blur == o.blur && cornerRadius == o.cornerRadius && text == o.text && fontSize == o.fontSize &&
           alignment == o.alignment && wrap == o.wrap && bold == o.bold && lineSpacing == o.lineSpacing &&
           letterSpacing == o.letterSpacing;
}

void Gui::DrawFullScreen(Color c) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Cover;
    d.color = c;
    d.local = {0, 0, kCanvasWidth, kCanvasHeight};
    out_.push_back(std::move(d));
}

// The resulting y is the rectangle's lower edge: r.y = 10 with r.h = 20 gives kCanvasHeight - 30.
static DrawCmd guiRect(Rect r) {
    DrawCmd d;
    // GUI rectangles have a top-left origin; the canvas has y up.
    d.local = {r.x, kCanvasHeight - r.y - r.h, r.w, r.h};
    return d;
}

void Gui::DrawRect(Rect r, Color c) {
    DrawCmd d = guiRect(r);
    d.kind = DrawCmd::Kind::Rect;
    d.color = c;
    out_.push_back(std::move(d));
}

void Gui::DrawTexture(Rect r, std::shared_ptr<const Sprite> sprite, Color tint) {
    DrawCmd d = guiRect(r);
    d.kind = DrawCmd::Kind::Picture;
    d.sprite = std::move(sprite);
    d.color = tint;
    out_.push_back(std::move(d));
}

}  // namespace pelora
