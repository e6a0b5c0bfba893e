/*
 * Runs a native-ad frame that also has an icon and a call-to-action text. The load callback only
 * stores the ad and raises nativeAdLoaded; the next Update clears the headline, fills the frame
 * and makes it visible. Update also counts timeElapsed towards timeOut and then requests the next
 * ad, while a failed request is repeated after kRetrySeconds. The shared view functions handle
 * headline, picture and logo, and this code adds the icon and the button.
 */
#include "ads/NativeAdvancedDemoScript.h"

#include "ads/NativeAdView.h"
#include "platform/Engine.h"
#include "platform/Instance.h"
#include "platform/Log.h"

namespace pelora {

using namespace mobileads;

namespace {
constexpr double kRetrySeconds = 10;
}

NativeAdvancedDemoScript* NativeAdvancedDemoScript::remembered_ = nullptr;

void NativeAdvancedDemoScript::describe(ClassBuilder<NativeAdvancedDemoScript>& c) {
    c.field("android_appId", &NativeAdvancedDemoScript::android_appId)
        .field("iPhone_appId", &NativeAdvancedDemoScript::iPhone_appId)
        .field("android_adUnitId", &NativeAdvancedDemoScript::android_adUnitId)
        .field("iPhone_adUnitId", &NativeAdvancedDemoScript::iPhone_adUnitId)
        .field("AdImage01", &NativeAdvancedDemoScript::AdImage01)
        .field("timeOut", &NativeAdvancedDemoScript::timeOut)
        .field("timeElapsed", &NativeAdvancedDemoScript::timeElapsed)
        .field("NativeTemp00", &NativeAdvancedDemoScript::NativeTemp00)
        .field("NativeTemp01", &NativeAdvancedDemoScript::NativeTemp01)
        .field("checkNum", &NativeAdvancedDemoScript::checkNum)
        .op("RequestNativeAd", &NativeAdvancedDemoScript::RequestNativeAd)
        .op("UpdateNativeAdView", &NativeAdvancedDemoScript::UpdateNativeAdView)
        .op("resetCompornet", &NativeAdvancedDemoScript::resetCompornet)
        .op("changeCanvasGroup", &NativeAdvancedDemoScript::changeCanvasGroup)
        .op("visibleCanvas", &NativeAdvancedDemoScript::visibleCanvas)
        .op("invisibleCanvas", &NativeAdvancedDemoScript::invisibleCanvas)
        .op("changeTemp", &NativeAdvancedDemoScript::changeTemp);
}
PELORA_REGISTER(NativeAdvancedDemoScript);

NativeAdvancedDemoScript* NativeAdvancedDemoScript::Instance() {
    return findInstance(remembered_, "NativeAdvancedDemoScript Instance Error");
}

void NativeAdvancedDemoScript::Start() {
    nativeAdHeadline = engine().Find("NativeAdHeadline");
    nativeAdCTA = engine().Find("NativeAdCTA");
    adChoicesLogo = engine().Find("AdChoicesLogo");
    nativeAdIcon = engine().Find("NativeAdIcon");
    nativeAdImage = engine().Find("NativeAdImage");
    // Only the refresh is lost: the request below is still sent, and its ad is drawn.
    if (timeOut <= 0)
        LogError("NativeAdvancedDemoScript on '" + gameObject().name() +
                 "': timeOut is not set; the frame is not refreshed");
    RequestNativeAd();
}

void NativeAdvancedDemoScript::OnDestroy() {
    if (nativeAd) nativeAd->Destroy();
    // Leaves the pointer alone when it names another component, and keeps it from outliving this
    // one.
    if (remembered_ == this) remembered_ = nullptr;
}

void NativeAdvancedDemoScript::RequestNativeAd() {
    auto loader = AdLoader::Builder(android_adUnitId).ForNativeAd().Build();
    loader->OnNativeAdLoaded += guard_([this](std::shared_ptr<NativeAd> ad) {
        nativeAd = std::move(ad);
        nativeAdLoaded = true;
    });
    loader->OnAdFailedToLoad += guard_([this](LoadAdError e) {
        Log("Native ad failed to load: " + e.ToString());
        // This delay runs beside the refresh timer and does not change timeElapsed.
        Invoke("RequestNativeAd", kRetrySeconds);
    });
    loader->LoadAd(AdRequest{});
}

void NativeAdvancedDemoScript::Update() {
    // The canvas "BannerCanvas" would take the camera of "Main Camera" here: the engine draws
    // every canvas on its one screen.
    if (nativeAdLoaded) {
        // Lowered before drawing, so each arrival is drawn once.
        nativeAdLoaded = false;
        Log("OK Native");
        // UpdateNativeAdView does not clear the frame itself, so the old headline is emptied here
        // first.
        resetCompornet();
        UpdateNativeAdView();
    }
    // Stands after the drawing step, so an ad is shown even when there is no refresh.
    if (timeOut <= 0) return;
    timeElapsed += float(engine().time().deltaTime);
    // The excess is dropped: with timeOut 30, a timer at 30.02 starts again from 0. Nothing is
    // cleared here, so the old ad stays on view until the new one arrives.
    if (timeElapsed >= timeOut) {
        timeElapsed = 0;
        RequestNativeAd();
    }
}

void NativeAdvancedDemoScript::UpdateNativeAdView() {
    if (!nativeAd) return;
    fillNativeFrame(*nativeAd, {nativeAdHeadline, nativeAdImage, adChoicesLogo}, false);
    // The icon is not one of the NativeFrameParts, so fillNativeFrame does not reach it.
    if (nativeAdIcon && nativeAdIcon->image()) {
        nativeAdIcon->image()->sprite = nativeAd->GetIconTexture();
        nativeAdIcon->image()->preserveAspect = true;
    }
    if (!nativeAd->RegisterIconImageGameObject(nativeAdIcon)) Log("Failed to register Icon Game Object");
    // The object's own text is preferred, else the text of its first child. Later children are not
    // searched, and with neither text nothing is written.
    if (nativeAdCTA)
        if (Text* t = nativeAdCTA->text()
                          ? nativeAdCTA->text()
                          : (!nativeAdCTA->children().empty() ? nativeAdCTA->children().front()->text() : nullptr))
            t->text = nativeAd->GetCallToActionText();
    changeCanvasGroup();
}

void NativeAdvancedDemoScript::resetCompornet() {
    clearNativeFrame({nativeAdHeadline, nativeAdImage, adChoicesLogo}, false);
}

// Only the first template gets its alpha and taps set here; NativeTemp01 is switched by changeTemp
// alone.
void NativeAdvancedDemoScript::changeCanvasGroup() { showNativeFrame(AdImage01, NativeTemp00); }

// Works on the object's active state, apart from the group alpha that changeCanvasGroup sets.
void NativeAdvancedDemoScript::visibleCanvas() {
    if (NativeTemp00) NativeTemp00->SetActive(true);
}

void NativeAdvancedDemoScript::invisibleCanvas() {
    if (NativeTemp00) NativeTemp00->SetActive(false);
}

// Exactly one of the two templates ends up active: NativeTemp00 while checkNum is false,
// NativeTemp01 while it is true. checkNum itself is not flipped, so the caller sets it beforehand.
void NativeAdvancedDemoScript::changeTemp() {
    if (NativeTemp00) NativeTemp00->SetActive(!checkNum);
    if (NativeTemp01) NativeTemp01->SetActive(checkNum);
}

}  // namespace pelora
