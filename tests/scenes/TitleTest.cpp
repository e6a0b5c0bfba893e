// The title scene as it ships: the start-up keys, the first launches by language, the intro, the
// consent question, new game / continue / starting over with the content cache, the reset list
// and the title's other buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/AdMobReward.h"
#include "names/ViewTable.h"
#include "platform/BundleCache.h"
#include "platform/Program.h"
#include "scenes/FadeManager.h"
#include "scenes/PL00_TitleManager.h"
#include "scenes/TitleScene.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

using test::World;
using test::titleScene;

// The intro: 1 s of fading cover, then thirteen blur steps 0.1 s apart; at 24 frames a second
// each step lands on the frame after its 0.1 s, so the buttons come at about 2.7 s.
constexpr double kIntro = 3.0;
// What AdMobReward::readAd logs first: the mark of a prepared advertisement.
constexpr const char* kAdPrepared = "hogehoge npa:";

// Reads the blur from the image's material, so the tests see the value the picture is drawn with
// and not the title's own counter.
int blurOf(World& w) { return w.get("bokashiImage").image()->material.getInt("_Blur"); }

TEST(Title, EveryStartStoresTheShareAndReviewTextsAndRunsAt24FramesWithoutVSync) {
    World w{titleScene()};
    // Wrong values go in before the start, so the checks below can pass only if the title
    // overwrites them.
    w.store.SetString("TwitterText", "an old text");
    w.engine.time().vSyncCount = 1;
    w.engine.time().targetFrameRate = 60;
    w.start();
    Deployment d = test::titleDeployment();
    EXPECT_EQ(w.store.GetString("TwitterText"), d.get("shareText"));
    EXPECT_EQ(w.store.GetString("iOS_Review"), d.get("reviewUrlIos"));
    EXPECT_EQ(w.store.GetString("Android_Review"), d.get("reviewUrlAndroid"));
    EXPECT_EQ(w.store.unsaved(), 0u) << "each of them is flushed";
    EXPECT_EQ(w.engine.time().vSyncCount, 0);
    EXPECT_EQ(w.engine.time().targetFrameRate, 24);
}

