// The second network's rewarded video (RewardScene) and interstitial (InterstitialScene).
#include <gtest/gtest.h>

#include "support/World.h"
#include "ads/InterstitialScene.h"
#include "ads/RewardScene.h"

namespace pelora {
namespace {

using ads::Format;
using ads::Network;
using Kind = AudioEvent::Kind;

// The opening literal stops after the third object and leaves the array open. With carriers, the
// two utility objects are appended as text that begins with its own comma, and the return closes
// array and object either way. Without them the two wrappers are in the scene but have no utility
// to ask for a video.
std::string scene(bool carriers = true) {
    std::string s = R"({"objects": [
      {"name": "Sound", "behaviours": [{"type": "PL00_SoundManager", "fields": {"bgmSource": "Bgm"}}],
       "children": [{"name": "Bgm", "audio": {"loop": true}}]},
      {"name": "Reward", "behaviours": [{"type": "RewardScene"}]},
      {"name": "Interstitial", "behaviours": [{"type": "InterstitialScene"}]})";
    if (carriers)
        s += R"(,
      {"name": "AdfurikunMovieRewardUtility",
       "behaviours": [{"type": "AdfurikunMovieRewardUtility", "fields": {"appId": "reward-app"}}]},
      {"name": "AdfurikunMovieInterstitialUtility",
       "behaviours": [{"type": "AdfurikunMovieInterstitialUtility", "fields": {"appId": "inter-app"}}]})";
    return s + "]}";
}

// Members are initialised in declaration order, so a must stay above r. The comma expression then
// loads the scene, runs one step and only afterwards looks the behaviour up, because r is a
// reference into that loaded scene.
struct Fallback {
    test::World a{test::withAds()};
    RewardScene& r;
    explicit Fallback(bool carriers = true)
        : r((a.load(scene(carriers)), a.step(), a.behaviour<RewardScene>("Reward"))) {}
    // ASSERT_TRUE leaves only this helper when it fails; the test that called it records the
    // failure and goes on.
    void prepare() {
        r.Load();
        ASSERT_TRUE(a.stepUntil([&] { return r.rewardUtility->isPreparedMovieReward(); }));
    }
};

TEST(RewardScene, LoadPreparesOnceUntilAVideoCloses) {
    Fallback f;
    f.r.Load();
    f.r.Load();
    // Both Load calls fall before anything is prepared, and they share one request. The count is a
    // running total: after the close the third Load brings it to 2.
    EXPECT_EQ(f.a.ads->requests(Network::Adfurikun, Format::Rewarded), 1);
    ASSERT_TRUE(f.a.stepUntil([&] { return f.r.isRewardLoaded; }));
    EXPECT_TRUE(f.a.log.contains("adfuri ad 広告準備完了"));
    ASSERT_TRUE(f.r.Show());
    ASSERT_TRUE(f.a.stepUntil([&] { return f.r.isHintAdClose; }, 10));
    EXPECT_TRUE(f.r.isRewardReloadHint);
    f.r.Load();
    EXPECT_EQ(f.a.ads->requests(Network::Adfurikun, Format::Rewarded), 2);
}

TEST(RewardScene, AVideoPausesTheMusicAndItsCloseResumesIt) {
    Fallback f;
    f.prepare();
    ASSERT_TRUE(f.r.Show());
    // No step has run since Show, so the pause and the overlay must come from the call itself.
    EXPECT_EQ(f.a.audioEvents("Bgm", Kind::Pause), 1);
    EXPECT_TRUE(f.a.adOverlayShown());
    f.a.step(2);
    EXPECT_TRUE(f.a.log.contains("adfuri ad 動画再生開始"));
    EXPECT_EQ(f.a.audioEvents("Bgm", Kind::Resume), 0);
    ASSERT_TRUE(f.a.stepUntil([&] { return f.r.isHintAdClose; }, 10));
    EXPECT_TRUE(f.a.log.contains("adfuri ad 動画再生完了"));
    EXPECT_TRUE(f.a.log.contains("adfuri ad 広告終了"));
    EXPECT_EQ(f.a.audioEvents("Bgm", Kind::Resume), 1);
}

TEST(RewardScene, ShowWithNothingPreparedPlaysNothing) {
    // isRewardLoaded stays set from the first preparation; the second Show finds no video.
    Fallback f;
    f.prepare();
    ASSERT_TRUE(f.r.Show());
    ASSERT_TRUE(f.a.stepUntil([&] { return f.r.isHintAdClose; }, 10));
    // Emptied so that the NG line below can only come from the second Show.
    f.a.log.clear();
    ASSERT_TRUE(f.r.isRewardLoaded);
    EXPECT_FALSE(f.r.Show());
    EXPECT_TRUE(f.a.log.contains("adfuri ad NG"));
    EXPECT_FALSE(f.a.adOverlayShown());
    EXPECT_EQ(f.a.audioEvents("Bgm", Kind::Pause), 1);  // only the first video's
}

