/*
 * Runs the in-game menu: its panels, the hints paid with coins or a video, the exits to other
 * scenes and sharing. Three coin flows share their steps through CoinFlow, a set of member
 * pointers, so one helper serves each step: open, pay, close after paying, or cancel. A video hint
 * starts in LoadReward, which raises isStartReward; Update then polls the ad object until the
 * video has closed, and hintRewarded opens the hint and ends the polling. The coin count lives in
 * the engine's store, and describe publishes methods as named ops, which Invoke relies on.
 */
#include "game/PL00_MenuObject.h"

#include <filesystem>
#include <fstream>

#include "ads/AdMobReward.h"
#include "audio/PL00_SoundManager.h"
#include "device/ReviewBtnObject.h"
#include "game/PL00_GameObject.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/FadeManager.h"

namespace pelora {

using Self = PL00_MenuObject;

// Publishes fields and ops under string names. The strings have to match what refers to them:
// delayLoadingpanel, for one, invokes closeNowLoading by name, so renaming an op here alone breaks
// that call.
void PL00_MenuObject::describe(ClassBuilder<PL00_MenuObject>& c) {
    c.field("GameObj", &Self::GameObj)
        .field("menuCanvas", &Self::menuCanvas)
        .field("hintCanvas", &Self::hintCanvas)
        .field("HintConfirm", &Self::HintConfirm)
        .field("Hint00BtnObj", &Self::Hint00BtnObj)
        .field("Hint02BtnObj", &Self::Hint02BtnObj)
        .field("BonusTextObj00", &Self::BonusTextObj00)
        .field("normalTextObj00", &Self::normalTextObj00)
        .field("volumeCanvas", &Self::volumeCanvas)
        .field("nativeCanvas", &Self::nativeCanvas)
        .field("CoinConfirmPanel", &Self::CoinConfirmPanel)
        .field("CoinOrAdsPanel", &Self::CoinOrAdsPanel)
        .field("CoinUsedPanel", &Self::CoinUsedPanel)
        .field("Color_CoinHintButton", &Self::Color_CoinHintButton)
        .field("OwnershipCoinText", &Self::OwnershipCoinText)
        .field("AnserCoinConfirmPanel", &Self::AnserCoinConfirmPanel)
        .field("AnserCoinOrAdsPanel", &Self::AnserCoinOrAdsPanel)
        .field("AnserCoinUsedPanel", &Self::AnserCoinUsedPanel)
        .field("AnserColor_CoinHintButton", &Self::AnserColor_CoinHintButton)
        .field("AnserOwnershipCoinText", &Self::AnserOwnershipCoinText)
        .field("Hint01CoinConfirmPanel", &Self::Hint01CoinConfirmPanel)
        .field("Hint01CoinOrAdsPanel", &Self::Hint01CoinOrAdsPanel)
        .field("Hint01CoinUsedPanel", &Self::Hint01CoinUsedPanel)
        .field("Hint01Color_CoinHintButton", &Self::Hint01Color_CoinHintButton)
        .field("Hint01OwnershipCoinText", &Self::Hint01OwnershipCoinText)
        .field("nowLoadingPanel", &Self::nowLoadingPanel)
        .field("HintImagePanel", &Self::HintImagePanel)
        .field("HintObjectPanel", &Self::HintObjectPanel)
        .field("HintImageBackPanel", &Self::HintImageBackPanel)
        .field("HintImageBonusBackPanel", &Self::HintImageBonusBackPanel)
        .field("InternetNG", &Self::InternetNG)
        .field("isStartReward", &Self::isStartReward);
    c.op("closeBtn", &Self::closeBtn)
        .op("openVolCanvas", &Self::openVolCanvas)
        .op("closeVolCanvas", &Self::closeVolCanvas)
        .op("OpenHintImagePanel", &Self::OpenHintImagePanel)
        .op("CloseHintImagePanel", &Self::CloseHintImagePanel)
        .op("OpenHintObjectPanel", &Self::OpenHintObjectPanel)
        .op("CloseHintObjectPanel", &Self::CloseHintObjectPanel)
        .op("HintYesBtn", &Self::HintYesBtn)
        .op("AnswerBtn", &Self::AnswerBtn)
        .op("Hint01Btn", &Self::Hint01Btn)
        .op("HintNoBtn", &Self::HintNoBtn)
        .op("Color_CoinHint_Btn", &Self::Color_CoinHint_Btn)
        .op("AnserColor_CoinHint_Btn", &Self::AnserColor_CoinHint_Btn)
        .op("Hint01Color_CoinHint_Btn", &Self::Hint01Color_CoinHint_Btn)
        .op("Color_CoinUsedCloseButton", &Self::Color_CoinUsedCloseButton)
        .op("AnserColor_CoinUsedClose_Btn", &Self::AnserColor_CoinUsedClose_Btn)
        .op("Hint01Color_CoinUsedClose_Btn", &Self::Hint01Color_CoinUsedClose_Btn)
        .op("Color_CoinCloseButton", &Self::Color_CoinCloseButton)
        .op("AnserColor_CoinCloseButton", &Self::AnserColor_CoinCloseButton)
        .op("Hint01Color_CoinCloseButton", &Self::Hint01Color_CoinCloseButton)
        .op("LoadReward", &Self::LoadReward)
        .op("hintCloseBtn", &Self::hintCloseBtn)
        .op("ngCloseBtn", &Self::ngCloseBtn)
        .op("goTitleBtn", &Self::goTitleBtn)
        .op("goSelectBtn", &Self::goSelectBtn)
        .op("goReviewBtn", &Self::goReviewBtn)
        .op("shareBtn", &Self::shareBtn)
        .op("LINEBtn", &Self::LINEBtn)
        .op("hintBtn", &Self::hintBtn)
        .op("Color_AdHint_Btn", &Self::Color_AdHint_Btn)
        .op("ShowReward01", &Self::ShowReward01)
        .op("LoadReward01", &Self::LoadReward01)
        .op("delayLoadingpanel", &Self::delayLoadingpanel)
        .op("showObject", &Self::showObject)
        .op("hideObject", &Self::hideObject)
        .op("ShowReward", &Self::ShowReward)
        .op("hintVisble", &Self::hintVisble)
        .op("closeNowLoading", &Self::closeNowLoading)
        .op("visibleNow", &Self::visibleNow)
        .op("unvisibleNow", &Self::unvisibleNow);
}
PELORA_REGISTER(PL00_MenuObject);

// The order is confirm panel, coins-or-video panel, paid panel, pay button, coin label. The
// entries are used as the same kind of member pointer, so two swapped ones can compile and show
// the wrong object.
const PL00_MenuObject::CoinFlow PL00_MenuObject::kHint = {&Self::CoinConfirmPanel, &Self::CoinOrAdsPanel, &Self::CoinUsedPanel,
                                                          &Self::Color_CoinHintButton, &Self::OwnershipCoinText};
const PL00_MenuObject::CoinFlow PL00_MenuObject::kAnser = {&Self::AnserCoinConfirmPanel, &Self::AnserCoinOrAdsPanel,
                                                           &Self::AnserCoinUsedPanel, &Self::AnserColor_CoinHintButton,
                                                           &Self::AnserOwnershipCoinText};
const PL00_MenuObject::CoinFlow PL00_MenuObject::kHint01 = {&Self::Hint01CoinConfirmPanel, &Self::Hint01CoinOrAdsPanel,
                                                            &Self::Hint01CoinUsedPanel, &Self::Hint01Color_CoinHintButton,
                                                            &Self::Hint01OwnershipCoinText};

// The caller appends the number straight after the colon, so 3 coins read as Coins:3 in the
// default case, which also covers the languages not listed.
std::string strHaveCoin(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Arabic: return "عملات معدنية:";
        case SystemLanguage::Japanese: return "所有ワンコイン:";
        case SystemLanguage::Korean: return "소유 동전:";
        case SystemLanguage::Portuguese: return "Moedas:";
        case SystemLanguage::Russian: return "монета:";
        case SystemLanguage::Spanish: return "Monedas:";
        case SystemLanguage::ChineseSimplified: return "拥有的硬币:";
        case SystemLanguage::ChineseTraditional: return "擁有的硬幣:";
        default: return "Coins:";
    }
}

