/*
 * Writes a native ad's content into a frame and makes the frame visible. Callers clear, fill and
 * then show; nothing is remembered between the calls, so the caller keeps the ad and passes the
 * parts each time. Parts that are null or lack the expected text or image get no content.
 */
#include "ads/NativeAdView.h"

#include "platform/Log.h"

namespace pelora {

using mobileads::NativeAd;

// For callers that refuse a partly wired frame; the functions below accept one.
bool NativeFrameParts::complete() const {
    return headline && headline->text() && picture && picture->image() && logo && logo->image();
}

void clearNativeFrame(const NativeFrameParts& f, bool pictures) {
    if (f.headline && f.headline->text()) f.headline->text()->text.clear();
    if (!pictures) return;
    if (f.picture && f.picture->image()) f.picture->image()->sprite = nullptr;
    if (f.logo && f.logo->image()) f.logo->image()->sprite = nullptr;
}

// Only alpha changes, so the image keeps its tint and sprite.
void setImageEnabled(GameObject& o, bool enabled) {
    if (Image* img = o.image()) img->color.a = enabled ? 1.0f : 0.0f;
}

void fillNativeFrame(NativeAd& ad, const NativeFrameParts& f, bool reportMissingPicture) {
    if (f.headline && f.headline->text()) f.headline->text()->text = ad.GetHeadlineText();
    if (f.picture && f.picture->image()) {
        auto textures = ad.GetImageTextures();
        // Without a first texture the sprite stays as it was: empty if the frame was cleared with
        // pictures, else the previous ad's picture.
        if (!textures.empty() && textures.front()) {
            f.picture->image()->sprite = textures.front();
            f.picture->image()->preserveAspect = true;
        } else if (reportMissingPicture) {
            LogError("nativeAdImageTexture is null or empty");
        }
    }
    if (f.logo && f.logo->image()) {
        if (auto logo = ad.GetAdChoicesLogoTexture()) {
            f.logo->image()->sprite = logo;
            f.logo->image()->preserveAspect = true;
            setImageEnabled(*f.logo, true);
        } else {
            // Hides a logo left over from the previous ad.
            setImageEnabled(*f.logo, false);
        }
    }
    // The registered rectangles are where the network counts taps; the engine needs nothing more.
    if (!ad.RegisterHeadlineTextGameObject(f.headline)) Log("Failed to register Headline Text Game Object");
    if (!ad.RegisterAdChoicesLogoGameObject(f.logo)) Log("Failed to register Ad Choices Logo Game Object");
    ad.RegisterImageGameObjects({f.picture});
}

// A group added here is found by later calls, so repeated use adds no second one.
CanvasGroup& groupOf(GameObject& o) { return o.canvasGroup() ? *o.canvasGroup() : o.AddComponent<CanvasGroup>(); }

void showNativeFrame(GameObject* adImage01, GameObject* nativeTemplate) {
    if (adImage01) groupOf(*adImage01).alpha = 1;
    if (nativeTemplate) {
        CanvasGroup& g = groupOf(*nativeTemplate);
        g.interactable = true;
        g.blocksRaycasts = true;
        g.alpha = 1;
    }
}

}  // namespace pelora
