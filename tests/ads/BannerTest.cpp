// Banners of both networks, and the ad unit identifiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "ads/AdUnitIdManager.h"
#include "support/World.h"
#include "ads/AdfuriBannerObject.h"
#include "ads/GoogleMobileAdsBanner.h"

namespace pelora {
namespace {

using ads::Format;
using ads::Network;

const char* kPrimary = R"({"objects": [
  {"name": "Banners", "behaviours": [{"type": "GoogleMobileAdsBanner"}]}
]})";

struct Primary {
    test::World a{test::withAds()};
    GoogleMobileAdsBanner& b;
    // The comma expression loads the scene and runs a frame before the component is looked up,
    // because a reference has to be bound right here. The world must stay declared before b, since
    // this initializer uses it.
    Primary() : b((a.load(kPrimary), a.step(), a.behaviour<GoogleMobileAdsBanner>("Banners"))) {}
    std::vector<GameObject*> strips() const { return a.ads->shownBanners(); }
};

// The second call makes a request of its own, hence two requests, but its banner takes the place
// of the first instead of adding a second strip.
TEST(GoogleMobileAdsBanner, ShowBannerTwiceLeavesOneBottomBanner) {
    Primary p;
    p.b.ShowBanner();
    p.b.ShowBanner();
    p.a.step(3);
    ASSERT_EQ(p.strips().size(), 1u);
    GameObject* strip = p.strips().front();
    EXPECT_EQ(strip->rect().anchoredPosition.y, 0);  // at the bottom edge, across the width
    EXPECT_EQ(strip->rect().sizeDelta.x, kCanvasWidth);
    EXPECT_TRUE(p.b.bannerView->shown());
    EXPECT_EQ(p.a.ads->requests(Network::AdMob, Format::Banner), 2);
    // The scene has no AdUnitIdManager, so this is the identifier the component uses without one;
    // the log puts it straight after the label with no separator.
    EXPECT_TRUE(p.a.log.contains("bannerUnitIdca-app-pub-3940256099942544/6300978111"));
}

// The flag tells whether a bottom banner has loaded, not whether one was asked for. It is false
// right after ShowBanner, becomes true with the load, falls back at once on hiding, and a repeated
// ShowBanner starts again from false.
TEST(GoogleMobileAdsBanner, CheckBottomBannerFollowsTheLoad) {
    Primary p;
    p.b.ShowBanner();
    EXPECT_FALSE(p.b.checkBottomBanner());
    ASSERT_TRUE(p.a.stepUntil([&] { return p.b.checkBottomBanner(); }));
    EXPECT_TRUE(p.a.log.contains("ロードされました - 表示します"));

    p.b.BannaerInvisibleBottom();
    EXPECT_FALSE(p.b.checkBottomBanner());
    p.a.step(2);
    EXPECT_TRUE(p.strips().empty());

    p.b.ShowBanner();
    EXPECT_FALSE(p.b.checkBottomBanner());
    EXPECT_TRUE(p.a.stepUntil([&] { return p.b.checkBottomBanner(); }));

    // Changed between two requests, the setting applies to the next one, so the banner that loaded
    // before is followed by one that fails.
    p.a.ads->set(Network::AdMob, Format::Banner, {.fill = false});
    p.b.ShowBanner();
    EXPECT_TRUE(p.a.stepUntil([&] { return p.a.log.contains("ロード失敗しました"); }));
    EXPECT_FALSE(p.b.checkBottomBanner());
}

TEST(GoogleMobileAdsBanner, TheTopBannerComesAndGoesWithoutTouchingTheBottomFlag) {
    Primary p;
    p.b.ShowBanner01();
    ASSERT_TRUE(p.a.stepUntil([&] { return !p.strips().empty(); }));
    GameObject* strip = p.strips().front();
    // Positions count from the bottom of the canvas, so the lower edge plus the height gives the
    // upper edge, which must meet the top.
    EXPECT_FLOAT_EQ(strip->rect().anchoredPosition.y + strip->rect().sizeDelta.y, kCanvasHeight);
    EXPECT_FALSE(p.b.checkBottomBanner());
    p.b.BannaerInvisible();
    p.a.step(2);
    EXPECT_TRUE(p.strips().empty());
    // The view is let go, not merely hidden, so showing the top banner again needs a new load.
    EXPECT_EQ(p.b.bannerView01, nullptr);
}

// The component outlives its scene by moving to the persistent one. The copy in the reloaded scene
// finds an instance already there and removes itself, and the two frames give that removal time to
// happen. References to the first one therefore stay valid across loads.
TEST(GoogleMobileAdsBanner, ADuplicateDestroysItselfAndTheFirstSurvivesSceneChanges) {
    Primary p;
    GoogleMobileAdsBanner* first = &p.b;
    p.a.load(kPrimary);  // a later scene brings its own
    p.a.step(2);
    EXPECT_EQ(p.a.engine.persistentScene().all("Banners").size(), 1u);
    EXPECT_EQ(GoogleMobileAdsBanner::Instance(), first);
    EXPECT_TRUE(p.a.engine.alive(first));
}

// ---- the second network ----

