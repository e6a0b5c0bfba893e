#pragma once
// Several native-ad frames of one scene at once: they are requested one after another, each
// shown when its ad arrives, and each refreshed timeOut seconds after it was last reset.
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/ads/MobileAdsNative.h"

namespace pelora {

class NativeConnectManager : public Behaviour {
    PELORA_BEHAVIOUR(NativeConnectManager)
public:
    bool nativeAdLoaded = false;                    // an ad has arrived since the request sequence last looked
    std::shared_ptr<mobileads::NativeAd> nativeAd;  // the most recently loaded ad
    std::vector<GameObject*> nativeAdHeadlines;     // texts; their count is the number of frames
    std::vector<GameObject*> nativeAdImages;        // images
    std::vector<GameObject*> adChoicesLogos;        // images
    std::vector<GameObject*> NativeTemp00;          // the frames' templates (with a canvas group)
    std::vector<std::string> android_adUnitIds;
    int currentAdIndex = 0;
    float timeOut = 300;
    std::vector<float> timeElapsedList;
    std::vector<bool> isAdRequested;  // a request is under way, or its ad waits to be shown
    std::vector<bool> isAdDisplayed;  // an ad has arrived and is shown in the next frame
    bool isandroidNG = false;         // frames 0 to ngIndex stay hidden on Android
    int ngIndex = -1;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RequestNativeAd(int index);
    void UpdateNativeAdView(int index);
    void resetComponents(int index);
    void changeCanvasGroup(int index);

private:
    Routine requestSequence();
    bool inRange(int index) const { return index >= 0 && size_t(index) < timeElapsedList.size(); }
    mobileads::CallbackGuard guard_;
};

}  // namespace pelora
