// The credits scene with the real content pack: which ending shows, the fade-in, the buttons at
// the end, the way back to the title and on into the bonus stage, and the share of a screenshot.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "content/SpriteManager.h"
#include "content/StartAssetBundleManager.h"
#include "platform/Log.h"
#include "scenes/PL00_CreditObject.h"
#include "scenes/ShareSystem.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;

// Used in two ways: compared with the running scene's name, and with ".json" appended to find the
// design file the engine reports as missing.
constexpr const char* kTitleScene = "PL00_TitleScene";
// Tests put this in the store under "TwitterText" and expect it back as the tail of the share
// message.
constexpr const char* kTwitterText = "脱出ゲーム【ペローラ珈琲店からの脱出】 #escape";

// The game's content and the deployment settings the buttons open.
test::WorldOptions creditOptions(Platform platform, const std::function<void(Deployment&)>& tweak) {
    test::WorldOptions o = test::gameScene(platform);
    o.deployment.set("shareTitle", "ペローラ珈琲店からの脱出");
    o.deployment.set("otherGamesUrl", "https://example.com/games/");
    o.deployment.set("lineUrl", "https://line.me/R/ti/p/@pelora");
    o.deployment.set("reviewUrlAndroid", "https://play.google.com/store/apps/details?id=jp.pelora.test");
    o.deployment.set("reviewUrlIos", "https://apps.apple.com/app/id1?action=write-review");
    // Runs last so that a test can override the defaults above, for example by blanking lineUrl.
    // The check is needed because calling an empty std::function throws.
    if (tweak) tweak(o.deployment);
    return o;
}

// The game's content in a persistent asset bundle manager (as the loading scene leaves it), then
// the credits scene by name.
class CreditWorld : public test::World {
public:
    // The options, and with them the tweak, are evaluated before the World base is constructed.
    // The tweak is not kept here, so a lambda that captures a test's locals by reference will do.
    explicit CreditWorld(Platform platform = Platform::Editor, const std::function<void(Deployment&)>& tweak = {})
        : World(creditOptions(platform, tweak)) {}

    // Hides the base method in order to hand back the manager. The reference is the singleton
    // itself, so a test can change the content, such as erasing a picture, before the scene reads
    // it.
    StartAssetBundleManager& loadContent() {
        World::loadContent();
        return *StartAssetBundleManager::Instance();
    }
    // The credits, run up to and including the first frame's Start.
    void startCredits() {
        // Start runs in the step below, so store keys and content that the scene should see at its
        // start have to be in place before this call.
        engine.startScene("PL00_CreditScene");
        step();
    }
    // Dereferences the search result unchecked, so call it after startCredits and while the
    // credits scene is still the running one.
    PL00_CreditObject& credits() { return *engine.FindObjectOfType<PL00_CreditObject>(); }
    ShareSystem& share() { return *engine.FindObjectOfType<ShareSystem>(); }

    // The centre is taken in the object's own rectangle and then mapped by its world matrix, which
    // gives the point that clickTarget and tapAt expect.
    Vec2 centreOf(GameObject& o) const { return o.rect().worldMatrix().apply(o.rect().rect().center()); }
    // Shown, and a tap on its centre would reach it.
    bool tappable(const std::string& name) const {
        // Being visible is not enough: the hit test at the centre must return this very object, so
        // a panel or shutter lying over a button makes it untappable.
        GameObject* o = engine.Find(name);
        return o && o->visible() && engine.clickTarget(centreOf(*o)) == o;
    }
    bool tap(const std::string& name) {
        // Refuses instead of tapping blindly, since a tap at a covered button's centre would land
        // on whatever lies above it.
        if (!tappable(name)) return false;
        tapAt(centreOf(*engine.Find(name)));
        return true;
    }
    // The title is reached: its scene runs, or, while it has no design yet, the engine was asked
    // for it by name (and says its design is missing).
    bool reachedTitle() const {
        return sceneName() == kTitleScene || engine.fatalError().find(std::string(kTitleScene) + ".json") != std::string::npos;
    }
    bool played(const std::string& clip) {
        // Searches the whole audio history of this world, so it tells that a clip was started at
        // some time, not when or how often.
        for (auto& e : backend.audio().history())
            if (e.kind == AudioEvent::Kind::Play && e.clip == clip) return true;
        return false;
    }
};

