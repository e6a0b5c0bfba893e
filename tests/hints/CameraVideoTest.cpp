// A row of the camera album opened by a rewarded video: the primary network, the second one as
// its fallback, neither. The simulated networks answer at once; a video runs for 2 s.
#include <gtest/gtest.h>

#include "ads/AdMobReward.h"
#include "support/World.h"
#include "ads/RewardScene.h"
#include "hints/PL00_HintCameraObject.h"

namespace pelora {
namespace {

using ads::Format;
using ads::Network;
using Kind = AudioEvent::Kind;

// The smallest scene the row purchase needs: both reward networks, the music, two rows with their
// covers, and the loading and failure panels. Row1 and both panels start inactive, so finding one
// active later shows that the code switched it on.
const char* kScene = R"({"objects": [
  {"name": "AdUnitIds", "behaviours": [{"type": "AdUnitIdManager"}]},
  {"name": "AdMob", "behaviours": [{"type": "AdMobReward"}]},
  {"name": "Reward", "behaviours": [{"type": "RewardScene"}]},
  {"name": "AdfurikunMovieRewardUtility",
   "behaviours": [{"type": "AdfurikunMovieRewardUtility", "fields": {"appId": "reward-app"}}]},
  {"name": "Sound", "behaviours": [{"type": "PL00_SoundManager", "fields": {"bgmSource": "Bgm"}}],
   "children": [{"name": "Bgm", "audio": {"loop": true}}]},
  {"name": "Row0"}, {"name": "Row1", "active": false},
  {"name": "Blind0"}, {"name": "Blind1"},
  {"name": "Slot0", "image": {}, "children": [{"name": "Img0", "image": {}}]},
  {"name": "Slot1", "image": {}, "children": [{"name": "Img1", "image": {}}]},
  {"name": "Loading", "active": false, "rect": {"anchor": "stretch", "pos": [0, -1571]}},
  {"name": "NG", "active": false},
  {"name": "CameraManager", "behaviours": [{"type": "PL00_HintCameraObject", "fields": {
    "CameraBlindPanel": ["Blind0", "Blind1"], "CameraRowList": ["Row0", "Row1"],
    "CameraListButton": ["Slot0", "Slot1"], "CameraListImage": ["Img0", "Img1"],
    "NowLoadingCameraPanel": "Loading", "InternetNG": "NG"}}]}
]})";

// Owns the world and keeps pointers to the three behaviours that work together. They point into
// the world's objects, so they last as long as this struct.
struct Album {
    test::World a{test::withAds(test::instantAds(2))};
    AdMobReward* ads = nullptr;
    RewardScene* second = nullptr;
    PL00_HintCameraObject* cam = nullptr;

    explicit Album(bool primaryFails = false, bool secondFails = false) {
        // Failures are set before the scene is loaded, so the networks already behave that way
        // when a behaviour first asks them for a video.
        if (primaryFails) a.ads->set(Network::AdMob, Format::Rewarded, {.loadFailure = true});
        if (secondFails) a.ads->set(Network::Adfurikun, Format::Rewarded, {.loadFailure = true});
        a.load(kScene);
        a.step();
        ads = &a.behaviour<AdMobReward>("AdMob");
        second = &a.behaviour<RewardScene>("Reward");
        cam = &a.behaviour<PL00_HintCameraObject>("CameraManager");
    }
    bool rowOpen() const { return !cam->CameraBlindPanel[0]->activeSelf(); }
    // Reads the number of unlocked slots, not of rows: it is 0 before and 10 once row 0 is open.
    int rowCt() { return a.store.GetInt("PL00_intCameraList"); }
};

