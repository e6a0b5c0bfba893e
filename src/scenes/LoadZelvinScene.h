#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace pelora {

// The loading scene: a picture floats and turns while the asset bundle manager downloads the
// content (it drives the bar and the label itself); then the game fades in, or the error panel
// offers the way back to the title.
class LoadZelvinScene : public Behaviour {
    PELORA_BEHAVIOUR(LoadZelvinScene)
public:
    std::string SceneName = "PL00_GameScene";
    std::vector<GameObject*> ImgLoad00;  // one of them floats
    GameObject* NGPanel = nullptr;
    GameObject* SliderObject = nullptr;  // the manager moves the bar; kept for the scene design
    std::string TitleSceneName = "PL00_TitleScene";

    void Start() override;
    void StartDelay();
    void backEscapegames();

    // Which of ImgLoad00 floats (-1 before the start).
    int floating() const { return floating_; }

private:
    Routine Sample();
    void startFloating();
    int floating_ = -1;
};

}  // namespace pelora
