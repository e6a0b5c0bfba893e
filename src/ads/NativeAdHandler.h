#pragma once
// The native ad of the ending screen's share panel: drawn into raw images as soon as it
// arrives, and shown by the share routine through visibleCanvas.
#include <memory>
#include <string>

#include "platform/Behaviour.h"
#include "platform/ads/MobileAdsNative.h"

namespace pelora {

class NativeAdHandler : public Behaviour {
    PELORA_BEHAVIOUR(NativeAdHandler)
public:
    std::string android_adUnitId, iPhone_adUnitId;
    std::shared_ptr<mobileads::NativeAd> nativeAd;
    bool nativeAdLoaded = false;
    GameObject* AdIconTexture = nullptr;  // images
    GameObject* AdAdImage = nullptr;
    GameObject* AdChoicesLogo = nullptr;
    GameObject* AdHeadline = nullptr;  // text
    GameObject* AdLoaded = nullptr;    // shown when an ad is in
    GameObject* BannerCanvas = nullptr;
    GameObject* MainCamera = nullptr;
    float timeOut = 0;
    float timeElapsed = 0;

    // The remembered handler, else the first in the loaded scenes; none logs
    // "NativeAdHandler Instance Error".
    static NativeAdHandler* Instance();

    void Start() override;
    void OnDestroy() override;

    void RequestNativeAd();
    void visibleCanvas();
    void invisibleCanvas();
    void checkBannerCanvas();

private:
    void show(mobileads::NativeAd& ad);
    mobileads::CallbackGuard guard_;
    static NativeAdHandler* remembered_;
};

}  // namespace pelora
