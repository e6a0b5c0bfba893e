/*
 * Prepares and plays the second network's rewarded videos and turns its events into flags that
 * other code polls. connect() finds the network's component once and subscribes to its events;
 * Load, Show and CameraShow reach it through carrierLives(). A closed video or a failed
 * preparation sets isRewardReloadHint, so that the next Load asks again. The music is paused just
 * before playing and resumed by the close event.
 */
#include "ads/RewardScene.h"

#include "ads/AdMusic.h"
#include "platform/Engine.h"
#include "platform/Instance.h"
#include "platform/Log.h"

namespace pelora {

using adfurikun::AdfurikunMovieRewardUtility;
using adfurikun::AdnetworkErrors;

RewardScene* RewardScene::remembered_ = nullptr;

void RewardScene::describe(ClassBuilder<RewardScene>& c) {
    c.field("isRewardReloadHint", &RewardScene::isRewardReloadHint)
        .field("isRewardFail", &RewardScene::isRewardFail)
        .field("isRewardLoaded", &RewardScene::isRewardLoaded)
        .field("isHintAdClose", &RewardScene::isHintAdClose)
        .field("isRewardLoadNow", &RewardScene::isRewardLoadNow)
        .field("isCameraAdClose", &RewardScene::isCameraAdClose)
        .op("Load", &RewardScene::Load)
        .op("Show", &RewardScene::show)
        .op("CameraShow", &RewardScene::CameraShow);
}
PELORA_REGISTER(RewardScene);

void logAdnetworkErrors(const AdnetworkErrors& errors) {
    for (auto& e : errors)
        Log("Adnetwork Error Information : AdnetworkKey(" + e.adnetworkKey + ") errorCode(" +
            std::to_string(e.errorCode) + ") errorMessage(" + e.errorMessage + ")");
}

RewardScene* RewardScene::Instance() { return findInstance(remembered_, "RewardScene Instance Error"); }

// The pointer is kept from the first lookup and can outlive the carrier, so each use asks the
// engine again. Connecting first lets a call that comes before Start work too.
bool RewardScene::carrierLives() {
    connect();
    return rewardUtility && engine().alive(rewardUtility);
}

void RewardScene::Start() { connect(); }

// A scene's other behaviours may call before this one has started: the carrier is looked up
// once, at the first need.
void RewardScene::connect() {
    if (connected_) return;
    // Set before the search, so a failed search is not repeated by later calls.
    connected_ = true;
    GameObject* carrier = engine().Find(kCarrier);
    AdfurikunMovieRewardUtility* u = carrier ? carrier->GetComponent<AdfurikunMovieRewardUtility>() : nullptr;
    if (!u) return;
    rewardUtility = u;
    subscriptions_.add(u->onPrepareSuccess, [this](const std::string&) {
        Log("adfuri ad 広告準備完了");
        isRewardLoaded = true;
    });
    subscriptions_.add(u->onPrepareFailure, [this](const std::string& appId, int code, const std::string& message,
                                                   const AdnetworkErrors& errors) {
        Log(appId + ": 準備失敗 " + std::to_string(code) + " " + message);
        logAdnetworkErrors(errors);
        isRewardReloadHint = true;
        isRewardFail = true;
    });
    subscriptions_.add(u->onStartPlaying,
                       [](const std::string&, const std::string&) { Log("adfuri ad 動画再生開始"); });
    subscriptions_.add(u->onFinishPlaying,
                       [](const std::string&, const std::string&) { Log("adfuri ad 動画再生完了"); });
    subscriptions_.add(u->onFailedPlaying,
                       [this](const std::string& appId, const std::string& key, const AdnetworkErrors& errors) {
                           Log(appId + ": 再生失敗(" + key + ")");
                           isRewardFail = true;
                           logAdnetworkErrors(errors);
                       });
    // The music is resumed here, so a consumer that also resumes it checks isHintAdClose first.
    subscriptions_.add(u->onCloseAd, [this](const std::string&, const std::string&) {
        Log("adfuri ad 広告終了");
        resumeMusicAfterAd();
        isHintAdClose = true;
        isRewardReloadHint = true;
    });
}

void RewardScene::OnDestroy() {
    // Asks the engine directly: carrierLives() could connect and subscribe an object that is being
    // destroyed. Once the carrier is gone, the subscriptions are just forgotten.
    if (rewardUtility && engine().alive(rewardUtility))
        subscriptions_.unsubscribe();
    else
        subscriptions_.forget();
    if (remembered_ == this) remembered_ = nullptr;
}

void RewardScene::Load() {
    // One request per hint: of two Loads in a row the second returns here, until a failed
    // preparation or a closed video sets the hint again.
    if (!isRewardReloadHint) return;
    isRewardReloadHint = false;
    if (carrierLives()) rewardUtility->load();
}

bool RewardScene::Show() {
    // Asks the network itself, as isRewardLoaded stays true after the video has been played.
    if (!carrierLives() || !rewardUtility->isPreparedMovieReward()) {
        Log("adfuri ad NG");
        return false;
    }
    pauseMusicForAd();
    rewardUtility->playMovieReward();
    return true;
}

void RewardScene::CameraShow() {
    if (carrierLives() && rewardUtility->isPreparedMovieReward()) {
        pauseMusicForAd();
        // Marks the start of a video, not its end. CameraShow returns nothing, so callers read the
        // outcome from this flag.
        isCameraAdClose = true;
        rewardUtility->playMovieReward();
    } else {
        Log("adfuri ad NG");
        isCameraAdClose = false;
    }
}

bool RewardScene::getIsCameraClose() const {
    Log(isCameraAdClose ? "getIsCameraClose true" : "getIsCameraClose false");
    return isCameraAdClose;
}

}  // namespace pelora