// One content download for the whole file: the worlds share the pack's folder, not the manager.
class CreditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::gamePack(); }
};

TEST_F(CreditTest, TheBonusEndKeyChoosesTheEndingAndOnlyTheBonusEndingStoresTheStatus) {
    struct Case {
        const char* name;
        int bonusEnd;  // -1: absent
        bool bonus;
    };
    // The "2" case shows that the bonus ending needs exactly 1, not just any non-zero value. It
    // also follows the "1" case, so a status key leaking from one world to the next would be
    // noticed.
    const Case cases[] = {{"absent", -1, false}, {"0", 0, false}, {"1", 1, true}, {"2", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreditWorld world;
        StartAssetBundleManager& content = world.loadContent();
        // For the absent case the key is left unwritten rather than set to 0, so the scene's
        // handling of a missing key is exercised too.
        if (c.bonusEnd >= 0) world.store.SetInt("PL00_BonusEnd", c.bonusEnd);
        world.startCredits();
        // Find is expected to return null for the ending that is not showing. Its picture can
        // still be checked below because the credits object holds its own pointer to it.
        EXPECT_EQ(world.engine.Find("NomalEndObj") != nullptr, !c.bonus);
        EXPECT_EQ(world.engine.Find("BonusEndObj") != nullptr, c.bonus);
        PL00_CreditObject& credits = world.credits();
        // Both pictures come from the content store, whichever ending shows.
        EXPECT_EQ(credits.NomalEnd->sprite, content.GetCreditAudio("Image_Credit"));
        EXPECT_EQ(credits.BonusEnd->sprite, content.GetCreditAudio("Image_Bonus"));
        // Two null pointers would satisfy the comparisons above, so this makes sure that a picture
        // was really found.
        ASSERT_NE(credits.NomalEnd->sprite, nullptr);
        if (c.bonus) {
            EXPECT_EQ(world.store.GetInt("isPeloraStatus"), 2);
            EXPECT_EQ(world.store.unsaved(), 0u) << "flushed at once";
        } else {
            EXPECT_FALSE(world.store.HasKey("isPeloraStatus"));
        }
    }
}

TEST_F(CreditTest, PicturesAndTextsFadeInFromTwoSecondsOverFadeTimeWhileTheMusicStarts) {
    CreditWorld world;
    world.loadContent();
    world.startCredits();
    PL00_CreditObject& credits = world.credits();
    // The opacities expected below are worked out from this value, so the test stops here if the
    // scene's design changes it.
    ASSERT_EQ(credits.fadeTime, 4);
    const double start = world.engine.time().time;  // the frame that ran Start
    Image& picture = *credits.NomalEnd;
    Text& line = *world.engine.Find("NomalEndText00")->text();
    // Steps to a moment counted from Start, not from the previous call, so the moments must be
    // given in rising order. The small tolerance keeps floating-point rounding from costing an
    // extra frame.
    auto at = [&](double sinceStart) {
        while (world.engine.time().time < start + sinceStart - 1e-9) world.step();
    };
    const Color before = picture.color;
    EXPECT_EQ(picture.color.a, 0.f);
    EXPECT_EQ(line.color.a, 0.f);
    at(1.9);
    EXPECT_EQ(picture.color.a, 0.f) << "transparent while waiting";
    EXPECT_FALSE(world.played("dobasong"));
    struct Point {
        double sinceStart;
        float opacity;
    };
    // After the two-second wait the opacity is (t - 2) / fadeTime: at 3 s it is 1 / 4 = 0.25, at 5
    // s it is 3 / 4 = 0.75. The tolerance of 0.02 allows about 0.08 s of frame granularity.
    for (Point p : {Point{3, 0.25f}, Point{5, 0.75f}}) {
        SCOPED_TRACE(p.sinceStart);
        at(p.sinceStart);
        EXPECT_NEAR(picture.color.a, p.opacity, 0.02);
        EXPECT_NEAR(line.color.a, p.opacity, 0.02) << "the texts of the direct children fade with it";
        EXPECT_NEAR(credits.BonusEnd->color.a, p.opacity, 0.02) << "the hidden ending fades too";
    }
    EXPECT_TRUE(world.played("dobasong"));
    at(12);
    // By the same formula the value is (12 - 2) / 4 = 2.5 by now, while the colour given to the
    // picture is expected to stop at 1.
    EXPECT_GT(credits.alpha.a, 2.f) << "the fade value goes on rising";
    EXPECT_EQ(picture.color.a, 1.f) << "and the picture stays opaque";
    EXPECT_EQ(picture.color.r, before.r) << "the colour is kept";
}

TEST_F(CreditTest, TheButtonsShowWhenTheCreditsHaveRunWithAReviewRequestOnlyOnIos) {
    for (Platform p : {Platform::Android, Platform::IPhonePlayer, Platform::Editor}) {
        SCOPED_TRACE(platformName(p));
        CreditWorld world(p);
        world.loadContent();
        world.startCredits();
        // Together with the 0.3 s below this brackets the panel's appearance between 6.8 s and 7.1
        // s. The other tests advance 7.1 s for this reason before they tap a button.
        world.advance(6.8);
        EXPECT_FALSE(world.shown("BackPanel00"));
        EXPECT_FALSE(world.tap("goBonusBtn"));
        world.advance(0.3);
        EXPECT_TRUE(world.shown("BackPanel00"));
        for (const char* b : {"goBonusBtn", "OnPushShare", "pushTitleBackBtn", "goOtherApp", "goLineBtn"})
            EXPECT_TRUE(world.tappable(b)) << b;
        // Stays empty for Android and the editor, so the comparison below also proves that no page
        // was opened there, although an Android review address is configured.
        std::vector<std::string> review;
        // The review manager opens the iOS review page of the deployment.
        if (p == Platform::IPhonePlayer) review = {world.engine.settings().deployment.get("reviewUrlIos")};
        EXPECT_EQ(world.os.openedUrls(), review);
    }
}

TEST_F(CreditTest, TheTitleButtonFadesToTheTitleAndEscapeDoesTheSame) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "tap");
        CreditWorld world;
        world.loadContent();
        world.startCredits();
        world.advance(7.1);
        if (escape) {
            // Input is queued, so it takes the following step for the scene to see it.
            world.engine.queueInput({InputEvent::Kind::Escape, {}});
            world.step();
        } else {
            ASSERT_TRUE(world.tap("pushTitleBackBtn"));
        }
        EXPECT_TRUE(world.played("decision1"));
        // The two waits bracket the scene change: the credits are still running 1.5 s after the
        // input, and the title has been reached at 1.8 s.
        world.advance(1.5);
        EXPECT_EQ(world.sceneName(), "PL00_CreditScene") << "still fading out";
        world.advance(0.3);
        EXPECT_TRUE(world.reachedTitle()) << world.sceneName() << " " << world.engine.fatalError();
    }
}

