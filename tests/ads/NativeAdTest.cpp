// Native ads: the multi-frame manager and the single-frame components.
#include <gtest/gtest.h>

#include "support/World.h"
#include "ads/Admob.h"
#include "ads/NativeAdFrame.h"
#include "ads/NativeConnectManager.h"
#include "platform/ads/AdCreatives.h"

#include <cstdio>
#include <filesystem>

namespace pelora {
namespace {

using ads::Format;
using ads::Network;

// Three frames, each a template (hidden at first) with a headline, a picture and a logo.
std::string managerScene(const std::string& fields) {
    std::string objects, heads, pics, logos, temps;
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        objects += R"({"name": "Temp)" + n + R"(", "group": {"alpha": 0, "interactable": false}, "children": [
            {"name": "Head)" +
                   n + R"(", "text": {}}, {"name": "Pic)" + n + R"(", "image": {}},
            {"name": "Logo)" +
                   n + R"(", "image": {}}]},)";
        // The separator goes before each name but the first, while the objects above end in a
        // comma because the Natives object follows them.
        std::string sep = i ? ", " : "";
        heads += sep + "\"Head" + n + "\"";
        pics += sep + "\"Pic" + n + "\"";
        logos += sep + "\"Logo" + n + "\"";
        temps += sep + "\"Temp" + n + "\"";
    }
    // The extra fields are pasted in after the last array, so the argument must be empty or start
    // with a comma, as in , "timeOut": 3.
    return R"({"objects": [)" + objects + R"(
      {"name": "Natives", "behaviours": [{"type": "NativeConnectManager", "fields": {
        "nativeAdHeadlines": [)" +
           heads + R"(], "nativeAdImages": [)" + pics + R"(],
        "adChoicesLogos": [)" +
           logos + R"(], "NativeTemp00": [)" + temps + R"(],
        "android_adUnitIds": ["unit-0", "unit-1", "unit-2"])" +
           fields + "}}]}]}";
}

std::string headline(test::World& a, int i) { return a.get("Head" + std::to_string(i)).text()->text; }
float templateAlpha(test::World& a, int i) { return a.get("Temp" + std::to_string(i)).canvasGroup()->alpha; }
// Counts the native requests of the whole world; to tell frames apart the tests count log lines,
// which carry the index.
int native(test::World& a) { return a.ads->requests(Network::AdMob, Format::Native); }

// The frames are filled in sequence: the arrival of one ad, not its request, starts the one second
// wait for the next. With three frames the sequence ends at three requests.
TEST(NativeConnectManager, TheNextFrameIsRequestedOneSecondAfterAnAdArrived) {
    test::World a{test::withAds()};
    a.load(managerScene(""));
    a.step();
    EXPECT_EQ(native(a), 1);
    ASSERT_TRUE(a.stepUntil([&] { return a.log.contains("Native ad loaded at index 0"); }));
    double arrived = a.now();
    a.stepUntil([&] { return native(a) == 2; });
    // The wait can end only on a frame, so up to one frame of 1/24 second is allowed, plus a
    // little for rounding.
    EXPECT_NEAR(a.now() - arrived, 1.0, 1.0 / 24 + 1e-6);
    EXPECT_TRUE(a.log.contains("Ad requested at index 1"));
    ASSERT_TRUE(a.stepUntil([&] { return native(a) == 3; }));
    // Gives the third ad time to arrive and be shown before the templates are read.
    a.advance(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(headline(a, i).empty()) << i;
        EXPECT_EQ(templateAlpha(a, i), 1) << i;
    }
    EXPECT_EQ(native(a), 3);  // nothing more until the refresh
    EXPECT_TRUE(a.log.contains("Native ad updated at index 2"));
}

// The retry is timed from the start of the frame's timer, not from the failure. With timeOut 3 the
// second request comes three seconds after the start, even though the first failed well before
// that.
TEST(NativeConnectManager, AFailedFrameIsRequestedAgainTimeOutSecondsAfterItsTimerWasReset) {
    test::World a{test::withAds()};
    a.ads->set(Network::AdMob, Format::Native, {.loadFailure = true});
    a.load(managerScene(R"(, "timeOut": 3)"));
    a.step();  // started: the timers run from here
    double started = a.now();
    ASSERT_TRUE(a.stepUntil([&] { return a.log.contains(LogLevel::Error, "Failed to load native ad at index 0: "); }));
    a.stepUntil([&] { return a.log.count("Ad requested at index 0") == 2; });
    EXPECT_NEAR(a.now() - started, 3.0, 1.0 / 24 + 1e-6);
    EXPECT_TRUE(a.log.contains("Components reset for ad at index 0"));
    // The sequence still waits for frame 0; the other frames' timers asked for them meanwhile.
    EXPECT_EQ(a.log.count("Ad requested at index 1"), 1u);

    // Default settings let requests succeed again. Three and a half seconds hold exactly one more
    // timeOut of 3, so the third request is made and there is no time for a fourth.
    a.ads->set(Network::AdMob, Format::Native, {});
    a.advance(3.5);
    EXPECT_EQ(a.log.count("Ad requested at index 0"), 3u);
    EXPECT_TRUE(a.log.contains("Native ad updated at index 0"));
}

// The same scene runs on both platforms, since isandroidNG must have no effect on iPhone. Frame 0
// is requested once on Android and stays empty and transparent there, but the sequence must go on
// past it to frames 1 and 2.
TEST(NativeConnectManager, OnAndroidTheNgFramesLoadOnceAndAreNeverShown) {
    for (Platform p : {Platform::Android, Platform::IPhonePlayer}) {
        test::World a{test::withAds(p)};
        a.load(managerScene(R"(, "timeOut": 4, "isandroidNG": true, "ngIndex": 0)"));
        a.advance(10);  // past two refreshes of the shown frames
        bool hidden = p == Platform::Android;
        EXPECT_EQ(headline(a, 0).empty(), hidden) << platformName(p);
        EXPECT_EQ(templateAlpha(a, 0), hidden ? 0 : 1) << platformName(p);
        EXPECT_EQ(a.log.contains("UpdateNativeAdView start for index end : 0"), hidden);
        // On iPhone, ten seconds with a timeOut of 4 give the first request and refreshes at about
        // 4 and 8 seconds, three in all.
        EXPECT_EQ(a.log.count("Ad requested at index 0"), hidden ? 1u : 3u) << platformName(p);
        for (int i = 1; i < 3; ++i) {
            EXPECT_FALSE(headline(a, i).empty()) << platformName(p) << " " << i;
            // The later frames start behind frame 0, so only a lower bound is checked: the first
            // request and at least one refresh.
            EXPECT_GE(a.log.count("Ad requested at index " + std::to_string(i)), 2u) << platformName(p) << " " << i;
        }
    }
}

TEST(NativeConnectManager, AFrameShowsTheAdAndRegistersItsParts) {
    for (bool withLogo : {true, false}) {
        ads::AdSettings s = test::instantAds();
        s.nativeAdChoicesLogo = withLogo;
        test::World a{test::withAds(s)};
        a.load(managerScene(""));
        ASSERT_TRUE(a.stepUntil([&] { return a.log.contains("Native ad updated at index 0"); }));
        auto& m = a.behaviour<NativeConnectManager>("Natives");
        // The component holds one nativeAd for all its frames. It is read straight after frame 0
        // was filled, before the request for frame 1 can replace it.
        ASSERT_TRUE(m.nativeAd);
        EXPECT_EQ(headline(a, 0), m.nativeAd->GetHeadlineText());
        EXPECT_EQ(a.get("Pic0").image()->sprite, m.nativeAd->GetImageTextures().front());
        Image& logo = *a.get("Logo0").image();
        // Without a logo the image is made transparent and loses its sprite, so no blank box shows
        // in its place.
        EXPECT_EQ(logo.color.a, withLogo ? 1 : 0);
        EXPECT_EQ(logo.sprite != nullptr, withLogo);
        std::vector<std::string> registered;
        for (auto& r : m.nativeAd->registrations()) registered.push_back(r.as + ":" + r.object->name());
        // The logo object is registered with or without a picture, and the comparison also fixes
        // the order of the registrations.
        EXPECT_EQ(registered, (std::vector<std::string>{"headline:Head0", "adChoicesLogo:Logo0", "image:Pic0"}));
        EXPECT_TRUE(a.get("Temp0").canvasGroup()->interactable);
    }
}

TEST(NativeConnectManager, MisconfiguredFramesAreReported) {
    test::World a{test::withAds()};
    // The component gets no fields at all, so its lists are unbound. It must name each missing
    // list in the log and carry on, and a request for a frame that does not exist must end in an
    // error line as well.
    a.load(R"({"objects": [{"name": "Natives", "behaviours": [{"type": "NativeConnectManager"}]}]})");
    a.step();
    for (const char* e : {"nativeAdHeadlines is not initialized", "nativeAdImages is not initialized",
                          "adChoicesLogos is not initialized"})
        EXPECT_TRUE(a.log.contains(LogLevel::Error, e)) << e;
    auto& m = a.behaviour<NativeConnectManager>("Natives");
    m.RequestNativeAd(3);
    EXPECT_TRUE(a.log.contains(LogLevel::Error, "Index out of range: 3"));
}

// ---- single frames ----

TEST(NativeAdFrame, AFailedRequestIsRetriedAsEachComponentDoes) {
    // Each component has its own fixed delay, counted from the failure, unlike the manager's
    // frames above.
    struct Case {
        const char* type;
        const char* fields;
        double retry;  // seconds from the failure to the next request
    };
    // The timeOut values of 300 and 600 are far beyond the retry delays, so a regular refresh
    // cannot be mistaken for a retry.
    const Case cases[] = {
        {"NativeManager", R"({"timeOut": 300, "android_adUnitId": "unit"})", 20},
        {"NativeAdCanvas", R"({"android_adUnitId": "unit"})", 5},
        {"NativeAdHandler", R"({"android_adUnitId": "unit"})", 5},
        {"NativeAdvancedDemoScript", R"({"timeOut": 600, "android_adUnitId": "unit"})", 10},
    };
    for (const Case& k : cases) {
        test::World a{test::withAds()};
        a.ads->set(Network::AdMob, Format::Native, {.loadFailure = true});
        a.load(std::string(R"({"objects": [{"name": "Frame", "behaviours": [{"type": ")") + k.type +
               R"(", "fields": )" + k.fields + "}]}]}");
        a.step();
        ASSERT_EQ(native(a), 1) << k.type;
        ASSERT_TRUE(a.stepUntil([&] { return a.log.contains("failed to load"); })) << k.type;
        double failed = a.now();
        // The limit has to exceed the longest delay in the table, 20 seconds.
        a.stepUntil([&] { return native(a) == 2; }, 30);
        EXPECT_NEAR(a.now() - failed, k.retry, 1.0 / 24 + 1e-6) << k.type;
    }
}

