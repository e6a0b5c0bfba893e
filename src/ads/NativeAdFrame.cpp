/*
 * Keeps one native ad per component and draws it into that component's frame, with the behaviour
 * chosen by a NativeFrameStyle. Start finds the interface elements and sends the first request;
 * arrived stores the ad and either draws it at once or leaves nativeAdLoaded for the next Update.
 * The refresh timer in Update, the delayed call in failed and reloadRequest all lead back to
 * RequestNativeAd. A further component needs a style function and a line with the define macro
 * here, beside its declaration in the header.
 */
#include "ads/NativeAdFrame.h"

#include "ads/NativeAdView.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

using namespace mobileads;

namespace {

NativeFrameStyle canvasStyle() {
    NativeFrameStyle s;
    s.headlineName = "BannerAdHeadline";
    s.pictureName = "BannerAdImage";
    s.logoName = "BannerLogo";
    s.viewAtOnce = true;
    s.retryAfter = 5;
    s.offersReload = true;
    s.loadedLog = "Native ad loaded.";
    s.viewLog = "this.nativeAd:";
    return s;
}

// The three names stay null, so Start keeps whatever elements the fields already hold.
NativeFrameStyle canvas00Style() {
    NativeFrameStyle s;
    s.refreshes = true;
    s.viewLog = "Load1 ";
    return s;
}

NativeFrameStyle canvas1Style() {
    NativeFrameStyle s;
    s.headlineName = "BannerAdHeadline01";
    s.pictureName = "BannerAdImage01";
    s.logoName = "BannerLogo01";
    s.viewAtOnce = true;
    s.viewLog = "Load1 ";
    s.logsIdentifiers = true;
    // changeCanvasGroup then leaves NativeTemp00 as it is.
    s.touchesTemplate = false;
    s.offersReload = true;
    return s;
}

NativeFrameStyle canvas2Style() {
    NativeFrameStyle s;
    s.headlineName = "BannerAdHeadline02";
    s.pictureName = "BannerAdImage02";
    s.logoName = "BannerLogo02";
    s.refreshes = true;
    s.viewLog = "Load2 ";
    return s;
}

NativeFrameStyle managerStyle() {
    NativeFrameStyle s;
    s.refreshes = true;
    s.retryThroughTimer = true;
    s.loadedLog = "NativeManger01 ad loaded.";
    s.viewLog = "update NativeManger01 ";
    s.failedLog = "NativeManger01 ad failed to load: ";
    // Takes AdImage01 out of both the registered fields and changeCanvasGroup.
    s.hasAdImage01 = false;
    return s;
}

constexpr float kManagerRetrySeconds = 20;

}  // namespace

template <class T>
void NativeAdFrame::describeFrame(ClassBuilder<T>& c, const NativeFrameStyle& s) {
    // The members belong to NativeAdFrame but the builder is for T, so each pointer is cast to a
    // member of T; F is the type of the field itself.
    auto field = [&c](const char* n, auto NativeAdFrame::*m) {
        using F = std::remove_reference_t<decltype(std::declval<NativeAdFrame&>().*m)>;
        c.field(n, static_cast<F T::*>(m));
    };
    field("nativeAdLoaded", &NativeAdFrame::nativeAdLoaded);
    field("nativeAdHeadline", &NativeAdFrame::nativeAdHeadline);
    field("nativeAdImage", &NativeAdFrame::nativeAdImage);
    field("adChoicesLogo", &NativeAdFrame::adChoicesLogo);
    field("android_appId", &NativeAdFrame::android_appId);
    field("iPhone_appId", &NativeAdFrame::iPhone_appId);
    field("android_adUnitId", &NativeAdFrame::android_adUnitId);
    field("iPhone_adUnitId", &NativeAdFrame::iPhone_adUnitId);
    if (s.hasAdImage01) field("AdImage01", &NativeAdFrame::AdImage01);
    field("timeOut", &NativeAdFrame::timeOut);
    field("timeElapsed", &NativeAdFrame::timeElapsed);
    field("NativeTemp00", &NativeAdFrame::NativeTemp00);
    c.op("RequestNativeAd", &T::RequestNativeAd)
        .op("UpdateNativeAdView", &T::UpdateNativeAdView)
        .op("resetCompornet", &T::resetCompornet)
        .op("changeCanvasGroup", &T::changeCanvasGroup);
    if (s.offersReload) c.op("reloadRequest", &T::reloadRequest);
}

// The style is built at the first call of style() and then shared by all components of the class;
// describe makes a copy of its own.
#define PELORA_NATIVE_FRAME_DEFINE(T, makeStyle, defaultTimeOut)            \
    T::T() { timeOut = defaultTimeOut; }                                    \
    const NativeFrameStyle& T::style() const {                              \
        static const NativeFrameStyle s = makeStyle();                      \
        return s;                                                           \
    }                                                                       \
    void T::describe(ClassBuilder<T>& c) { describeFrame(c, makeStyle()); } \
    PELORA_REGISTER(T);

