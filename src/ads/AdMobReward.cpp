/*
 * Loads, shows and replaces four ads, each in its own slot: an interstitial, two rewarded ones and
 * an app open ad. Every load goes through loadInto, which fills the slot and attaches that
 * format's events; those events then start the next load or raise flags. The rewarded slots are
 * driven by flags: a reload flag permits one load, is lowered when that load starts and is raised
 * again by a reward, a payment or a failure. One manager survives scene changes, and its
 * destruction releases all the slots.
 */
#include "ads/AdMobReward.h"

#include <cstdio>

#include "ads/AdUnitIdManager.h"
#include "platform/Engine.h"
#include "platform/Instance.h"
#include "platform/Log.h"
#include "platform/ads/AdSimulation.h"

namespace pelora {

using namespace mobileads;

namespace {

// Prints without trailing zeros: 1.0 becomes "1" and 0.5 stays "0.5", where std::to_string would
// give six decimals.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string paid(const char* what, const AdValue& v) {
    return std::string(what) + " paid " + std::to_string(v.Value) + " " + v.CurrencyCode + ".";
}

// Destroys the ad explicitly before letting go of the pointer, because another shared_ptr to it
// could keep the object alive. An empty slot is fine, and the slot is empty afterwards.
template <class Ad>
void drop(std::shared_ptr<Ad>& ad) {
    if (ad) ad->Destroy();
    ad.reset();
}

}  // namespace

// The manager that Instance() found, shared by all scenes. OnDestroy clears it so that it never
// points at a manager that is gone.
AdMobReward* AdMobReward::remembered_ = nullptr;

// Makes the flags and methods reachable by name. The names are part of the contract:
// subscribeGeneral's delayed call relies on "hogehoge", so a rename has to cover both.
void AdMobReward::describe(ClassBuilder<AdMobReward>& c) {
    c.field("isRewardAfter", &AdMobReward::isRewardAfter)
        .field("isNowLoadingManager", &AdMobReward::isNowLoadingManager)
        .field("NetCheckCanvas", &AdMobReward::NetCheckCanvas)
        .field("isRewardReload", &AdMobReward::isRewardReload)
        .field("isRewardReloadHint", &AdMobReward::isRewardReloadHint)
        .field("isRewardFail", &AdMobReward::isRewardFail)
        .field("isHintAd", &AdMobReward::isHintAd)
        .field("isHintAdClose", &AdMobReward::isHintAdClose)
        .field("isCameraAd", &AdMobReward::isCameraAd)
        .field("isCameraAdClose", &AdMobReward::isCameraAdClose)
        .op("readAd", &AdMobReward::readAd)
        .op("LoadInterstitialAd", &AdMobReward::LoadInterstitialAd)
        .op("ShowAd", &AdMobReward::ShowAd)
        .op("LoadRewardedAd", &AdMobReward::LoadRewardedAd)
        .op("ShowRewardedCameraAd", &AdMobReward::ShowRewardedCameraAd)
        .op("LoadRewardedHintAd", &AdMobReward::LoadRewardedHintAd)
        .op("ShowRewardedAdHint", &AdMobReward::ShowRewardedAdHint)
        .op("LoadAppOpenAd", &AdMobReward::LoadAppOpenAd)
        .op("ShowAppOpenAd", &AdMobReward::ShowAppOpenAd)
        .op("OpenNetcheck", &AdMobReward::OpenNetcheck)
        .op("CloseNetcheck", &AdMobReward::CloseNetcheck)
        .op("hogehoge", &AdMobReward::hogehoge);
}
PELORA_REGISTER(AdMobReward);

AdMobReward* AdMobReward::Instance() { return findInstance(remembered_, "AdMobReward Instance Error"); }

// True only when an ad simulation exists and is switched off. With no simulation at all the answer
// is false.
bool AdMobReward::rewardsWithoutVideos() {
    const ads::AdSimulation* networks = ads::AdSimulation::current();
    return networks && networks->off();
}