// Both cases must end in the same state; only the network that showed the video differs.
TEST(CameraVideo, ARowOpensOnceAVideoOfEitherNetworkRewardsIt) {
    struct Case {
        const char* what;
        bool primaryFails;
        int primaryShows, secondShows;
    };
    const Case cases[] = {
        {"the primary network", false, 1, 0},
        {"the second network after the primary failed", true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Album al(c.primaryFails);
        al.cam->Color_AdHint_Btn(0);
        EXPECT_TRUE(al.cam->NowLoadingCameraPanel->activeSelf());
        EXPECT_EQ(al.a.audioEvents("Bgm", Kind::Pause), 1) << "the music waits for the video";
        // Waits for the stored slot count rather than a fixed time, as the fallback has a failed
        // request to get through first. Ten seconds is the limit, well above the 2 s the video
        // runs.
        ASSERT_TRUE(al.a.stepUntil([&] { return al.rowCt() == 10; }, 10));
        EXPECT_TRUE(al.rowOpen());
        EXPECT_EQ(al.a.store.GetInt("PL00_isCameraList"), 1);
        EXPECT_TRUE(al.cam->CameraRowList[1]->activeSelf());
        EXPECT_FALSE(al.cam->NowLoadingCameraPanel->activeSelf());
        EXPECT_FALSE(al.cam->isStartCameraReward);
        EXPECT_GE(al.a.audioEvents("Bgm", Kind::Resume), 1);
        EXPECT_EQ(al.a.ads->shows(Network::AdMob, Format::Rewarded), c.primaryShows);
        EXPECT_EQ(al.a.ads->shows(Network::Adfurikun, Format::Rewarded), c.secondShows);
        // The second network is asked only after the primary has failed; when the primary
        // delivers, no request goes to it at all.
        EXPECT_EQ(al.a.ads->requests(Network::Adfurikun, Format::Rewarded), c.primaryFails ? 1 : 0);
    }
}

// With both networks failing, the attempt must end by itself: the notice shows, the row stays
// covered and no slots are counted.
TEST(CameraVideo, WhenNeitherNetworkHasAVideoTheRowStaysCoveredAndANoticeShows) {
    Album al(true, true);
    auto& log = al.a.log;
    al.cam->Color_AdHint_Btn(0);
    ASSERT_TRUE(al.a.stepUntil([&] { return al.cam->InternetNG->activeSelf(); }, 10));
    EXPECT_TRUE(log.contains("両方 NG"));
    EXPECT_FALSE(al.rowOpen());
    EXPECT_EQ(al.rowCt(), 0);
    // The start flag, the failure flags of both networks and the loading flag are all down again,
    // so nothing of this attempt is carried into the next tap on a row.
    EXPECT_FALSE(al.cam->isStartCameraReward);
    EXPECT_FALSE(al.ads->isRewardFail);
    EXPECT_FALSE(al.second->isRewardFail);
    EXPECT_FALSE(al.second->isRewardLoadNow);
    EXPECT_FALSE(al.cam->NowLoadingCameraPanel->activeSelf());
    al.cam->ngCloseBtn();
    EXPECT_FALSE(al.cam->InternetNG->activeSelf());
}

// A reward flag left over from an earlier video (the paid event comes after the reward) opens
// nothing by itself, and a video the second network prepared for someone else is not played
// over the primary network's.
TEST(CameraVideo, LeftoverFlagsOpenNoRowAndPlayNoSecondVideo) {
    Album al;
    // Gets a video of the second network ready in advance. Being loaded must not be enough for it
    // to play while the primary's request is still open.
    al.second->Load();
    ASSERT_TRUE(al.a.stepUntil([&] { return al.second->isRewardLoaded; }));
    // Sets by hand the flag an earlier video could have left behind. If the row trusted it, the
    // cover would be gone before any video had run.
    al.ads->isCameraAdClose = true;
    al.a.ads->holdAnswers(true);  // the primary network's video is slow to come
    al.cam->Color_AdHint_Btn(0);
    // Gives both leftovers time to take effect while the primary's answer is held back. Neither
    // may: no video has been shown and the row is still covered.
    al.a.advance(1.2);
    EXPECT_EQ(al.a.ads->shows(Network::AdMob, Format::Rewarded), 0);
    EXPECT_FALSE(al.rowOpen()) << "no video has been shown yet";
    // Once the answer is let through, the normal path finishes: the primary's video opens the row,
    // and the prepared one of the second network stays unplayed.
    al.a.ads->holdAnswers(false);
    ASSERT_TRUE(al.a.stepUntil([&] { return al.rowOpen(); }, 10));
    EXPECT_EQ(al.a.ads->shows(Network::AdMob, Format::Rewarded), 1);
    EXPECT_EQ(al.a.ads->shows(Network::Adfurikun, Format::Rewarded), 0);
}

// Row 0 is still covered, so row 1 can't be opened yet. The refusal has to come before the
// request, or the player would watch a video for nothing.
TEST(CameraVideo, ARowWhoseRowBeforeIsCoveredAsksForNoVideo) {
    Album al;
    al.cam->Color_AdHint_Btn(1);
    al.a.advance(1.0);
    EXPECT_FALSE(al.cam->NowLoadingCameraPanel->activeSelf());
    EXPECT_EQ(al.a.ads->requests(Network::AdMob, Format::Rewarded), 0);
    EXPECT_TRUE(al.cam->CameraBlindPanel[1]->activeSelf());
}

}  // namespace
}  // namespace pelora
