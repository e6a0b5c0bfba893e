// The rewarded-ad coordinator: its two rewarded slots, the interstitial and the app-open ad.
#include <gtest/gtest.h>

#include "ads/AdMobReward.h"
#include "support/World.h"

namespace pelora {
namespace {

using ads::Format;
using ads::Network;

// The scene has no buttons, so the tests call the coordinator's methods directly.
const char* kScene = R"({"objects": [
  {"name": "AdUnitIds", "behaviours": [{"type": "AdUnitIdManager"}]},
  {"name": "AdMob", "behaviours": [{"type": "AdMobReward"}]}
]})";

// One rewarded slot as pointers to members, so that a single test body can run over both slots:
// (c.r.*s.load)() calls LoadRewardedAd for "general" and LoadRewardedHintAd for "hint".
struct Slot {
    const char* name;
    void (AdMobReward::*load)();
    void (AdMobReward::*show)();
    bool AdMobReward::*reload;
    bool (AdMobReward::*loaded)() const;
    bool AdMobReward::*closeFlag;
};
const Slot kSlots[] = {
    {"general", &AdMobReward::LoadRewardedAd, &AdMobReward::ShowRewardedCameraAd, &AdMobReward::isRewardReload,
     &AdMobReward::isRwardLoaded, &AdMobReward::isCameraAdClose},
    {"hint", &AdMobReward::LoadRewardedHintAd, &AdMobReward::ShowRewardedAdHint, &AdMobReward::isRewardReloadHint,
     &AdMobReward::isRwardLoadedHint, &AdMobReward::isHintAdClose},
};

// A world with the scene loaded and stepped once. The member a must stay declared before r:
// members are initialised in that order, and the comma expression loads and steps the world before
// it looks up the behaviour that r refers to.
struct Coordinator {
    test::World a{test::withAds()};
    AdMobReward& r;
    Coordinator() : r((a.load(kScene), a.step(), a.behaviour<AdMobReward>("AdMob"))) {}
};

TEST(AdMobReward, TwoLoadsInARowStartOneLoad) {
    for (const Slot& s : kSlots) {
        // A fresh world for each slot, because both slots ask for the same network and format and
        // would otherwise add to one request count.
        Coordinator c;
        (c.r.*s.load)();
        (c.r.*s.load)();
        EXPECT_EQ(c.a.ads->requests(Network::AdMob, Format::Rewarded), 1) << s.name;
        // The reload flag is down while a load is under way, and the second call made no request
        // of its own.
        EXPECT_FALSE(c.r.*s.reload) << s.name;
        EXPECT_TRUE(c.a.stepUntil([&] { return (c.r.*s.loaded)(); })) << s.name;
        (c.r.*s.load)();  // loaded: still nothing to do
        c.a.step(2);
        EXPECT_EQ(c.a.ads->requests(Network::AdMob, Format::Rewarded), 1) << s.name;
    }
}

// The fail flag isRewardFail is one for both slots, while the reload flag belongs to the slot. Two
// slots and two kinds of failure make four runs, each in its own world.
TEST(AdMobReward, AFailedLoadSetsTheFailFlagAndTheNextCallLoadsAgain) {
    struct Case {
        const char* why;
        ads::FormatSettings network;
        const char* error;
    };
    const Case cases[] = {{"no fill", {.fill = false}, "No fill."},
                          {"network error", {.loadFailure = true}, "Network error."}};
    for (const Slot& s : kSlots)
        for (const Case& k : cases) {
            Coordinator c;
            // Set before the load, so that the first request already meets the failure.
            c.a.ads->set(Network::AdMob, Format::Rewarded, k.network);
            (c.r.*s.load)();
            EXPECT_TRUE(c.a.stepUntil([&] { return c.r.isRewardFail; })) << s.name << ", " << k.why;
            EXPECT_TRUE(c.r.*s.reload) << s.name << ", " << k.why;
            EXPECT_FALSE((c.r.*s.loaded)());
            EXPECT_TRUE(
                c.a.log.contains(LogLevel::Error, std::string("Rewarded ad failed to load an ad with error : ")))
                << s.name;
            EXPECT_TRUE(c.a.log.contains(k.error)) << k.why;
            (c.r.*s.load)();
            // The failed request and the retry make two; the raised reload flag did not start a
            // load by itself.
            EXPECT_EQ(c.a.ads->requests(Network::AdMob, Format::Rewarded), 2) << s.name << ", " << k.why;
        }
}

