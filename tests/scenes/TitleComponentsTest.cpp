// The title's small components: the play-status display, the ads-settings menu and the
// tracking step on its own.
#include <gtest/gtest.h>

#include "scenes/AppTrackingTest.h"
#include "scenes/CheckStatus.h"
#include "scenes/TitleScene.h"
#include "support/World.h"

namespace pelora {
namespace {

TEST(CheckStatus, ShowsOnePanelForTheStoredStatus) {
    struct Case {
        const char* what;
        bool stored;
        int value;
        const char* shown;
    };
    // Only 1 and 2 have panels of their own; a missing key, 0 and values outside that range, such
    // as 3 and -1, all show Unplayed.
    const Case cases[] = {
        {"absent", false, 0, "Unplayed"}, {"0", true, 0, "Unplayed"}, {"1", true, 1, "NowPlaying"},
        {"2", true, 2, "Clear"},          {"3", true, 3, "Unplayed"}, {"-1", true, -1, "Unplayed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World w;
        if (c.stored) w.store.SetInt("myStatus", c.value);
        // The panels start in the opposite of the unplayed state, with Clear and NowPlaying on and
        // Unplayed off, so the component has to switch panels both on and off to pass.
        w.load(R"({"objects": [
            {"name": "ClearPanel"}, {"name": "NowPlayingPanel"}, {"name": "UnplayedPanel", "active": false},
            {"name": "Status", "behaviours": [{"type": "CheckStatus", "fields": {"isTargetStatus": "myStatus",
              "ClearPanel": "ClearPanel", "NowPlayingPanel": "NowPlayingPanel", "UnplayedPanel": "UnplayedPanel"}}]}]})");
        w.step();
        for (const char* panel : {"Clear", "NowPlaying", "Unplayed"}) {
            // The panels are fetched through all() because two of them should be inactive by now,
            // and their activeSelf must still be read.
            GameObject* o = w.engine.activeScene()->all(std::string(panel) + "Panel").front();
            EXPECT_EQ(o->activeSelf(), std::string(panel) == c.shown) << panel;
        }
    }
}

TEST(CheckStatus, TheTitleShowsThePlayStatus) {
    for (int status : {0, 1, 2}) {
        test::World w{test::titleScene()};
        // Status 0 is left unstored, so this round covers the missing key.
        if (status) w.store.SetInt("isPeloraStatus", status);
        // A stored npa counts as an answered consent question, so the popup does not come up over
        // the title.
        w.store.SetInt("npa", 0);
        w.start();
        const char* expected = status == 2 ? "ClearPanel" : status == 1 ? "NowPlayingPanel" : "UnplayedPanel";
        EXPECT_TRUE(w.shown(expected)) << status;
    }
}

TEST(UIManager, TheAdsSettingsMenuAsksTheConsentAgainFromTheFirstScene) {
    test::World w{test::titleScene()};
    w.store.SetInt("npa", 0);
    w.store.SetInt("StartInit", 1);
    w.start();
    EXPECT_FALSE(w.shown("AdsMenu")) << "hidden when it is made, though the scene shows it";
    w.advance(3);
    ASSERT_TRUE(w.tap("ShowMenu"));
    EXPECT_TRUE(w.shown("AdsMenu"));
    ASSERT_TRUE(w.tap("HideMenu"));
    EXPECT_FALSE(w.shown("AdsMenu"));
    ASSERT_TRUE(w.tap("ShowMenu"));
    ASSERT_TRUE(w.tap("OnUserClickAdsSettings"));
    // The value -1 puts the consent back to not asked, and nothing may be left unsaved when the
    // scene starts over.
    EXPECT_EQ(w.store.GetInt("npa"), -1);
    EXPECT_EQ(w.store.unsaved(), 0u);
    w.step();
    EXPECT_EQ(w.sceneName(), "PL00_TitleScene");
    // The scene keeps its name through the restart, so the hidden start button is what shows that
    // it began again.
    EXPECT_FALSE(w.shown("startbtn")) << "the title started over";
    w.advance(3);
    EXPECT_TRUE(w.shown("GDPR_Popup"));
}

TEST(AppTrackingTest, ItsPopupStepHidesThePopupAndAsksThePrompt) {
    test::World w;
    LogCapture log;
    w.load(R"({"objects": [{"name": "PopupCanvas"},
        {"name": "Tracking", "behaviours": [{"type": "AppTrackingTest", "fields": {"PopupCanvas": "PopupCanvas"}}]}]})");
    w.step();
    w.behaviour<AppTrackingTest>("Tracking").call("hogehoge");
    // The popup is inactive now, so it is looked up through all().
    EXPECT_FALSE(w.engine.activeScene()->all("PopupCanvas").front()->activeSelf());
    EXPECT_TRUE(log.contains("tracking authorization: authorized"));
}

}  // namespace
}  // namespace pelora