TEST(RewardScene, CameraShowRaisesItsFlagOnlyWhenAVideoStarts) {
    for (bool prepared : {true, false}) {
        Fallback f;
        if (prepared) f.prepare();
        // The flag starts at the opposite of the expected result, so a CameraShow that left it
        // alone would fail both rounds: prepared goes from false to true, unprepared from true to
        // false.
        f.r.isCameraAdClose = !prepared;
        f.r.CameraShow();
        EXPECT_EQ(f.r.getIsCameraClose(), prepared);
        EXPECT_EQ(f.a.adOverlayShown(), prepared);
        EXPECT_EQ(f.a.log.contains("adfuri ad NG"), !prepared);
        EXPECT_TRUE(f.a.log.contains(prepared ? "getIsCameraClose true" : "getIsCameraClose false"));
    }
}

TEST(RewardScene, FailuresSetTheFailFlagAndListTheNetworksErrors) {
    struct Case {
        const char* what;
        ads::FormatSettings network;
        const char* line;
    };
    const Case cases[] = {
        {"no fill", {.fill = false}, "reward-app: 準備失敗 2 no ad to show"},
        {"network error", {.loadFailure = true}, "reward-app: 準備失敗 1 network error"},
        {"the video does not play", {.showFailure = true}, "reward-app: 再生失敗(6000)"},
    };
    for (const Case& k : cases) {
        Fallback f;
        // Set before Load, since the first two cases already fail while the video is being
        // prepared. The third prepares normally and needs a Show to fail.
        f.a.ads->set(Network::Adfurikun, Format::Rewarded, k.network);
        f.r.Load();
        if (k.network.showFailure) {
            ASSERT_TRUE(f.a.stepUntil([&] { return f.r.isRewardLoaded; }));
            ASSERT_TRUE(f.r.Show());
        }
        EXPECT_TRUE(f.a.stepUntil([&] { return f.r.isRewardFail; })) << k.what;
        EXPECT_TRUE(f.a.log.contains(k.line)) << k.what;
        EXPECT_TRUE(f.a.log.contains("Adnetwork Error Information : AdnetworkKey(6000) errorCode(")) << k.what;
        EXPECT_FALSE(f.r.isHintAdClose) << k.what;
    }
}

TEST(RewardScene, WithoutItsCarrierNothingIsAskedAndNothingPlays) {
    Fallback f(false);
    EXPECT_EQ(f.r.rewardUtility, nullptr);
    f.r.Load();
    f.r.isCameraAdClose = true;
    f.r.CameraShow();
    EXPECT_FALSE(f.r.Show());
    EXPECT_FALSE(f.r.isCameraAdClose);
    EXPECT_EQ(f.a.ads->requests(Network::Adfurikun, Format::Rewarded), 0);
    // One line from CameraShow and one from Show; Load adds none.
    EXPECT_EQ(f.a.log.count("adfuri ad NG"), 2u);
}

TEST(RewardScene, InstanceFindsTheWrapperOrSaysThereIsNone) {
    {
        // The block ends this world first, so the lookup below cannot find its wrapper.
        Fallback f;
        EXPECT_EQ(RewardScene::Instance(), &f.r);
    }
    test::World a{test::withAds()};
    a.load(R"({"objects": []})");
    EXPECT_EQ(RewardScene::Instance(), nullptr);
    EXPECT_TRUE(a.log.contains(LogLevel::Error, "RewardScene Instance Error"));
}

TEST(InterstitialScene, ShowsOnlyAPreparedVideoAndLoadsTheNextAfterItCloses) {
    Fallback f;
    auto& i = f.a.behaviour<InterstitialScene>("Interstitial");
    // Nothing has been loaded yet, so this call must leave the screen and the music alone; a pause
    // here would make the count below 2.
    i.Show();
    EXPECT_FALSE(f.a.adOverlayShown());
    i.Load();
    ASSERT_TRUE(f.a.stepUntil([&] { return f.a.log.contains("inter ad 広告準備完了"); }));
    i.Show();
    EXPECT_TRUE(f.a.adOverlayShown());
    EXPECT_EQ(f.a.audioEvents("Bgm", Kind::Pause), 1);
    f.a.step(2);
    f.a.tap("AdOverlayClose");  // closed early: no "finished"
    f.a.step(2);
    EXPECT_TRUE(f.a.log.contains("inter ad 広告終了"));
    EXPECT_FALSE(f.a.log.contains("inter ad 動画再生完了"));
    EXPECT_EQ(f.a.audioEvents("Bgm", Kind::Resume), 1);
    // One request is the test's own Load; the second was made after the close without a call from
    // here.
    EXPECT_EQ(f.a.ads->requests(Network::Adfurikun, Format::Interstitial), 2);
}

}  // namespace
}  // namespace pelora
