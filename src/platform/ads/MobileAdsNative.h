#pragma once
// The primary network's native ads: the game draws them into its own interface elements and
// registers those elements with the ad, so that the network counts impressions and clicks on
// them. Events run on the main loop (see MobileAds.h).
#include <memory>
#include <string>
#include <vector>

#include "platform/Media.h"
#include "platform/ads/MobileAds.h"

namespace pelora {
class GameObject;
}

namespace pelora::mobileads {

// A picture of the ad, whole (the engine's sprite of it).
using Texture2D = std::shared_ptr<const Sprite>;

class NativeAd {
public:
    NativeAd(ResponseInfo info, int creative, bool withImage, bool withAdChoicesLogo);

    std::string GetHeadlineText() const;
    std::string GetBodyText() const;
    std::string GetAdvertiserText() const;
    std::string GetCallToActionText() const;
    std::vector<Texture2D> GetImageTextures() const;  // empty when the ad has no picture
    Texture2D GetIconTexture() const;
    Texture2D GetAdChoicesLogoTexture() const;  // null when the ad has none
    ResponseInfo GetResponseInfo() const { return info_; }

    // Registration: false (0) for a missing object or one that does not show what it is
    // registered as (a text for the texts, an image for the pictures).
    bool RegisterHeadlineTextGameObject(GameObject* o);
    bool RegisterBodyTextGameObject(GameObject* o);
    bool RegisterAdvertiserTextGameObject(GameObject* o);
    bool RegisterCallToActionGameObject(GameObject* o);
    bool RegisterIconImageGameObject(GameObject* o);
    bool RegisterAdChoicesLogoGameObject(GameObject* o);
    int RegisterImageGameObjects(const std::vector<GameObject*>& objects);
    void Destroy() { destroyed_ = true; }

    // What was registered, by what: "headline", "body", "advertiser", "callToAction", "icon",
    // "adChoicesLogo", "image".
    struct Registration {
        std::string as;
        GameObject* object;
    };
    const std::vector<Registration>& registrations() const { return registered_; }

private:
    bool enrol(const std::string& as, GameObject* o, bool needsText);

    ResponseInfo info_;
    int creative_;
    bool withImage_, withAdChoicesLogo_;
    bool destroyed_ = false;
    std::vector<Registration> registered_;
};

// Loads native ads for one ad unit. A loader lives until its request is answered, whoever
// else holds it; guard its handlers (CallbackGuard) when their owner may go first.
class AdLoader : public std::enable_shared_from_this<AdLoader> {
public:
    class Builder {
    public:
        explicit Builder(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
        Builder& ForNativeAd() {
            native_ = true;
            return *this;
        }
        std::shared_ptr<AdLoader> Build() const;

    private:
        std::string adUnitId_;
        bool native_ = false;
    };

    explicit AdLoader(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

    AdEvent<std::shared_ptr<NativeAd>> OnNativeAdLoaded;
    AdEvent<LoadAdError> OnAdFailedToLoad;

    void LoadAd(const AdRequest& request);
    const std::string& adUnitId() const { return adUnitId_; }

private:
    std::string adUnitId_;
};

}  // namespace pelora::mobileads