// ---- helpers ----

void PL00_MenuObject::playDecision() {
    if (auto* sound = PL00_SoundManager::Instance()) sound->PlayDecisionAudio();
}

// Takes null quietly, so a panel the scene leaves unset is skipped and the rest of a handler still
// runs.
void PL00_MenuObject::setShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The volume and hint image panels use this to hide nativeCanvas while they are open.
bool PL00_MenuObject::onIPhone() const { return engine().os().platform() == Platform::IPhonePlayer; }

bool PL00_MenuObject::inBonusStage() const { return engine().store().GetInt("PL00_BonusGame") == 1; }

void PL00_MenuObject::fadeTo(const std::string& scene) {
    if (auto* fade = FadeManager::Instance()) fade->LoadScene(scene, 1.0f);
    // Without the fade manager (it comes with the first scene) the way out still works, unfaded.
    else engine().LoadScene(scene);
}

// ---- start and the video check ----

void PL00_MenuObject::Start() {
    // In the bonus stage both hint buttons go and the bonus text replaces the normal one.
    bool bonus = inBonusStage();
    setShown(Hint02BtnObj, !bonus);
    setShown(Hint00BtnObj, !bonus);
    setShown(BonusTextObj00, bonus);
    setShown(normalTextObj00, !bonus);
    if (GameObj) gameManager = GameObj->GetComponent<PL00_GameObject>();
    if (!gameManager) LogError("PL00_MenuObject: GameObj carries no PL00_GameObject");
    // An unset field falls back to the first object of that name in the scene; with none,
    // OpenHintImagePanel logs the lack.
    if (!HintImagePanel)
        if (Scene* s = gameObject().scene(); s && !s->all("HintImagePanel").empty()) HintImagePanel = s->all("HintImagePanel").front();
    // Remembered because closeNowLoading slides the panel away from this height; visibleNow needs
    // the value to bring it back.
    if (nowLoadingPanel) nowLoadingY_ = nowLoadingPanel->rect().localPosition().y;
}

