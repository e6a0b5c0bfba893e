#pragma once
// A banner of the second network at the footer or the header of the game screen.
#include "platform/Behaviour.h"
#include "platform/ads/Adfurikun.h"

namespace pelora {

class AdfuriBannerObject : public Behaviour {
    PELORA_BEHAVIOUR(AdfuriBannerObject)
public:
    static constexpr const char* kFooterCarrier = "AdfurikunBannerUtility";
    static constexpr const char* kHeaderCarrier = "AdfurikunBannerUtilityHeader";
    // Failures after which the banner is no longer reloaded: five reloads per component life.
    static constexpr int kLastRetriedFailure = 4;

    adfurikun::AdfurikunBannerUtility* bannerUtility = nullptr;
    float x = 0, y = 0;  // screen pixels, top-left origin
    bool isFootter = true;
    GameObject* HeaderPanel = nullptr;
    int mLoadRetryCount = 0;

    void OnDestroy() override;

    void Show();
    void RestartShow();
    void reStart();
    void Load();
    void Hide();
    void setupView();

private:
    bool known() const;
    void subscribe(adfurikun::AdfurikunBannerUtility& u);
    ads::AdSubscriptions subscriptions_;
};

}  // namespace pelora