// Each case stores the keys an earlier launch would have left. With none, the start writes
// StartInit only; with StartInit it adds StartInitATT; with both it prepares no advertisement.
// Japanese differs on the first launch alone, where the notice comes instead of the advertisement.
TEST(Title, FirstLaunchesByLanguage) {
    struct Case {
        const char* what;
        SystemLanguage language;
        std::vector<std::string> keys;  // stored before the start
        const char* logged;
        bool adAtStart;
        bool notice;
        bool hasATTAfter;
    };
    const Case cases[] = {
        {"first launch, Japanese", SystemLanguage::Japanese, {}, "hogehoge02", false, true, false},
        {"first launch, English", SystemLanguage::English, {}, "hogehoge01", true, false, false},
        {"first launch, Korean", SystemLanguage::Korean, {}, "hogehoge01", true, false, false},
        {"first launch with StartInitATT", SystemLanguage::English, {"StartInitATT"}, "hogehoge99", false, false, true},
        {"first launch with StartInitATT00", SystemLanguage::French, {"StartInitATT00"}, "hogehoge01", false, false, false},
        {"second launch, Japanese", SystemLanguage::Japanese, {"StartInit"}, "hogehoge03_1", true, false, true},
        {"second launch, English", SystemLanguage::English, {"StartInit"}, "hogehoge03_1", true, false, true},
        {"third launch", SystemLanguage::Japanese, {"StartInit", "StartInitATT"}, "hogehoge98", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w{titleScene(c.language, Platform::Editor)};
        // The keys have to be in the store before start, because the title picks its branch while
        // it starts.
        for (auto& k : c.keys) w.store.SetInt(k, 1);
        w.store.SetInt("npa", 1);  // answered: the intro's consent check prepares nothing
        w.start();
        EXPECT_TRUE(w.log.contains("hogehoge00"));
        EXPECT_TRUE(w.log.contains(c.logged));
        EXPECT_EQ(w.store.GetInt("StartInit"), 1);
        EXPECT_EQ(w.store.HasKey("StartInitATT"), c.hasATTAfter);
        w.advance(kIntro);
        // Counted after the intro and not straight after the start, so an advertisement prepared
        // late or twice would show up as well.
        EXPECT_EQ(w.log.count(kAdPrepared), c.adAtStart ? 1u : 0u);
        EXPECT_EQ(w.shown("InitPanel"), c.notice);
    }
}

TEST(Title, TheJapaneseNoticeComesAfterAMomentPopsAndPreparesTheAdWhenClosed) {
    World w{titleScene(SystemLanguage::Japanese, Platform::Editor)};
    w.store.SetInt("npa", 1);
    w.start();
    EXPECT_FALSE(w.shown("InitPanel")) << "not in the first frame";
    Vec3 peak{};
    float lastScale = 0;
    while (w.now() < 1.0) {
        w.step();
        // Frames are 1/24 s apart, so a frame at about 0.042 s is still checked while one at 0.083
        // s is not. The small slack keeps rounding from pulling a frame on the limit into the
        // check.
        if (w.now() < 0.08 - 1e-9) {
            EXPECT_FALSE(w.shown("InitPanel")) << w.now();
        }
        // The scale is read from the first step on, while the panel is still hidden, so the lookup
        // must not depend on the object being shown.
        Vec3 s = w.any("InitImage").rect().localScale;
        // The whole vector is kept from the frame with the widest x, so the y checked below
        // belongs to the same moment.
        if (s.x > peak.x) peak = s;
        lastScale = s.x;
    }
    EXPECT_TRUE(w.shown("InitPanel"));
    EXPECT_TRUE(w.shown("InitImage"));
    EXPECT_NEAR(peak.x, 1.2f, 0.02f);
    EXPECT_NEAR(peak.y, 1.2f, 0.02f);
    EXPECT_FLOAT_EQ(lastScale, 1.0f) << "and back";
    EXPECT_FLOAT_EQ(w.any("InitImage").rect().localScale.z, 0.0f);
    w.advance(kIntro);
    EXPECT_EQ(w.log.count(kAdPrepared), 0u) << "nothing while the notice is open";
    // Closing the notice is what prepares the advertisement for a first Japanese launch: the count
    // goes from 0 to 1 on this tap.
    ASSERT_TRUE(w.tap("CloseInitPanel"));
    EXPECT_FALSE(w.shown("InitPanel"));
    EXPECT_EQ(w.log.count(kAdPrepared), 1u);
}

TEST(Title, TheIntroSharpensTheBackgroundInThirteenStepsThenShowsTheButtons) {
    World w{titleScene()};
    w.store.SetInt("npa", 1);
    w.start();
    EXPECT_EQ(blurOf(w), 200);
    EXPECT_FALSE(w.shown("startbtn"));
    EXPECT_FALSE(w.shown("loadbtn"));
    std::vector<int> steps;
    double sharpAt = -1;
    while (w.now() < 4) {
        w.step();
        int b = blurOf(w);
        // Only changes are recorded. The start value 200 stands in for the last entry while the
        // list is empty, so frames before the first drop add nothing.
        if (b != (steps.empty() ? 200 : steps.back())) steps.push_back(b);
        if (b == 0 && sharpAt < 0) sharpAt = w.now();
        if (b > 0) {
            EXPECT_FALSE(w.shown("startbtn")) << "hidden while it is blurred";
        }
    }
    // Each drop takes 15 off: 200 - 13 * 15 = 5. One more would give -10, which the material shows
    // as 0, so the list ends in 5, 0.
    EXPECT_EQ(steps, (std::vector<int>{185, 170, 155, 140, 125, 110, 95, 80, 65, 50, 35, 20, 5, 0}));
    // The lower bound is the 1 s cover plus thirteen waits of 0.1 s, or 2.3 s. The upper one
    // rounds each wait up to three frames, 0.125 s, which gives 2.625 s, plus 0.1 s of margin.
    EXPECT_GE(sharpAt, 1.0 + 1.3 - 1e-6);
    EXPECT_LE(sharpAt, 1.0 + 13 * (3 / 24.0) + 0.1);
    // The counter itself is not clamped: it keeps the -10 that 5 - 15 gives, although the
    // picture's blur stops at 0.
    EXPECT_EQ(w.get("TitleController").GetComponent<PL00_TitleManager>()->blurCt, -10);
    EXPECT_FLOAT_EQ(w.get("StartFadeinPanel").canvasGroup()->alpha, 0);
    EXPECT_TRUE(w.shown("startbtn"));
    EXPECT_TRUE(w.shown("loadbtn"));
    EXPECT_TRUE(w.log.contains("movie_title"));
}

TEST(Title, FadeinTitleIsTheOtherWayToTheButtons) {
    World w{titleScene()};
    w.store.SetInt("npa", 1);
    w.start();
    auto* title = w.get("TitleController").GetComponent<PL00_TitleManager>();
    // The calls the start has scheduled are dropped first; otherwise the usual intro could show
    // the buttons and the test would prove nothing about FadeinTitle.
    w.engine.cancelInvoke(*title, nullptr);
    w.get("TitleImage").canvasGroup()->alpha = 0;
    title->call("FadeinTitle");
    w.advance(1);
    // The tolerance allows for the fade moving in whole frames. The buttons must wait for full
    // opacity, which is reached by 2.1 s.
    EXPECT_NEAR(w.get("TitleImage").canvasGroup()->alpha, 0.75f, 0.1f);
    EXPECT_FALSE(w.shown("startbtn"));
    w.advance(1.1);
    EXPECT_FLOAT_EQ(w.get("TitleImage").canvasGroup()->alpha, 1);
    EXPECT_TRUE(w.shown("startbtn"));
}

// Leaving npa unset is what brings up the question. Accepting stores 0 and prepares nothing at
// that moment; declining stores 1 and prepares one advertisement.
TEST(Title, TheConsentQuestionHoldsTheClockUntilItIsAnswered) {
    struct Case {
        const char* answer;
        int npa;
        bool adPrepared;
    };
    for (const Case& c : {Case{"OnUserClickAccept", 0, false}, Case{"OnUserClickCancel", 1, true}}) {
        SCOPED_TRACE(c.answer);
        World w{titleScene()};
        w.store.SetInt("StartInit", 1);
        w.store.SetInt("StartInitATT", 1);  // a later launch: no advertisement at start
        w.start();
        w.advance(kIntro);
        ASSERT_TRUE(w.shown("GDPR_Popup"));
        EXPECT_TRUE(w.log.contains("hoge check"));
        EXPECT_EQ(w.engine.time().timeScale, 0);
        double gameTime = w.engine.time().time;
        // The wait has to run on unscaled time: with timeScale at 0 the game time does not move,
        // so a wait counted in it would never end.
        w.advance(3);
        EXPECT_EQ(w.engine.time().time, gameTime) << "the title stands still";
        EXPECT_FALSE(w.tap("startbtn")) << "the question covers the buttons";
        ASSERT_TRUE(w.tap(c.answer));
        EXPECT_FALSE(w.shown("GDPR_Popup"));
        EXPECT_EQ(w.engine.time().timeScale, 1);
        // The default of -1 tells a missing key from the stored 0 that accepting leaves.
        EXPECT_EQ(w.store.GetInt("npa", -1), c.npa);
        EXPECT_EQ(w.store.unsaved(), 0u);
        EXPECT_EQ(w.log.count(kAdPrepared), c.adPrepared ? 1u : 0u);
        // Restoring timeScale does not move the clock by itself; the next frame does, so one is
        // run before the comparison.
        w.step();
        EXPECT_GT(w.engine.time().time, gameTime);
    }
}

TEST(Title, AnAnsweredConsentIsNotAskedAgain) {
    struct Case {
        int npa;
        bool adPrepared;
    };
    // The 7 shows that a stored value other than 0 and 1 also counts as an answer. Of these three,
    // only 0 prepares an advertisement after the intro.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{7, false}}) {
        SCOPED_TRACE(c.npa);
        World w{titleScene()};
        w.store.SetInt("StartInit", 1);
        w.store.SetInt("StartInitATT", 1);
        w.store.SetInt("npa", c.npa);
        w.start();
        w.advance(kIntro);
        EXPECT_FALSE(w.shown("GDPR_Popup"));
        EXPECT_EQ(w.engine.time().timeScale, 1);
        EXPECT_EQ(w.log.count(kAdPrepared), c.adPrepared ? 1u : 0u);
    }
}