// Does nothing until LoadReward sets isStartReward. From then on each frame asks whether a video
// is loaded, to show it, or has closed, to take down the cover and give the hint.
void PL00_MenuObject::Update() {
    // Inside the editor no ad network runs, so there is no video to wait for.
    if (engine().os().platform() == Platform::Editor || !isStartReward) return;
    AdMobReward* ads = AdMobReward::Instance();
    if (!ads) return;
    if (ads->isRwardLoadedHint()) ShowReward();
    if (ads->isHintAdClose) {
        // Cleared first so one closed video gives one hint; the next frame no longer sees it.
        ads->isHintAdClose = false;
        closeNowLoading();
        hintRewarded();
    }
}

// ---- the menu's own panels ----

void PL00_MenuObject::closeBtn() {
    playDecision();
    setShown(menuCanvas, false);
}

void PL00_MenuObject::openVolCanvas() {
    playDecision();
    setShown(volumeCanvas, true);
    if (onIPhone()) setShown(nativeCanvas, false);
}

void PL00_MenuObject::closeVolCanvas() {
    playDecision();
    setShown(volumeCanvas, false);
    if (onIPhone()) setShown(nativeCanvas, true);
}

void PL00_MenuObject::OpenHintImagePanel() {
    playDecision();
    // Logged but not returned from: the back panel still opens, and setShown does nothing with the
    // null.
    if (!HintImagePanel) LogError("PL00_MenuObject: the scene has no HintImagePanel to open");
    setShown(HintImagePanel, true);
    setShown(inBonusStage() ? HintImageBonusBackPanel : HintImageBackPanel, true);
    if (onIPhone()) setShown(nativeCanvas, false);
}

void PL00_MenuObject::CloseHintImagePanel() {
    playDecision();
    setShown(HintImagePanel, false);
    // Both back panels are hidden without asking for the stage; hiding the one that was not open
    // changes nothing.
    setShown(HintImageBackPanel, false);
    setShown(HintImageBonusBackPanel, false);
    if (onIPhone()) setShown(nativeCanvas, true);
}

void PL00_MenuObject::OpenHintObjectPanel() { setShown(HintObjectPanel, true); }
void PL00_MenuObject::CloseHintObjectPanel() { setShown(HintObjectPanel, false); }
void PL00_MenuObject::showObject(GameObject* o) { setShown(o, true); }
void PL00_MenuObject::hideObject(GameObject* o) { setShown(o, false); }

// ---- the coin hint flows ----

void PL00_MenuObject::openCoinFlow(const CoinFlow& f) {
    playDecision();
    setShown(HintConfirm, false);
    setShown(this->*f.confirm, true);
    int coins = engine().store().GetInt(kCoinKey);
    // Both the label object and its text component may be missing; the flow then opens without
    // showing a count.
    if (GameObject* t = this->*f.coinText)
        if (Text* label = t->text()) label->text = strHaveCoin(engine().os().systemLanguage()) + std::to_string(coins);
    // Fewer than two coins cannot pay: the video is the only way then.
    if (coins <= 1) setShown(this->*f.payButton, false);
    else setShown(this->*f.payButton, true);
    setShown(this->*f.orAds, true);
}

