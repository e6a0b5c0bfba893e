/*
 * Chooses the ad unit identifier for the running platform out of eight: four formats on two
 * platforms. The constructor fills the fields from the deployment settings, with the table below
 * as fallback. The first manager to wake becomes the shared instance, and the free functions at
 * the end ask it, or a static default object while there is none. Callers get copies, so a string
 * they hold outlives the manager.
 */
#include "ads/AdUnitIdManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

namespace {

// The build's identifiers come from the deployment settings (data/deployment.json, the
// environment, --set); these are what a build without them uses: the network's published sample
// units on Android, placeholders on iOS.
struct IdDefault {
    // A pointer to member, so that one loop in the constructor can fill every field the table
    // names.
    std::string AdUnitIdManager::*field;
    const char* setting;
    const char* value;
};
const IdDefault kDefaults[] = {
    {&AdUnitIdManager::rewardedAdId_Android, "admobRewardedAndroid", "ca-app-pub-3940256099942544/5224354917"},
    {&AdUnitIdManager::bannerAdId_Android, "admobBannerAndroid", "ca-app-pub-3940256099942544/6300978111"},
    {&AdUnitIdManager::appOpenAdId_Android, "admobAppOpenAndroid", "ca-app-pub-3940256099942544/9257395921"},
    {&AdUnitIdManager::interstitialAdId_Android, "admobInterstitialAndroid", "ca-app-pub-3940256099942544/1033173712"},
    {&AdUnitIdManager::rewardedAdId_iOS, "admobRewardedIos", "ca-app-pub-xxxxxxxxxxxx/yyyyyyyyyy"},
    {&AdUnitIdManager::bannerAdId_iOS, "admobBannerIos", "ca-app-pub-xxxxxxxxxxxx/zzzzzzzzzz"},
    {&AdUnitIdManager::appOpenAdId_iOS, "admobAppOpenIos", "ca-app-pub-xxxxxxxxxxxx/aaaaaaaaaa"},
    {&AdUnitIdManager::interstitialAdId_iOS, "admobInterstitialIos", "ca-app-pub-xxxxxxxxxxxx/bbbbbbbbbb"},
};

// Used when a scene has no manager: the same defaults, said once.
const AdUnitIdManager& ids() {
    if (AdUnitIdManager* m = AdUnitIdManager::Instance()) return *m;
    // Built at the first call without a manager and then kept, so the settings read at that moment
    // stay in force for it.
    static const AdUnitIdManager defaults;
    static bool said = false;
    if (!said) {
        said = true;
        LogWarning("AdUnitIdManager is nothing: the build's ad unit identifiers are used");
    }
    return defaults;
}

}  // namespace

AdUnitIdManager* AdUnitIdManager::instance_ = nullptr;

void AdUnitIdManager::describe(ClassBuilder<AdUnitIdManager>& c) {
    c.field("rewardedAdId_iOS", &AdUnitIdManager::rewardedAdId_iOS)
        .field("bannerAdId_iOS", &AdUnitIdManager::bannerAdId_iOS)
        .field("appOpenAdId_iOS", &AdUnitIdManager::appOpenAdId_iOS)
        .field("interstitialAdId_iOS", &AdUnitIdManager::interstitialAdId_iOS)
        .field("rewardedAdId_Android", &AdUnitIdManager::rewardedAdId_Android)
        .field("bannerAdId_Android", &AdUnitIdManager::bannerAdId_Android)
        .field("appOpenAdId_Android", &AdUnitIdManager::appOpenAdId_Android)
        .field("interstitialAdId_Android", &AdUnitIdManager::interstitialAdId_Android);
}
PELORA_REGISTER(AdUnitIdManager);

AdUnitIdManager::AdUnitIdManager() {
    Engine* e = Engine::current();
    for (const IdDefault& d : kDefaults) {
        // An empty setting falls back: if admobBannerAndroid is empty, bannerAdId_Android gets the
        // table's value. The conditional yields a temporary string, which the const reference
        // keeps alive for the loop body.
        const std::string& set = e ? e->settings().deployment.get(d.setting) : std::string();
        this->*d.field = !set.empty() ? set : d.value;
    }
}

AdUnitIdManager* AdUnitIdManager::Instance() {
    Engine* e = Engine::current();
    // Drops a pointer to a manager the engine has already destroyed, so that a later one can take
    // its place.
    if (instance_ && e && !e->alive(instance_)) instance_ = nullptr;
    return instance_;
}

void AdUnitIdManager::Awake() {
    // A second manager removes its whole game object and leaves the first in charge.
    if (AdUnitIdManager* first = Instance(); first && first != this) {
        engine().Destroy(&gameObject());
        return;
    }
    instance_ = this;
    engine().DontDestroyOnLoad(gameObject());
}

void AdUnitIdManager::OnDestroy() {
    // A duplicate destroyed by Awake also ends here and must not clear the first manager's
    // pointer.
    if (instance_ == this) instance_ = nullptr;
}

// With no current engine the Android value is used too. The result refers to an argument, so pass
// members, not temporaries.
const std::string& AdUnitIdManager::pick(const std::string& iOS, const std::string& android) const {
    Engine* e = Engine::current();
    return e && e->os().platform() == Platform::IPhonePlayer ? iOS : android;
}

std::string AdUnitIdManager::RewardedAdId() const { return pick(rewardedAdId_iOS, rewardedAdId_Android); }
std::string AdUnitIdManager::BannerAdId() const { return pick(bannerAdId_iOS, bannerAdId_Android); }
std::string AdUnitIdManager::AppOpenAdId() const { return pick(appOpenAdId_iOS, appOpenAdId_Android); }
std::string AdUnitIdManager::InterstitialAdId() const { return pick(interstitialAdId_iOS, interstitialAdId_Android); }

std::string RewardedAdId() { return ids().RewardedAdId(); }
std::string BannerAdId() { return ids().BannerAdId(); }
std::string AppOpenAdId() { return ids().AppOpenAdId(); }
std::string InterstitialAdId() { return ids().InterstitialAdId(); }

}  // namespace pelora
