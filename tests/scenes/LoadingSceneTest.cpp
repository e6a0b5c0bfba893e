// The loading scene as it ships (data/scenes/LoadPeloraScene.json) against the built content
// pack over file://, and against an address where nothing listens.
#include <gtest/gtest.h>

#include "content/StartAssetBundleManager.h"
#include "game/PL00_GameObject.h"
#include "platform/Log.h"
#include "scenes/FadeManager.h"
#include "scenes/LoadZelvinScene.h"
#include "support/World.h"
#include "support/GamePack.h"
#include "support/HttpServer.h"
#include "support/Nginx.h"

namespace pelora {
namespace {

const std::string kScenes = std::string(PELORA_SOURCE_DIR) + "/data/scenes";

void fadesIntoTheGame(const std::string& url);

// The download runs in real time while the frames run as fast as they can, so it is stepped to its
// end with a bound only against a hang.
constexpr double kDownloadBound = 5000;

TEST(LoadingScene, WithThePackItFadesIntoTheGameSceneWithTheContentKept) {
    test::NginxServer server(test::gamePack());
    for (const std::string& url : {"file://" + test::gamePack() + "/", server.url()}) {
        SCOPED_TRACE(url);
        fadesIntoTheGame(url);
    }
}

void fadesIntoTheGame(const std::string& url) {
    test::World world({.platform = Platform::Editor,
                      .buildList = {"LoadPeloraScene", "PL00_GameScene"},
                      .sceneDir = kScenes,
                      .resourceDir = test::gamePack() + "/resources",
                      .contentUrl = url});
    world.engine.startScene("LoadPeloraScene");
    world.step();
    auto* loader = world.engine.FindObjectOfType<LoadZelvinScene>();
    ASSERT_NE(loader, nullptr);
    ASSERT_GE(loader->floating(), 0);
    EXPECT_TRUE(world.shown("ImgLoad00_" + std::to_string(loader->floating())));
    EXPECT_FALSE(world.shown("NGPanel"));
    float turnedFrom = world.engine.Find("ImgLoad00_" + std::to_string(loader->floating()))->rect().rotationZ;
    world.advance(0.8);
    EXPECT_LT(world.engine.Find("ImgLoad00_" + std::to_string(loader->floating()))->rect().rotationZ, turnedFrom - 90)
        << "it turns while it waits";
    StartAssetBundleManager* content = StartAssetBundleManager::Instance();
    ASSERT_NE(content, nullptr);

    ASSERT_TRUE(world.stepUntil([&] { return world.sceneName() == "PL00_GameScene"; }, kDownloadBound));
    EXPECT_FALSE(world.shown("NGPanel"));
    EXPECT_TRUE(content->isSpriteLoad && content->isSoundLoad);
    EXPECT_EQ(StartAssetBundleManager::Instance(), content) << "the manager survives into the game";
    ASSERT_NE(FadeManager::Instance(), nullptr);
    EXPECT_TRUE(FadeManager::Instance()->isFading) << "the game is uncovered as the fade goes on";
    ASSERT_TRUE(world.stepUntil([&] { return !FadeManager::Instance()->isFading; }, 2));
    EXPECT_NE(world.engine.FindObjectOfType<PL00_GameObject>(), nullptr);
    world.advance(2.1);
    EXPECT_TRUE(world.shown("Room00"));
}

// However it wanders and turns, the leaf stays whole on the screen and clear of the loading
// text and bar at the bottom.
TEST(LoadingScene, TheLeafWandersClearOfTheTextAndTheBar) {
    test::World world({.platform = Platform::Editor,
                      .buildList = {"LoadPeloraScene"},
                      .sceneDir = kScenes,
                      .resourceDir = test::gamePack() + "/resources",
                      .contentUrl = "http://127.0.0.1:" + std::to_string(test::refusingLoopbackPort()) + "/"});
    world.engine.startScene("LoadPeloraScene");
    world.step();
    auto* loader = world.engine.FindObjectOfType<LoadZelvinScene>();
    ASSERT_NE(loader, nullptr);
    GameObject& leaf = *world.engine.Find("ImgLoad00_" + std::to_string(loader->floating()));
    auto worldTop = [](GameObject& o) {  // the highest canvas y of an upright rectangle
        Rect r = o.rect().rect();
        return o.rect().worldMatrix().apply({r.x, r.y + r.h}).y;
    };
    float barTop = std::max(worldTop(*world.engine.Find("LoadText")), worldTop(*world.engine.Find("SliderObject")));
    for (int k = 0; k < 90; ++k) {
        Rect r = leaf.rect().rect();
        Vec2 c = leaf.rect().worldMatrix().apply(r.center());
        float reach = std::sqrt(r.w * r.w + r.h * r.h) / 2;  // a turning square sweeps this circle
        EXPECT_GT(c.y - reach, barTop) << "at " << k * 0.5 << " s";
        EXPECT_GE(c.x - reach, 0) << "at " << k * 0.5 << " s";
        EXPECT_LE(c.x + reach, 750) << "at " << k * 0.5 << " s";
        EXPECT_LE(c.y + reach, 1334) << "at " << k * 0.5 << " s";
        world.advance(0.5);
    }
}

TEST(LoadingScene, OfflineItShowsNGPanelAndItsBackButtonReturnsToTheTitleWithoutTheContent) {
    test::World world({.platform = Platform::Editor,
                      .buildList = {"PL00_TitleScene", "LoadPeloraScene", "PL00_GameScene"},
                      .sceneDir = kScenes,
                      .resourceDir = test::gamePack() + "/resources",
                      .contentUrl = "http://127.0.0.1:" + std::to_string(test::refusingLoopbackPort()) + "/"});
    LogCapture log;
    world.engine.startScene("LoadPeloraScene");
    world.step();
    double start = world.now();
    StartAssetBundleManager* content = StartAssetBundleManager::Instance();
    ASSERT_NE(content, nullptr);
    world.advance(0.9);
    EXPECT_FALSE(world.shown("NGPanel")) << "nothing is asked before the first second";
    ASSERT_TRUE(world.stepUntil([&] { return world.shown("NGPanel"); }, kDownloadBound));
    EXPECT_GE(world.now() - start, 1.0);
    EXPECT_EQ(world.sceneName(), "LoadPeloraScene");
    EXPECT_FALSE(content->isSpriteLoad);

    ASSERT_TRUE(world.tap("backEscapegames"));
    EXPECT_TRUE(log.contains("unload00"));
    world.step();
    EXPECT_FALSE(world.engine.alive(content)) << "the content manager is gone";
    // Back to the title under the fade, with no content manager left: the next new game or
    // continue starts the download afresh.
    ASSERT_TRUE(world.stepUntil([&] { return !world.shown("NGPanel"); }, 2));
    EXPECT_EQ(world.sceneName(), "PL00_TitleScene");
    EXPECT_TRUE(FadeManager::Instance()->isFading);
    EXPECT_EQ(StartAssetBundleManager::Instance(), nullptr);
}

}  // namespace
}  // namespace pelora
