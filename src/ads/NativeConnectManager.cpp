/*
 * Fills several native-ad frames from one component, with the frames' parts, timers and flags held
 * in parallel lists under one index. A coroutine requests the first round one index after another;
 * from then on Update requests an index again when its timer has run out and no request is
 * pending. The load callback stores the ad in the single nativeAd and flags the index, and Update
 * draws the flagged indexes. Start must size the lists before the coroutine or a callback uses
 * them.
 */
#include "ads/NativeConnectManager.h"

#include "ads/NativeAdView.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

using namespace mobileads;

void NativeConnectManager::describe(ClassBuilder<NativeConnectManager>& c) {
    c.field("nativeAdHeadlines", &NativeConnectManager::nativeAdHeadlines)
        .field("nativeAdImages", &NativeConnectManager::nativeAdImages)
        .field("adChoicesLogos", &NativeConnectManager::adChoicesLogos)
        .field("NativeTemp00", &NativeConnectManager::NativeTemp00)
        .field("android_adUnitIds", &NativeConnectManager::android_adUnitIds)
        .field("currentAdIndex", &NativeConnectManager::currentAdIndex)
        .field("timeOut", &NativeConnectManager::timeOut)
        .field("isandroidNG", &NativeConnectManager::isandroidNG)
        .field("ngIndex", &NativeConnectManager::ngIndex)
        .op("RequestNativeAd", &NativeConnectManager::RequestNativeAd)
        .op("UpdateNativeAdView", &NativeConnectManager::UpdateNativeAdView)
        .op("resetComponents", &NativeConnectManager::resetComponents)
        .op("changeCanvasGroup", &NativeConnectManager::changeCanvasGroup);
}
PELORA_REGISTER(NativeConnectManager);

void NativeConnectManager::Start() {
    Log("NativeConnectManager Start");
    if (nativeAdHeadlines.empty()) LogError("nativeAdHeadlines is not initialized");
    if (nativeAdImages.empty()) LogError("nativeAdImages is not initialized");
    if (adChoicesLogos.empty()) LogError("adChoicesLogos is not initialized");
    // The headlines alone set the number of frames. With none, the lists stay empty and both the
    // sequence and Update have nothing to do.
    size_t n = nativeAdHeadlines.size();
    timeElapsedList.assign(n, 0.0f);
    isAdRequested.assign(n, false);
    isAdDisplayed.assign(n, false);
    Log("Timers initialized for " + std::to_string(n) + " ads.");
    StartCoroutine(requestSequence());
}

void NativeConnectManager::OnDestroy() {
    if (nativeAd) nativeAd->Destroy();
}

Routine NativeConnectManager::requestSequence() {
    for (int i = 0; size_t(i) < timeElapsedList.size(); ++i) {
        RequestNativeAd(i);
        // A failed request does not end this wait; it lasts until some load raises nativeAdLoaded,
        // for instance after Update has requested again.
        co_await WaitUntil{[this] { return nativeAdLoaded; }};
        nativeAdLoaded = false;
        // All indexes share one nativeAd, so the pause gives Update time to draw this ad before
        // the sequence requests the next.
        co_await WaitSeconds{1};
    }
}

void NativeConnectManager::RequestNativeAd(int i) {
    if (!inRange(i)) {
        LogError("Index out of range: " + std::to_string(i));
        return;
    }
    // A list of ids shorter than the frames gives an empty id instead of a read past its end.
    std::string id = size_t(i) < android_adUnitIds.size() ? android_adUnitIds[size_t(i)] : std::string();
    auto loader = AdLoader::Builder(id).ForNativeAd().Build();
    loader->OnNativeAdLoaded += guard_([this, i](std::shared_ptr<NativeAd> ad) {
        if (!inRange(i)) return;
        nativeAd = ad;
        nativeAdLoaded = true;
        // Means that an ad is waiting to be drawn, not that it is on view: Update draws it and
        // lowers the flag.
        isAdDisplayed[size_t(i)] = true;
        currentAdIndex = i;
        timeElapsedList[size_t(i)] = 0;
        Log("Native ad loaded at index " + std::to_string(i));
    });
    loader->OnAdFailedToLoad += guard_([this, i](LoadAdError e) {
        LogError("Failed to load native ad at index " + std::to_string(i) + ": " + e.ToString());
        // Lets Update try again, but only once the timer is due. With timeOut 30, a failure at 4
        // seconds is retried at 30, and one at 31 in the next Update.
        if (inRange(i)) isAdRequested[size_t(i)] = false;
    });
    loader->LoadAd(AdRequest{});
    // Holds back further timed requests for this index until the request fails or its ad is drawn.
    isAdRequested[size_t(i)] = true;
    Log("Ad requested at index " + std::to_string(i));
}

