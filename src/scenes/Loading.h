#pragma once
#include <string>

#include "platform/Behaviour.h"

namespace pelora {

// A short wait in front of the first scene of the build, with the consent question on the way.
// The delayed calls run on game time, so the switch waits while the question holds the clock.
class Loading : public Behaviour {
    PELORA_BEHAVIOUR(Loading)
public:
    float loadingDelay = 2;
    GameObject* GDPR_Popup = nullptr;
    std::string privacyPolicyUrl;  // deployment: the privacy-policy page

    void Start() override;
    void CheckForGDPR();
    void OnUserClickAccept();
    void OnUserClickCancel();
    void OnUserClickPrivacyPolicy();
    void StartGame();

private:
    void answer(int npa);
};

}  // namespace pelora
