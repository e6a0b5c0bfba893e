#pragma once
// The primary ad network ("AdMob") as the game uses it: initialization, the mediation partners'
// privacy flags, and the full-screen formats (rewarded, interstitial, app open). Banners are in
// MobileAdsBanner.h, native ads in MobileAdsNative.h.
//
// Every completion callback and every event runs on the main loop. The network itself works
// on its own thread, and hands each of them to the main loop's queue (see AdSimulation), so a
// callback may set flags, keep ads and touch scene objects freely. Callbacks never run inside
// the call that asked for them.
//
// Lifetimes: the caller owns the ads it is given (shared_ptr). A destroyed ad (Destroy, or its
// last owner gone) raises nothing more. Load callbacks live until they are answered; wrap them
// in a CallbackGuard of their owner when the owner may go first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdSettings.h"

namespace pelora::mobileads {

using ads::AdEvent;
using ads::CallbackGuard;

// The game's requests are all empty.
struct AdRequest {};

struct ResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
    std::string GetResponseId() const { return responseId; }
    std::string GetMediationAdapterClassName() const { return mediationAdapterClassName; }
    std::string ToString() const;
};

struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    int GetCode() const { return code; }
    std::string GetDomain() const { return domain; }
    std::string GetMessage() const { return message; }
    std::string ToString() const;
};

struct LoadAdError : AdError {
    ResponseInfo responseInfo;
    ResponseInfo GetResponseInfo() const { return responseInfo; }
};

// What an impression earned, in micros of the currency.
struct AdValue {
    enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
    PrecisionType Precision = PrecisionType::Estimated;
    long long Value = 0;
    std::string CurrencyCode = "USD";
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

struct InitializationStatus {
    std::vector<std::string> adapters;  // the mediation adapters that are ready
};

class MobileAds {
public:
    // Starts the network; done (may be empty) runs on the main loop when it is ready.
    static void Initialize(std::function<void(const InitializationStatus&)> done);
};

namespace mediation {
struct AppLovin {
    static void SetHasUserConsent(bool consent);
    static void SetIsAgeRestrictedUser(bool restricted);
    static void SetDoNotSell(bool doNotSell);
};
struct LiftoffMonetize {
    static void SetGDPRStatus(bool consent, const std::string& consentMessageVersion);
    static void SetCCPAStatus(bool consent);
};
}  // namespace mediation

// What the three full-screen formats share: their events, whether they can be shown, and
// destruction. Shown once each; a shown ad cannot be shown again.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;

    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<AdError> OnAdFullScreenContentFailed;

    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }
    ResponseInfo GetResponseInfo() const { return info_; }
    ads::Format format() const { return format_; }

protected:
    FullScreenAd(ads::Format format, ResponseInfo info) : format_(format), info_(std::move(info)) {}
    // Puts the ad on the screen; the reward (rewarded ads) comes when it ran to the end.
    void present(std::function<void(Reward)> reward);

private:
    ads::Format format_;
    ResponseInfo info_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const LoadAdError* error)>;
    // done gets the ad, or null and the error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
    // userRewardEarned runs when the player has watched to the end.
    void Show(std::function<void(Reward)> userRewardEarned) { present(std::move(userRewardEarned)); }
    Reward GetRewardItem() const { return {"coins", 1}; }

    explicit RewardedAd(ResponseInfo info) : FullScreenAd(ads::Format::Rewarded, std::move(info)) {}
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, const LoadAdError* error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
    void Show() { present(nullptr); }

    explicit InterstitialAd(ResponseInfo info) : FullScreenAd(ads::Format::Interstitial, std::move(info)) {}
};

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const LoadAdError* error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
    void Show() { present(nullptr); }

    explicit AppOpenAd(ResponseInfo info) : FullScreenAd(ads::Format::AppOpen, std::move(info)) {}
};

// ---- shared by the primary network's formats ----
namespace detail {
// Asks the network for an ad of the format; answer runs on the main loop with the response
// (null and the error when none came).
void request(ads::Format format, const std::string& adUnitId,
             std::function<void(const ResponseInfo* response, const LoadAdError* error)> answer);
// Raises an event from the network's thread (on the main loop when there is no network).
void raise(std::function<void()> onMainLoop);
AdValue valueOf(ads::Format format);
}  // namespace detail

}  // namespace pelora::mobileads
