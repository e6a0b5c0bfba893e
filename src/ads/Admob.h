#pragma once
// A test panel of the primary network: a standard banner at the bottom and a native ad with
// every asset, both from the network's published sample units.
#include <memory>

#include "platform/Behaviour.h"
#include "platform/ads/MobileAdsBanner.h"
#include "platform/ads/MobileAdsNative.h"

namespace pelora {

class Admob : public Behaviour {
    PELORA_BEHAVIOUR(Admob)
public:
    static constexpr const char* kSampleBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kSampleNativeId = "ca-app-pub-3940256099942544/2247696110";

    GameObject* nativeAdPanel = nullptr;  // hidden until an ad is in
    GameObject* adIcon = nullptr;         // images
    GameObject* adChoices = nullptr;
    GameObject* adHeadline = nullptr;  // texts
    GameObject* adBody = nullptr;
    GameObject* adAdvertiser = nullptr;
    GameObject* adCallToAction = nullptr;  // text (or a button with a text child)

    std::shared_ptr<mobileads::BannerView> bannerView;
    std::shared_ptr<mobileads::NativeAd> nativeAd;
    bool nativeAdLoaded = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void show(mobileads::NativeAd& ad);
    mobileads::CallbackGuard guard_;
};

}  // namespace pelora
