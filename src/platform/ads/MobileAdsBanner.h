#pragma once
// The primary network's banners: a strip at the top or the bottom edge of the screen, drawn
// above the game. Events run on the main loop (see MobileAds.h).
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/ads/MobileAds.h"

namespace pelora::ads {
class AdSimulation;
}

namespace pelora::mobileads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner size in density-independent points (the reference canvas is 375 points wide).
struct AdSize {
    enum class Type { Standard, AnchoredAdaptive };
    static constexpr int FullWidth = -1;

    int width = 320, height = 50;
    Type type = Type::Standard;

    int Width() const { return width; }
    int Height() const { return height; }
    static AdSize Banner() { return {320, 50, Type::Standard}; }
    // The anchored adaptive banner for a width (FullWidth: the whole screen), in the current
    // orientation: as wide as asked, and about a sixth of it high (50 to 90 points).
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
};

// A banner is shown as soon as it has loaded; Hide and Show switch it off and on; Destroy
// removes it for good (and it raises nothing more).
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<LoadAdError> OnBannerAdLoadFailed;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }
    bool loaded() const { return strip_ != 0; }
    bool destroyed() const { return destroyed_; }
    // Shown on the screen now (loaded, not hidden, not destroyed).
    bool shown() const { return strip_ != 0 && !hidden_ && !destroyed_; }

private:
    void arrived();
    Rect canvasRect() const;

    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    int strip_ = 0;                            // the simulation's strip, once loaded
    ads::AdSimulation* stripOwner_ = nullptr;  // the simulation that drew it
    bool hidden_ = false;
    bool destroyed_ = false;
};

}  // namespace pelora::mobileads
