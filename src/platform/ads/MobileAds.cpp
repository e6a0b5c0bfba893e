/*
 * Answers ad requests and raises ad events for the primary network, turning simulated outcomes
 * into responses or error objects. Each static Load goes through detail::request to the
 * simulation; a filled answer becomes an ad held by a shared_ptr, and other outcomes reach the
 * same callback as an error. Showing goes through present(), which asks the simulation for an
 * overlay and reports what happens to it through detail::raise. Pending events hold the ad weakly,
 * so they do not keep it alive.
 */
#include "platform/ads/MobileAds.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdSimulation.h"

namespace pelora::mobileads {

using ads::AdSimulation;
using ads::Format;
using ads::Network;
using ads::Outcome;

namespace {

constexpr const char* kDomain = "com.google.android.gms.ads";
constexpr const char* kAdapter = "com.google.ads.mediation.simulated.SimulatedAdapter";

LoadAdError loadError(int code, const std::string& message) {
    LoadAdError e;
    e.code = code;
    e.domain = kDomain;
    e.message = message;
    return e;
}

// Filled does not reach this function from request(), so the last return stands for Off.
LoadAdError errorFor(Outcome o) {
    switch (o) {
        case Outcome::NoFill:
            return loadError(3, "No fill.");
        case Outcome::Failed:
            return loadError(2, "Network error.");
        case Outcome::Off:
        case Outcome::Filled:
            break;
    }
    return loadError(2, "Network error: the ad networks are off.");
}

// Posting makes the callback run later, not inside the caller. Without an engine it is dropped and
// only logged, so whoever waits for it gets no answer.
void onMainLoop(std::function<void()> f) {
    if (Engine* e = Engine::current())
        e->post(std::move(f));
    else
        LogError("ads: no engine to deliver an ad callback to");
}

}  // namespace

std::string ResponseInfo::ToString() const {
    return "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" +
           mediationAdapterClassName + "\" }";
}

// Code 3 with the message "No fill." gives "Code: 3, Message: No fill., Domain: " followed by the
// domain.
std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

// done is called even when there is no simulation or the networks are off; the adapter list is
// then empty, which is how a caller can tell.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
    AdSimulation* sim = AdSimulation::current();
    if (sim) sim->markInitialized();
    InitializationStatus status;
    if (sim && !sim->off()) status.adapters = {"com.google.android.gms.ads.MobileAds", "AppLovin", "LiftoffMonetize"};
    if (done) detail::raise([done = std::move(done), status] { done(status); });
}

namespace mediation {
namespace {
// The flags live in the simulation. A value set while none exists is lost, not kept for a later
// one, so the setters below must be called after it is made.
ads::PrivacyFlags* flags() {
    AdSimulation* sim = AdSimulation::current();
    return sim ? &sim->privacyFlags() : nullptr;
}
}  // namespace
void AppLovin::SetHasUserConsent(bool v) {
    if (auto* f = flags()) f->appLovinHasUserConsent = v;
}
void AppLovin::SetIsAgeRestrictedUser(bool v) {
    if (auto* f = flags()) f->appLovinIsAgeRestrictedUser = v;
}
void AppLovin::SetDoNotSell(bool v) {
    if (auto* f = flags()) f->appLovinDoNotSell = v;
}
void LiftoffMonetize::SetGDPRStatus(bool v, const std::string& version) {
    if (auto* f = flags()) {
        f->liftoffGdprConsent = v;
        f->liftoffGdprConsentMessageVersion = version;
    }
}
void LiftoffMonetize::SetCCPAStatus(bool v) {
    if (auto* f = flags()) f->liftoffCcpaConsent = v;
}
}  // namespace mediation

namespace detail {

// Goes by way of the worker thread while a simulation exists, and straight to the engine's queue
// otherwise. Either way f runs on the main loop after the caller has returned.
void raise(std::function<void()> f) {
    if (AdSimulation* sim = AdSimulation::current())
        sim->raiseFromWorker(std::move(f));
    else
        onMainLoop(std::move(f));
}

void request(Format format, const std::string& adUnitId,
             std::function<void(const ResponseInfo*, const LoadAdError*)> answer) {
    AdSimulation* sim = AdSimulation::current();
    if (!sim) {
        onMainLoop([answer = std::move(answer)] {
            LoadAdError e = errorFor(Outcome::Off);
            answer(nullptr, &e);
        });
        return;
    }
    // An empty id is refused before the simulation decides anything, so this path counts the
    // request itself; requestOnWorker does its own counting.
    if (adUnitId.empty()) {
        sim->countRequest(Network::AdMob, format);
        raise([answer = std::move(answer)] {
            LoadAdError e = loadError(1, "Invalid request: the ad unit ID is empty.");
            answer(nullptr, &e);
        });
        return;
    }
    sim->requestOnWorker(format, [format, answer = std::move(answer)](Outcome o) {
        // Looked up again because the simulation may have gone between the request and its answer.
        // Even a filled request then ends as Off.
        AdSimulation* s = AdSimulation::current();
        if (o != Outcome::Filled || !s) {
            LoadAdError e = errorFor(s ? o : Outcome::Off);
            answer(nullptr, &e);
            return;
        }
        // The response, like the errors above, is a local of this callback. The pointer given to
        // answer is valid only during the call, so a receiver copies what it keeps.
        ResponseInfo info{s->nextResponseId(format), kAdapter};
        answer(&info, nullptr);
    });
}

// Values are in micros of the currency: 15000 for a rewarded ad is 0.015 USD, and 300 for a banner
// is 0.0003 USD.
AdValue valueOf(Format format) {
    AdValue v;
    switch (format) {
        case Format::Rewarded:
            v.Value = 15000;
            break;
        case Format::Interstitial:
            v.Value = 8000;
            break;
        case Format::AppOpen:
            v.Value = 5000;
            break;
        case Format::Banner:
            v.Value = 300;
            break;
        case Format::Native:
            v.Value = 600;
            break;
    }
    return v;
}

}  // namespace detail

