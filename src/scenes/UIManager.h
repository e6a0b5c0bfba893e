#pragma once
#include "platform/Behaviour.h"

namespace pelora {

// The advertising-settings menu: its button forgets the consent answer and starts the game
// over from its first scene, where the question is asked again.
class UIManager : public Behaviour {
    PELORA_BEHAVIOUR(UIManager)
public:
    GameObject* panelMenu = nullptr;

    void Awake() override;
    void ShowMenu();
    void HideMenu();
    void OnUserClickAdsSettings();
};

}  // namespace pelora
