/*
 * Requests a native ad at start and draws it inside the callback that delivers it, without waiting
 * for a later frame. A failed request is repeated after kRetrySeconds until one succeeds; after
 * that no timer asks for another ad. Drawing ends by activating AdLoaded, which visibleCanvas and
 * invisibleCanvas switch on and off without touching the ad.
 */
#include "ads/NativeAdHandler.h"

#include "platform/Engine.h"
#include "platform/Instance.h"
#include "platform/Log.h"

namespace pelora {

using namespace mobileads;

namespace {
constexpr double kRetrySeconds = 5;

// An object that is null or has no image is skipped, so a panel may lack some of the parts.
void setPicture(GameObject* o, const Texture2D& t) {
    if (o && o->image()) o->image()->sprite = t;
}
}  // namespace

NativeAdHandler* NativeAdHandler::remembered_ = nullptr;

void NativeAdHandler::describe(ClassBuilder<NativeAdHandler>& c) {
    c.field("android_adUnitId", &NativeAdHandler::android_adUnitId)
        .field("iPhone_adUnitId", &NativeAdHandler::iPhone_adUnitId)
        .field("nativeAdLoaded", &NativeAdHandler::nativeAdLoaded)
        .field("AdIconTexture", &NativeAdHandler::AdIconTexture)
        .field("AdAdImage", &NativeAdHandler::AdAdImage)
        .field("AdChoicesLogo", &NativeAdHandler::AdChoicesLogo)
        .field("AdHeadline", &NativeAdHandler::AdHeadline)
        .field("AdLoaded", &NativeAdHandler::AdLoaded)
        .field("BannerCanvas", &NativeAdHandler::BannerCanvas)
        .field("MainCamera", &NativeAdHandler::MainCamera)
        .field("timeOut", &NativeAdHandler::timeOut)
        .field("timeElapsed", &NativeAdHandler::timeElapsed)
        .op("RequestNativeAd", &NativeAdHandler::RequestNativeAd)
        .op("visibleCanvas", &NativeAdHandler::visibleCanvas)
        .op("invisibleCanvas", &NativeAdHandler::invisibleCanvas)
        .op("checkBannerCanvas", &NativeAdHandler::checkBannerCanvas);
}
PELORA_REGISTER(NativeAdHandler);

NativeAdHandler* NativeAdHandler::Instance() { return findInstance(remembered_, "NativeAdHandler Instance Error"); }

void NativeAdHandler::Start() { RequestNativeAd(); }

void NativeAdHandler::OnDestroy() {
    if (nativeAd) nativeAd->Destroy();
    // Without this the static pointer would outlive its object. The comparison keeps a second
    // handler's end from making Instance forget the remembered one.
    if (remembered_ == this) remembered_ = nullptr;
}

void NativeAdHandler::RequestNativeAd() {
    auto loader = AdLoader::Builder(android_adUnitId).ForNativeAd().Build();
    loader->OnNativeAdLoaded += guard_([this](std::shared_ptr<NativeAd> ad) {
        // Stored before show runs, so the ad outlives the callback and OnDestroy can release it.
        nativeAd = std::move(ad);
        nativeAdLoaded = true;
        show(*nativeAd);
    });
    loader->OnAdFailedToLoad += guard_([this](LoadAdError e) {
        Log("Native ad failed to load00: " + e.GetMessage());
        Invoke("RequestNativeAd", kRetrySeconds);
    });
    loader->LoadAd(AdRequest{});
}

void NativeAdHandler::show(NativeAd& ad) {
    if (AdHeadline && AdHeadline->text()) AdHeadline->text()->text.clear();
    setPicture(AdIconTexture, ad.GetIconTexture());
    auto images = ad.GetImageTextures();
    // Only the first image is used. An ad with none leaves the sprite of AdAdImage as it was and
    // registers nothing for it.
    if (!images.empty()) {
        setPicture(AdAdImage, images.front());
        ad.RegisterImageGameObjects({AdAdImage});
    }
    if (AdHeadline && AdHeadline->text()) AdHeadline->text()->text = ad.GetHeadlineText();
    // A failed registration is only logged; the rest of the panel is still filled and shown.
    if (!ad.RegisterIconImageGameObject(AdIconTexture)) Log("error registering icon");
    if (!ad.RegisterHeadlineTextGameObject(AdHeadline)) Log("error registering headline");
    setPicture(AdChoicesLogo, ad.GetAdChoicesLogoTexture());
    if (!ad.RegisterAdChoicesLogoGameObject(AdChoicesLogo)) Log("error registering AdChoicesLogo");
    // Comes last, so the panel is switched on with its content in place. It also reverses an
    // earlier invisibleCanvas.
    if (AdLoaded) AdLoaded->SetActive(true);
}

void NativeAdHandler::visibleCanvas() {
    if (AdLoaded) AdLoaded->SetActive(true);
}

void NativeAdHandler::invisibleCanvas() {
    if (AdLoaded) AdLoaded->SetActive(false);
}

void NativeAdHandler::checkBannerCanvas() {
    // The banner canvas draws on the engine's one screen; it needs no camera of its own.
    Log("SEtcheckBannerCanvas");
}

}  // namespace pelora
