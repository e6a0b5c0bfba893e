/*
 * Keeps two independent banner views, one per screen edge, in a single component that survives
 * scene loads. A show call replaces the slot's view, attaches handlers and starts the load; the
 * success handler then shows the view. Only the bottom slot's handlers touch isViweNow, which
 * checkBottomBanner reports. The hiding calls destroy the view, so a banner comes back through a
 * new show call and a new load.
 */
#include "ads/GoogleMobileAdsBanner.h"

#include "ads/AdUnitIdManager.h"
#include "platform/Engine.h"
#include "platform/Instance.h"
#include "platform/Log.h"

namespace pelora {

using namespace mobileads;

GoogleMobileAdsBanner* GoogleMobileAdsBanner::remembered_ = nullptr;

void GoogleMobileAdsBanner::describe(ClassBuilder<GoogleMobileAdsBanner>& c) {
    c.field("isViweNow", &GoogleMobileAdsBanner::isViweNow)
        .field("bannerUnitId", &GoogleMobileAdsBanner::bannerUnitId)
        .field("Headerpanel", &GoogleMobileAdsBanner::Headerpanel)
        .op("ShowBanner", &GoogleMobileAdsBanner::ShowBanner)
        .op("ShowBanner01", &GoogleMobileAdsBanner::ShowBanner01)
        .op("BannaerInvisibleBottom", &GoogleMobileAdsBanner::BannaerInvisibleBottom)
        .op("BannaerInvisible", &GoogleMobileAdsBanner::BannaerInvisible)
        .op("BannaerVisble", &GoogleMobileAdsBanner::BannaerVisble)
        .op("setHeaderPanel", &GoogleMobileAdsBanner::setHeaderPanel);
}
PELORA_REGISTER(GoogleMobileAdsBanner);

GoogleMobileAdsBanner* GoogleMobileAdsBanner::Instance() {
    return findInstance(remembered_, "GoogleMobileAdsBanner Instance Error");
}

void GoogleMobileAdsBanner::Awake() {
    // A second component removes its whole game object; only the remembered one is kept across
    // scenes.
    if (Instance() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    engine().DontDestroyOnLoad(gameObject());
}

void GoogleMobileAdsBanner::Start() { bannerUnitId = BannerAdId(); }

void GoogleMobileAdsBanner::OnDestroy() {
    if (bannerView) bannerView->Destroy();
    if (bannerView01) bannerView01->Destroy();
    bannerView.reset();
    bannerView01.reset();
    if (remembered_ == this) remembered_ = nullptr;
}

// The held parameter is the member itself, by reference: the old view is destroyed before the new
// one takes its place, so repeated show calls do not pile up views in a slot.
std::shared_ptr<BannerView> GoogleMobileAdsBanner::create(std::shared_ptr<BannerView>& held, AdPosition position) {
    if (held) held->Destroy();
    AdSize size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    held = BannerView::Create(bannerUnitId, size, position);
    return held;
}

void GoogleMobileAdsBanner::ShowBanner() {
    // A scene may ask for a banner before this component's start has read the identifier.
    if (bannerUnitId.empty()) bannerUnitId = BannerAdId();
    Log("bannerUnitId" + bannerUnitId);
    auto banner = create(bannerView, AdPosition::Bottom);
    // The handler gets a raw pointer: a shared_ptr held by the banner's own event would form a
    // cycle and keep the banner alive.
    BannerView* b = banner.get();
    banner->OnBannerAdLoaded += [this, b] {
        Log("ロードされました - 表示します");
        isViweNow = true;
        b->Show();
    };
    banner->OnBannerAdLoadFailed += [this](LoadAdError) {
        Log("ロード失敗しました");
        isViweNow = false;
    };
    // Starts after the handlers are attached, so neither outcome can be missed.
    banner->LoadAd(AdRequest{});
}

void GoogleMobileAdsBanner::ShowBanner01() {
    if (bannerUnitId.empty()) bannerUnitId = BannerAdId();
    Log("bannerUnitId" + bannerUnitId);
    auto banner = create(bannerView01, AdPosition::Top);
    BannerView* b = banner.get();
    banner->OnBannerAdLoaded += [b] {
        Log("ロードされました - 表示します");
        b->Show();
    };
    banner->OnBannerAdLoadFailed += [](LoadAdError) { Log("ロード失敗しました"); };
    banner->LoadAd(AdRequest{});
}

void GoogleMobileAdsBanner::BannaerInvisibleBottom() {
    Log("BannaerInvisible");
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
    // Cleared here because otherwise only a failed load resets it.
    isViweNow = false;
}

void GoogleMobileAdsBanner::BannaerInvisible() {
    Log("BannaerInvisible");
    if (bannerView01) bannerView01->Destroy();
    bannerView01.reset();
}

// Works only while the top view exists; after BannaerInvisible, ShowBanner01 has to build a new
// one.
void GoogleMobileAdsBanner::BannaerVisble() {
    if (bannerView01) bannerView01->Show();
}

void GoogleMobileAdsBanner::setHeaderPanel() {
    if (!Headerpanel) Headerpanel = engine().Find("HeaderPanel");
}

}  // namespace pelora