std::string adfuriScene(bool footer) {
    // The two utilities carry different app identifiers so that the log shows which of them
    // answered: foot for the footer, head for the header. The field is spelled isFootter in the
    // component, and the scene has to match it.
    return std::string(R"({"objects": [
      {"name": "HeaderPanel", "rect": {"pos": [0, 600], "size": [750, 120]}},
      {"name": "Banner", "behaviours": [{"type": "AdfuriBannerObject",
        "fields": {"isFootter": )") +
           (footer ? "true" : "false") + R"(, "HeaderPanel": "HeaderPanel"}}]},
      {"name": "AdfurikunBannerUtility", "behaviours": [{"type": "AdfurikunBannerUtility", "fields": {"appId": "foot"}}]},
      {"name": "AdfurikunBannerUtilityHeader", "behaviours": [{"type": "AdfurikunBannerUtility", "fields": {"appId": "head"}}]}
    ]})";
}

TEST(AdfuriBannerObject, ABannerThatKeepsFailingIsReloadedFiveTimesAndThenLeftAlone) {
    test::World a{test::withAds()};
    a.load(adfuriScene(true));
    a.step();
    a.ads->set(Network::Adfurikun, Format::Banner, {.loadFailure = true});
    auto& banner = a.behaviour<AdfuriBannerObject>("Banner");
    banner.Show();
    a.step(48);
    // The first request and five reloads make six. The sixth failure still raises the counter, to
    // 6, but starts no further load, so the log line for a reload appears five times.
    EXPECT_EQ(a.ads->requests(Network::Adfurikun, Format::Banner), 6);
    EXPECT_EQ(a.log.count("読込開始"), 5u);
    EXPECT_EQ(banner.mLoadRetryCount, 6);
    EXPECT_TRUE(a.log.contains("foot: 準備失敗"));
    EXPECT_TRUE(a.ads->shownBanners().empty());
}

TEST(AdfuriBannerObject, ALoadedBannerIsPlacedAtItsEdgeAndShown) {
    struct Case {
        Platform platform;
        bool footer;
        float canvasTop;  // where the strip's upper edge lands on the canvas
    };
    // Headless the screen is the canvas: 750 x 1334 pixels; the banner is 640 x 100.
    const Case cases[] = {
        {Platform::Android, true, 100},
        {Platform::Android, false, kCanvasHeight},
        // On iPhone the header banner sits above the header panel: y = 600 * 0.5 - 120 - 100.
        {Platform::IPhonePlayer, false, kCanvasHeight - 80},
    };
    for (const Case& k : cases) {
        test::World a{test::withAds(k.platform)};
        a.load(adfuriScene(k.footer));
        a.step();
        auto& banner = a.behaviour<AdfuriBannerObject>("Banner");
        banner.Show();
        ASSERT_TRUE(a.stepUntil([&] { return !a.ads->shownBanners().empty(); })) << platformName(k.platform);
        a.step(2);
        GameObject* strip = a.ads->shownBanners().front();
        // For the iPhone header the y of 80 runs down from the top, while the canvas counts up
        // from the bottom, so the upper edge is expected at 1334 - 80 = 1254.
        EXPECT_FLOAT_EQ(strip->rect().anchoredPosition.y + strip->rect().sizeDelta.y, k.canvasTop)
            << platformName(k.platform) << (k.footer ? " footer" : " header");
        // Centred, the 640 wide banner starts at (750 - 640) / 2 = 55.
        EXPECT_FLOAT_EQ(banner.x, (kCanvasWidth - 640) / 2);
        // Only Android is expected to initialize the utility; the iPhone banner shows without it.
        EXPECT_EQ(banner.bannerUtility->initialized(), k.platform == Platform::Android);
        EXPECT_TRUE(a.log.contains("adfuri ad Banner  04 "));
        EXPECT_TRUE(a.log.contains("adfuri ad Banner  01 動画再生開始"));

        banner.Hide();
        EXPECT_TRUE(a.ads->shownBanners().empty());
        // Hiding also drops the component's link to its utility, so code that runs after Hide has
        // to expect null here.
        EXPECT_EQ(banner.bannerUtility, nullptr);
    }
}

// What a player sees in a banner strip of either network: a house ad (an advertiser's icon, a
// headline, a button) with a small "Test Ad" badge, inside the strip, and never a size, a
// network or a class name.
std::vector<std::string> textsOf(GameObject& o) {
    // Collects the texts depth first, an object's own before those of its children, and leaves out
    // empty ones so that the count below means visible texts.
    std::vector<std::string> out;
    if (o.text() && !o.text()->text.empty()) out.push_back(o.text()->text);
    for (auto& c : o.children())
        for (auto& t : textsOf(*c)) out.push_back(t);
    return out;
}

void expectAHouseAdWithATestBadge(GameObject& strip) {
    auto texts = textsOf(strip);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Test Ad"), texts.end()) << testing::PrintToString(texts);
    EXPECT_GE(texts.size(), 4u) << testing::PrintToString(texts);  // the badge, headline, advertiser, button
    for (const std::string& t : texts) {
        bool size = false;
        // Looks for an x between two digits, as in 320x50, so words that merely contain an x pass.
        // The bounds keep both neighbours inside the string, and the cast is needed because
        // isdigit is undefined for negative values, which bytes of non-ASCII text can have.
        for (size_t i = 1; i + 1 < t.size(); ++i) size |= t[i] == 'x' && std::isdigit((unsigned char)t[i - 1]) && std::isdigit((unsigned char)t[i + 1]);
        EXPECT_FALSE(size) << t;
        // The search is case sensitive, hence both spellings of banner.
        for (const char* word : {"AdMob", "Adfurikun", "banner", "Banner", "simulated"})
            EXPECT_EQ(t.find(word), std::string::npos) << t;
    }
    // A std::function because the lambda calls itself for the children.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        Rect box = strip.rect().rect(), r = o.rect().rect();
        Affine back;
        // The inverse brings corners from the canvas back into the strip's own coordinates, so the
        // test does not depend on where the strip sits. A failed assertion here leaves only this
        // call of walk.
        ASSERT_TRUE(strip.rect().worldMatrix().inverse(back));
        Vec2 lo = back.apply(o.rect().worldMatrix().apply({r.x, r.y}));
        Vec2 hi = back.apply(o.rect().worldMatrix().apply({r.x + r.w, r.y + r.h}));
        // Two opposite corners are enough for boxes that are not turned against the strip; half a
        // unit is allowed for rounding.
        EXPECT_TRUE(lo.x >= box.x - 0.5f && lo.y >= box.y - 0.5f && hi.x <= box.x + box.w + 0.5f && hi.y <= box.y + box.h + 0.5f)
            << o.name() << " leaves the strip";
        for (auto& c : o.children()) walk(*c);
    };
    walk(strip);
}

