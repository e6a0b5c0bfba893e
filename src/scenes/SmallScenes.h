#pragma once
#include "platform/Behaviour.h"

namespace pelora {

// The scenes the game passes through without a story of their own ("NowLoadingScene",
// "SelectScene", "Scenes/ZV_GameScene", "SampleScene"): a notice and a way back to the title.
// The back button itself is PL00_TitleBackBtnObject's pushTitleBackBtn.
class SmallSceneObject : public Behaviour {
    PELORA_BEHAVIOUR(SmallSceneObject)
public:
    // Shown after nextAfter seconds (for the loading notice: the object that starts the
    // background load); none: the scene only waits for its back button.
    GameObject* nextObject = nullptr;
    float nextAfter = 1;

    void Start() override;
    void showNext();
    // The back button calls this first, so that nothing starts under the fade.
    void stayHere();
};

}  // namespace pelora
