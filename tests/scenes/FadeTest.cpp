// The fade manager, the scene's own fade-in cover and the consent wait in front of the first scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Log.h"
#include "platform/Render.h"
#include "scenes/FadeInManager.h"
#include "scenes/FadeManager.h"
#include "support/World.h"

namespace pelora {
namespace {

// Not marked persistent in the designs: the manager keeps itself across scene changes.
const char* kFader = R"({"name": "Fader",
    "behaviours": [{"type": "FadeManager", "fields": {"fadeColor": "#204060"}}]})";

// Scene A holds the fade manager; B and C bring one too, as every first scene does.
class FadeTest : public ::testing::Test {
protected:
    // The three scenes differ only in their name and in the stretched white MarkA, MarkB or MarkC
    // image; each brings a Fader of its own. Scene A runs for one step before the manager is
    // fetched, and the ASSERT stops a test that would otherwise go on with a null fader.
    void SetUp() override {
        for (const char* name : {"A", "B", "C"})
            world.writeScene(name, std::string(R"({"scene": ")") + name + R"(", "objects": [)" + kFader +
                                       R"(, {"name": "Mark)" + name + R"(", "rect": {"anchor": "stretch"},
                                       "image": {"color": "#ffffff"}}]})");
        world.engine.startScene("A");
        world.step();
        fader = FadeManager::Instance();
        ASSERT_NE(fader, nullptr);
    }
    // The topmost thing drawn, if it is the cover.
    const DrawCmd* cover() {
        // The list is kept in a member because the returned pointer points into it. The next call
        // replaces the list, so a pointer from an earlier call must not be used after it.
        last = world.engine.drawList();
        return !last.empty() && last.back().kind == DrawCmd::Kind::Cover ? &last.back() : nullptr;
    }
    test::World world{{.platform = Platform::Editor, .buildList = {"A", "B", "C"}}};
    FadeManager* fader = nullptr;
    DrawList last;
};

TEST_F(FadeTest, CoversFullyAtTheIntervalSwitchesAndUncoversAsLongAgain) {
    // Both intervals run in the same world without a restart: the first fade goes from A to B, the
    // second from B back to A, still served by the manager of the first scene.
    for (float interval : {1.6f, 0.5f}) {
        SCOPED_TRACE(interval);
        std::string target = world.sceneName() == "A" ? "B" : "A";
        double start = world.now();
        fader->LoadScene(target, interval);
        // A value of -1 means the event has not been seen yet; if it never comes, the value stays
        // and fails the time checks after the loop.
        double switched = -1, gone = -1;
        float lastAlpha = 0;
        bool rising = true;
        // The bound only stops a fade that never ends: 7.4 s for the interval of 1.6 s and 3 s for
        // 0.5 s, both well past the expected two intervals.
        while (gone < 0 && world.now() - start < 4 * interval + 1) {
            world.step();
            const DrawCmd* c = cover();
            // Here lastAlpha still holds the frame before the switch. At 0.5 s the cover rises
            // over 12 frames, about 0.083 a frame, so an even rise stands near 0.917 there and
            // passes the bound of 0.9.
            if (switched < 0 && world.sceneName() == target) {
                switched = world.now() - start;
                ASSERT_NE(c, nullptr) << "the new scene shows under the whole cover";
                EXPECT_FLOAT_EQ(c->color.a, 1.f);
                EXPECT_GT(lastAlpha, 0.9f);
                rising = false;
            }
            // Any frame without a cover ends the measurement, even one before the switch, so the
            // fade has to draw its cover from the first step on, however faint it is.
            if (!c) {
                gone = world.now() - start;
                break;
            }
            EXPECT_EQ(c->color.r, fader->fadeColor.r);
            // The switch frame has already cleared rising, yet its time equals switched, so
            // neither branch compares it. The falling check begins one frame later, about 0.042 s
            // on, which is past the 0.01 s margin.
            if (rising) {
                EXPECT_GE(c->color.a + 1e-6f, lastAlpha);
            } else if (world.now() - start > switched + 0.01) {
                EXPECT_LE(c->color.a, lastAlpha + 1e-6f);
            }
            lastAlpha = c->color.a;
        }
        // Events are seen only at whole frames, so the times get a few frames of room: for 1.6 s
        // the switch may come at 1.6 s give or take 0.083 s, and the end at 3.2 s give or take
        // 0.125 s.
        const double frame = 1.0 / 24;
        EXPECT_NEAR(switched, interval, 2 * frame);
        EXPECT_NEAR(gone, 2 * interval, 3 * frame);
        EXPECT_FALSE(fader->isFading);
        EXPECT_EQ(FadeManager::Instance(), fader) << "the manager of the first scene stays the one";
        // The scene just entered has a Fader in its design too, so finding the first manager's
        // object under that name shows the newcomer did not take its place.
        EXPECT_EQ(world.engine.Find("Fader"), &fader->gameObject());
    }
}

