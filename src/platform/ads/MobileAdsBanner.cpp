/*
 * Ties a banner view to a strip drawn by the current ad simulation and turns that simulation's
 * answers into the view's events. A load goes out as a request whose callback holds the view
 * weakly; a success creates or reuses the strip, then raises loaded, impression and paid in that
 * order. Show and Hide record the wish even before a strip exists, and the next arrival applies
 * it. Destroying is final: it drops the strip and the handlers, and later loads or answers do
 * nothing.
 */
#include "platform/ads/MobileAdsBanner.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdSimulation.h"

namespace pelora::mobileads {

using ads::AdSimulation;
using ads::Format;

namespace {
constexpr float kCanvasUnitsPerPoint = kCanvasWidth / 375.0f;
}

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    int w = width == FullWidth || width <= 0 ? int(kCanvasWidth / kCanvasUnitsPerPoint) : width;
    // Rounds half up within the limits: 400 points give 62.5, so 63; 320 or less gives 50, and 576
    // or more gives 90.
    int h = std::clamp(int(std::lround(w * 0.15625)), 50, 90);
    return {w, h, Type::AnchoredAdaptive};
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
    return std::make_shared<BannerView>(adUnitId, size, position);
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() { Destroy(); }

Rect BannerView::canvasRect() const {
    // Capping the width at the canvas keeps the centred and right-hand offsets from going
    // negative.
    float w = std::min(kCanvasWidth, size_.width * kCanvasUnitsPerPoint);
    float h = size_.height * kCanvasUnitsPerPoint;
    float left = 0, centre = (kCanvasWidth - w) / 2, right = kCanvasWidth - w;
    // The vertical axis grows upwards, so the bottom edge is 0 and the top strip starts at the
    // canvas height less its own.
    float top = kCanvasHeight - h, middle = (kCanvasHeight - h) / 2, bottom = 0;
    switch (position_) {
        case AdPosition::Top:
            return {centre, top, w, h};
        case AdPosition::Bottom:
            return {centre, bottom, w, h};
        case AdPosition::TopLeft:
            return {left, top, w, h};
        case AdPosition::TopRight:
            return {right, top, w, h};
        case AdPosition::BottomLeft:
            return {left, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
        case AdPosition::Center:
            return {centre, middle, w, h};
    }
    // Reached only by a value outside the enum, which is treated as bottom centre.
    return {centre, bottom, w, h};
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    // A weak pointer, so a pending request does not keep the view alive. It is empty for a view
    // that no shared_ptr owns, and the answer is then dropped.
    std::weak_ptr<BannerView> self = weak_from_this();
    detail::request(Format::Banner, adUnitId_, [self](const ResponseInfo* info, const LoadAdError* error) {
        auto b = self.lock();
        if (!b || b->destroyed_) return;
        if (!info) return b->OnBannerAdLoadFailed(*error);
        b->arrived();
    });
}

void BannerView::arrived() {
    AdSimulation* sim = AdSimulation::current();
    if (!sim) return;
    // A reload keeps its strip. A different simulation needs a new one, because the id in strip_
    // has meaning only for the simulation that issued it.
    if (!strip_ || stripOwner_ != sim) {
        std::weak_ptr<BannerView> self = weak_from_this();
        strip_ =
            sim->addBanner(canvasRect(), [self] {
                               // The view is looked up when the raised function runs, so a click
                               // raises nothing once the view is gone or destroyed.
                               detail::raise([self] {
                                   if (auto b = self.lock(); b && !b->destroyed_) b->OnAdClicked();
                               });
                           });
        stripOwner_ = sim;
    }
    // Applies a Hide made before the ad arrived.
    sim->setBannerShown(strip_, !hidden_);
    OnBannerAdLoaded();
    // A handler may destroy the view, which must end the sequence. The callback in LoadAd holds a
    // shared pointer meanwhile, so reading the member stays valid.
    if (destroyed_) return;
    OnAdImpressionRecorded();
    if (destroyed_) return;
    OnAdPaid(detail::valueOf(Format::Banner));
}

void BannerView::Show() {
    if (destroyed_) return;
    hidden_ = false;
    if (AdSimulation* sim = AdSimulation::current(); sim && strip_ && stripOwner_ == sim)
        sim->setBannerShown(strip_, true);
}

void BannerView::Hide() {
    if (destroyed_) return;
    hidden_ = true;
    if (AdSimulation* sim = AdSimulation::current(); sim && strip_ && stripOwner_ == sim)
        sim->setBannerShown(strip_, false);
}

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // The simulation may have ended before the view, so the stored pointer is checked before it is
    // dereferenced.
    if (strip_ && AdSimulation::alive(stripOwner_)) stripOwner_->removeBanner(strip_);
    strip_ = 0;
    OnBannerAdLoaded.clear();
    OnBannerAdLoadFailed.clear();
    OnAdPaid.clear();
    OnAdImpressionRecorded.clear();
    OnAdClicked.clear();
}

float BannerView::GetHeightInPixels() const {
    AdSimulation* sim = AdSimulation::current();
    // Goes from points to canvas units to pixels; with no simulation the scale is 1, so the result
    // is in canvas units.
    return size_.height * kCanvasUnitsPerPoint * (sim ? sim->screenScale() : 1);
}

float BannerView::GetWidthInPixels() const {
    AdSimulation* sim = AdSimulation::current();
    return std::min(kCanvasWidth, size_.width * kCanvasUnitsPerPoint) * (sim ? sim->screenScale() : 1);
}

}  // namespace pelora::mobileads
