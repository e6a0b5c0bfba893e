#pragma once
// The second ad network ("Adfurikun"): its rewarded video, interstitial and banner components.
// A scene carries each on an object of its own (the carrier), which the game finds by name.
// The components prepare, play and close on the main loop; their answers come on a later
// frame, after the network's latency on the engine's unscaled clock.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdSettings.h"

namespace pelora::ads {
class AdSimulation;
}

namespace pelora::adfurikun {

using ads::AdEvent;

// One mediated network's part of a failure.
struct AdnetworkError {
    std::string adnetworkKey;
    int errorCode = 0;
    std::string errorMessage;
};
using AdnetworkErrors = std::vector<AdnetworkError>;

// The video formats: prepare, then play; events carry the application id (and the key of the
// mediated network that served the video).
class AdfurikunMovieUtility : public Behaviour {
public:
    std::string appId;  // the application's id on the network, a setting of the scene

    AdEvent<const std::string& /*appId*/> onPrepareSuccess;
    AdEvent<const std::string& /*appId*/, int /*errorCode*/, const std::string& /*errorMessage*/,
            const AdnetworkErrors&>
        onPrepareFailure;
    AdEvent<const std::string& /*appId*/, const std::string& /*adnetworkKey*/> onStartPlaying;
    AdEvent<const std::string& /*appId*/, const std::string& /*adnetworkKey*/> onFinishPlaying;
    AdEvent<const std::string& /*appId*/, const std::string& /*adnetworkKey*/, const AdnetworkErrors&> onFailedPlaying;
    AdEvent<const std::string& /*appId*/, const std::string& /*adnetworkKey*/> onCloseAd;

    // Asks for a video to be prepared (nothing while one is prepared or being prepared).
    void load();
    bool isPrepared() const { return prepared_; }
    bool isPreparing() const { return preparing_; }
    // Plays the prepared video; without one, playing fails.
    void play();

    void OnDisable() override;

protected:
    explicit AdfurikunMovieUtility(ads::Format f) : format_(f) {}

private:
    Routine prepare();
    Routine failPlaying(AdnetworkErrors errors);
    Routine startPlaying();
    void closed(bool watched);

    ads::Format format_;
    bool preparing_ = false, prepared_ = false, playing_ = false;
    std::string adnetworkKey_;
    ads::CallbackGuard guard_;
};

class AdfurikunMovieRewardUtility : public AdfurikunMovieUtility {
    PELORA_BEHAVIOUR(AdfurikunMovieRewardUtility)
public:
    AdfurikunMovieRewardUtility() : AdfurikunMovieUtility(ads::Format::Rewarded) {}
    bool isPreparedMovieReward() const { return isPrepared(); }
    void playMovieReward() { play(); }
};

class AdfurikunMovieInterstitialUtility : public AdfurikunMovieUtility {
    PELORA_BEHAVIOUR(AdfurikunMovieInterstitialUtility)
public:
    AdfurikunMovieInterstitialUtility() : AdfurikunMovieUtility(ads::Format::Interstitial) {}
    bool isPreparedMovieInterstitial() const { return isPrepared(); }
    void playMovieInterstitial() { play(); }
};

// A banner: load, then play it at a screen position (pixels, top-left origin).
class AdfurikunBannerUtility : public Behaviour {
    PELORA_BEHAVIOUR(AdfurikunBannerUtility)
public:
    std::string appId;

    AdEvent<const std::string& /*appId*/> onLoadFinish;
    AdEvent<const std::string& /*appId*/, int /*errorCode*/, const std::string& /*errorMessage*/,
            const AdnetworkErrors&>
        onLoadError;
    AdEvent<const std::string& /*appId*/> onPlayStart;
    AdEvent<const std::string& /*appId*/> onPlayFinish;
    AdEvent<const std::string& /*appId*/, int /*errorCode*/> onPlayError;
    AdEvent<const std::string& /*appId*/> onClick;

    // The Android SDK wants its banner view made before the first load.
    void initializeBannerView() { initialized_ = true; }
    bool initialized() const { return initialized_; }
    void load();
    void setPosition(float x, float y);
    void play();
    void hide();
    // The banner's size on the screen, in pixels (320 x 50 points).
    float bannerWidth() const;
    float bannerHeight() const;
    float x() const { return x_; }
    float y() const { return y_; }
    bool loaded() const { return loaded_; }
    bool shown() const;
    int loads() const { return loads_; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine answerLoad();
    Routine answerPlay(int errorCode);

    bool initialized_ = false, loading_ = false, loaded_ = false;
    float x_ = 0, y_ = 0;
    int strip_ = 0;
    ads::AdSimulation* stripOwner_ = nullptr;
    int loads_ = 0;
};

}  // namespace pelora::adfurikun
