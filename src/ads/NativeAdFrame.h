#pragma once
// The native-ad components that run one frame each. They share one layout and one view step,
// and differ only as their style says: where they find their interface elements, whether the
// view is built as the ad arrives or in the next frame, whether they refresh, how they retry.
#include <memory>
#include <string>

#include "platform/Behaviour.h"
#include "platform/ads/MobileAdsNative.h"

namespace pelora {

struct NativeFrameStyle {
    // Found by name when the component starts; null: the scene's fields.
    const char* headlineName = nullptr;
    const char* pictureName = nullptr;
    const char* logoName = nullptr;
    bool viewAtOnce = false;          // the view is built as the ad arrives, else in the next frame
    bool refreshes = false;           // cleared and requested again every timeOut seconds
    double retryAfter = 0;            // seconds until a failed request is made again (0: never)
    bool retryThroughTimer = false;   // a failure sets the timer to timeOut - 20 instead
    const char* loadedLog = nullptr;  // when an ad arrives
    const char* viewLog = "";         // with the headline, when the view is built
    const char* failedLog = "Native ad failed to load: ";  // with the error
    bool logsIdentifiers = false;
    bool touchesTemplate = true;
    bool hasAdImage01 = true;
    bool offersReload = false;  // reloadRequest: clear, then request (for scene wiring)
};

class NativeAdFrame : public Behaviour {
public:
    bool nativeAdLoaded = false;
    std::shared_ptr<mobileads::NativeAd> nativeAd;
    GameObject* nativeAdHeadline = nullptr;  // text
    GameObject* nativeAdImage = nullptr;     // image
    GameObject* adChoicesLogo = nullptr;     // image
    std::string android_appId, iPhone_appId, android_adUnitId, iPhone_adUnitId;
    GameObject* AdImage01 = nullptr;  // with a canvas group
    float timeOut = 0;
    float timeElapsed = 0;
    GameObject* NativeTemp00 = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RequestNativeAd();
    void UpdateNativeAdView();
    void resetCompornet();
    void changeCanvasGroup();
    void reloadRequest();

protected:
    virtual const NativeFrameStyle& style() const = 0;
    template <class T>
    static void describeFrame(ClassBuilder<T>& c, const NativeFrameStyle& s);

private:
    void arrived(std::shared_ptr<mobileads::NativeAd> ad);
    void failed(const mobileads::LoadAdError& e);
    bool refreshing_ = false;
    mobileads::CallbackGuard guard_;
};

#define PELORA_NATIVE_FRAME(T)                          \
    class T : public NativeAdFrame {                    \
        PELORA_BEHAVIOUR(T)                             \
    public:                                             \
        T();                                            \
                                                        \
    protected:                                          \
        const NativeFrameStyle& style() const override; \
    };

PELORA_NATIVE_FRAME(NativeAdCanvas)
PELORA_NATIVE_FRAME(NativeAdCanvas00)
PELORA_NATIVE_FRAME(NativeAdCanvas1)
PELORA_NATIVE_FRAME(NativeAdCanvas2)
PELORA_NATIVE_FRAME(NativeManager)
#undef PELORA_NATIVE_FRAME

}  // namespace pelora
