#pragma once
// The primary network's full-screen formats for the whole run: two rewarded-video slots (the
// general one of the camera album, the hint one of the in-game menu), an interstitial and an
// app-open ad. It never drives the game: its callbacks set flags that the game's per-frame
// code polls and clears. The callbacks run on the main loop (the network hands them over).
#include <functional>
#include <memory>
#include <string>

#include "platform/Behaviour.h"
#include "platform/ads/MobileAds.h"

namespace pelora {

class AdMobReward : public Behaviour {
    PELORA_BEHAVIOUR(AdMobReward)
public:
    bool isRewardAfter = false;        // the general slot's video has just closed (for one second)
    bool isNowLoadingManager = false;  // a game menu is open: no app-open ad, no bottom banner on return
    GameObject* NetCheckCanvas = nullptr;
    bool isRewardReload = true;  // the general slot must be loaded before use
    std::shared_ptr<mobileads::RewardedAd> rewardedAd;
    bool isRewardReloadHint = true;  // the hint slot must be loaded before use
    bool isRewardFail = false;       // a rewarded load or show of either slot failed
    std::shared_ptr<mobileads::RewardedAd> rewardedAdHint;
    bool isHintAd = false;
    bool isHintAdClose = false;  // the hint slot's reward (or paid event) has arrived
    bool isCameraAd = false;
    bool isCameraAdClose = false;  // the general slot's reward (or paid event) has arrived
    std::shared_ptr<mobileads::InterstitialAd> interstitialAd;
    std::shared_ptr<mobileads::AppOpenAd> appOpenAd;

    // The remembered coordinator, else the first in the loaded scenes; none logs
    // "AdMobReward Instance Error".
    static AdMobReward* Instance();
    // The edition without ad networks (`--ads off`, or the deployment setting "ads": "off"):
    // there is no video to watch, so a rewarded unlock is given at once, through the same
    // reward path a finished video takes, and no loading cover goes up for it.
    static bool rewardsWithoutVideos();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void readAd();
    void LoadInterstitialAd();
    void ShowAd();
    void LoadRewardedAd();
    void ShowRewardedCameraAd();
    bool isRwardLoaded() const;
    bool getIsCameraClose() const;
    void setisCameraAdClose(bool v) { isCameraAdClose = v; }
    void LoadRewardedHintAd();
    void ShowRewardedAdHint();
    bool isRwardLoadedHint() const;
    bool getIsHintClose() const { return isHintAdClose; }
    void setisHintAdClose(bool v) { isHintAdClose = v; }
    bool getRewardFail() const { return isRewardFail; }
    void setRewardFail(bool v) { isRewardFail = v; }
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void OpenNetcheck();
    void CloseNetcheck();
    void hogehoge();  // the one-second end of isRewardAfter

private:
    int readNpa() const;
    void loadRewardedInto(std::shared_ptr<mobileads::RewardedAd>& slot, bool& reload,
                          void (AdMobReward::*subscribe)(mobileads::RewardedAd&));
    // How a format names itself in the load's log lines (the interstitial's failure is lower-case).
    struct LoadTexts {
        const char* failed;
        const char* loaded;
    };
    template <class Ad>
    void loadInto(std::shared_ptr<Ad>& slot, const std::string& id, LoadTexts texts,
                  void (AdMobReward::*subscribe)(Ad&), std::function<void()> failed = {});
    void subscribeGeneral(mobileads::RewardedAd& ad);
    void subscribeHint(mobileads::RewardedAd& ad);
    void subscribeInterstitial(mobileads::InterstitialAd& ad);
    void subscribeAppOpen(mobileads::AppOpenAd& ad);
    static void logReward(const mobileads::Reward& r);

    mobileads::CallbackGuard guard_;
    static AdMobReward* remembered_;
};

}  // namespace pelora