void NativeConnectManager::Update() {
    float dt = float(engine().time().deltaTime);
    for (size_t i = 0; i < timeElapsedList.size(); ++i) {
        timeElapsedList[i] += dt;
        if (timeElapsedList[i] >= timeOut && !isAdRequested[i]) {
            timeElapsedList[i] = 0;
            // Must come before the request, because it lowers isAdRequested, which RequestNativeAd
            // then raises.
            resetComponents(int(i));
            RequestNativeAd(int(i));
        }
    }
    for (size_t i = 0; i < isAdDisplayed.size(); ++i) {
        if (!isAdDisplayed[i]) continue;
        UpdateNativeAdView(int(i));
        // Lowered even when drawing stopped early, so a frame that cannot be drawn logs its error
        // once per ad and not in each frame.
        isAdDisplayed[i] = false;
    }
}

void NativeConnectManager::UpdateNativeAdView(int i) {
    std::string at = std::to_string(i);
    Log("UpdateNativeAdView start for index: " + at);
    // With ngIndex 2, indexes 0, 1 and 2 stop here on Android with their frames untouched, and
    // index 3 goes on.
    if (engine().os().platform() == Platform::Android && isandroidNG && i <= ngIndex) {
        Log("UpdateNativeAdView start for index end : " + at);
        return;
    }
    Log("UpdateNativeAdView start for index start : " + at);
    if (!nativeAd) return LogError("nativeAd is null");
    if (!inRange(i)) return LogError("Index out of range: " + at);
    // A list shorter than the headlines yields null for its part, which complete() then turns
    // down.
    auto part = [i](const std::vector<GameObject*>& v) { return size_t(i) < v.size() ? v[size_t(i)] : nullptr; };
    NativeFrameParts f{part(nativeAdHeadlines), part(nativeAdImages), part(adChoicesLogos)};
    if (!f.complete()) return LogError("UI components are not assigned at index: " + at);
    // Pictures are cleared too, so an ad without one leaves an empty picture and not the previous
    // ad's.
    clearNativeFrame(f, true);
    fillNativeFrame(*nativeAd, f, true);
    Log(" : " + nativeAd->GetHeadlineText());
    changeCanvasGroup(i);
    Log("Native ad updated at index " + at);
}

void NativeConnectManager::resetComponents(int i) {
    if (!inRange(i)) return LogError("Index out of range: " + std::to_string(i));
    auto part = [i](const std::vector<GameObject*>& v) { return size_t(i) < v.size() ? v[size_t(i)] : nullptr; };
    clearNativeFrame({part(nativeAdHeadlines), part(nativeAdImages), part(adChoicesLogos)}, true);
    timeElapsedList[size_t(i)] = 0;
    isAdRequested[size_t(i)] = false;
    isAdDisplayed[size_t(i)] = false;
    Log("Components reset for ad at index " + std::to_string(i));
}

// Besides showing the template, this restarts the index's cycle: the timer counts from the moment
// of drawing, and the lowered isAdRequested allows the next request after timeOut seconds. A
// missing template skips only the showing.
void NativeConnectManager::changeCanvasGroup(int i) {
    if (!inRange(i)) return LogError("Index out of range: " + std::to_string(i));
    if (size_t(i) < NativeTemp00.size() && NativeTemp00[size_t(i)]) showNativeFrame(nullptr, NativeTemp00[size_t(i)]);
    timeElapsedList[size_t(i)] = 0;
    isAdRequested[size_t(i)] = false;
    isAdDisplayed[size_t(i)] = false;
    Log("Components reset for ad at index " + std::to_string(i));
}

}  // namespace pelora
