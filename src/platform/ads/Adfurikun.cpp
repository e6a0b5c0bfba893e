/*
 * Simulates the second network's videos and banners with components that answer through
 * coroutines. A load counts the request with the current AdSimulation, waits out the format's
 * latency and only then asks for the outcome, which becomes a success or an error event. A filled
 * load lets play() put up a full-screen overlay or a banner strip through the simulation, with the
 * start event a frame later. Without a simulation a load is still answered, with the outcome Off.
 */
#include "platform/ads/Adfurikun.h"

#include "platform/Engine.h"
#include "platform/ads/AdSimulation.h"

namespace pelora::adfurikun {

using ads::AdSimulation;
using ads::Format;
using ads::Network;
using ads::Outcome;

namespace {

constexpr const char* kServingNetwork = "6000";  // the mediated network that serves the videos
// Banner sizes are in points of a screen 375 points wide. On a screen 750 pixels wide that the
// canvas fills from side to side, 320 x 50 points come out as 640 x 100 pixels.
constexpr float kCanvasUnitsPerPoint = kCanvasWidth / 375.0f;

struct Failure {
    int code;
    std::string message;
    AdnetworkErrors errors;
};

// Callers deal with Filled before they come here, so the last return stands for Off, which is also
// the outcome without a simulation. It carries no per-network errors.
Failure failureOf(Outcome o) {
    switch (o) {
        case Outcome::NoFill:
            return {2, "no ad to show", {{"6000", 204, "No fill"}, {"6090", 3, "No fill."}}};
        case Outcome::Failed:
            return {1, "network error", {{"6000", -1009, "The Internet connection appears to be offline."}}};
        case Outcome::Off:
        case Outcome::Filled:
            break;
    }
    return {1, "the ad networks are off", {}};
}

Outcome decide(Format f) {
    AdSimulation* sim = AdSimulation::current();
    return sim ? sim->decide(Network::Adfurikun, f) : Outcome::Off;
}

double latency(Format f) {
    AdSimulation* sim = AdSimulation::current();
    return sim ? sim->latency(Network::Adfurikun, f) : 0;
}

}  // namespace

// ---- videos ----

void AdfurikunMovieRewardUtility::describe(ClassBuilder<AdfurikunMovieRewardUtility>& c) {
    // A pointer to an inherited member has the base class in its type; the cast turns it into a
    // member pointer of the class described here.
    c.field("appId", static_cast<std::string AdfurikunMovieRewardUtility::*>(&AdfurikunMovieUtility::appId))
        .op("load", &AdfurikunMovieRewardUtility::load)
        .op("playMovieReward", &AdfurikunMovieRewardUtility::playMovieReward);
}
PELORA_REGISTER(AdfurikunMovieRewardUtility);

void AdfurikunMovieInterstitialUtility::describe(ClassBuilder<AdfurikunMovieInterstitialUtility>& c) {
    c.field("appId", static_cast<std::string AdfurikunMovieInterstitialUtility::*>(&AdfurikunMovieUtility::appId))
        .op("load", &AdfurikunMovieInterstitialUtility::load)
        .op("playMovieInterstitial", &AdfurikunMovieInterstitialUtility::playMovieInterstitial);
}
PELORA_REGISTER(AdfurikunMovieInterstitialUtility);

// A call that is turned away raises no event and is not counted. That includes calls while a video
// plays, so the next one can be loaded only after closed() has run.
void AdfurikunMovieUtility::load() {
    if (preparing_ || prepared_ || playing_ || !isActiveAndEnabled()) return;
    if (AdSimulation* sim = AdSimulation::current()) sim->countRequest(Network::Adfurikun, format_);
    preparing_ = true;
    StartCoroutine(prepare());
}

Routine AdfurikunMovieUtility::prepare() {
    co_await WaitSecondsRealtime{latency(format_)};
    // Cleared before the events, so that a handler of onPrepareFailure can call load() again at
    // once.
    preparing_ = false;
    // Decided after the wait, so settings changed during the latency still take effect. Requests
    // of the primary network are decided when they are made.
    Outcome o = decide(format_);
    if (o == Outcome::Filled) {
        prepared_ = true;
        adnetworkKey_ = kServingNetwork;
        onPrepareSuccess(appId);
        co_return;
    }
    Failure f = failureOf(o);
    onPrepareFailure(appId, f.code, f.message, f.errors);
}

void AdfurikunMovieUtility::play() {
    if (!isActiveAndEnabled()) return;
    AdSimulation* sim = AdSimulation::current();
    if (!prepared_ || playing_ || !sim) {
        StartCoroutine(failPlaying({{adnetworkKey_, 0, "No video is prepared."}}));
        return;
    }
    // The video is used up from here on, even when showing it fails below; another play() needs a
    // new load().
    prepared_ = false;
    if (sim->showFails(Network::Adfurikun, format_)) {
        sim->countShow(Network::Adfurikun, format_);
        StartCoroutine(failPlaying({{adnetworkKey_, 5, "The video could not be played."}}));
        return;
    }
    ads::FullScreenShow show;
    show.network = Network::Adfurikun;
    show.format = format_;
    // The overlay may still be up when this component goes, so its callback is wrapped in the
    // component's guard.
    show.closed = guard_([this](bool watched) { closed(watched); });
    if (!sim->showFullScreen(std::move(show))) {
        StartCoroutine(failPlaying({{adnetworkKey_, 6, "Another full-screen ad is showing."}}));
        return;
    }
    playing_ = true;
    StartCoroutine(startPlaying());
}

// Waits a frame so that the event does not come from inside play(). The errors are taken by value
// because the coroutine outlives the temporary list that play() passes.
Routine AdfurikunMovieUtility::failPlaying(AdnetworkErrors errors) {
    co_await NextFrame{};
    onFailedPlaying(appId, adnetworkKey_, errors);
}

Routine AdfurikunMovieUtility::startPlaying() {
    co_await NextFrame{};
    onStartPlaying(appId, adnetworkKey_);
}

// A video watched to the end raises onFinishPlaying and then onCloseAd; one closed early raises
// onCloseAd alone. playing_ falls first, so either handler can already load the next video.
void AdfurikunMovieUtility::closed(bool watched) {
    playing_ = false;
    if (watched) onFinishPlaying(appId, adnetworkKey_);
    onCloseAd(appId, adnetworkKey_);
}

void AdfurikunMovieUtility::OnDisable() {
    // Its routines stopped with it: an answer under way is lost, and the next load asks again.
    preparing_ = false;
}

// ---- banners ----

void AdfurikunBannerUtility::describe(ClassBuilder<AdfurikunBannerUtility>& c) {
    c.field("appId", &AdfurikunBannerUtility::appId)
        .op("load", &AdfurikunBannerUtility::load)
        .op("play", &AdfurikunBannerUtility::play)
        .op("hide", &AdfurikunBannerUtility::hide);
}
PELORA_REGISTER(AdfurikunBannerUtility);

void AdfurikunBannerUtility::load() {
    if (loading_ || !isActiveAndEnabled()) return;
    ++loads_;
    if (AdSimulation* sim = AdSimulation::current()) sim->countRequest(Network::Adfurikun, Format::Banner);
    loading_ = true;
    StartCoroutine(answerLoad());
}

Routine AdfurikunBannerUtility::answerLoad() {
    co_await WaitSecondsRealtime{latency(Format::Banner)};
    loading_ = false;
    Outcome o = decide(Format::Banner);
    if (o == Outcome::Filled) {
        loaded_ = true;
        onLoadFinish(appId);
        co_return;
    }
    Failure f = failureOf(o);
    onLoadError(appId, f.code, f.message, f.errors);
}

float AdfurikunBannerUtility::bannerWidth() const {
    AdSimulation* sim = AdSimulation::current();
    return 320 * kCanvasUnitsPerPoint * (sim ? sim->screenScale() : 1);
}

float AdfurikunBannerUtility::bannerHeight() const {
    AdSimulation* sim = AdSimulation::current();
    return 50 * kCanvasUnitsPerPoint * (sim ? sim->screenScale() : 1);
}

// The position is kept even when there is no strip yet, and play() uses it later. A strip is moved
// only if the current simulation made it, since its id means nothing to another one.
void AdfurikunBannerUtility::setPosition(float x, float y) {
    x_ = x;
    y_ = y;
    AdSimulation* sim = AdSimulation::current();
    if (strip_ && sim == stripOwner_ && sim)
        sim->moveBanner(strip_, sim->screenToCanvas({x_, y_, bannerWidth(), bannerHeight()}));
}

void AdfurikunBannerUtility::play() {
    if (!isActiveAndEnabled()) return;
    AdSimulation* sim = AdSimulation::current();
    if (!loaded_ || !sim || sim->off()) return void(StartCoroutine(answerPlay(1)));
    sim->countShow(Network::Adfurikun, Format::Banner);
    if (sim->showFails(Network::Adfurikun, Format::Banner)) return void(StartCoroutine(answerPlay(5)));
    Rect r = sim->screenToCanvas({x_, y_, bannerWidth(), bannerHeight()});
    // loaded_ stays set, so one load serves repeated plays, and they share one strip. It is made
    // anew only when there is none or when it belongs to another simulation.
    if (!strip_ || stripOwner_ != sim) {
        strip_ = sim->addBanner(r, [this] { onClick(appId); });
        stripOwner_ = sim;
    }
    sim->moveBanner(strip_, r);
    sim->setBannerShown(strip_, true);
    StartCoroutine(answerPlay(0));
}

// Code 0 raises onPlayStart. play() passes 1 when nothing is loaded or the networks are off, and 5
// when the settings make the show fail.
Routine AdfurikunBannerUtility::answerPlay(int errorCode) {
    co_await NextFrame{};
    if (errorCode)
        onPlayError(appId, errorCode);
    else
        onPlayStart(appId);
}

void AdfurikunBannerUtility::hide() {
    // stripOwner_ is not cleared when its simulation goes, so alive() has to be asked before the
    // pointer is used.
    if (strip_ && AdSimulation::alive(stripOwner_)) stripOwner_->setBannerShown(strip_, false);
}

bool AdfurikunBannerUtility::shown() const {
    if (!strip_ || !AdSimulation::alive(stripOwner_)) return false;
    GameObject* o = stripOwner_->banner(strip_);
    return o && o->activeSelf();
}

// Only a load under way is forgotten. A strip on the screen stays up until hide() or OnDestroy().
void AdfurikunBannerUtility::OnDisable() { loading_ = false; }

void AdfurikunBannerUtility::OnDestroy() {
    // The strip's click callback holds a bare this, so the strip must not outlive the component.
    if (strip_ && AdSimulation::alive(stripOwner_)) stripOwner_->removeBanner(strip_);
    strip_ = 0;
}

}  // namespace pelora::adfurikun
