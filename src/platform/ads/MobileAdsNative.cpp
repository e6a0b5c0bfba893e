/*
 * Answers native ad requests with ads that read their texts and pictures from a shared set of
 * creatives by index. A loader's request ends in one of its two events, and a successful one
 * carries a new ad built from the simulation's settings. The game then registers its interface
 * objects with that ad, which lists the accepted ones by role. Destroying an ad stops further
 * registration but leaves its texts, pictures and existing list readable.
 */
#include "platform/ads/MobileAdsNative.h"

#include "platform/GameObject.h"
#include "platform/ads/AdCreatives.h"
#include "platform/ads/AdSimulation.h"

namespace pelora::mobileads {

using ads::AdSimulation;
using ads::Format;

NativeAd::NativeAd(ResponseInfo info, int creative, bool withImage, bool withAdChoicesLogo)
    : info_(std::move(info)), creative_(creative), withImage_(withImage), withAdChoicesLogo_(withAdChoicesLogo) {}

std::string NativeAd::GetHeadlineText() const { return ads::creative(creative_).headline; }
std::string NativeAd::GetBodyText() const { return ads::creative(creative_).body; }
std::string NativeAd::GetAdvertiserText() const { return ads::creative(creative_).advertiser; }
std::string NativeAd::GetCallToActionText() const { return ads::creative(creative_).callToAction; }

std::vector<Texture2D> NativeAd::GetImageTextures() const {
    if (!withImage_) return {};
    return {ads::creative(creative_).picture};
}

Texture2D NativeAd::GetIconTexture() const { return ads::creative(creative_).icon; }

Texture2D NativeAd::GetAdChoicesLogoTexture() const { return withAdChoicesLogo_ ? ads::adChoicesLogo() : nullptr; }

// Adds one entry when the object has the needed component. Repeats are not filtered, so
// registering an object twice gives two entries. The list holds plain pointers and does not own
// the objects.
bool NativeAd::enrol(const std::string& as, GameObject* o, bool needsText) {
    if (!o || destroyed_) return false;
    if (needsText ? !o->text() : !o->image()) return false;
    registered_.push_back({as, o});
    return true;
}

bool NativeAd::RegisterHeadlineTextGameObject(GameObject* o) { return enrol("headline", o, true); }
bool NativeAd::RegisterBodyTextGameObject(GameObject* o) { return enrol("body", o, true); }
bool NativeAd::RegisterAdvertiserTextGameObject(GameObject* o) { return enrol("advertiser", o, true); }
// A call-to-action is a button: its label may sit on a child.
bool NativeAd::RegisterCallToActionGameObject(GameObject* o) {
    // Either component is enough here, which is why this does not go through enrol, whose check
    // asks for exactly one kind.
    if (!o || destroyed_ || (!o->button() && !o->text())) return false;
    registered_.push_back({"callToAction", o});
    return true;
}
bool NativeAd::RegisterIconImageGameObject(GameObject* o) { return enrol("icon", o, false); }
bool NativeAd::RegisterAdChoicesLogoGameObject(GameObject* o) { return enrol("adChoicesLogo", o, false); }

int NativeAd::RegisterImageGameObjects(const std::vector<GameObject*>& objects) {
    int n = 0;
    // Rejected objects are skipped rather than ending the loop: two objects with images and a null
    // between them return 2.
    for (GameObject* o : objects) n += enrol("image", o, false) ? 1 : 0;
    return n;
}

std::shared_ptr<AdLoader> AdLoader::Builder::Build() const { return std::make_shared<AdLoader>(adUnitId_); }

// The loader must be owned by a shared_ptr, as Build arranges; otherwise shared_from_this throws.
void AdLoader::LoadAd(const AdRequest&) {
    // The request keeps its loader, as the network does while it works on it.
    std::shared_ptr<AdLoader> self = shared_from_this();
    detail::request(Format::Native, adUnitId_, [self](const ResponseInfo* info, const LoadAdError* error) {
        // A null info marks a failure, and only then is the error read.
        if (!info) return self->OnAdFailedToLoad(*error);
        AdSimulation* sim = AdSimulation::current();
        // Without a simulation the ad still loads, with default settings and creative 0. With one,
        // each successful answer asks it for the next creative.
        ads::AdSettings s = sim ? sim->settings() : ads::AdSettings{};
        auto ad =
            std::make_shared<NativeAd>(*info, sim ? sim->nextCreative() : 0, s.nativeImage, s.nativeAdChoicesLogo);
        self->OnNativeAdLoaded(ad);
    });
}

}  // namespace pelora::mobileads
