#pragma once
// The second network's interstitial video. Nothing in the game shows it; scene buttons may.
#include "platform/Behaviour.h"
#include "platform/ads/Adfurikun.h"

namespace pelora {

class InterstitialScene : public Behaviour {
    PELORA_BEHAVIOUR(InterstitialScene)
public:
    static constexpr const char* kCarrier = "AdfurikunMovieInterstitialUtility";

    adfurikun::AdfurikunMovieInterstitialUtility* interstitialUtility = nullptr;  // found at start

    // The remembered component, else the first in the loaded scenes; none logs
    // "InterstitialScene Instance Error".
    static InterstitialScene* Instance();

    void Start() override;
    void OnDestroy() override;
    void Load();
    void Show();

private:
    void connect();
    bool carrierLives();
    bool connected_ = false;
    ads::AdSubscriptions subscriptions_;
    static InterstitialScene* remembered_;
};

}  // namespace pelora