// Hides the choice, pops up the paid panel and writes the reduced count. The hint itself is not
// opened here; closeUsed does that when the player dismisses the paid panel, if the flow asks for
// it.
void PL00_MenuObject::payCoins(const CoinFlow& f) {
    playDecision();
    Store& store = engine().store();
    int coins = store.GetInt(kCoinKey);
    // The button is hidden below the price; a tap that reaches it anyway must not run the count
    // below zero.
    if (coins < kHintPrice) {
        LogWarning("PL00_MenuObject: " + std::to_string(coins) + " coins cannot pay a hint of " + std::to_string(kHintPrice));
        return;
    }
    setShown(this->*f.orAds, false);
    if (GameObject* used = this->*f.used) {
        // Starts almost invisible, overshoots to 1.2 in 0.4 s and settles at 1 in another 0.3 s.
        // The size is set before the panel is shown so that it does not appear at full size first.
        used->rect().localScale = {0.01f, 0.01f, 0.01f};
        used->SetActive(true);
        auto seq = tween::MakeSequence(engine());
        seq->Append(tween::Scale(*used, Vec3{1.2f, 1.2f, 0}, 0.4)).Append(tween::Scale(*used, Vec3{1, 1, 0}, 0.3));
    }
    // Outside the panel block, so the price is taken even if the flow has no paid panel. A count
    // equal to the price leaves 0.
    store.SetInt(kCoinKey, coins - kHintPrice);
    store.Save();
}

// thenHint separates the flows: kAnser and kHint01 go on to hintCanvas, while kHint only closes
// its panels.
void PL00_MenuObject::closeUsed(const CoinFlow& f, bool thenHint) {
    playDecision();
    setShown(this->*f.used, false);
    setShown(this->*f.confirm, false);
    if (thenHint) setShown(hintCanvas, true);
}

void PL00_MenuObject::closeCoinFlow(const CoinFlow& f) {
    playDecision();
    setShown(this->*f.confirm, false);
    setShown(this->*f.orAds, false);
}

void PL00_MenuObject::HintYesBtn() { openCoinFlow(kHint); }
void PL00_MenuObject::AnswerBtn() { openCoinFlow(kAnser); }
void PL00_MenuObject::Hint01Btn() { openCoinFlow(kHint01); }

void PL00_MenuObject::HintNoBtn() {
    playDecision();
    setShown(HintConfirm, false);
    setShown(nativeCanvas, true);
}

void PL00_MenuObject::Color_CoinHint_Btn() { payCoins(kHint); }
void PL00_MenuObject::AnserColor_CoinHint_Btn() { payCoins(kAnser); }
void PL00_MenuObject::Hint01Color_CoinHint_Btn() { payCoins(kHint01); }
void PL00_MenuObject::Color_CoinUsedCloseButton() { closeUsed(kHint, false); }
void PL00_MenuObject::AnserColor_CoinUsedClose_Btn() { closeUsed(kAnser, true); }
void PL00_MenuObject::Hint01Color_CoinUsedClose_Btn() { closeUsed(kHint01, true); }
void PL00_MenuObject::Color_CoinCloseButton() { closeCoinFlow(kHint); }
void PL00_MenuObject::AnserColor_CoinCloseButton() { closeCoinFlow(kAnser); }

// Not a one-liner like its two siblings because it also brings nativeCanvas back.
void PL00_MenuObject::Hint01Color_CoinCloseButton() {
    closeCoinFlow(kHint01);
    setShown(nativeCanvas, true);
}

// ---- the video of the coin hint flow ----

void PL00_MenuObject::LoadReward() {
    if (AdMobReward::rewardsWithoutVideos()) {
        // No video to wait for: the cover the button has just put up goes before it is drawn,
        // and the hint shows as after a finished video. The music never stopped.
        unvisibleNow();
        // This path does not raise isStartReward, so Update is not needed and the hint opens right
        // here.
        hintRewarded();
        return;
    }
    AdMobReward* ads = AdMobReward::Instance();  // logs its absence
    if (!ads) return;
    // Raised before the request, so Update watches for the video from its next run, however fast
    // the load is.
    isStartReward = true;
    ads->LoadRewardedHintAd();
}

// Common end of both ways through LoadReward, with or without a video. Lowering isStartReward
// stops the polling in Update until the next LoadReward.
void PL00_MenuObject::hintRewarded() {
    hintVisble();
    isStartReward = false;
}

void PL00_MenuObject::ShowReward() {
    if (auto* ads = AdMobReward::Instance()) ads->ShowRewardedAdHint();
}