// The ad must be owned by a shared_ptr, as loadFullScreen makes it; otherwise self is empty and no
// event arrives. A destroyed ad returns silently, while other refusals raise
// OnAdFullScreenContentFailed later.
void FullScreenAd::present(std::function<void(Reward)> reward) {
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    auto failToOpen = [self](const std::string& message) {
        AdError e{1, kDomain, message};
        detail::raise([self, e] {
            if (auto ad = self.lock(); ad && !ad->destroyed_) ad->OnAdFullScreenContentFailed(e);
        });
    };
    if (destroyed_) return;
    if (shown_) return failToOpen("The ad has already been shown.");
    // Set before the checks below, so an attempt that fails uses the ad up as well: CanShowAd() is
    // false afterwards and a new ad has to be loaded.
    shown_ = true;
    AdSimulation* sim = AdSimulation::current();
    if (!sim || sim->off()) return failToOpen("The ad networks are off.");
    if (sim->showFails(Network::AdMob, format_)) {
        sim->countShow(Network::AdMob, format_);
        return failToOpen("The ad failed to show.");
    }
    ads::FullScreenShow show;
    show.network = Network::AdMob;
    show.format = format_;
    show.closed = [self, reward = std::move(reward)](bool watched) mutable {
        detail::raise([self, reward = std::move(reward), watched] {
            // The locked pointer keeps the ad alive while its handlers run, even if one of them
            // drops the last outside owner.
            auto ad = self.lock();
            if (!ad || ad->destroyed_) return;
            if (watched && reward) reward(Reward{"coins", 1});
            // The reward callback may have destroyed the ad, and a destroyed ad must not raise its
            // closing event. The reward comes before the closing event, and only for an ad watched
            // to the end.
            if (ad->destroyed_) return;
            ad->OnAdFullScreenContentClosed();
        });
    };
    show.clicked = [self] {
        detail::raise([self] {
            if (auto ad = self.lock(); ad && !ad->destroyed_) ad->OnAdClicked();
        });
    };
    // The opening, impression and paid events are raised only once the overlay is up, so a refused
    // show reports nothing but the failure.
    if (!sim->showFullScreen(std::move(show))) return failToOpen("Another full-screen ad is showing.");
    AdValue value = detail::valueOf(format_);
    detail::raise([self, value] {
        // Each handler may destroy the ad; what follows then is not raised.
        auto ad = self.lock();
        if (!ad || ad->destroyed_) return;
        ad->OnAdFullScreenContentOpened();
        if (ad->destroyed_) return;
        ad->OnAdImpressionRecorded();
        if (ad->destroyed_) return;
        ad->OnAdPaid(value);
    });
}

namespace {
template <class Ad>
void loadFullScreen(Format f, const std::string& adUnitId,
                    std::function<void(std::shared_ptr<Ad>, const LoadAdError*)> done) {
    // Only a filled answer creates an ad. If done does not keep the shared_ptr, the ad is gone
    // when the callback returns.
    detail::request(f, adUnitId, [done = std::move(done)](const ResponseInfo* info, const LoadAdError* error) {
        if (!info) return done(nullptr, error);
        done(std::make_shared<Ad>(*info), nullptr);
    });
}
}  // namespace

void RewardedAd::Load(const std::string& id, const AdRequest&, LoadCallback done) {
    loadFullScreen<RewardedAd>(Format::Rewarded, id, std::move(done));
}
void InterstitialAd::Load(const std::string& id, const AdRequest&, LoadCallback done) {
    loadFullScreen<InterstitialAd>(Format::Interstitial, id, std::move(done));
}
void AppOpenAd::Load(const std::string& id, const AdRequest&, LoadCallback done) {
    loadFullScreen<AppOpenAd>(Format::AppOpen, id, std::move(done));
}

}  // namespace pelora::mobileads
