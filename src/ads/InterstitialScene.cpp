/*
 * Plays full-screen interstitials of the second network and pauses the music for them. The utility
 * is looked up once by connect, from Start or from an earlier Load or Show. The first Load must
 * come from a caller; after that a closed ad turns the music back on and loads the next. Show
 * plays only an ad that is already prepared.
 */
#include "ads/InterstitialScene.h"

#include "ads/AdMusic.h"
#include "ads/RewardScene.h"
#include "platform/Engine.h"
#include "platform/Instance.h"
#include "platform/Log.h"

namespace pelora {

using adfurikun::AdfurikunMovieInterstitialUtility;
using adfurikun::AdnetworkErrors;

InterstitialScene* InterstitialScene::remembered_ = nullptr;

void InterstitialScene::describe(ClassBuilder<InterstitialScene>& c) {
    c.op("Load", &InterstitialScene::Load).op("Show", &InterstitialScene::Show);
}
PELORA_REGISTER(InterstitialScene);

InterstitialScene* InterstitialScene::Instance() {
    return findInstance(remembered_, "InterstitialScene Instance Error");
}

bool InterstitialScene::carrierLives() {
    // Connecting first lets a call before Start work; the carrier may have died since, so it is
    // tested on each call.
    connect();
    return interstitialUtility && engine().alive(interstitialUtility);
}

void InterstitialScene::Start() { connect(); }

// A scene's other behaviours may call before this one has started: the carrier is looked up
// once, at the first need.
void InterstitialScene::connect() {
    if (connected_) return;
    // Set before the search, so a missing carrier is not looked for again: Load and Show then do
    // nothing for the rest of this component's life.
    connected_ = true;
    GameObject* carrier = engine().Find(kCarrier);
    AdfurikunMovieInterstitialUtility* u =
        carrier ? carrier->GetComponent<AdfurikunMovieInterstitialUtility>() : nullptr;
    if (!u) return;
    interstitialUtility = u;
    subscriptions_.add(u->onPrepareSuccess, [](const std::string&) { Log("inter ad 広告準備完了"); });
    subscriptions_.add(u->onPrepareFailure,
                       [](const std::string& appId, int, const std::string&, const AdnetworkErrors& errors) {
                           Log(appId + ": 準備失敗");
                           logAdnetworkErrors(errors);
                       });
    subscriptions_.add(u->onStartPlaying, [](const std::string&, const std::string&) { Log("inter ad 動画再生開始"); });
    subscriptions_.add(u->onFinishPlaying,
                       [](const std::string&, const std::string&) { Log("inter ad 動画再生完了"); });
    subscriptions_.add(u->onFailedPlaying,
                       [](const std::string& appId, const std::string& key, const AdnetworkErrors& errors) {
                           Log(appId + ": 再生失敗(" + key + ")");
                           logAdnetworkErrors(errors);
                       });
    subscriptions_.add(u->onCloseAd, [this](const std::string&, const std::string&) {
        resumeMusicAfterAd();
        Log("inter ad 広告終了");
        Load();
    });
}

void InterstitialScene::OnDestroy() {
    // Tested directly and not through carrierLives, which could look up the carrier and subscribe
    // during teardown.
    if (interstitialUtility && engine().alive(interstitialUtility))
        subscriptions_.unsubscribe();
    else
        subscriptions_.forget();
    if (remembered_ == this) remembered_ = nullptr;
}

void InterstitialScene::Load() {
    if (carrierLives()) interstitialUtility->load();
}

void InterstitialScene::Show() {
    // Leaves before the music is paused: without an ad, no close event would come to resume it.
    if (!carrierLives() || !interstitialUtility->isPreparedMovieInterstitial()) return;
    pauseMusicForAd();
    interstitialUtility->playMovieInterstitial();
}

}  // namespace pelora