TEST(NativeAdFrame, EachComponentShowsItsAdWithItsOwnLog) {
    struct Case {
        const char* type;
        const char* headline;  // found by name, or bound by the scene
        const char* log;
    };
    // The log texts are matched exactly as the components print them, spelling and trailing spaces
    // included, with the headline following directly.
    const Case cases[] = {
        {"NativeAdCanvas", "BannerAdHeadline", "this.nativeAd:"}, {"NativeAdCanvas1", "BannerAdHeadline01", "Load1 "},
        {"NativeAdCanvas2", "BannerAdHeadline02", "Load2 "},      {"NativeAdCanvas00", "Head", "Load1 "},
        {"NativeManager", "Head", "update NativeManger01 "},
    };
    for (const Case& k : cases) {
        test::World a{test::withAds()};
        std::string h = k.headline;
        // One scene serves all the types: it binds the headline explicitly and also gives it the
        // name that some of them search for. A timeOut of 60 keeps a refresh from replacing the ad
        // during the test.
        a.load(R"({"objects": [
          {"name": ")" +
               h + R"(", "text": {}}, {"name": "Pic", "image": {}}, {"name": "Logo", "image": {}},
          {"name": "Frame", "behaviours": [{"type": ")" +
               k.type + R"(", "fields": {"timeOut": 60,
            "android_adUnitId": "unit", "nativeAdHeadline": ")" +
               h + R"(", "nativeAdImage": "Pic",
            "adChoicesLogo": "Logo"}}]}]})");
        auto& f = a.get("Frame").behaviours().front();
        // The types differ from case to case, so the component is taken through its common base,
        // which holds nativeAd.
        auto* frame = dynamic_cast<NativeAdFrame*>(f.get());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(a.stepUntil([&] { return frame->nativeAd != nullptr; })) << k.type;
        EXPECT_EQ(a.get(h).text()->text, frame->nativeAd->GetHeadlineText()) << k.type;
        EXPECT_TRUE(a.log.contains(k.log + frame->nativeAd->GetHeadlineText())) << k.type;
    }
}

