#pragma once
// Fits its rectangle into the screen's safe area (clear of notches and rounded corners) along
// the edges the scene chooses, once, when its object starts.
#include "platform/Behaviour.h"

namespace pelora {

struct SafeAreaEdges {
    bool left = false, right = false, top = false, bottom = false;
};

// The anchors that put a rectangle on the safe area (x, y from the lower left, in pixels) of a
// screen of that size, along the chosen edges; the other edges stay at the screen's.
void safeAreaAnchors(Rect safeArea, Vec2 screen, SafeAreaEdges edges, Vec2& anchorMin, Vec2& anchorMax);

class SafeAreaAdjuster : public Behaviour {
    PELORA_BEHAVIOUR(SafeAreaAdjuster)
public:
    bool left = false, right = false, top = false, bottom = false;
    GameObject* HeaderPanel = nullptr;  // kept for the scenes

    void Start() override;
};

}  // namespace pelora
