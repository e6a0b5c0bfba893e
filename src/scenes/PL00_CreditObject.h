#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace pelora {

// The credits scene: one of the two endings, faded in with its texts while the credits music
// plays, then the panel of buttons.
class PL00_CreditObject : public Behaviour {
    PELORA_BEHAVIOUR(PL00_CreditObject)
public:
    float startTime = 0;  // game time at which the fade-in began
    int fadeTime = 4;     // seconds the fade-in takes
    Color alpha{1, 1, 1, 0};  // only its opacity is used: the current fade value
    std::string fadeStart;
    std::vector<GameObject*> fadeInObj;  // each one's picture and its direct children's texts fade
    GameObject* NomalEndObj = nullptr;
    GameObject* BonusEndObj = nullptr;
    Image* NomalEnd = nullptr;
    Image* BonusEnd = nullptr;
    GameObject* BackPanel00 = nullptr;
    bool isFadIn = false;
    // When the credits have run and btnVisibleBack shows the buttons: seconds after the scene
    // starts (0 or less: only a control of the scene calls it).
    float backPanelDelay = 7;

    // Held for the scene; nothing operates on them.
    GameObject* BounsMovie = nullptr;
    GameObject* videoToPlay = nullptr;
    GameObject* renderTexture = nullptr;
    GameObject* CreditText = nullptr;
    GameObject* EndingPanel = nullptr;
    bool isReview = true;

    void Start() override;
    void Update() override;

    void DelayMethod();
    void btnVisibleBack();

private:
    void setEndingPictures();
    void applyAlpha(float a);
};

}  // namespace pelora
