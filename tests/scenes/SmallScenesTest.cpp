// The scenes without a story of their own: each starts cleanly from its design and its back button
// reaches the title; the loading notice passes on to "Scenes/ZV_GameScene" by itself.
#include <gtest/gtest.h>

#include "audio/PL00_SoundManager.h"
#include "platform/Log.h"
#include "support/World.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

constexpr const char* kTitleScene = "PL00_TitleScene";

// The title is reached: its scene runs, or, while it has no design yet, the engine was asked for
// it by name (and says its design is missing).
bool reachedTitle(const Engine& e) {
    return (e.activeScene() && e.activeScene()->name() == kTitleScene) ||
           e.fatalError().find(std::string(kTitleScene) + ".json") != std::string::npos;
}

// The small scenes as they ship, with the title to go back to.
test::WorldOptions smallScenes() {
    return {.platform = Platform::Editor, .buildList = {kTitleScene}, .sceneDir = std::string(PELORA_SOURCE_DIR) + "/data/scenes"};
}

TEST(SmallScenes, EachStartsFromItsDesignAndItsBackButtonReachesTheTitle) {
    for (const char* scene : {"NowLoadingScene", "SelectScene", "Scenes/ZV_GameScene", "SampleScene"}) {
        SCOPED_TRACE(scene);
        test::World world(smallScenes());
        LogCapture log;
        world.engine.startScene(scene);
        world.step();
        EXPECT_EQ(world.sceneName(), scene);
        for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
        world.advance(0.5);
        ASSERT_TRUE(world.tap("pushTitleBackBtn"));
        bool passedOn = false;  // the loading notice must not start its load under the fade
        for (int i = 0; i < 48 && !reachedTitle(world.engine); ++i) {
            world.step();
            passedOn |= world.sceneName() != scene && world.sceneName() != kTitleScene;
        }
        EXPECT_TRUE(reachedTitle(world.engine)) << world.sceneName() << " " << world.engine.fatalError();
        EXPECT_FALSE(passedOn) << world.sceneName();
        EXPECT_GE(world.now(), 2.1 - 1e-6) << "through the fade of 1.6 s";
    }
}

TEST(SmallScenes, TheLoadingNoticeLoadsZVGameSceneInTheBackgroundAfterAMoment) {
    test::World world(smallScenes());
    world.engine.startScene("NowLoadingScene");
    world.step();
    std::vector<float> bar;
    world.engine.Find("LoadBar")->slider()->onValueChanged.push_back([&](float v) { bar.push_back(v); });
    world.advance(1.4);
    EXPECT_EQ(world.sceneName(), "NowLoadingScene");
    EXPECT_TRUE(world.stepUntil([&] { return world.sceneName() == "Scenes/ZV_GameScene"; }, 0.5));
    EXPECT_FALSE(bar.empty()) << "the bar showed the progress";
    // And from there, back to the title.
    world.step();
    ASSERT_TRUE(world.tap("pushTitleBackBtn"));
    EXPECT_TRUE(world.stepUntil([&] { return reachedTitle(world.engine); }, 2));
}

TEST(SmallScenes, WithTheContentLoadedTheBackButtonSoundsTheDecision) {
    test::World world(test::gameScene());
    world.loadContent();
    world.engine.startScene("SelectScene");
    world.step();
    world.backend.audio().clearHistory();
    ASSERT_TRUE(world.tap("pushTitleBackBtn"));
    bool decision = false;
    for (auto& e : world.backend.audio().history()) decision |= e.kind == AudioEvent::Kind::Play && e.clip == "decision1";
    EXPECT_TRUE(decision);
}

}  // namespace
}  // namespace pelora