TEST_F(FadeTest, ASecondRequestWhileFadingIsIgnoredWithALogLine) {
    LogCapture log;
    fader->LoadScene("B", 1.f);
    // After 0.3 s of a 1 s interval the cover is still closing, so the request for C arrives
    // before the switch to B.
    world.advance(0.3);
    fader->LoadScene("C", 1.f);
    EXPECT_TRUE(log.contains("the request for C is ignored")) << "a fade to B runs";
    // Together with the first 0.3 s this makes 2.8 s, more than the 2 s that covering and
    // uncovering take.
    world.advance(2.5);
    EXPECT_EQ(world.sceneName(), "B");
    EXPECT_FALSE(fader->isFading);
    // Once the fade is over the next request is served.
    fader->LoadScene("C", 0.2f);
    // With an interval of 0.2 s the whole fade needs about 0.4 s.
    world.advance(0.6);
    EXPECT_EQ(world.sceneName(), "C");
}

TEST_F(FadeTest, TheCoverIsAboveWhatTheCanvasAndOtherGuiPassesDraw) {
    fader->LoadScene("B", 1.f);
    // Half of the 1 s interval puts the alpha near 0.5, so the checks leave 0.1 on either side.
    world.advance(0.5);
    const DrawCmd* c = cover();
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->color.a, 0.4f);
    EXPECT_LT(c->color.a, 0.6f);
    EXPECT_GT(last.size(), 1u) << "the scene's own picture is drawn below it";
}

TEST(FadeManagerInstance, NoneLogsTheTypeNameIsNothing) {
    test::World world({.platform = Platform::Editor, .buildList = {"Empty"}});
    world.writeScene("Empty", R"({"objects": []})");
    world.engine.startScene("Empty");
    world.step();
    // The capture starts after the scene has run, so the error found in it comes from the Instance
    // call below.
    LogCapture log;
    EXPECT_EQ(FadeManager::Instance(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "FadeManager is nothing"));
}

TEST(FadeInManagerTest, TenStepsFromOneToPointOneThenSoundStartAndGone) {
    test::World world({.platform = Platform::Editor, .buildList = {"S"}});
    world.writeScene("S", R"({"objects": [{"name": "FadeCanvas", "rect": {"anchor": "stretch"},
        "behaviours": [{"type": "FadeInManager"}],
        "children": [{"name": "FadeBackPanel", "rect": {"anchor": "stretch"}, "image": {"color": "#000000"}}]}]})");
    LogCapture log;
    world.engine.startScene("S");
    std::vector<float> seen;
    // Find stops returning the panel once its parent FadeCanvas is deactivated, which ends the
    // loop; 48 steps are the bound if that never happens.
    for (int i = 0; i < 48 && world.engine.Find("FadeBackPanel"); ++i) {
        world.step();
        if (GameObject* p = world.engine.Find("FadeBackPanel")) {
            float a = p->image()->color.a;
            // An alpha is recorded only when it changes, so a step of the fade that lasts several
            // frames counts once. The ten values run 1.0, 0.9 and so on down to 0.1; zero is never
            // seen.
            if (seen.empty() || seen.back() != a) seen.push_back(a);
        }
    }
    ASSERT_EQ(seen.size(), 10u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], 1.0 - 0.1 * double(i), 1e-5) << i;
    EXPECT_TRUE(log.contains("Sound Start"));
    EXPECT_EQ(world.engine.Find("FadeCanvas"), nullptr) << "the cover's object is deactivated";
}

