// The simulated networks themselves: their settings, the hand-over from the primary network's
// thread to the main loop, the full-screen overlay and the banner strips.
#include <gtest/gtest.h>

#include <thread>

#include "support/World.h"
#include "platform/ads/Adfurikun.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/MobileAdsBanner.h"
#include "platform/ads/MobileAdsNative.h"

namespace pelora {
namespace {

using namespace mobileads;
using ads::AdSettings;
using ads::Format;
using ads::FormatSettings;
using ads::Network;

// An empty scene is enough for most of these tests, since the networks and the overlay live
// outside the loaded design.
const char* kEmpty = R"({"objects": []})";

// Settings are layered: the mode, then the network's all entry, then the single format, the last
// two regardless of their order in the text. AdMob rewarded therefore keeps fill true and latency
// 0 although all, written after it, asks for 1, while native takes latency 1 from all and fill
// false from nofill.
TEST(AdSettings, AFileChangesWhatItNamesAndABadOneChangesNothing) {
    AdSettings s;
    std::string error;
    ASSERT_TRUE(AdSettings::forMode("fill", true, s, error));
    EXPECT_EQ(s.at(Network::AdMob, Format::Banner).latency, 0.4);
    ASSERT_TRUE(s.readJson(R"({"mode": "nofill", "showSeconds": 2,
        "admob": {"rewarded": {"fill": true, "latency": 0}, "all": {"latency": 1}},
        "adfurikun": {"banner": {"showFailure": true}}})",
                           "ads.json", true, error))
        << error;
    EXPECT_EQ(s.showSeconds, 2);
    EXPECT_EQ(s.at(Network::AdMob, Format::Rewarded), (FormatSettings{.fill = true, .latency = 0}));
    EXPECT_EQ(s.at(Network::AdMob, Format::Native), (FormatSettings{.fill = false, .latency = 1}));
    // The file names no latency for this format, so it stays at 0.4 seconds; fill comes from the
    // nofill mode and only showFailure from the format's own entry.
    EXPECT_EQ(s.at(Network::Adfurikun, Format::Banner),
              (FormatSettings{.fill = false, .showFailure = true, .latency = 0.4}));
    EXPECT_EQ(s.at(Network::Adfurikun, Format::Rewarded).fill, false);

    // The appOpen case is refused for adfurikun although admob lists the same format: the accepted
    // names depend on the network.
    const std::pair<const char*, const char*> bad[] = {
        {R"([1, 2])", "ads.json: expects a JSON object"},
        {R"({"showSeconds": "5"})", "ads.json: showSeconds: expects seconds from 0 to 600"},
        {R"({"admob": {"rewarded": {"fill": 1}}})", "ads.json: admob.rewarded.fill: expects true or false, got 1"},
        {R"({"admob": {"video": {}}})",
         "ads.json: admob: unknown format 'video' (all, rewarded, interstitial, appOpen, banner, native)"},
        {R"({"adfurikun": {"appOpen": {}}})",
         "ads.json: adfurikun: unknown format 'appOpen' (all, rewarded, interstitial, banner)"},
        {R"({"admob": {"banner": {"latency": 500}}})",
         "ads.json: admob.banner.latency: expects seconds from 0 to 120, got 500"},
        {R"({"adverts": {}})", "ads.json: unknown field 'adverts'"},
    };
    for (auto [text, message] : bad) {
        // The copy shows that a rejected file is refused as a whole; a reader that applied fields
        // as it went could leave half of them behind.
        AdSettings before = s;
        EXPECT_FALSE(s.readJson(text, "ads.json", true, error)) << text;
        // rfind from position 0 is a starts-with test, so a message may go on after the part given
        // in the table.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
        EXPECT_EQ(s, before) << text;
    }
}

