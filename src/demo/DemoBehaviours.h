#pragma once
#include "platform/Engine.h"

namespace pelora {

// The engine's demo scene: a picture and a label that change when its button is tapped.
// Content authors use it to see that a design, its pictures and its wiring work.
class DemoController : public Behaviour {
    PELORA_BEHAVIOUR(DemoController)
public:
    Text* label = nullptr;
    GameObject* picture = nullptr;  // has an image
    std::vector<std::shared_ptr<const Sprite>> pictures;
    std::string storeKey = "demo.taps";

    void Start() override;
    void next();
    void bounce();

private:
    int taps_ = 0;
};

// Turns its object round and round (a scene that always has a running tween).
class DemoSpinner : public Behaviour {
    PELORA_BEHAVIOUR(DemoSpinner)
public:
    float secondsPerTurn = 2;
    void Start() override;
};

}  // namespace pelora
