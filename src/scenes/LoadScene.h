#pragma once
#include <memory>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

namespace pelora {

// A scene that loads "Scenes/ZV_GameScene" in the background and shows the progress on a bar.
class LoadScene : public Behaviour {
    PELORA_BEHAVIOUR(LoadScene)
public:
    std::shared_ptr<AsyncOperation> async;
    Slider* slider = nullptr;

    void Start() override;
    Routine LoadData();
};

}  // namespace pelora