// The first manager wins. A second one, such as a scene loaded again would bring, destroys its own
// object and returns early, so it is never marked to persist.
void AdMobReward::Awake() {
    if (Instance() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    engine().DontDestroyOnLoad(gameObject());
}

// The privacy settings go to the mediation partners before Initialize, so that they are in place
// when the networks start. The completion callback is empty: nothing here waits for it.
void AdMobReward::Start() {
    mediation::AppLovin::SetHasUserConsent(true);
    mediation::AppLovin::SetIsAgeRestrictedUser(true);
    mediation::AppLovin::SetDoNotSell(true);
    mediation::LiftoffMonetize::SetGDPRStatus(true, "v1.0.0");
    mediation::LiftoffMonetize::SetCCPAStatus(true);
    MobileAds::Initialize([](const InitializationStatus&) {});
}

void AdMobReward::OnDestroy() {
    drop(rewardedAd);
    drop(rewardedAdHint);
    drop(interstitialAd);
    drop(appOpenAd);
    // A duplicate destroyed by Awake also comes through here; the comparison keeps it from
    // clearing the pointer to the surviving manager.
    if (remembered_ == this) remembered_ = nullptr;
}

// A key that was never stored reads as 0.
int AdMobReward::readNpa() const { return engine().store().GetInt("npa", 0); }

void AdMobReward::readAd() {
    // The network-check canvas draws on the one screen the engine has: it needs no camera.
    Log("hogehoge npa:" + std::to_string(readNpa()));
    // In the editor no interstitial is requested, so ShowAd there finds an empty slot unless
    // LoadInterstitialAd is called directly.
    if (engine().os().platform() != Platform::Editor) LoadInterstitialAd();
}

// ---- interstitial ----

void AdMobReward::LoadInterstitialAd() {
    Log("LoadInterstitialAd load");
    std::string id = InterstitialAdId();
    Log("adomb id Interstitial:" + id);
    // The old ad goes before the request is made, so until the answer arrives ShowAd only logs
    // that nothing is ready.
    drop(interstitialAd);
    Log("Loading the interstitial ad.");
    // No failure handler is passed: a failed load is logged and leaves the slot empty until the
    // next call.
    loadInto(interstitialAd, id, {"interstitial ad", "Interstitial ad"}, &AdMobReward::subscribeInterstitial);
}

// Keeps the slot supplied: both closing the ad and failing to open it request the next one.
void AdMobReward::subscribeInterstitial(InterstitialAd& ad) {
    ad.OnAdPaid += [](AdValue v) { Log(paid("Interstitial ad", v)); };
    ad.OnAdImpressionRecorded += [] { Log("Interstitial ad recorded an impression."); };
    ad.OnAdClicked += [] { Log("Interstitial ad was clicked."); };
    ad.OnAdFullScreenContentOpened += [] { Log("Interstitial ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed += [this] {
        Log("Interstitial ad full screen content closed.");
        LoadInterstitialAd();
    };
    ad.OnAdFullScreenContentFailed += [this](AdError e) {
        LogError("Interstitial ad failed to open full screen content with error : " + e.ToString());
        LoadInterstitialAd();
    };
}

void AdMobReward::ShowAd() {
    if (interstitialAd && interstitialAd->CanShowAd()) {
        Log("Showing interstitial ad.");
        interstitialAd->Show();
    } else {
        LogError("Interstitial ad is not ready yet.");
    }
}

// ---- the general rewarded slot ----

void AdMobReward::LoadRewardedAd() {
    // The flag lets callers ask repeatedly: while a load is under way it is false and further
    // calls return at once.
    if (!isRewardReload) return;
    loadRewardedInto(rewardedAd, isRewardReload, &AdMobReward::subscribeGeneral);
}

// Both rewarded slots load the same way; they differ in their flags and their events.
void AdMobReward::loadRewardedInto(std::shared_ptr<RewardedAd>& slot, bool& reload,
                                   void (AdMobReward::*subscribe)(RewardedAd&)) {
    // Lowered before the request, so that an answer which raises it again, even one arriving at
    // once, is not overwritten.
    reload = false;
    drop(slot);
    std::string id = RewardedAdId();
    Log("adomb id Reward:" + id);
    // reload is a member: the guard drops the answer once this manager is gone.
    loadInto(slot, id, {"Rewarded ad", "Rewarded ad"}, subscribe, [this, &reload] {
        // A failed load permits the next attempt but does not start it; that takes another call to
        // the load method. isRewardFail is shared by both rewarded slots, so it does not tell
        // which one failed.
        reload = true;
        isRewardFail = true;
    });
}

// Every format loads the same way: the answer is dropped once this manager is gone; a failure is
// logged and handed to failed, a loaded ad replaces the slot's and gets the format's events.
template <class Ad>
void AdMobReward::loadInto(std::shared_ptr<Ad>& slot, const std::string& id, LoadTexts texts,
                           void (AdMobReward::*subscribe)(Ad&), std::function<void()> failed) {
    // The slot is captured by reference because the ad must land in the member itself, long after
    // this call has returned.
    auto loaded = [this, &slot, texts, subscribe, failed = std::move(failed)](std::shared_ptr<Ad> ad,
                                                                               const LoadAdError* error) {
        // An answer without an ad counts as a failure even when no error came with it.
        if (error || !ad) {
            LogError(std::string(texts.failed) + " failed to load an ad with error : " +
                     (error ? error->ToString() : "no ad"));
            if (failed) failed();
            return;
        }
        Log(std::string(texts.loaded) + " loaded with response : " + ad->GetResponseInfo().ToString());
        // Two loads of one slot can overlap, as the interstitial has no flag to prevent it. The
        // later answer then destroys the earlier ad instead of leaving it undestroyed.
        drop(slot);
        slot = ad;
        (this->*subscribe)(*ad);
    };
    Ad::Load(id, AdRequest{}, guard_(std::move(loaded)));
}

// Payment raises the same two flags as the reward callback in ShowRewardedCameraAd, so the order
// in which they arrive does not matter.
void AdMobReward::subscribeGeneral(RewardedAd& ad) {
    ad.OnAdPaid += [this](AdValue v) {
        Log(paid("Rewarded ad", v));
        isCameraAdClose = true;
        isRewardReload = true;
    };
    ad.OnAdImpressionRecorded += [] { Log("Rewarded ad recorded an impression."); };
    ad.OnAdClicked += [] { Log("Rewarded ad was clicked."); };
    ad.OnAdFullScreenContentOpened += [] { Log("Rewarded ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed += [this] {
        Log("Rewarded ad full screen content closed.");
        // A pulse: isRewardAfter stays true for one second after the ad closes, until the delayed
        // hogehoge lowers it.
        isRewardAfter = true;
        Invoke("hogehoge", 1);
    };
    ad.OnAdFullScreenContentFailed += [this](AdError e) {
        LogError("Rewarded ad failed to open full screen content with error : " + e.ToString());
        // Permits a new load and reports the failure, but leaves isCameraAdClose alone, since no
        // reward was earned.
        isRewardReload = true;
        isRewardFail = true;
    };
}

// Ends the one-second pulse started when the general rewarded ad closes.
void AdMobReward::hogehoge() { isRewardAfter = false; }

void AdMobReward::logReward(const Reward& r) {
    Log("Rewarded ad rewarded the user. Type: " + r.Type + ", amount: " + number(r.Amount) + ".");
}

void AdMobReward::ShowRewardedCameraAd() {
    Log("報酬01");
    // Set even when no ad is ready, so it records the request and not a shown ad. In that case
    // only a reload is permitted.
    isCameraAd = true;
    if (rewardedAd && rewardedAd->CanShowAd()) {
        rewardedAd->Show([this](Reward r) {
            logReward(r);
            isCameraAdClose = true;
            isRewardReload = true;
        });
    } else {
        isRewardReload = true;
    }
}

// False for an empty slot as well as for an ad that can no longer be shown, so it can be asked at
// any time.
bool AdMobReward::isRwardLoaded() const { return rewardedAd && rewardedAd->CanShowAd(); }

bool AdMobReward::getIsCameraClose() const {
    Log(isCameraAdClose ? "getIsCameraClose true" : "getIsCameraClose false");
    return isCameraAdClose;
}

// ---- the hint rewarded slot ----

void AdMobReward::LoadRewardedHintAd() {
    // Has its own flag, so loading a hint ad neither blocks nor is blocked by the general slot.
    if (!isRewardReloadHint) return;
    Log("LoadReward Hint isRewardReloadHint");
    loadRewardedInto(rewardedAdHint, isRewardReloadHint, &AdMobReward::subscribeHint);
}

// Mirrors subscribeGeneral with the hint flags, except that closing is only logged: there is no
// isRewardAfter pulse for hints.
void AdMobReward::subscribeHint(RewardedAd& ad) {
    ad.OnAdPaid += [this](AdValue v) {
        Log(paid("Rewarded ad", v));
        isHintAdClose = true;
        isRewardReloadHint = true;
    };
    ad.OnAdImpressionRecorded += [] { Log("Rewarded ad recorded an impression."); };
    ad.OnAdClicked += [] { Log("Rewarded ad was clicked."); };
    ad.OnAdFullScreenContentOpened += [] { Log("Rewarded ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed += [] { Log("Rewarded ad full screen content closed."); };
    ad.OnAdFullScreenContentFailed += [this](AdError e) {
        LogError("Rewarded ad failed to open full screen content with error : " + e.ToString());
        isRewardReloadHint = true;
        isRewardFail = true;
    };
}

// Works like ShowRewardedCameraAd on the hint slot: the reward raises isHintAdClose, while a slot
// that is not ready only permits a new load.
void AdMobReward::ShowRewardedAdHint() {
    isHintAd = true;
    if (rewardedAdHint && rewardedAdHint->CanShowAd()) {
        rewardedAdHint->Show([this](Reward r) {
            logReward(r);
            isHintAdClose = true;
            isRewardReloadHint = true;
        });
    } else {
        isRewardReloadHint = true;
    }
}

bool AdMobReward::isRwardLoadedHint() const { return rewardedAdHint && rewardedAdHint->CanShowAd(); }

// ---- app open ----

void AdMobReward::LoadAppOpenAd() {
    Log("Loading the app open ad00.");
    // No flag guards this load: each call gives up the current ad, even an unused one, and
    // requests another.
    drop(appOpenAd);
    Log("Loading the app open ad01.");
    std::string id = AppOpenAdId();
    Log("adomb id AppOpen:" + id);
    Log("Loading the app open ad.");
    Log("Loading the app open ad 01.");
    loadInto(appOpenAd, id, {"App open ad", "App open ad"}, &AdMobReward::subscribeAppOpen);
}

// Closing the ad requests the next one; a failure to open is only logged.
void AdMobReward::subscribeAppOpen(AppOpenAd& ad) {
    ad.OnAdPaid += [](AdValue v) { Log(paid("App open ad", v)); };
    ad.OnAdImpressionRecorded += [] { Log("App open ad recorded an impression."); };
    ad.OnAdClicked += [] { Log("App open ad was clicked."); };
    ad.OnAdFullScreenContentOpened += [] { Log("App open ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed += [this] {
        Log("App open ad full screen content closed.");
        LoadAppOpenAd();
    };
    ad.OnAdFullScreenContentFailed +=
        [](AdError e) { LogError("App open ad failed to open full screen content with error : " + e.ToString()); };
}

void AdMobReward::ShowAppOpenAd() {
    if (appOpenAd && appOpenAd->CanShowAd()) {
        Log("Showing app open ad.");
        appOpenAd->Show();
    } else {
        LogError("App open ad is not ready yet.");
    }
}

// ---- the network-check notice ----

void AdMobReward::OpenNetcheck() {
    // The canvas is optional: without one, opening and closing the notice do nothing.
    if (NetCheckCanvas) NetCheckCanvas->SetActive(true);
}

void AdMobReward::CloseNetcheck() {
    if (NetCheckCanvas) NetCheckCanvas->SetActive(false);
}

}  // namespace pelora