TEST_F(CreditTest, TheBonusButtonEntersTheGameSceneWithTheContentStillLoaded) {
    CreditWorld world;
    StartAssetBundleManager& content = world.loadContent();
    // Writes out whatever is pending, so the file read further down reflects the state before the
    // button was tapped.
    world.store.Save();
    world.startCredits();
    world.advance(7.1);
    LogCapture log;
    ASSERT_TRUE(world.tap("goBonusBtn"));
    EXPECT_TRUE(log.contains("ボーナス"));
    EXPECT_TRUE(world.played("decision1"));
    EXPECT_EQ(world.store.GetInt("PL00_BonusGame"), 1);
    {
        // A second store opened on the same file sees what has been written to disk, not what the
        // world's store still holds in memory. The inner block ends its life before the world runs
        // on.
        Store onDisk;  // not flushed: the file does not have it yet
        ASSERT_TRUE(onDisk.open(world.dir.file("store.sqlite")));
        EXPECT_FALSE(onDisk.HasKey("PL00_BonusGame"));
    }
    world.advance(0.6);
    ASSERT_EQ(world.sceneName(), "PL00_GameScene");
    world.step();
    // Compares addresses, so a new manager created by the game scene would fail here even if it
    // held equal content.
    EXPECT_EQ(StartAssetBundleManager::Instance(), &content) << "the same manager, still holding the content";
    EXPECT_TRUE(content.isSpriteLoad);
    EXPECT_FALSE(log.contains(LogLevel::Error, "AssetBundleManager Instance Error"));
    GameObject* room = world.engine.Find("Room00");
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->image(), nullptr);
    EXPECT_NE(room->image()->sprite, nullptr) << "the game scene took its pictures from the content";
    EXPECT_EQ(world.store.GetInt("PL00_Set_Item_LastKey00_00"), 1) << "the game scene set up the bonus stage";
}