TEST(GoogleMobileAdsBanner, ABannerShowsAHouseAdWithATestBadgeAndNoSizeOrNetworkName) {
    Primary p;
    p.b.ShowBanner();
    ASSERT_TRUE(p.a.stepUntil([&] { return !p.strips().empty(); }));
    expectAHouseAdWithATestBadge(*p.strips().front());
}

TEST(AdfuriBannerObject, ABannerShowsAHouseAdWithATestBadgeAndNoSizeOrNetworkName) {
    test::World a{test::withAds(Platform::Android)};
    a.load(adfuriScene(true));
    a.step();
    a.behaviour<AdfuriBannerObject>("Banner").Show();
    ASSERT_TRUE(a.stepUntil([&] { return !a.ads->shownBanners().empty(); }));
    a.step(2);
    expectAHouseAdWithATestBadge(*a.ads->shownBanners().front());
}

// ---- identifiers ----

TEST(AdUnitIdManager, EachPlatformGetsItsOwnIdentifiers) {
    struct Case {
        Platform platform;
        std::vector<std::string> ids;
    };
    // The identifiers are listed as rewarded, banner, app open, interstitial. The scene sets only
    // the Android fields, so the iPhone values come from the component itself, and the editor is
    // expected to use the Android ones.
    const Case cases[] = {
        {Platform::IPhonePlayer,
         {"ca-app-pub-xxxxxxxxxxxx/yyyyyyyyyy", "ca-app-pub-xxxxxxxxxxxx/zzzzzzzzzz",
          "ca-app-pub-xxxxxxxxxxxx/aaaaaaaaaa", "ca-app-pub-xxxxxxxxxxxx/bbbbbbbbbb"}},
        {Platform::Android, {"rewarded-android", "banner-android", "appopen-android", "interstitial-android"}},
        {Platform::Editor, {"rewarded-android", "banner-android", "appopen-android", "interstitial-android"}},
    };
    for (const Case& k : cases) {
        test::World a{test::withAds(k.platform)};
        a.load(R"({"objects": [{"name": "Ids", "behaviours": [{"type": "AdUnitIdManager", "fields": {
            "rewardedAdId_Android": "rewarded-android", "bannerAdId_Android": "banner-android",
            "appOpenAdId_Android": "appopen-android", "interstitialAdId_Android": "interstitial-android"}}]}]})");
        AdUnitIdManager* m = AdUnitIdManager::Instance();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(
            (std::vector<std::string>{m->RewardedAdId(), m->BannerAdId(), m->AppOpenAdId(), m->InterstitialAdId()}),
            k.ids)
            << platformName(k.platform);
        // The free function must give the same answer as the instance.
        EXPECT_EQ(RewardedAdId(), k.ids[0]);
    }
}

TEST(AdUnitIdManager, TheFirstToWakeStaysAcrossScenes) {
    test::World a{test::withAds()};
    const char* design = R"({"objects": [{"name": "Ids", "behaviours": [{"type": "AdUnitIdManager"}]}]})";
    a.load(design);
    AdUnitIdManager* first = AdUnitIdManager::Instance();
    // The second scene brings its own manager under the same name; Instance() must still return
    // the first, and only one may remain in the persistent scene.
    a.load(design);
    a.step(2);
    EXPECT_EQ(AdUnitIdManager::Instance(), first);
    EXPECT_EQ(a.engine.persistentScene().all("Ids").size(), 1u);
}

}  // namespace
}  // namespace pelora
