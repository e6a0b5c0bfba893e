/*
 * Shows a bottom banner and fills a panel with a native ad. Start requests both; the native
 * callback only stores the ad and raises a flag, and the next Update copies the texts and pictures
 * into the panel's objects. The panel stays hidden from Awake until that is done.
 */
#include "ads/Admob.h"

#include <algorithm>
#include <cctype>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

using namespace mobileads;

namespace {

// The object's own text wins over a child's; only direct children are searched, so a deeper text
// is not found.
Text* textOf(GameObject* o) {
    if (!o) return nullptr;
    if (o->text()) return o->text();
    for (auto& c : o->children())
        if (c->text()) return c->text();
    return nullptr;
}

void setText(GameObject* o, const std::string& s) {
    if (Text* t = textOf(o)) t->text = s;
}

void setPicture(GameObject* o, const Texture2D& t) {
    if (o && o->image()) o->image()->sprite = t;
}

std::string upper(std::string s) {
    // std::toupper is undefined for negative values other than EOF, hence the unsigned char. It
    // works byte by byte, so multi-byte letters are not converted as letters.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

}  // namespace

void Admob::describe(ClassBuilder<Admob>& c) {
    c.field("nativeAdPanel", &Admob::nativeAdPanel)
        .field("adIcon", &Admob::adIcon)
        .field("adChoices", &Admob::adChoices)
        .field("adHeadline", &Admob::adHeadline)
        .field("adBody", &Admob::adBody)
        .field("adAdvertiser", &Admob::adAdvertiser)
        .field("adCallToAction", &Admob::adCallToAction);
}
PELORA_REGISTER(Admob);

void Admob::Awake() {
    if (nativeAdPanel) nativeAdPanel->SetActive(false);
}

void Admob::Start() {
    Log("npa = " + std::to_string(engine().store().GetInt("npa", 0)));
    MobileAds::Initialize([](const InitializationStatus&) {});
    bannerView = BannerView::Create(kSampleBannerId, AdSize::Banner(), AdPosition::Bottom);
    bannerView->LoadAd(AdRequest{});
    auto loader = AdLoader::Builder(kSampleNativeId).ForNativeAd().Build();
    loader->OnNativeAdLoaded += guard_([this](std::shared_ptr<NativeAd> ad) {
        nativeAd = std::move(ad);
        nativeAdLoaded = true;
    });
    loader->OnAdFailedToLoad += guard_([](LoadAdError e) { Log("Native ad failed to load: " + e.ToString()); });
    loader->LoadAd(AdRequest{});
}

void Admob::Update() {
    if (!nativeAdLoaded || !nativeAd) return;
    // Cleared before showing, so a loaded ad is set up once and not on every frame.
    nativeAdLoaded = false;
    show(*nativeAd);
}

void Admob::show(NativeAd& ad) {
    setPicture(adIcon, ad.GetIconTexture());
    setPicture(adChoices, ad.GetAdChoicesLogoTexture());
    setText(adHeadline, ad.GetHeadlineText());
    setText(adBody, ad.GetBodyText());
    setText(adAdvertiser, ad.GetAdvertiserText());
    setText(adCallToAction, upper(ad.GetCallToActionText()));
    ad.RegisterIconImageGameObject(adIcon);
    ad.RegisterAdChoicesLogoGameObject(adChoices);
    ad.RegisterHeadlineTextGameObject(adHeadline);
    ad.RegisterBodyTextGameObject(adBody);
    ad.RegisterAdvertiserTextGameObject(adAdvertiser);
    ad.RegisterCallToActionGameObject(adCallToAction);
    // Comes last, so the panel does not appear half filled.
    if (nativeAdPanel) nativeAdPanel->SetActive(true);
}

void Admob::OnDestroy() {
    // Either can still be null here: the banner before Start, the native ad until one has loaded.
    if (bannerView) bannerView->Destroy();
    if (nativeAd) nativeAd->Destroy();
}

}  // namespace pelora
