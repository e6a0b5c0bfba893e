#pragma once
// The view step every native-ad frame shares: clear the frame, then give its headline, picture
// and AdChoices logo the ad's content, register them with the ad, and make the frame visible.
#include <memory>

#include "platform/GameObject.h"
#include "platform/ads/MobileAdsNative.h"

namespace pelora {

struct NativeFrameParts {
    GameObject* headline = nullptr;  // has a text
    GameObject* picture = nullptr;   // has an image
    GameObject* logo = nullptr;      // has an image
    bool complete() const;
};

// Empties the headline; with pictures also the picture and the logo.
void clearNativeFrame(const NativeFrameParts& f, bool pictures);
// Steps 2 to 6 of the view step. reportMissingPicture: an ad without a picture is an error in
// the log (the picture stays empty either way).
void fillNativeFrame(mobileads::NativeAd& ad, const NativeFrameParts& f, bool reportMissingPicture);
// The engine's images have no switch of their own: a disabled image is fully transparent.
void setImageEnabled(GameObject& o, bool enabled);
// Step 7: the AdImage01 group (if any) at alpha 1; the template's group (if given) interactable,
// blocking taps and at alpha 1.
void showNativeFrame(GameObject* adImage01, GameObject* nativeTemplate);
// The object's group, made when it has none.
CanvasGroup& groupOf(GameObject& o);

}  // namespace pelora
