/*
 * Puts a consent check and a scene switch on two timers. If no answer is stored, CheckForGDPR
 * stops game time, which holds back StartGame until answer stores the choice and sets time going
 * again.
 */
#include "scenes/Loading.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void Loading::describe(ClassBuilder<Loading>& c) {
    c.field("loadingDelay", &Loading::loadingDelay)
        .field("GDPR_Popup", &Loading::GDPR_Popup)
        .field("privacyPolicyUrl", &Loading::privacyPolicyUrl)
        .op("CheckForGDPR", &Loading::CheckForGDPR)
        .op("OnUserClickAccept", &Loading::OnUserClickAccept)
        .op("OnUserClickCancel", &Loading::OnUserClickCancel)
        .op("OnUserClickPrivacyPolicy", &Loading::OnUserClickPrivacyPolicy)
        .op("StartGame", &Loading::StartGame);
}
PELORA_REGISTER(Loading);

void Loading::Start() {
    Invoke("CheckForGDPR", 1);
    // Has to be longer than the 1 s above for the question to come first. With 2, one second of
    // waiting is left after the answer.
    Invoke("StartGame", loadingDelay);
}

void Loading::CheckForGDPR() {
    // The default -1 means no answer yet; accepting stores 0 and refusing 1.
    if (engine().store().GetInt("npa", -1) != -1) return;
    if (GDPR_Popup) GDPR_Popup->SetActive(true);
    engine().setTimeScale(0);
}

void Loading::answer(int npa) {
    engine().store().SetInt("npa", npa);
    engine().store().Save();
    if (GDPR_Popup) GDPR_Popup->SetActive(false);
    engine().setTimeScale(1);
}

void Loading::OnUserClickAccept() { answer(0); }
void Loading::OnUserClickCancel() { answer(1); }

void Loading::OnUserClickPrivacyPolicy() {
    if (privacyPolicyUrl.empty()) return LogWarning("Loading: no privacy-policy address is set");
    engine().os().OpenURL(privacyPolicyUrl);
}

void Loading::StartGame() { engine().LoadScene(0); }

}  // namespace pelora
