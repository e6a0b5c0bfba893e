#pragma once
// A native-ad frame with an icon and a call-to-action button besides the headline, picture and
// AdChoices logo, and a second template it can switch to.
#include <memory>
#include <string>

#include "platform/Behaviour.h"
#include "platform/ads/MobileAdsNative.h"

namespace pelora {

class NativeAdvancedDemoScript : public Behaviour {
    PELORA_BEHAVIOUR(NativeAdvancedDemoScript)
public:
    bool nativeAdLoaded = false;
    std::shared_ptr<mobileads::NativeAd> nativeAd;
    GameObject* nativeAdHeadline = nullptr;  // found by name, as the rest of the frame
    GameObject* nativeAdImage = nullptr;
    GameObject* adChoicesLogo = nullptr;
    GameObject* nativeAdIcon = nullptr;
    GameObject* nativeAdCTA = nullptr;  // a button; its child text gets the call-to-action
    std::string android_appId, iPhone_appId, android_adUnitId, iPhone_adUnitId;
    GameObject* AdImage01 = nullptr;
    float timeOut = 0;
    float timeElapsed = 0;
    GameObject* NativeTemp00 = nullptr;
    GameObject* NativeTemp01 = nullptr;
    bool checkNum = false;

    // The remembered component, else the first in the loaded scenes; none logs
    // "NativeAdvancedDemoScript Instance Error".
    static NativeAdvancedDemoScript* Instance();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RequestNativeAd();
    void UpdateNativeAdView();
    void resetCompornet();
    void changeCanvasGroup();
    void visibleCanvas();
    void invisibleCanvas();
    void changeTemp();

private:
    mobileads::CallbackGuard guard_;
    static NativeAdvancedDemoScript* remembered_;
};

}  // namespace pelora