TEST(AdSimulation, AnswersRunOnTheMainLoopAtTheStartOfALaterFrame) {
    struct Case {
        const char* what;
        std::function<void(std::function<void()> answered)> ask;
    };
    // Declared outside the cases so that the view still has an owner when its answer comes.
    std::shared_ptr<BannerView> banner;
    const Case cases[] = {
        {"rewarded load", [](auto answered) { RewardedAd::Load("unit", {}, [answered](auto, auto) { answered(); }); }},
        {"banner load",
         [&](auto answered) {
             banner = BannerView::Create("unit", AdSize::Banner(), AdPosition::Bottom);
             banner->OnBannerAdLoaded += answered;
             banner->LoadAd({});
         }},
        {"native load",
         [](auto answered) {
             // The loader is a local that goes out of scope as soon as the request is made; its
             // answer is expected all the same.
             auto loader = AdLoader::Builder("unit").ForNativeAd().Build();
             loader->OnNativeAdLoaded += [answered](auto) { answered(); };
             loader->LoadAd({});
         }},
        {"initialization", [](auto answered) { MobileAds::Initialize([answered](auto&) { answered(); }); }},
    };
    for (const Case& k : cases) {
        test::World a{test::withAds()};
        a.load(kEmpty);
        std::thread::id ranOn;
        // No frame has this number, so -1 means that the callback has not run yet.
        long long frame = -1;
        k.ask([&] {
            ranOn = std::this_thread::get_id();
            frame = a.engine.time().frameCount;
        });
        // The worker has now finished, yet nothing may have been called back: finished work waits
        // for the main loop. Without this wait the check below could pass just because the worker
        // was slow.
        a.ads->waitIdle();
        EXPECT_EQ(frame, -1) << k.what << ": answered inside the call or off the main loop";
        long long asked = a.engine.time().frameCount;
        a.step();
        // The callback reads the frame counter itself, so asked + 1 means it ran within the very
        // next step, after the counter had moved on.
        EXPECT_EQ(frame, asked + 1) << k.what;
        EXPECT_EQ(ranOn, std::this_thread::get_id()) << k.what;
    }
}

struct Shown {
    std::vector<std::string> events;
    std::shared_ptr<RewardedAd> ad;
};

// Loads and shows a rewarded ad, noting its events as they come.
Shown showRewarded(test::World& a) {
    Shown s;
    RewardedAd::Load("unit", {}, [&](std::shared_ptr<RewardedAd> ad, const LoadAdError*) { s.ad = ad; });
    // The ad arrives on a later frame, and the handlers below can only be attached once there is
    // an ad.
    a.stepUntil([&] { return s.ad != nullptr; });
    // Builds a handler that records one name and takes whatever arguments come, so that one helper
    // fits events with different signatures.
    auto note = [&s](const char* e) { return [&s, e](auto&&...) { s.events.push_back(e); }; };
    s.ad->OnAdFullScreenContentOpened += note("opened");
    s.ad->OnAdImpressionRecorded += note("impression");
    s.ad->OnAdPaid += note("paid");
    s.ad->OnAdClicked += note("clicked");
    s.ad->OnAdFullScreenContentClosed += note("closed");
    s.ad->OnAdFullScreenContentFailed += note("failed");
    s.ad->Show([&s](Reward) { s.events.push_back("reward"); });
    return s;
}

// The time scale of 0 stops game time, so the countdown can only move if it reads the unscaled
// clock. The ad runs for three seconds, and the reward has to come before the closing event.
TEST(AdSimulation, TheOverlayCountsDownOnTheUnscaledClockAndRewardsAtTheEnd) {
    test::World a{test::withAds(test::instantAds(3))};
    a.load(kEmpty);
    a.engine.setTimeScale(0);  // a paused game does not hold the ad up
    Shown s = showRewarded(a);
    ASSERT_TRUE(a.adOverlayShown());
    EXPECT_EQ(a.ads->overlay()->sortOrder > 0, true);
    a.step();
    EXPECT_EQ(s.events, (std::vector<std::string>{"opened", "impression", "paid"}));
    EXPECT_EQ(a.get("AdOverlayCountdown").text()->text, "3");
    // Twenty-four frames are one second: the label reads 3 with about 2.96 seconds left and 2 with
    // about 1.96 left.
    a.step(24);
    EXPECT_EQ(a.get("AdOverlayCountdown").text()->text, "2");
    EXPECT_EQ(a.get("AdOverlayLabel").text()->text, "Test Ad");
    // A tap on the picture counts as a click and leaves the ad running, as the later reward shows.
    a.tap("AdOverlayPicture");
    a.stepUntil([&] { return !a.adOverlayShown(); });
    // One more frame lets the last events reach their handlers after the overlay has gone.
    a.step();
    EXPECT_EQ(s.events, (std::vector<std::string>{"opened", "impression", "paid", "clicked", "reward", "closed"}));
    // The tolerance of 0.2 seconds is a little under five frames, room for the few spent on
    // loading and closing.
    EXPECT_NEAR(a.engine.time().unscaledTime, 3.0, 0.2);
    // An ad that has been shown is used up; another showing needs a new load.
    EXPECT_FALSE(s.ad->CanShowAd());
}

TEST(AdSimulation, ClosingEarlyOrWithTheBackButtonGivesNoReward) {
    for (bool back : {false, true}) {
        test::World a{test::withAds()};
        a.load(kEmpty);
        Shown s = showRewarded(a);
        // Twelve frames are half a second, too early for the reward.
        a.step(12);
        if (back) {
            a.engine.queueInput({InputEvent::Kind::Escape, {}});
            a.step();
        } else {
            a.tap("AdOverlayClose");
        }
        // The overlay is gone at once, but the closing event is looked for only after a further
        // frame.
        EXPECT_FALSE(a.adOverlayShown());
        a.step();
        EXPECT_EQ(s.events, (std::vector<std::string>{"opened", "impression", "paid", "closed"})) << back;
    }
}