TEST_F(CreditTest, TheMakersPagesOpenFromTheDeploymentAndAnEmptySettingSaysSo) {
    struct Case {
        const char* button;
        const char* setting;
        bool empty;
    };
    // lineUrl appears twice with the same button, so the configured and the empty outcome differ
    // by the setting alone.
    const Case cases[] = {
        {"goOtherApp", "otherGamesUrl", false},
        {"goLineBtn", "lineUrl", false},
        {"goLineBtn", "lineUrl", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.empty ? " (empty)" : ""));
        CreditWorld world(Platform::Editor, [&](Deployment& d) {
            if (c.empty) d.set(c.setting, "");
        });
        world.loadContent();
        // Read back from the running engine's settings, so the expected address is not repeated
        // here. In the empty case it is not used.
        std::string url = world.engine.settings().deployment.get(c.setting);
        world.startCredits();
        world.advance(7.1);
        LogCapture log;
        ASSERT_TRUE(world.tap(c.button));
        EXPECT_TRUE(world.played("decision1"));
        if (c.empty) {
            EXPECT_TRUE(world.os.openedUrls().empty());
            EXPECT_TRUE(log.contains(LogLevel::Error, std::string("\"") + c.setting + "\" is empty"));
        } else {
            // Comparing the whole list also catches a page opened twice or a second page opened
            // alongside.
            EXPECT_EQ(world.os.openedUrls(), std::vector<std::string>{url});
        }
        EXPECT_EQ(world.sceneName(), "PL00_CreditScene");
    }
}

// The share on each platform: the screenshot of the ending without its panel, the shutter's
// sweep, the message; the native ad panel shows afterwards except in the editor.
TEST_F(CreditTest, ShareWritesTheScreenshotWithoutThePanelAndSharesTheClearMessage) {
    for (Platform p : {Platform::Editor, Platform::Android}) {
        SCOPED_TRACE(platformName(p));
        CreditWorld world(p);
        world.loadContent();
        world.store.SetString("TwitterText", kTwitterText);
        const std::string picture = world.dir.file("clear_quenra.png");
        // The old file is deliberately not a PNG: if the share left it in place, decoding it below
        // would fail instead of passing on a stale picture.
        world.dir.write("clear_quenra.png", "an old share");
        world.startCredits();
        world.advance(7.1);
        GameObject& shutter = *world.engine.Find("CapBindPanel");
        // Taken before the share starts, to show that the shutter returns to the height it began
        // at.
        const float restY = shutter.rect().localPosition().y;
        LogCapture log;
        ASSERT_TRUE(world.tap("OnPushShare"));
        EXPECT_TRUE(world.shown("BackPanel00")) << "back once the picture is taken";
        EXPECT_TRUE(log.contains("あるよ！"));

        ShareSystem& share = world.share();
        const std::string text = "ペローラ珈琲店からの脱出 をクリア！ " + std::string(kTwitterText);
        EXPECT_EQ(share.text, text);
        EXPECT_EQ(share.url, " ");
        EXPECT_EQ(share.texture_url, picture);
        int w = 0, h = 0;
        std::vector<std::uint8_t> px;
        std::string error;
        ASSERT_TRUE(readPngPixels(picture, w, h, px, error)) << error << " (the old file is replaced)";
        // Where the bonus button sits (left of its label) the picture shows the ending, not the button.
        Vec2 c = world.centreOf(*world.engine.Find("goBonusBtn"));
        // Moves off the label but stays on the button's face, so the sampled pixel would be orange
        // if the panel had been captured.
        c.x -= 270;
        // Picture rows run from the top while scene y runs upwards, hence h - 1 - y, and a pixel
        // takes four bytes. With w = 10 and h = 5, the point (2, 1) lies in row 3 and gives (3 *
        // 10 + 2) * 4 = 128.
        size_t i = (size_t(h - 1 - int(c.y)) * size_t(w) + size_t(c.x)) * 4;
        EXPECT_FALSE(px[i] > 200 && px[i + 1] > 140 && px[i + 2] < 120) << "the orange button is not in the picture";

        world.advance(0.6);
        EXPECT_LT(shutter.rect().localPosition().y, 0) << "sweeping down over the screen";
        EXPECT_TRUE(world.backend.clipboard().empty()) << "the sheet opens once the sweep is down";
        world.advance(0.65);
        // The share text is observed through the clipboard. rfind with position 0 can match at the
        // start alone, so this is a "begins with" test that allows more text after the message.
        EXPECT_EQ(world.backend.clipboard().rfind(text, 0), 0u) << world.backend.clipboard();
        EXPECT_TRUE(log.contains("share: picture " + picture));
        world.advance(1.3);
        EXPECT_NEAR(shutter.rect().localPosition().y, 1250, 1) << "and back up";
        EXPECT_EQ(restY, 1250.f);
        EXPECT_EQ(world.shown("AdLoaded"), p != Platform::Editor) << "the native ad panel after the share";

        // Once more with the last message.
        world.backend.setClipboard("");
        ASSERT_TRUE(share.call("nextSocialCone"));
        EXPECT_EQ(world.backend.clipboard().rfind(text, 0), 0u);
    }
}

