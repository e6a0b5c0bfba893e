#pragma once
// The hint panel: for the milestone the player has reached, up to three step buttons (a first
// hint, where the answer is, the answer). A step opens by a rewarded video, from our own
// primary-network videos or else from the second network, and stays open for good; an open step
// shows its text and pictures in the detail panel, and a picture enlarges when tapped.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hints/HintCsv.h"
#include "hints/HintManager.h"
#include "platform/Behaviour.h"
#include "platform/ads/MobileAds.h"

namespace pelora {

class PL00_HintImageManger : public Behaviour {
    PELORA_BEHAVIOUR(PL00_HintImageManger)
public:
    static constexpr const char* kMilestoneKey = "PL00_HintCt";
    static constexpr const char* kBonusKey = "PL00_BonusGame";
    static constexpr const char* kWatchedKeyPrefix = "PL00_HintAdWatched_";
    static constexpr const char* kBadge = "Panel_Play_Movie";
    // Where the loading cover waits below the screen, and how long it takes to come and go.
    static constexpr float kCoverHiddenY = -1571;
    static constexpr double kCoverSeconds = 0.6;
    // The enlarged picture and its Close button, on the detail's card (700 x 1000).
    static constexpr Vec2 kEnlargedSize{460, 818};
    static constexpr Vec2 kEnlargedPosition{0, 60};
    static constexpr Vec2 kEnlargedClosePosition{0, -420};

    // ---- the scene's objects ----
    GameObject* hintButtonPrefab = nullptr;  // a step button: button, image, a label, badge "Panel_Play_Movie"
    GameObject* hintButtonParent = nullptr;
    GameObject* HintImageCSVBackPanel = nullptr;  // the detail panel, with its child "csvText"
    GameObject* csvButtonPrefab = nullptr;        // a picture button: button and image
    GameObject* csvButtonParent = nullptr;
    Button* closeButton = nullptr;
    GameObject* animatedPanel = nullptr;
    GameObject* animatedImage = nullptr;  // an object with an image
    GameObject* animatedCloseButton = nullptr;
    GameObject* nowLoadingPanel = nullptr;
    GameObject* HintImageInterneNG = nullptr;
    Button* Color_NGCloseBtn = nullptr;
    GameObject* HintImageBonusBackPanel = nullptr;

    // ---- state ----
    std::vector<std::shared_ptr<mobileads::RewardedAd>> rewardedAds;
    std::map<std::string, bool> adWatched;  // "{file}_{milestone}": unlocked
    std::vector<GameObject*> hintButtons;   // the step buttons of the row, in creation order
    std::unique_ptr<HintManager> hintManager;
    HintRows hintFromCSV00, hintFromCSV01, hintFromCSV02, skipHints;
    int previousHintCt = -1;
    std::vector<std::string> csvFileNames;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- the tables ----
    HintRows LoadHintFromCSV(const std::string& text);
    int CheckSkipCondition(int currentHintCt);

    // ---- the row of step buttons ----
    void InitializeFirstEvent();
    void ClearHintButtons();
    void CreateHintButton(const HintRows& rows, int milestone, float x, float y, const std::string& fileName,
                          int stepIndex);
    void UpdateHintButtons(int rule, int unlockedStep, int milestone);
    void OnHintButtonClicked(const HintRow& row, GameObject* button, const std::string& fileName, int stepIndex);

    // ---- the panels ----
    void ShowHintImageCSVBackPanel(const HintRow& row);
    void CloseHintImageCSVBackPanel();
    void OnCSVButtonClicked(GameObject* picture);
    void CloseanimatedPanel();
    void ShowLoadingPanel(std::function<void()> whenInPlace);
    void HideLoadingPanel();
    void ShowHintImageInterneNG();
    void CloseHintImageInterneNG();
    void ShowPanelPlayMovie(GameObject* button);
    void HidePanelPlayMovie(GameObject* button);

    void LoadRewardedAd(int buttonIndex);

    static std::string InsertLineBreaks(const std::string& text, int charactersPerLine);
    static std::string GetDefaultButtonText(int stepIndex);
    // The step's name on a system of any other language than Japanese.
    static std::string englishButtonText(int stepIndex);

    // ---- for tests and scripts ----
    // The step button of a step index (0 .. 2) in the current row, or null.
    GameObject* stepButton(int stepIndex) const;
    bool isUnlocked(const std::string& fileName, int milestone) const;
    static std::string watchedKey(const std::string& fileName, int milestone);

private:
    struct StepButton {
        GameObject* button;
        int stepIndex;
        std::string fileName;
        HintRow row;
    };
    enum class StepState { Locked, Available, Unlocked };

    int milestone() const;
    bool japanese() const;
    void settleStates(int rule, int milestone);
    void setState(StepButton& step, StepState state);
    bool prerequisitesMet(int rule, int stepIndex, int milestone) const;
    bool recheckPasses(int rule, int stepIndex, int milestone) const;
    void onStepTapped(GameObject* button);
    void unlockStep(const std::string& fileName, int stepIndex, bool byVideo);
    void playFor(const StepButton& step, int milestone, int rule);
    void grant(const std::string& fileName, int stepIndex, int milestone, int rule);
    void giveUpUnlock(int stepIndex);
    void removePictureButtons();
    void playDecision();
    Routine preload();
    Routine waitForSecondNetwork(std::string fileName, int stepIndex, int milestone, int rule);

    std::vector<StepButton> steps_;
    bool tablesLoaded_ = false;
    bool unlocking_ = false;  // a step's video flow runs: other step taps wait for it
    mobileads::CallbackGuard guard_;
    RoutineRef secondNetworkWait_;
};

}  // namespace pelora