// The second ad loads normally and fails only when it is shown while the first is still up; it is
// not queued for later. Destroying an ad object silences its events but leaves its overlay on the
// screen, which is why the close button can still be tapped.
TEST(AdSimulation, OneFullScreenAdAtATimeAndADestroyedAdRaisesNothing) {
    test::World a{test::withAds()};
    a.load(kEmpty);
    Shown first = showRewarded(a);
    Shown second = showRewarded(a);
    a.step();
    EXPECT_EQ(second.events, (std::vector<std::string>{"failed"}));
    first.ad->Destroy();
    a.tap("AdOverlayClose");
    a.step(2);
    EXPECT_EQ(first.events, (std::vector<std::string>{"opened", "impression", "paid"}));
}

TEST(AdSimulation, ABannerStripIsTheAdsClickableSurface) {
    test::World a{test::withAds()};
    a.load(kEmpty);
    auto banner = BannerView::Create("unit", AdSize::Banner(), AdPosition::Top);
    int clicks = 0;
    banner->OnAdClicked += [&] { ++clicks; };
    banner->LoadAd({});
    a.step();
    ASSERT_EQ(a.ads->shownBanners().size(), 1u);
    GameObject* strip = a.ads->shownBanners().front();
    EXPECT_EQ(strip->rect().sizeDelta.x, 640);  // 320 points
    // Two canvas units make one point, so the strip is 640 wide, and on a canvas of 750 it starts
    // at (750 - 640) / 2 = 55 to be centred.
    EXPECT_EQ(strip->rect().anchoredPosition.x, (kCanvasWidth - 640) / 2);
    a.tap("AdBanner");
    a.step();
    EXPECT_EQ(clicks, 1);
    // Hide and Show act at once, without a frame in between, and Show brings the loaded strip back
    // without a new request.
    banner->Hide();
    EXPECT_TRUE(a.ads->shownBanners().empty());
    banner->Show();
    EXPECT_EQ(a.ads->shownBanners().size(), 1u);
    banner.reset();  // its last owner gone: the strip goes with it
    EXPECT_TRUE(a.ads->shownBanners().empty());
}

TEST(AdSimulation, OffAnswersEveryRequestWithAFailureAndDrawsNothing) {
    AdSettings off;
    std::string error;
    ASSERT_TRUE(AdSettings::forMode("off", false, off, error));
    off.handOverBeforeReturning = false;
    test::World a{test::withAds(off)};
    a.load(R"({"objects": [{"name": "Video", "behaviours": [{"type": "AdfurikunMovieRewardUtility"}]}]})");
    auto banner = BannerView::Create("unit", AdSize::Banner(), AdPosition::Bottom);
    std::string bannerError, videoError;
    // The two networks report the same cause in different words, so each text is checked on its
    // own handler, and both handlers are attached before the requests.
    banner->OnBannerAdLoadFailed += [&](LoadAdError e) { bannerError = e.GetMessage(); };
    auto& video = a.behaviour<adfurikun::AdfurikunMovieRewardUtility>("Video");
    video.onPrepareFailure += [&](auto&, int, const std::string& m, auto&) { videoError = m; };
    banner->LoadAd({});
    video.load();
    a.step(2);
    EXPECT_EQ(bannerError, "Network error: the ad networks are off.");
    EXPECT_EQ(videoError, "the ad networks are off");
    EXPECT_TRUE(a.ads->shownBanners().empty());
}

TEST(AdSimulation, WithoutASimulationEveryRequestFailsAsIfOff) {
    test::World w;
    w.load(kEmpty);
    std::string error;
    // The word loaded stands in for a missing error, so an unexpected success shows up in the
    // comparison instead of looking like no answer.
    RewardedAd::Load("unit", {}, [&](auto ad, const LoadAdError* e) { error = e ? e->GetMessage() : "loaded"; });
    w.step();
    EXPECT_EQ(error, "Network error: the ad networks are off.");
}

TEST(AdSimulation, AnAnswerStillUnderWayWhenTheNetworksGoIsDropped) {
    test::World w;
    w.load(kEmpty);
    bool answered = false;
    {
        // The simulation lives only within this block while the world outlives it. The held
        // request is still open when the destructor runs, and the three frames that follow would
        // deliver its answer if it had been kept.
        ads::AdSimulation sim(w.engine, test::instantAds());
        sim.holdAnswers(true);
        RewardedAd::Load("unit", {}, [&](auto, auto) { answered = true; });
    }
    w.step(3);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace pelora