// The last argument is the timeOut a new component starts with. At 0 a refreshing style does not
// refresh unless timeOut is raised before Start runs.
PELORA_NATIVE_FRAME_DEFINE(NativeAdCanvas, canvasStyle, 0)
PELORA_NATIVE_FRAME_DEFINE(NativeAdCanvas00, canvas00Style, 0)
PELORA_NATIVE_FRAME_DEFINE(NativeAdCanvas1, canvas1Style, 0)
PELORA_NATIVE_FRAME_DEFINE(NativeAdCanvas2, canvas2Style, 0)
PELORA_NATIVE_FRAME_DEFINE(NativeManager, managerStyle, 300)
#undef PELORA_NATIVE_FRAME_DEFINE

void NativeAdFrame::Start() {
    const NativeFrameStyle& s = style();
    if (s.headlineName) nativeAdHeadline = engine().Find(s.headlineName);
    if (s.pictureName) nativeAdImage = engine().Find(s.pictureName);
    if (s.logoName) adChoicesLogo = engine().Find(s.logoName);
    if (s.logsIdentifiers) {
        Log("Native ad app ID :" + android_appId);
        Log("Native ad adUnitId :" + android_adUnitId);
    }
    // Decided once: a timeOut raised later does not start the refresh. Without the check on
    // timeOut, a value of 0 would make Update send a request in each frame.
    refreshing_ = s.refreshes && timeOut > 0;
    if (s.refreshes && !refreshing_)
        LogError(classInfo().name + " on '" + gameObject().name() +
                 "': timeOut is not set; the frame is not refreshed");
    RequestNativeAd();
}

// nativeAd is null until the first ad arrives, so a frame destroyed earlier has nothing to
// release.
void NativeAdFrame::OnDestroy() {
    if (nativeAd) nativeAd->Destroy();
}

void NativeAdFrame::RequestNativeAd() {
    auto loader = AdLoader::Builder(android_adUnitId).ForNativeAd().Build();
    loader->OnNativeAdLoaded += guard_([this](std::shared_ptr<NativeAd> ad) { arrived(std::move(ad)); });
    loader->OnAdFailedToLoad += guard_([this](LoadAdError e) { failed(e); });
    loader->LoadAd(AdRequest{});
}

void NativeAdFrame::arrived(std::shared_ptr<NativeAd> ad) {
    nativeAd = std::move(ad);
    nativeAdLoaded = true;
    if (style().loadedLog) Log(style().loadedLog);
    // Frames drawn here keep nativeAdLoaded true, since Update clears it only for the other
    // styles.
    if (style().viewAtOnce) UpdateNativeAdView();
}

void NativeAdFrame::failed(const LoadAdError& e) {
    Log(std::string(style().failedLog) + e.ToString());
    if (style().retryAfter > 0) Invoke("RequestNativeAd", style().retryAfter);
    // Leaves 20 seconds on the refresh timer: with timeOut 300 it is set to 280, and Update
    // requests again at 300. A timeOut of 10 gives -10, which is still 20 seconds. This needs
    // refreshing_, as the timer stands still otherwise.
    if (style().retryThroughTimer) timeElapsed = timeOut - kManagerRetrySeconds;
}

void NativeAdFrame::Update() {
    // The flag is cleared after drawing so that one arrival is drawn once, not in each frame.
    if (!style().viewAtOnce && nativeAdLoaded) {
        UpdateNativeAdView();
        nativeAdLoaded = false;
    }
    if (!refreshing_) return;
    timeElapsed += float(engine().time().deltaTime);
    if (timeElapsed >= timeOut) {
        timeElapsed = 0;
        // The headline is empty from here until the next ad is drawn; picture and logo stay.
        resetCompornet();
        RequestNativeAd();
    }
}

void NativeAdFrame::UpdateNativeAdView() {
    // Scene wiring can call this before an ad has arrived.
    if (!nativeAd) return;
    Log(std::string(style().viewLog) + nativeAd->GetHeadlineText());
    NativeFrameParts f{nativeAdHeadline, nativeAdImage, adChoicesLogo};
    clearNativeFrame(f, false);
    fillNativeFrame(*nativeAd, f, false);
    changeCanvasGroup();
}

void NativeAdFrame::resetCompornet() { clearNativeFrame({nativeAdHeadline, nativeAdImage, adChoicesLogo}, false); }

void NativeAdFrame::changeCanvasGroup() {
    // A null argument tells showNativeFrame to leave that object alone.
    showNativeFrame(style().hasAdImage01 ? AdImage01 : nullptr, style().touchesTemplate ? NativeTemp00 : nullptr);
}

void NativeAdFrame::reloadRequest() {
    resetCompornet();
    RequestNativeAd();
}

}  // namespace pelora
