#pragma once
// The in-game menu's buttons: the hint panel, the volume settings, the coin hint flows (paid with
// two coins or a rewarded video), sharing, the review and LINE pages, and the ways out. The
// controller opens and closes the menu canvas itself (menuOpen / menuClose); this behaviour sits
// on an object of its own that is always active, so the video check runs whether the menu canvas
// is shown or not.
#include <string>

#include "platform/Behaviour.h"
#include "platform/OperatingSystem.h"

namespace pelora {

class PL00_GameObject;

// The label before the coin count, in the device's language.
std::string strHaveCoin(SystemLanguage language);

class PL00_MenuObject : public Behaviour {
    PELORA_BEHAVIOUR(PL00_MenuObject)
public:
    static constexpr const char* kCoinKey = "OneCoin";
    static constexpr int kHintPrice = 2;

    GameObject* GameObj = nullptr;
    GameObject* menuCanvas = nullptr;
    GameObject* hintCanvas = nullptr;
    GameObject* HintConfirm = nullptr;
    GameObject* Hint00BtnObj = nullptr;
    GameObject* Hint02BtnObj = nullptr;
    GameObject* BonusTextObj00 = nullptr;
    GameObject* normalTextObj00 = nullptr;
    GameObject* volumeCanvas = nullptr;
    GameObject* nativeCanvas = nullptr;
    GameObject* CoinConfirmPanel = nullptr;
    GameObject* CoinOrAdsPanel = nullptr;
    GameObject* CoinUsedPanel = nullptr;
    GameObject* Color_CoinHintButton = nullptr;
    GameObject* OwnershipCoinText = nullptr;
    GameObject* AnserCoinConfirmPanel = nullptr;
    GameObject* AnserCoinOrAdsPanel = nullptr;
    GameObject* AnserCoinUsedPanel = nullptr;
    GameObject* AnserColor_CoinHintButton = nullptr;
    GameObject* AnserOwnershipCoinText = nullptr;
    GameObject* Hint01CoinConfirmPanel = nullptr;
    GameObject* Hint01CoinOrAdsPanel = nullptr;
    GameObject* Hint01CoinUsedPanel = nullptr;
    GameObject* Hint01Color_CoinHintButton = nullptr;
    GameObject* Hint01OwnershipCoinText = nullptr;
    GameObject* nowLoadingPanel = nullptr;
    // The hint panel comes with the hint engineer's part of the scene; when the design leaves
    // the field unset it is found by its name, "HintImagePanel", at start.
    GameObject* HintImagePanel = nullptr;
    GameObject* HintObjectPanel = nullptr;
    GameObject* HintImageBackPanel = nullptr;
    GameObject* HintImageBonusBackPanel = nullptr;
    GameObject* InternetNG = nullptr;

    bool isStartReward = false;  // the coin hint flow waits for its video
    PL00_GameObject* gameManager = nullptr;

    void Start() override;
    void Update() override;

    // ---- buttons ----
    void closeBtn();
    void openVolCanvas();
    void closeVolCanvas();
    void OpenHintImagePanel();
    void CloseHintImagePanel();
    void OpenHintObjectPanel();
    void CloseHintObjectPanel();
    void HintYesBtn();
    void AnswerBtn();
    void Hint01Btn();
    void HintNoBtn();
    void Color_CoinHint_Btn();
    void AnserColor_CoinHint_Btn();
    void Hint01Color_CoinHint_Btn();
    void Color_CoinUsedCloseButton();
    void AnserColor_CoinUsedClose_Btn();
    void Hint01Color_CoinUsedClose_Btn();
    void Color_CoinCloseButton();
    void AnserColor_CoinCloseButton();
    void Hint01Color_CoinCloseButton();
    void LoadReward();
    void hintCloseBtn();
    void ngCloseBtn();
    void goTitleBtn();
    void goSelectBtn();
    void goReviewBtn();
    void shareBtn();
    void LINEBtn();
    void hintBtn() {}
    void Color_AdHint_Btn() {}
    void ShowReward01() {}
    void LoadReward01() {}
    void delayLoadingpanel();
    // Plain show / hide of a panel, for the scene's buttons (silent).
    void showObject(GameObject* o);
    void hideObject(GameObject* o);

    // ---- other operations ----
    void ShowReward();
    void hintVisble();
    void closeNowLoading();
    // Puts the loading cover back where the scene placed it and shows it (closeNowLoading
    // leaves it below the screen).
    void visibleNow();
    void unvisibleNow();
    std::string imagePath() const;

    Routine shareRoutine();

private:
    // One of the three coin flows: its panels and texts.
    struct CoinFlow {
        GameObject* PL00_MenuObject::*confirm;
        GameObject* PL00_MenuObject::*orAds;
        GameObject* PL00_MenuObject::*used;
        GameObject* PL00_MenuObject::*payButton;
        GameObject* PL00_MenuObject::*coinText;
    };
    static const CoinFlow kHint, kAnser, kHint01;
    // The hint's video has paid (or, without ad networks, was asked for): the hint shows.
    void hintRewarded();
    void openCoinFlow(const CoinFlow& f);
    void payCoins(const CoinFlow& f);
    void closeUsed(const CoinFlow& f, bool thenHint);
    void closeCoinFlow(const CoinFlow& f);
    void playDecision();
    void setShown(GameObject* o, bool shown);
    bool onIPhone() const;
    bool inBonusStage() const;
    void fadeTo(const std::string& scene);

    float nowLoadingY_ = 0;  // the cover's local y as the scene placed it
};

}  // namespace pelora