// A bundle in the device cache, as the loading scene leaves the picture bundle.
CacheIdentity cachedPictures(const World& w) {
    CacheIdentity id{"pelora", hash128("sprite")};
    BundleCache cache(w.cacheDir());
    // An output stream does not create missing folders, it just fails to open, so the bundle's
    // folder has to exist before the file is written.
    std::filesystem::create_directories(std::filesystem::path(cache.pathOf(id)).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the identity is returned.
    std::ofstream(cache.pathOf(id)) << "bundle";
    return id;
}

// The title after its intro with a consent answer and, unless firstStart, a launch before.
void toButtons(World& w, bool firstStart = false) {
    // These keys must be stored before start. npa keeps the consent question from stopping the
    // clock, the two StartInit keys make this a later launch, and CachDel00 marks the one-time
    // cache clearing as done.
    w.store.SetInt("npa", 0);
    if (!firstStart) {
        w.store.SetInt("StartInit", 1);
        w.store.SetInt("StartInitATT", 1);
        w.store.SetInt("CachDel00", 1);
    }
    w.start();
    w.advance(kIntro);
    // A failed ASSERT leaves only this helper, not the test that called it; the caller carries on
    // with its next line.
    ASSERT_TRUE(w.shown("startbtn"));
}

TEST(Title, TheFirstTitleStartClearsTheContentCacheOnce) {
    World w{titleScene()};
    CacheIdentity id = cachedPictures(w);
    w.store.SetInt("npa", 0);
    w.start();
    // A new BundleCache is opened on the same folder for each check, so the answer comes from what
    // is on disk.
    EXPECT_FALSE(BundleCache(w.cacheDir()).contains(id));
    EXPECT_EQ(w.store.GetInt("CachDel00"), 1);
    // The next start of the title keeps what the loading scene cached meanwhile.
    cachedPictures(w);
    // The store still holds CachDel00 from the first start, and that is what spares the newly
    // cached bundle this time.
    w.engine.LoadScene("PL00_TitleScene");
    w.step(2);
    EXPECT_EQ(w.sceneName(), "PL00_TitleScene");
    EXPECT_TRUE(BundleCache(w.cacheDir()).contains(id));
}

TEST(Title, NewGameGoesStraightToLoadingWithTheViewListsAndKeepsTheCache) {
    World w{titleScene()};
    toButtons(w);
    // The bundle is cached after the title has started, so what the checks see is the effect of
    // the tap and not of the start.
    CacheIdentity id = cachedPictures(w);
    ASSERT_TRUE(w.tap("startbtn"));
    EXPECT_FALSE(w.shown("ConfirmCanvas"));
    EXPECT_EQ(w.store.GetInt("PL00_start"), 1);
    EXPECT_EQ(w.store.GetInt("isPeloraStatus"), 1);
    EXPECT_EQ(w.store.GetString("PL00_zoomList"), zoomListText());
    EXPECT_EQ(w.store.GetString("PL00_zoomNGList"), zoomNGListText());
    EXPECT_EQ(w.store.unsaved(), 0u);
    // A first game has nothing to delete, so the key that continuing or restarting writes must
    // stay absent here.
    EXPECT_FALSE(w.store.HasKey("PL00_saveDestroy"));
    EXPECT_TRUE(BundleCache(w.cacheDir()).contains(id)) << "a first game downloads nothing again";
    // The two waits bracket the fade: 0.4 s is still short of its 0.5 s, and 0.6 s in all is past
    // it.
    w.advance(0.4);
    EXPECT_EQ(w.sceneName(), "PL00_TitleScene") << "under the 0.5 s fade";
    w.advance(0.2);
    EXPECT_EQ(w.sceneName(), "LoadPeloraScene");
}

TEST(Title, NewGameOverASavedGameAsksAndNoOnlyCloses) {
    World w{titleScene()};
    // PL00_start is what marks a saved game, and with it the start button asks before going on.
    // The second key is a piece of progress that must survive the No.
    w.store.SetInt("PL00_start", 1);
    w.store.SetInt("PL00_Item_Knob00_00", 1);
    toButtons(w);
    ASSERT_TRUE(w.tap("startbtn"));
    EXPECT_TRUE(w.shown("ConfirmCanvas"));
    ASSERT_TRUE(w.tap("NoBtn"));
    EXPECT_FALSE(w.shown("ConfirmCanvas"));
    // Well beyond the 0.5 s fade, so a scene change set off by mistake would have happened by now.
    w.advance(1.5);
    EXPECT_EQ(w.sceneName(), "PL00_TitleScene");
    EXPECT_EQ(w.store.GetInt("PL00_Item_Knob00_00"), 1);
    EXPECT_FALSE(w.store.HasKey("PL00_saveDestroy"));
}

TEST(Title, ContinueAndAConfirmedNewGameClearTheContentCache) {
    // Continuing takes one tap and a confirmed new game takes two, so the length of the list tells
    // the cases apart further down.
    for (const std::vector<std::string>& taps : {std::vector<std::string>{"loadbtn"}, {"startbtn", "cofirmStartBtn"}}) {
        SCOPED_TRACE(taps.back());
        World w{titleScene()};
        w.store.SetInt("PL00_start", 1);
        w.store.SetInt("PL00_HintCt", 12);
        toButtons(w);
        CacheIdentity id = cachedPictures(w);
        for (auto& t : taps) ASSERT_TRUE(w.tap(t));
        bool confirmed = taps.size() == 2;
        EXPECT_FALSE(BundleCache(w.cacheDir()).contains(id));
        // Both paths write the key, 0 for continuing and 1 for a new game; the default of -1 would
        // expose a path that did not write it at all.
        EXPECT_EQ(w.store.GetInt("PL00_saveDestroy", -1), confirmed ? 1 : 0);
        EXPECT_EQ(w.store.GetInt("isPeloraStatus"), 1);
        // The hint count stands for the saved progress: continuing must keep it, and starting over
        // must delete it.
        EXPECT_EQ(w.store.HasKey("PL00_HintCt"), !confirmed);
        EXPECT_EQ(w.store.unsaved(), 0u);
        EXPECT_FALSE(w.shown("ConfirmCanvas"));
        w.advance(0.6);
        EXPECT_EQ(w.sceneName(), "LoadPeloraScene");
    }
}

TEST(Title, DeletePrefasDeletesTheSavedGameAndKeepsTheSettings) {
    World w{titleScene()};
    const auto& keys = PL00_TitleManager::savedGameKeys();
    // The count is pinned so that a key added to or dropped from the list shows up here. The set
    // comparison catches a key listed twice, which the count alone would miss.
    EXPECT_EQ(keys.size(), 104u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "each once";
    for (auto& k : keys) w.store.SetInt(k, 1);
    w.store.SetString("PL00_item2", "Item_Knob00_00");
    std::vector<std::string> hintKeys;
    for (auto& prefix : PL00_TitleManager::hintFlagPrefixes())
        for (int i = 0; i <= 47; ++i) hintKeys.push_back(prefix + std::to_string(i));
    ASSERT_EQ(hintKeys.size(), 3u * 48u);
    for (auto& k : hintKeys) w.store.SetInt(k, 1);
    const std::vector<std::string> kept = {"SEVol", "BGMVol", "npa", "StartInit", "StartInitATT",
                                           "CachDel00", "isHint", "OneCoin",
                                           // the window's size and full-screen state
                                           kWindowWidthKey, kWindowHeightKey, kWindowFullScreenKey,
                                           // beyond the last milestone's flag
                                           "PL00_HintAdWatched_PL00_Hints00.csv_48"};
    for (auto& k : kept) w.store.SetInt(k, 1);
    w.store.SetInt("isSE", 0);
    w.store.SetInt("isBGM", 0);
    // The loop above gave both volumes a plain 1. They now get distinct fractions, so the checks
    // at the end prove that the values survive and not just the keys.
    w.store.SetFloat("SEVol", 0.25f);
    w.store.SetFloat("BGMVol", 0.5f);
    w.store.Save();
    toButtons(w);
    ASSERT_TRUE(w.tap("startbtn"));
    // The reset is one commit: a kill during it leaves the old game or the new one, never half of
    // each (old hint flags beside a deleted game, or a deleted game not yet marked as one).
    int commits = 0;
    // Installed only after the start button was tapped, so it counts the commits of the confirming
    // tap alone. It looks at the store at the moment of the commit, where a half-finished reset
    // would be visible.
    w.store.onCommit = [&](const Store& s) {
        ++commits;
        EXPECT_FALSE(s.HasKey("PL00_HintCt"));
        EXPECT_FALSE(s.HasKey(hintKeys.back()));
        EXPECT_EQ(s.GetInt("PL00_saveDestroy"), 1);
    };
    ASSERT_TRUE(w.tap("cofirmStartBtn"));
    // Removed right after the tap, so that no later commit is counted and the callback does not
    // outlive the locals it refers to.
    w.store.onCommit = nullptr;
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(w.log.contains("delete"));
    for (auto& k : keys) {
        if (k == "PL00_saveDestroy") continue;  // written again just after
        EXPECT_FALSE(w.store.HasKey(k)) << k;
    }
    // The callback looked at the last hint flag only; here all 144 are checked.
    for (auto& k : hintKeys) EXPECT_FALSE(w.store.HasKey(k)) << k;
    EXPECT_TRUE(w.log.contains("Deleted PlayerPrefs key: PL00_HintAdWatched_PL00_Hints02.csv_47"));
    for (auto& k : kept) EXPECT_TRUE(w.store.HasKey(k)) << k;
    EXPECT_FLOAT_EQ(w.store.GetFloat("SEVol"), 0.25f);
    EXPECT_FLOAT_EQ(w.store.GetFloat("BGMVol"), 0.5f);
    for (auto& k : {"TwitterText", "iOS_Review", "Android_Review"}) EXPECT_TRUE(w.store.HasKey(k)) << k;
    EXPECT_EQ(w.store.GetInt("PL00_saveDestroy"), 1);
    EXPECT_EQ(w.store.GetInt("isPeloraStatus"), 1);
}

TEST(Title, TheVolumePanelHoldsTheSoundManagersSliders) {
    World w{titleScene()};
    // Stored before the title starts, so the slider can show 0.3 only if it was set from the
    // store.
    w.store.SetFloat("SEVol", 0.3f);
    toButtons(w);
    EXPECT_FALSE(w.shown("volumeCanvas"));
    ASSERT_TRUE(w.tap("openVolCanvas"));
    EXPECT_TRUE(w.shown("volumeCanvas"));
    EXPECT_FLOAT_EQ(w.get("SESlider").slider()->value(), 0.3f) << "the stored volume";
    w.get("BGMSlider").slider()->setValue(0.4f);
    // One frame lets the new slider value reach both the store and the playing music.
    w.step();
    EXPECT_FLOAT_EQ(w.store.GetFloat("BGMVol"), 0.4f);
    EXPECT_FLOAT_EQ(w.get("SoundMusic").audio()->volume(), 0.4f);
    ASSERT_TRUE(w.tap("closeVolCanvas"));
    EXPECT_FALSE(w.shown("volumeCanvas"));
}

TEST(Title, ThePageButtonsOpenTheirAddresses) {
    struct Case {
        Platform platform;
        bool otherGames;
    };
    Deployment d = test::titleDeployment();
    // The expected list follows the order of the taps. In the editor the first button still takes
    // its tap but opens nothing, which leaves two addresses; the phones open three.
    for (const Case& c : {Case{Platform::Android, true}, Case{Platform::IPhonePlayer, true}, Case{Platform::Editor, false}}) {
        SCOPED_TRACE(platformName(c.platform));
        World w{titleScene(SystemLanguage::English, c.platform)};
        toButtons(w);
        if (c.platform == Platform::IPhonePlayer) {
            // On this platform the popup is up after the intro and has to be answered before the
            // page buttons are tapped.
            ASSERT_TRUE(w.tap("hogehoge")) << "the tracking popup first";
        }
        ASSERT_TRUE(w.tap("goOtherApp"));
        ASSERT_TRUE(w.tap("LINEBtn"));
        ASSERT_TRUE(w.tap("OnUserClickPrivacyPolicy"));
        std::vector<std::string> expected;
        if (c.otherGames) expected.push_back(d.get("otherGamesUrl"));
        expected.push_back(d.get("lineUrl"));
        expected.push_back(d.get("privacyPolicyUrl"));
        EXPECT_EQ(w.os.openedUrls(), expected);
    }
}

TEST(Title, OnIPhonesTheTrackingPopupComesBeforeTheConsentQuestion) {
    struct Case {
        Platform platform;
        bool popup;
    };
    for (const Case& c : {Case{Platform::IPhonePlayer, true}, Case{Platform::Android, false}}) {
        SCOPED_TRACE(platformName(c.platform));
        World w{titleScene(SystemLanguage::English, c.platform)};
        // npa is left out on purpose, so the consent question is due on both platforms and only
        // the popup differs.
        w.store.SetInt("StartInit", 1);
        w.store.SetInt("StartInitATT", 1);
        w.start();
        w.advance(kIntro);
        EXPECT_EQ(w.shown("PopupCanvas"), c.popup);
        EXPECT_TRUE(w.shown("GDPR_Popup"));
        if (!c.popup) continue;
        ASSERT_TRUE(w.tap("hogehoge"));
        EXPECT_FALSE(w.shown("PopupCanvas"));
        EXPECT_TRUE(w.log.contains("tracking authorization: authorized"));
        // Answering the popup must not answer or close the question: it is still open for the
        // player afterwards.
        EXPECT_TRUE(w.shown("GDPR_Popup"));
    }
}

TEST(Title, InTheEditorTheTrackingPopupAsksNothing) {
    World w{titleScene()};
    toButtons(w);
    auto* title = w.get("TitleController").GetComponent<PL00_TitleManager>();
    // Called directly, because the intro does not bring the popup up in the editor. It still opens
    // and closes there, but no authorization is logged.
    title->CheckForPopup();
    EXPECT_TRUE(w.shown("PopupCanvas"));
    ASSERT_TRUE(w.tap("hogehoge"));
    EXPECT_FALSE(w.shown("PopupCanvas"));
    EXPECT_FALSE(w.log.contains("tracking authorization"));
}

TEST(Title, NextAndBackSceneFadeToTheirScenes) {
    struct Case {
        const char* op;
        const char* scene;
        double cover;
    };
    for (const Case& c : {Case{"NextScene", "PL00_GameScene", 1.0}, Case{"BackScene", "NowLoadingScene", 0.5}}) {
        SCOPED_TRACE(c.op);
        World w{titleScene()};
        toButtons(w);
        w.get("TitleController").GetComponent<PL00_TitleManager>()->call(c.op);
        w.advance(c.cover - 0.1);
        EXPECT_EQ(w.sceneName(), "PL00_TitleScene");
        w.advance(0.2);
        EXPECT_EQ(w.sceneName(), c.scene);
    }
}

TEST(Title, TheAdCoordinatorAndTheFadeManagerStartHereAndSurviveTheTitle) {
    World w{titleScene()};
    toButtons(w);
    // The addresses are kept so that the later checks prove it is the same object that survived,
    // and not a new one made by the next scene.
    AdMobReward* ads = AdMobReward::Instance();
    FadeManager* fade = FadeManager::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(w.tap("startbtn"));
    w.advance(0.7);
    ASSERT_EQ(w.sceneName(), "LoadPeloraScene");
    EXPECT_EQ(AdMobReward::Instance(), ads);
    EXPECT_EQ(FadeManager::Instance(), fade) << "the loading scene's own copy gave way";
    // Back at the title (as from the game's menus): its own copies give way too.
    w.engine.LoadScene("PL00_TitleScene");
    w.step(2);
    ASSERT_EQ(w.sceneName(), "PL00_TitleScene");
    EXPECT_EQ(AdMobReward::Instance(), ads);
    EXPECT_EQ(FadeManager::Instance(), fade);
    int coordinators = 0;
    // Adds 1 for each root that carries the component and is not marked destroyed, so a copy that
    // has given way but is still listed does not count.
    for (auto& r : w.engine.persistentScene().roots()) coordinators += r->GetComponent<AdMobReward>() && !r->destroyed;
    EXPECT_EQ(coordinators, 1);
}

TEST(Title, AFirstStartWithoutContentLogsNoError) {
    World w{titleScene()};
    // With firstStart set only npa is stored, so the title goes through its first-launch branch.
    toButtons(w, true);
    EXPECT_FALSE(w.log.contains(LogLevel::Error, "")) << "a first start has no content and says nothing of it";
    ASSERT_TRUE(w.tap("openVolCanvas"));
    EXPECT_FALSE(w.log.contains(LogLevel::Error, ""));
}

TEST(Title, BackFromTheGameTheContentIsThereAndTheButtonsSound) {
    test::World w(test::gameScene());
    w.startGame();
    w.advance(2.5);
    w.store.SetInt("npa", 0);
    // The title is loaded into the engine that already ran the game, so the persistent content
    // manager and its sounds are still there. npa was stored just before so that the consent
    // question stays away.
    w.engine.LoadScene("PL00_TitleScene");
    w.advance(3);
    ASSERT_TRUE(w.shown("startbtn"));
    // The game and the title's start may have played sounds of their own; clearing the history
    // leaves only what the tap sets off.
    w.backend.recorder().clearHistory();
    ASSERT_TRUE(w.tap("openVolCanvas"));
    bool decision = false;
    for (const AudioEvent& e : w.backend.recorder().history())
        decision |= e.kind == AudioEvent::Kind::Play && e.clip.find("decision1") != std::string::npos;
    EXPECT_TRUE(decision) << "the decision sound from the content kept in memory";
}

}  // namespace
}  // namespace pelora
