#pragma once
// The primary network's banners for the whole run: one at the bottom edge, one at the top.
#include <memory>
#include <string>

#include "platform/Behaviour.h"
#include "platform/ads/MobileAdsBanner.h"

namespace pelora {

class GoogleMobileAdsBanner : public Behaviour {
    PELORA_BEHAVIOUR(GoogleMobileAdsBanner)
public:
    std::shared_ptr<mobileads::BannerView> bannerView;    // bottom
    std::shared_ptr<mobileads::BannerView> bannerView01;  // top
    bool isViweNow = false;                               // the bottom banner has loaded and is shown
    std::string bannerUnitId;
    GameObject* Headerpanel = nullptr;

    // The remembered component, else the first in the loaded scenes; none logs
    // "GoogleMobileAdsBanner Instance Error".
    static GoogleMobileAdsBanner* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowBanner();
    void ShowBanner01();
    void BannaerInvisibleBottom();
    void BannaerInvisible();
    void BannaerVisble();
    bool checkBottomBanner() const { return isViweNow; }
    void setHeaderPanel();

private:
    std::shared_ptr<mobileads::BannerView> create(std::shared_ptr<mobileads::BannerView>& held,
                                                  mobileads::AdPosition position);
    static GoogleMobileAdsBanner* remembered_;
};

}  // namespace pelora
