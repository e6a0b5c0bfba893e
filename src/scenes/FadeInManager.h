#pragma once
#include "platform/Behaviour.h"

namespace pelora {

// A cover over a scene that has just started, fading away in ten steps of 0.1 s.
class FadeInManager : public Behaviour {
    PELORA_BEHAVIOUR(FadeInManager)
public:
    Image* image = nullptr;            // the child "FadeBackPanel", found at start
    GameObject* FadeCanvas = nullptr;  // set with the scene; the fade-away does not use it
    float fadeInTime = 1;              // likewise

    void Start() override;

private:
    Routine fadeAway();
};

}  // namespace pelora
