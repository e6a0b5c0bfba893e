#pragma once
// The second network's rewarded video, the fallback of the hint panel and the camera album:
// flags that the consumers poll and clear.
#include "platform/Behaviour.h"
#include "platform/ads/Adfurikun.h"

namespace pelora {

class RewardScene : public Behaviour {
    PELORA_BEHAVIOUR(RewardScene)
public:
    static constexpr const char* kCarrier = "AdfurikunMovieRewardUtility";

    adfurikun::AdfurikunMovieRewardUtility* rewardUtility = nullptr;  // found at start
    bool isRewardReloadHint = true;                                   // the next Load asks for a preparation
    bool isRewardFail = false;
    bool isRewardLoaded = false;   // a preparation succeeded once; nothing clears it
    bool isHintAdClose = false;    // a video was closed
    bool isRewardLoadNow = false;  // the camera album waits for a preparation
    bool isCameraAdClose = false;  // CameraShow started a video

    // The remembered wrapper, else the first in the loaded scenes; none logs
    // "RewardScene Instance Error".
    static RewardScene* Instance();

    void Start() override;
    void OnDestroy() override;

    void Load();
    // True when a video plays; without a prepared one logs "adfuri ad NG" and plays nothing.
    bool Show();
    void CameraShow();
    bool isRwardLoadedHint() const { return isRewardLoaded; }
    bool getIsCameraClose() const;
    void setCameraAdClose(bool v) { isCameraAdClose = v; }
    bool getRewardFail() const { return isRewardFail; }
    void setRewardFail(bool v) { isRewardFail = v; }
    bool getIsHintClose() const { return isHintAdClose; }
    void setisHintAdClose(bool v) { isHintAdClose = v; }
    bool getIsRewardLoadNow() const { return isRewardLoadNow; }
    void setiisRewardLoadNow(bool v) { isRewardLoadNow = v; }

private:
    void show() { Show(); }
    void connect();
    bool carrierLives();
    bool connected_ = false;
    ads::AdSubscriptions subscriptions_;
    static RewardScene* remembered_;
};

// "Adnetwork Error Information : AdnetworkKey(k) errorCode(c) errorMessage(m)" for each.
void logAdnetworkErrors(const adfurikun::AdnetworkErrors& errors);

}  // namespace pelora
