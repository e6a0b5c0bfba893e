#pragma once
// The title screen: the once-per-start set-up (frame rate, the share and review settings, the
// first-launch notice, the one-time clearing of the content cache), the intro (the cover fades,
// the background sharpens in thirteen steps, the buttons appear), and the title's buttons and
// panels: new game, continue, starting over, volumes, consent, the tracking prompt and the
// maker's pages. New game and continue go through the loading scene, which fetches the content.
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace pelora {

class PL00_TitleManager : public Behaviour {
    PELORA_BEHAVIOUR(PL00_TitleManager)
public:
    GameObject* startbtn = nullptr;
    GameObject* loadbtn = nullptr;
    GameObject* ConfirmCanvas = nullptr;
    GameObject* volumeCanvas = nullptr;
    GameObject* GDPR_Popup = nullptr;
    GameObject* InitPanel = nullptr;
    GameObject* InitImage = nullptr;
    GameObject* PopupCanvas = nullptr;
    GameObject* TitleImage = nullptr;
    GameObject* StartFadeinPanel = nullptr;
    GameObject* bokashiImage = nullptr;
    int blurCt = 200;
    // Held for the scene; the manager does not operate on them.
    GameObject* ContinueBtn = nullptr;
    GameObject* EndingSelectButton = nullptr;
    GameObject* background = nullptr;
    GameObject* TitlePanel = nullptr;
    GameObject* BtnPanel = nullptr;
    GameObject* Bokashipanel = nullptr;

    // What starts the intro and when (the scene's animation event): an operation of this
    // class ("vokasiinvisible" or "FadeinTitle") after introDelay seconds; empty: nothing.
    std::string introStart = "vokasiinvisible";
    float introDelay = 0;
    // Operations called, in order, once the intro has shown the buttons (the scene asks for
    // the consent check there); the iPhone list runs before it on iPhones only.
    std::vector<std::string> onButtonsShown;
    std::vector<std::string> onButtonsShownIPhone;

    void Start() override;

    // The buttons and animation events.
    void startBtn();
    void selectBtn();
    void cofirmStartBtn();
    void NoBtn();
    void openVolCanvas();
    void closeVolCanvas();
    void goOtherApp();
    void LINEBtn();
    void OnUserClickPrivacyPolicy();
    void CheckForGDPR();
    void OnUserClickAccept();
    void OnUserClickCancel();
    void CheckForPopup();
    void hogehoge();
    void visiblePanel();
    void CloseInitPanel();
    void vokasiinvisible();
    void StartFAdeinPanel();
    void blurdonw();
    void movie_title();
    void visibleButton();
    void FadeinTitle();
    void BackScene();
    void NextScene();
    void DeletePrefas();
    void DeletePlayerPrefsWithSuffix(const std::string& baseKey, int times);
    void SaveDataInitialize();
    void ApptrackingHoge();

    // The keys DeletePrefas removes one by one, in its order (the hint flags come after them).
    static const std::vector<std::string>& savedGameKeys();
    static const std::vector<std::string>& hintFlagPrefixes();

private:
    void storeDeploymentTexts();
    void firstLaunch();
    void clearCacheOnce();
    void prepareFirstAd();
    void decisionSound();
    void clearContentCache();
    void fadeTo(const std::string& scene, float seconds);
    void setBlur(int strength);
    void openAddress(const char* setting);
    static void show(GameObject* o, bool on);
};

}  // namespace pelora