TEST(NativeAdFrame, ARefreshingFrameWithoutTimeOutSaysSo) {
    test::World a{test::withAds()};
    a.load(R"({"objects": [{"name": "Frame", "behaviours": [{"type": "NativeAdCanvas2"}]}]})");
    a.step();
    EXPECT_TRUE(a.log.contains(LogLevel::Error, "NativeAdCanvas2 on 'Frame': timeOut is not set"));
    a.advance(3);
    // Three seconds on there is still only the first request: a missing timeOut means no refresh,
    // not one in each frame.
    EXPECT_EQ(native(a), 1);
}

TEST(Admob, TheTestPanelShowsEveryAssetAndItsBannerGoesWithIt) {
    test::World a{test::withAds()};
    a.load(R"({"objects": [
      {"name": "Panel", "children": [
        {"name": "Icon", "image": {}}, {"name": "Choices", "image": {}}, {"name": "Headline", "text": {}},
        {"name": "Body", "text": {}}, {"name": "Advertiser", "text": {}},
        {"name": "Cta", "button": {}, "children": [{"name": "CtaText", "text": {}}]}]},
      {"name": "Test", "behaviours": [{"type": "Admob", "fields": {"nativeAdPanel": "Panel", "adIcon": "Icon",
        "adChoices": "Choices", "adHeadline": "Headline", "adBody": "Body", "adAdvertiser": "Advertiser",
        "adCallToAction": "Cta"}}]}]})");
    // Find sees only active objects, so null means that the panel exists but is switched off; it
    // turns up again once the ad has been filled in.
    EXPECT_EQ(a.engine.Find("Panel"), nullptr);  // hidden as it wakes
    auto& test = a.behaviour<Admob>("Test");
    ASSERT_TRUE(a.stepUntil([&] { return a.engine.Find("Panel") != nullptr; }));
    ASSERT_TRUE(test.nativeAd);
    EXPECT_EQ(a.get("Body").text()->text, test.nativeAd->GetBodyText());
    // The call to action is a button, and its text belongs to the child object, not to the button
    // itself.
    EXPECT_EQ(a.get("CtaText").text()->text, "SHOP NOW");
    // One registration for each of the six bound assets: icon, choices, headline, body, advertiser
    // and call to action.
    EXPECT_EQ(test.nativeAd->registrations().size(), 6u);
    EXPECT_EQ(a.ads->shownBanners().size(), 1u);
    // The banner belongs to the component, so destroying its object must take the strip along; the
    // two frames let the destruction happen.
    a.engine.Destroy(&test.gameObject());
    a.step(2);
    EXPECT_TRUE(a.ads->shownBanners().empty());
}