// Loading: the consent question holds the game clock, so the switch to build index 0 waits.
TEST(LoadingTest, ConsentHoldsTheSwitchToTheFirstSceneUntilAnswered) {
    struct Case {
        const char* name;
        int storedNpa;        // -1: never asked
        const char* answer;   // the button tapped, or null
        int npaAfter;
    };
    const Case cases[] = {
        {"asked, accepted", -1, "Accept", 0},
        {"asked, declined", -1, "Cancel", 1},
        {"answered before", 1, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world({.platform = Platform::Editor, .buildList = {"First", "Wait"}});
        world.writeScene("First", R"({"objects": []})");
        world.writeScene("Wait", R"({"objects": [
            {"name": "GDPR_Popup", "active": false, "rect": {"anchor": "stretch"}, "children": [
              {"name": "Accept", "rect": {"pos": [-150, 0], "size": [200, 100]}, "image": {},
               "button": {"onClick": {"target": "Loader", "op": "OnUserClickAccept"}}},
              {"name": "Cancel", "rect": {"pos": [150, 0], "size": [200, 100]}, "image": {},
               "button": {"onClick": {"target": "Loader", "op": "OnUserClickCancel"}}}]},
            {"name": "Loader", "behaviours": [{"type": "Loading", "fields": {"GDPR_Popup": "GDPR_Popup", "loadingDelay": 2}}]}]})");
        // For -1 the key is left out of the store altogether, which is the state of a player who
        // was never asked.
        if (c.storedNpa != -1) world.store.SetInt("npa", c.storedNpa);
        world.engine.startScene("Wait");
        world.advance(1.1);
        EXPECT_EQ(world.shown("GDPR_Popup"), c.answer != nullptr);
        // This goes well past the loadingDelay of 2 in the design, so a scene still at Wait is
        // held by the open question and not by the delay.
        world.advance(3);
        if (c.answer) {
            EXPECT_EQ(world.sceneName(), "Wait") << "game time stands while the question is open";
            EXPECT_EQ(world.engine.time().timeScale, 0);
            ASSERT_TRUE(world.tap(c.answer));
            EXPECT_FALSE(world.shown("GDPR_Popup"));
            EXPECT_EQ(world.engine.time().timeScale, 1);
            world.advance(1.1);
        }
        EXPECT_EQ(world.sceneName(), "First");
        EXPECT_EQ(world.store.GetInt("npa", -1), c.npaAfter);
    }
}

TEST(LoadSceneComponent, TheBarFollowsTheBackgroundLoadOfZVGameScene) {
    test::World world({.platform = Platform::Editor, .buildList = {"Holder"}});
    // The scene name contains a slash, so its folder has to exist before the design is written.
    std::filesystem::create_directories(world.dir.file("Scenes"));
    world.writeScene("Scenes/ZV_GameScene", R"({"objects": [{"name": "Arrived"}]})");
    world.writeScene("Holder", R"({"objects": [
        {"name": "Bar", "rect": {"size": [400, 40]}, "slider": {"value": 0}},
        {"name": "Loader", "behaviours": [{"type": "LoadScene", "fields": {"slider": "Bar"}}]}]})");
    world.engine.startScene("Holder");
    std::vector<float> bar;
    // The listener is attached before the first step so that no movement of the bar is missed.
    world.engine.Find("Bar")->slider()->onValueChanged.push_back([&](float v) { bar.push_back(v); });
    // The object Arrived exists only in the loaded scene, so finding it marks the switch.
    for (int i = 0; i < 10 && !world.engine.Find("Arrived"); ++i) world.step();
    ASSERT_NE(world.engine.Find("Arrived"), nullptr);
    ASSERT_FALSE(bar.empty()) << "the bar moved before the switch";
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_GT(bar.back(), 0.f);
}

}  // namespace
}  // namespace pelora