TEST_F(CreditTest, ShareWithoutAScreenshotWarnsAfterTwoSecondsAndStillShares) {
    CreditWorld world;
    world.loadContent();
    world.store.SetString("TwitterText", kTwitterText);
    world.startCredits();
    world.advance(7.1);
    // Makes the capture fail without writing a file. The comma expression sets the error text
    // first and then returns false.
    world.share().capture = [](const std::string&, std::string& error) { return error = "no frame", false; };
    LogCapture log;
    ASSERT_TRUE(world.tap("OnPushShare"));
    const std::string warning = "待機時間が上限に達しました！正常にスクリーンショットが保存できていません！";
    world.advance(1);
    ASSERT_TRUE(world.tap("OnPushShare")) << "the panel is back while the routine waits";
    // This makes about 1.9 s since the first tap and 0.9 s since the second. The warning due at 2
    // s therefore shows that the wait is counted from the first tap.
    world.advance(0.9);
    EXPECT_FALSE(log.contains(warning));
    EXPECT_TRUE(world.backend.clipboard().empty()) << "no share before the wait is over";
    world.advance(0.2);
    EXPECT_TRUE(log.contains(LogLevel::Warning, warning));
    EXPECT_FALSE(log.contains("あるよ！"));
    const std::string picture = world.dir.file("clear_quenra.png");
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_TRUE(log.contains("share: picture " + picture)) << "shared with the path of the missing file";
    EXPECT_FALSE(world.backend.clipboard().empty());
    // Long enough for a wait begun by the second tap to have run out as well, so a second share
    // would show up in the counts below.
    world.advance(3);
    EXPECT_EQ(log.count(warning), 1u) << "the second tap during the share started no second one";
    EXPECT_EQ(log.count("share: picture "), 1u);
}

TEST_F(CreditTest, WithoutAnEndingPictureTheCreditsRunOnTheScenesOwnPicture) {
    CreditWorld world;
    StartAssetBundleManager& content = world.loadContent();
    // The map is keyed by the lower-case file name, whereas the scene asks for "Image_Credit". The
    // entry has to go before startCredits, because the pictures are fetched at the start.
    content.roomSpriteList.erase("image_credit.png");
    // Begun before the scene starts, since the warning about the missing picture comes from the
    // first frame.
    LogCapture log;
    world.startCredits();
    EXPECT_EQ(world.credits().NomalEnd->sprite, nullptr);
    EXPECT_NE(world.credits().BonusEnd->sprite, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no picture Image_Credit"));
    // The missing sprite must not hold up the sequence: the ending still fades to full opacity and
    // the button panel appears at the usual time.
    world.advance(7.1);
    EXPECT_TRUE(world.shown("NomalEndObj"));
    EXPECT_EQ(world.credits().NomalEnd->color.a, 1.f);
    EXPECT_TRUE(world.shown("BackPanel00"));
}

}  // namespace
}  // namespace pelora