TEST(AdMobReward, ShowingAnEmptySlotOnlyMarksItForReloading) {
    for (const Slot& s : kSlots) {
        Coordinator c;
        // Lowered by hand so that the check below can tell that the show raised it again.
        c.r.*s.reload = false;  // as if a load had been started and had not come back
        (c.r.*s.show)();
        c.a.step(3);
        EXPECT_TRUE(c.r.*s.reload) << s.name;
        EXPECT_FALSE(c.r.*s.closeFlag) << s.name;
        EXPECT_FALSE(c.a.adOverlayShown()) << s.name;
    }
    Coordinator c;
    // The hint show notes which kind of video was asked for even when there is none to play.
    c.r.ShowRewardedAdHint();
    EXPECT_TRUE(c.r.isHintAd);
}

TEST(AdMobReward, ThePaidEventAloneGrantsTheVideo) {
    // The paid event comes as the video opens; a player who closes early still gets the row.
    for (const Slot& s : kSlots) {
        Coordinator c;
        (c.r.*s.load)();
        ASSERT_TRUE(c.a.stepUntil([&] { return (c.r.*s.loaded)(); }));
        (c.r.*s.show)();
        ASSERT_TRUE(c.a.adOverlayShown());
        // The flag goes up while the video is still open: the close button is tapped only after
        // this, so the paid event must have raised it.
        EXPECT_TRUE(c.a.stepUntil([&] { return c.r.*s.closeFlag; })) << s.name;
        EXPECT_TRUE(c.a.log.contains("Rewarded ad paid 15000 USD."));
        c.a.tap("AdOverlayClose");
        c.a.step(3);
        // The tap comes before the countdown ends, so the log has the close without a reward, and
        // the slot is marked for its next load.
        EXPECT_FALSE(c.a.log.contains("Rewarded ad rewarded the user.")) << s.name;
        EXPECT_TRUE(c.a.log.contains("Rewarded ad full screen content closed.")) << s.name;
        EXPECT_TRUE(c.r.*s.reload) << s.name;
    }
}

TEST(AdMobReward, AVideoWatchedToTheEndRewardsAndRaisesTheAfterFlagForASecond) {
    Coordinator c;
    c.r.LoadRewardedAd();
    ASSERT_TRUE(c.a.stepUntil([&] { return c.r.isRwardLoaded(); }));
    c.r.ShowRewardedCameraAd();
    EXPECT_TRUE(c.r.isCameraAd);
    EXPECT_TRUE(c.a.log.contains("報酬01"));
    // The limit of 10 leaves room beyond the countdown, and the wait ends as soon as the flag is
    // up.
    ASSERT_TRUE(c.a.stepUntil([&] { return c.r.isRewardAfter; }, 10));  // the countdown is 5 s
    EXPECT_TRUE(c.a.log.contains("Rewarded ad rewarded the user. Type: coins, amount: 1."));
    EXPECT_FALSE(c.a.adOverlayShown());
    // The two advances lie on either side of the second: at 0.9 the flag is still up, at 0.9 + 0.2
    // = 1.1 it is down.
    c.a.advance(0.9);
    EXPECT_TRUE(c.r.isRewardAfter);
    c.a.advance(0.2);
    EXPECT_FALSE(c.r.isRewardAfter);
}

TEST(AdMobReward, AFailedShowMarksTheSlotAndTheFailFlag) {
    for (const Slot& s : kSlots) {
        Coordinator c;
        // Only showing fails here; the load still succeeds, which is why the slot can be waited
        // for before the show.
        c.a.ads->set(Network::AdMob, Format::Rewarded, {.showFailure = true});
        (c.r.*s.load)();
        ASSERT_TRUE(c.a.stepUntil([&] { return (c.r.*s.loaded)(); }));
        (c.r.*s.show)();
        EXPECT_TRUE(c.a.stepUntil([&] { return c.r.isRewardFail; })) << s.name;
        EXPECT_TRUE(c.r.*s.reload);
        // No video opened, so nothing was paid and the close flag stays down.
        EXPECT_FALSE(c.r.*s.closeFlag);
        EXPECT_FALSE(c.a.adOverlayShown());
        EXPECT_TRUE(c.a.log.contains(LogLevel::Error, "Rewarded ad failed to open full screen content with error : "));
    }
}

