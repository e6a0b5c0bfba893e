/*
 * Answers button presses with the decision sound, then either fades to another scene or opens a
 * page whose address comes from the deployment settings. Without a sound manager a press is
 * silent, and without a FadeManager the scene stays.
 */
#include "scenes/PL00_TitleBackBtnObject.h"

#include "audio/PL00_SoundManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/FadeManager.h"

namespace pelora {

void PL00_TitleBackBtnObject::describe(ClassBuilder<PL00_TitleBackBtnObject>& c) {
    c.op("pushTitleBackBtn", &PL00_TitleBackBtnObject::pushTitleBackBtn)
        .op("goBonusBtn", &PL00_TitleBackBtnObject::goBonusBtn)
        .op("goOtherApp", &PL00_TitleBackBtnObject::goOtherApp)
        .op("goLineBtn", &PL00_TitleBackBtnObject::goLineBtn);
}
PELORA_REGISTER(PL00_TitleBackBtnObject);

void PL00_TitleBackBtnObject::decisionSound() {
    if (PL00_SoundManager* s = PL00_SoundManager::Instance()) s->PlayDecisionAudio();
}

void PL00_TitleBackBtnObject::fadeTo(const std::string& scene, float seconds) {
    // LoadScene drops a request made during a running fade, so a second tap does nothing more. The
    // time counts for each half: 1.6 means about 1.6 s to full cover and as long to clear.
    if (FadeManager* f = FadeManager::Instance()) f->LoadScene(scene, seconds);
}

// key is the setting's name, not an address. An empty setting is logged and nothing opens.
void PL00_TitleBackBtnObject::openSetting(const char* key) {
    const std::string& url = engine().settings().deployment.get(key);
    if (url.empty()) {
        LogError(std::string("PL00_TitleBackBtnObject: the deployment setting \"") + key +
                 "\" is empty; there is no page to open");
        return;
    }
    engine().os().OpenURL(url);
}

void PL00_TitleBackBtnObject::pushTitleBackBtn() {
    decisionSound();
    engine().UnloadUnusedAssets();
    fadeTo(kTitleScene, 1.6f);
}

void PL00_TitleBackBtnObject::goBonusBtn() {
    Log("ボーナス");
    decisionSound();
    engine().UnloadUnusedAssets();
    // Not saved here: the game scene that starts next reads it from the same process's store.
    engine().store().SetInt("PL00_BonusGame", 1);
    // The flag is in the store before the fade begins, so the game scene finds it when it starts
    // under the cover.
    fadeTo(kGameScene, 0.5f);
}

void PL00_TitleBackBtnObject::goOtherApp() {
    decisionSound();
    engine().UnloadUnusedAssets();
    openSetting("otherGamesUrl");
}

void PL00_TitleBackBtnObject::goLineBtn() {
    decisionSound();
    openSetting("lineUrl");
}

}  // namespace pelora
