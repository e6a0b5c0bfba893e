#pragma once
// The view size of a scene camera that looks at sprites in world units (half the visible height).
// The canvas draws in canvas units and needs no camera; scenes that place world-unit artwork
// carry one, and CameraSizeUpdater keeps its size for the screen's shape.
#include "platform/Behaviour.h"

namespace pelora {

class OrthographicCamera : public Behaviour {
    PELORA_BEHAVIOUR(OrthographicCamera)
public:
    float orthographicSize = 5;
};

}  // namespace pelora