// requestsAfter includes the first load, so 2 means that a replacement was requested. The app open
// ad is the exception: after a failed show it stays at 1, with no new load.
TEST(AdMobReward, InterstitialAndAppOpenAdsAreReplacedAfterAClose) {
    struct Case {
        const char* what;
        Format format;
        bool showFails;
        int requestsAfter;
    };
    const Case cases[] = {
        {"interstitial closed", Format::Interstitial, false, 2},
        {"interstitial failed to show", Format::Interstitial, true, 2},
        {"app open ad closed", Format::AppOpen, false, 2},
        {"app open ad failed to show", Format::AppOpen, true, 1},
    };
    for (const Case& k : cases) {
        Coordinator c;
        c.a.ads->set(Network::AdMob, k.format, {.showFailure = k.showFails});
        bool interstitial = k.format == Format::Interstitial;
        // The pointer is tested first because the slot may still be empty while the load is under
        // way.
        auto ready = [&] {
            return interstitial ? c.r.interstitialAd && c.r.interstitialAd->CanShowAd()
                                : c.r.appOpenAd && c.r.appOpenAd->CanShowAd();
        };
        interstitial ? c.r.LoadInterstitialAd() : c.r.LoadAppOpenAd();
        ASSERT_TRUE(c.a.stepUntil(ready)) << k.what;
        interstitial ? c.r.ShowAd() : c.r.ShowAppOpenAd();
        EXPECT_TRUE(c.a.log.contains(interstitial ? "Showing interstitial ad." : "Showing app open ad.")) << k.what;
        // Nobody taps here; an ad that opened is left to close by itself. After a failed show
        // there is no overlay to wait for.
        if (!k.showFails) c.a.stepUntil([&] { return !c.a.adOverlayShown(); }, 10);
        c.a.step(3);
        EXPECT_EQ(c.a.ads->requests(Network::AdMob, k.format), k.requestsAfter) << k.what;
    }
}

// Nothing was loaded in this world, so both calls must end in an error line and not in an ad.
TEST(AdMobReward, ShowingWhatIsNotLoadedSaysSo) {
    Coordinator c;
    c.r.ShowAd();
    c.r.ShowAppOpenAd();
    EXPECT_TRUE(c.a.log.contains(LogLevel::Error, "Interstitial ad is not ready yet."));
    EXPECT_TRUE(c.a.log.contains(LogLevel::Error, "App open ad is not ready yet."));
}

TEST(AdMobReward, ReadAdLoadsAnInterstitialOutsideTheEditor) {
    // The same call on two platforms: one interstitial request on Android, none in the editor. The
    // log line with the stored value is expected on both.
    for (auto [platform, requests] : {std::pair{Platform::Android, 1}, std::pair{Platform::Editor, 0}}) {
        test::World a{test::withAds(platform)};
        // Stored before the scene loads, so the value is there for whatever reads it first.
        a.store.SetInt("npa", 1);
        a.load(kScene);
        a.step();
        a.behaviour<AdMobReward>("AdMob").readAd();
        EXPECT_TRUE(a.log.contains("hogehoge npa:1"));
        EXPECT_EQ(a.ads->requests(Network::AdMob, Format::Interstitial), requests) << platformName(platform);
    }
}

// The constructor of Coordinator has already stepped the world, so the flags are checked without
// any further call.
TEST(AdMobReward, StartSetsThePartnersPrivacyFlagsAndStartsTheNetwork) {
    Coordinator c;
    const ads::PrivacyFlags& p = c.a.ads->privacy();
    EXPECT_TRUE(p.appLovinHasUserConsent && p.appLovinIsAgeRestrictedUser && p.appLovinDoNotSell);
    EXPECT_TRUE(p.liftoffGdprConsent && p.liftoffCcpaConsent);
    EXPECT_EQ(p.liftoffGdprConsentMessageVersion, "v1.0.0");
    EXPECT_TRUE(c.a.ads->initialized());
}

TEST(AdMobReward, AnAnswerForADestroyedCoordinatorFindsNobody) {
    Coordinator c;
    // Holds the network's answer back until the coordinator is gone; without this the load could
    // finish first and the test would show nothing.
    c.a.ads->holdAnswers(true);
    c.r.LoadRewardedAd();
    c.a.engine.Destroy(&c.r.gameObject());
    // Lets the destruction take effect before the answer is released. From here on c.r refers to a
    // destroyed object, so only c.a is used.
    c.a.step();
    c.a.ads->holdAnswers(false);
    c.a.step(3);
    EXPECT_FALSE(c.a.log.contains("Rewarded ad loaded with response"));
}

}  // namespace
}  // namespace pelora