void PL00_MenuObject::hintVisble() { setShown(hintCanvas, true); }

// Closes the cover after 0.6 s through the op name, which has to stay registered in describe.
void PL00_MenuObject::delayLoadingpanel() { Invoke("closeNowLoading", 0.6); }

void PL00_MenuObject::closeNowLoading() {
    // The music goes on from where the video paused it.
    if (auto* sound = PL00_SoundManager::Instance()) sound->music().UnPause();
    if (auto* ads = AdMobReward::Instance()) ads->isNowLoadingManager = false;
    // Checked after the music and the ad flag, which have to be restored even when the scene has
    // no cover panel.
    if (!nowLoadingPanel) return;
    // The cover slides to -1571 and is switched off when the slide ends; it stays at that height
    // until visibleNow resets it.
    tween::LocalMoveY(*nowLoadingPanel, -1571, 0.6)->OnComplete([this] { unvisibleNow(); });
}

void PL00_MenuObject::visibleNow() {
    if (!nowLoadingPanel) return;
    Vec3 p = nowLoadingPanel->rect().localPosition();
    // The slide changed y alone, so x and z are kept.
    nowLoadingPanel->rect().setLocalPosition({p.x, nowLoadingY_, p.z});
    nowLoadingPanel->SetActive(true);
}

void PL00_MenuObject::unvisibleNow() { setShown(nowLoadingPanel, false); }

void PL00_MenuObject::hintCloseBtn() {
    playDecision();
    engine().store().SetInt("isHint", 0);
    Log("nullCheckですよ");
    setShown(hintCanvas, false);
}

void PL00_MenuObject::ngCloseBtn() {
    playDecision();
    setShown(InternetNG, false);
}

// ---- ways out ----

void PL00_MenuObject::goTitleBtn() {
    playDecision();
    Log("goTitleBtn");
    fadeTo("PL00_TitleScene");
}

void PL00_MenuObject::goSelectBtn() {
    playDecision();
    engine().UnloadUnusedAssets();
    fadeTo("SelectScene");
}

void PL00_MenuObject::goReviewBtn() {
    playDecision();
    openReviewPage(engine());
}

void PL00_MenuObject::LINEBtn() {
    playDecision();
    // The address comes from the deployment settings; an empty one is logged and nothing is
    // opened.
    const std::string& url = engine().settings().deployment.get("lineUrl");
    if (url.empty()) {
        LogError("PL00_MenuObject: the deployment sets no lineUrl; the LINE page cannot open");
        return;
    }
    engine().os().OpenURL(url);
}

// ---- sharing ----

std::string PL00_MenuObject::imagePath() const { return engine().os().persistentDataPath() + "/Icon_Android.png"; }

void PL00_MenuObject::shareBtn() {
    playDecision();
    StartCoroutine(shareRoutine());
}

Routine PL00_MenuObject::shareRoutine() {
    co_await EndOfFrame{};
    Store& store = engine().store();
    // The title writes the share text at every start; a store that never saw the title still
    // shares the deployment's text.
    std::string text = store.HasKey("TwitterText") ? store.GetString("TwitterText") : engine().settings().deployment.get("shareText");
    std::string path = imagePath();
    // With an error code, exists reports a failed check as false instead of throwing, which here
    // leads to writing the picture again.
    std::error_code ec;
    // The picture is copied out of the package once; later shares find the file in place.
    if (!std::filesystem::exists(path, ec)) {
        auto icon = engine().loadResourceSprite("Icon_Android");  // logs when the package lacks it
        std::string why;
        // Stays null when the sprite or its picture data is missing or the read fails; the share
        // then goes on without a picture.
        std::shared_ptr<const Bytes> file = icon && icon->png ? icon->png->bytes(why) : nullptr;
        if (icon && icon->png && !file) LogError("PL00_MenuObject: the share picture cannot be read: " + why);
        if (file) {
            Log("Success");
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file->data()), std::streamsize(file->size()));
            // Closed before the test below, because buffered data may fail to be written only at
            // this point.
            out.close();
            if (!out) {
                LogError("PL00_MenuObject: cannot write the share picture " + path);
                // A half-written file has to go, or the next share would find it by exists and
                // send it.
                std::filesystem::remove(path, ec);
            }
        }
    }
    if (!std::filesystem::exists(path, ec)) path.clear();  // the text goes out without a picture
    Log("filePath:" + path);
    engine().os().Share(text, "", path);
}

}  // namespace pelora