// The creatives are held as PNG for as long as the game runs: deflated, and decoding to exactly
// the pixels they were drawn with.
TEST(AdCreatives, PicturesAreDeflatedAndDecodeToTheirPixels) {
    const int w = 320, h = 180;
    std::vector<std::uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            // Red follows the column, green the row and blue the half of the picture, so swapped
            // channels, rows or columns would show up in the comparison.
            p[0] = std::uint8_t(x * 255 / w), p[1] = std::uint8_t(y * 255 / h), p[2] = std::uint8_t(x < w / 2 ? 40 : 200);
            // The first eight columns are fully transparent yet keep their colours, such as red 5
            // at column 7, so an encoder that cleared or premultiplied hidden pixels would fail
            // the exact comparison.
            p[3] = std::uint8_t(x < 8 ? 0 : 255);
        }
    Bytes png = ads::encodePng(w, h, rgba.data());
    // The raw pixels take 320 * 180 * 4 = 230400 bytes, so the PNG must stay under 115200, which
    // stored but uncompressed data could not.
    EXPECT_LT(png.size(), rgba.size() / 2);
    const std::string path = (std::filesystem::temp_directory_path() / "pelora_ad_creative_test.png").string();
    // The decoder reads from a path, so the encoded bytes have to pass through a temporary file.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    int gw = 0, gh = 0;
    std::vector<std::uint8_t> got;
    std::string error;
    ASSERT_TRUE(readPngPixels(path, gw, gh, got, error)) << error;
    std::remove(path.c_str());
    EXPECT_EQ(gw, w);
    EXPECT_EQ(gh, h);
    EXPECT_TRUE(got == rgba);
    // What the networks show is as small once made.
    for (int i = 0; i < ads::creativeCount(); ++i)
        EXPECT_LT(ads::creative(i).picture->png->size(), size_t(320 * 180 * 4) / 4) << i;
}

}  // namespace
}  // namespace pelora
