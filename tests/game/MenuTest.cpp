// The in-game menu and the camera menu over the real game scene: the native panels, the banners
// and the app-open ad around the overlays (on Android, with the simulated networks), the coin
// hint flows, the bonus stage, the iPhone's native canvas, the video flow and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ads/AdMobReward.h"
#include "ads/GoogleMobileAdsBanner.h"
#include "audio/PL00_SoundManager.h"
#include "game/PL00_GameObject.h"
#include "game/PL00_MenuObject.h"
#include "platform/Log.h"
#include "platform/ads/AdSimulation.h"
#include "scenes/FadeManager.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

using ads::Format;
using ads::Network;
using test::World;
using test::gameScene;

// The game scene after its 2 s start, with the ad components of the run when asked for (they
// come with the first scenes and survive into the game scene).
ads::AdSettings menuAds() {
    ads::AdSettings s = test::instantAds(1);
    s.handOverBeforeReturning = true;
    return s;
}

// Brings the real game scene up to the point where the player can act; the constructor arguments
// choose the platform, the ad components, the coin balance and the bonus stage. ads() and banner()
// dereference their singletons unchecked, so call them only on a MenuGame built with withAds.
struct MenuGame {
    World w;

    // The order matters: the store is filled before startGame(), so the scene starts with the
    // wanted coins and stage, and the ad components are loaded before it, so they are already
    // there when the game scene starts. The last advance of 2.1 s goes just past the 2 s start.
    explicit MenuGame(Platform p = Platform::Editor, bool withAds = false, int coins = -1, bool bonus = false)
        : w(withAds ? test::withAds(gameScene(p), menuAds()) : gameScene(p)) {
        // The default of -1 leaves the stored balance alone, so 0 stays usable as a real balance
        // of no coins.
        if (coins >= 0) w.store.SetInt("OneCoin", coins);
        if (bonus) w.store.SetInt("PL00_BonusGame", 1);
        if (withAds) {
            // The stream is a temporary: it is flushed and closed at the end of this statement, so
            // the file is complete when loadSceneFile reads it.
            std::ofstream(w.dir.file("boot-ads.json")) << R"({"objects": [
                {"name": "AdUnitIds", "persistent": true, "behaviours": [{"type": "AdUnitIdManager"}]},
                {"name": "AdMob", "persistent": true, "behaviours": [{"type": "AdMobReward"}]},
                {"name": "AdMobBanner", "persistent": true, "behaviours": [{"type": "GoogleMobileAdsBanner"}]},
                {"name": "FadeManager", "persistent": true, "behaviours": [{"type": "FadeManager"}]}]})";
            // One frame of the small ad scene lets its objects start. They are marked persistent,
            // which is what carries them over the change to the game scene.
            w.engine.loadSceneFile(w.dir.file("boot-ads.json"));
            w.step();
        }
        w.startGame();
        w.advance(2.1);
    }
    PL00_GameObject& g() { return w.game(); }
    ads::AdSimulation& sim() { return w.adNetworks(); }
    PL00_MenuObject& menu() { return *w.engine.FindObjectOfType<PL00_MenuObject>(); }
    AdMobReward& ads() { return *AdMobReward::Instance(); }
    GoogleMobileAdsBanner& banner() { return *GoogleMobileAdsBanner::Instance(); }
    void open(const std::string& view, const std::string& tag) { w.openView(view, tag); }
    // Goes in two steps, to the wall and then to the shelf on it, and leaves NativePanel02 as the
    // one shown of the two panels. A failed ASSERT ends only this helper, not the test that called
    // it.
    void onTheShelf() {
        open("R03_R03Wall00_00", "ZOOM01");
        open("R03_ShelfAll00_01", "ZOOM02");
        ASSERT_TRUE(w.shown("NativePanel02"));
        ASSERT_FALSE(w.shown("NativePanel01"));
    }
    // The named object must carry a text component; the pointer is used without a check.
    std::string text(const std::string& name) { return w.get(name).text()->text; }
};

// ---- the overlays, the panels and the banners ----

TEST(MenuOverlay, OverTheShelfTheMenuHidesItsPanelAndBringsItBack) {
    // One row for each overlay, so that both go through the same checks. The close operation is a
    // member pointer, called on the running game scene's object.
    struct Overlay {
        const char* name;
        const char* button;  // in the header, below the top banner
        void (PL00_GameObject::*close)();
        const char* canvas;
    };
    const Overlay overlays[] = {{"menu", "MenuBtn", &PL00_GameObject::menuClose, "MenuCanvas"},
                                {"camera menu", "CameraMenuBtn", &PL00_GameObject::CameraMenuClose, "CameraMenuCanvas"}};
    for (const Overlay& o : overlays) {
        // A new game for each overlay, so that nothing left by the first can help or hurt the
        // second.
        MenuGame m(Platform::Android, true);
        m.onTheShelf();
        m.w.step(3);
        ASSERT_NE(m.banner().bannerView01, nullptr);
        // Twice in a row: each time hidden, restored and the top banner asked for again.
        for (int round = 0; round < 2; ++round) {
            // The simulation's request count only grows, so it is read anew in each round, before
            // the tap. A request made by opening the overlay would then count too.
            int bannersBefore = m.sim().requests(Network::AdMob, Format::Banner);
            ASSERT_TRUE(m.w.tap(o.button)) << o.name << ": the button must stay clear of the banner";
            EXPECT_TRUE(m.w.shown(o.canvas)) << o.name;
            EXPECT_FALSE(m.w.shown("NativePanel02")) << o.name;
            EXPECT_FALSE(m.w.shown("NativePanel01")) << o.name;
            EXPECT_TRUE(m.ads().isNowLoadingManager) << o.name;
            EXPECT_EQ(m.banner().bannerView01, nullptr) << o.name << ": the top banner is removed";
            (m.g().*o.close)();
            // Two frames give the close time to restore the panel and the new banner time to
            // arrive.
            m.w.step(2);
            EXPECT_FALSE(m.w.shown(o.canvas)) << o.name;
            EXPECT_TRUE(m.w.shown("NativePanel02")) << o.name << " round " << round;
            EXPECT_FALSE(m.w.shown("NativePanel01")) << o.name;
            EXPECT_FALSE(m.ads().isNowLoadingManager) << o.name;
            EXPECT_NE(m.banner().bannerView01, nullptr) << o.name;
            // Exactly one more: a close that asked twice, an opening that asked as well, or a new
            // request for the bottom banner would all show up here.
            EXPECT_EQ(m.sim().requests(Network::AdMob, Format::Banner), bannersBefore + 1) << o.name << " round " << round;
        }
        // After both rounds none of the five flags may stay set. The extra parentheses keep the
        // macro from splitting its arguments at the comma in the array type.
        EXPECT_EQ(m.g().isNativePaneled, (std::array<bool, 5>{})) << o.name;
    }
}

TEST(MenuOverlay, BackFromTheBackgroundWithAnOverlayOpenShowsOnlyANewTopBanner) {
    struct Case {
        const char* overlay;  // "" for none
        bool appOpenAd, newBottomBanner;
    };
    // The first row is the control: without an overlay the return shows the app-open ad and renews
    // the bottom banner, which proves that the two refusals below it come from the overlay.
    const Case cases[] = {{"", true, true}, {"menu", false, false}, {"camera menu", false, false}};
    for (const Case& c : cases) {
        MenuGame m(Platform::Android, true);
        m.w.step(3);
        std::string overlay = c.overlay;
        if (overlay == "menu") m.g().menuOpen();
        if (overlay == "camera menu") m.g().CameramenuOpen();
        m.w.step(2);
        // Both views are kept from before the pause, so that the checks can tell a replaced banner
        // from one that merely survived.
        auto bottom = m.banner().bannerView;
        auto top = m.banner().bannerView01;
        // Shows from before the pause must not count, so the later check asks for more than this
        // number, not for a fixed one.
        int appOpenShows = m.sim().shows(Network::AdMob, Format::AppOpen);
        m.w.engine.setPaused(true);
        // The frame between the two calls puts the pause and the return in different frames, as
        // with a real trip to the background.
        m.w.step();
        m.w.engine.setPaused(false);
        m.w.step(2);
        EXPECT_EQ(m.sim().shows(Network::AdMob, Format::AppOpen) > appOpenShows, c.appOpenAd) << overlay;
        EXPECT_EQ(m.banner().bannerView != bottom, c.newBottomBanner) << overlay;
        // With an overlay open the top banner was removed, so the old value is null and any banner
        // is a new one. Without an overlay the old one must have been replaced, and the next check
        // rules out that it was just taken away.
        EXPECT_NE(m.banner().bannerView01, top) << overlay << ": a new top banner in every case";
        EXPECT_NE(m.banner().bannerView01, nullptr) << overlay;
    }
}

TEST(MenuOverlay, InTheEditorTheMenuOpensAndClosesWithoutAnAdCall) {
    MenuGame m;
    // Captured only after the start-up, so the messages below come from the menu and not from the
    // scene's start.
    LogCapture log;
    ASSERT_TRUE(m.w.tap("MenuBtn"));
    EXPECT_TRUE(m.w.shown("MenuCanvas"));
    EXPECT_TRUE(m.w.tap("menuClose"));
    EXPECT_FALSE(m.w.shown("MenuCanvas"));
    // This game has no ad components to ask, so the log is the evidence: the first message must
    // appear, and the two that would tell of a banner call or of a search for a component must
    // not.
    EXPECT_TRUE(log.contains("banner ad no ipad"));
    EXPECT_FALSE(log.contains("showbanner01"));
    EXPECT_FALSE(log.contains("Instance Error")) << "no ad component was looked for";
    // The camera menu button opens its overlay too.
    ASSERT_TRUE(m.w.tap("CameraMenuBtn"));
    EXPECT_TRUE(m.w.shown("CameraMenuCanvas"));
}

TEST(MenuOverlay, GoTitleBtnClosesTheOverlayStateAndFadesToTheTitle) {
    MenuGame m(Platform::Android, true);
    m.w.step(3);
    m.g().menuOpen();
    m.w.step();
    // Starts after menuOpen(), so that only the messages of the way out are captured.
    LogCapture log;
    m.g().goTitleBtn();
    EXPECT_FALSE(m.ads().isNowLoadingManager);
    EXPECT_EQ(m.banner().bannerView01, nullptr);
    EXPECT_TRUE(log.contains("goTitleBtn"));
    EXPECT_TRUE(log.contains("goTitleBtn00"));
    ASSERT_NE(FadeManager::Instance(), nullptr);
    EXPECT_TRUE(FadeManager::Instance()->isFading);
    // A request made during a fade is refused with a message that names the running fade's target.
    // That reveals the destination without waiting for the fade to end.
    FadeManager::Instance()->LoadScene("Other", 1);
    EXPECT_TRUE(log.contains("a fade to PL00_TitleScene is running"));
    // The next game scene brings both banners back with its start-up.
    m.w.engine.startScene("PL00_GameScene");
    m.w.step(3);
    // The top banner was null right after goTitleBtn(), so finding one here means the new scene's
    // start-up asked for it. The ad components themselves lived on through the scene change.
    EXPECT_NE(m.banner().bannerView, nullptr);
    EXPECT_NE(m.banner().bannerView01, nullptr);
}

// ---- the menu's buttons ----

TEST(MenuButtons, BelowTwoCoinsOnlyTheVideoCanPay) {
    // The three ways to a hint have their own panels and texts but share one price, so each row
    // names the objects of one way.
    struct Flow {
        const char* entry;
        const char* payButton;
        const char* coinText;
        const char* orAds;
    };
    const Flow flows[] = {{"HintYesBtn", "Color_CoinHintButton", "OwnershipCoinText", "CoinOrAdsPanel"},
                          {"AnswerBtn", "AnserColor_CoinHintButton", "AnserOwnershipCoinText", "AnserCoinOrAdsPanel"},
                          {"Hint01Btn", "Hint01Color_CoinHintButton", "Hint01OwnershipCoinText", "Hint01CoinOrAdsPanel"}};
    // The price is two coins: 1 and 2 lie on either side of the limit, 0 is the empty purse and 5
    // is well above.
    for (int coins : {0, 1, 2, 5})
        for (const Flow& f : flows) {
            MenuGame m(Platform::Editor, false, coins);
            ASSERT_TRUE(m.w.tap("MenuBtn"));
            ASSERT_TRUE(m.w.tap("Hint02BtnObj"));
            ASSERT_TRUE(m.w.tap(f.entry)) << f.entry;
            EXPECT_FALSE(m.w.shown("HintConfirm"));
            EXPECT_TRUE(m.w.shown(f.orAds)) << f.entry;
            // The number follows the label with no space, as in "Coins:5", because the label
            // brings its own colon.
            EXPECT_EQ(m.text(f.coinText), "Coins:" + std::to_string(coins));
            // Only the pay button depends on the balance; the panel with the video offer was
            // checked above for every balance.
            EXPECT_EQ(m.w.shown(f.payButton), coins >= 2) << f.entry << " with " << coins;
        }
}

TEST(MenuButtons, APaymentLeavesTwoCoinsFewerAndShowsTheHint) {
    struct Flow {
        const char* entry;
        const char* pay;
        const char* used;
        const char* usedClose;
        // Closing the paid panel leads on to hintCanvas for the answer and for Hint01, but not for
        // HintYesBtn.
        bool thenHintCanvas;
    };
    const Flow flows[] = {{"HintYesBtn", "Color_CoinHintButton", "CoinUsedPanel", "Color_CoinUsedCloseButton", false},
                          {"AnswerBtn", "AnserColor_CoinHintButton", "AnserCoinUsedPanel", "AnserColor_CoinUsedClose_Btn", true},
                          {"Hint01Btn", "Hint01Color_CoinHintButton", "Hint01CoinUsedPanel", "Hint01Color_CoinUsedClose_Btn", true}};
    for (const Flow& f : flows) {
        MenuGame m(Platform::Editor, false, 5);
        ASSERT_TRUE(m.w.tap("MenuBtn"));
        ASSERT_TRUE(m.w.tap("Hint02BtnObj"));
        ASSERT_TRUE(m.w.tap(f.entry));
        ASSERT_TRUE(m.w.tap(f.pay)) << f.pay;
        // Five coins less the price of two leaves three, whichever way was taken.
        EXPECT_EQ(m.w.store.GetInt("OneCoin"), 3) << f.entry;
        EXPECT_EQ(m.w.store.unsaved(), 0u) << "the payment is saved at once";
        GameObject& used = m.w.get(f.used);
        // The panel's scale is sampled three times: below 0.5 right after the tap, above 1.1 at
        // 0.35 s, and exactly 1 at 0.85 s. The middle sample proves the overshoot, which the end
        // value alone would not show.
        EXPECT_LT(used.rect().localScale.x, 0.5f) << "it grows from nothing";
        m.w.advance(0.35);
        EXPECT_GT(used.rect().localScale.x, 1.1f) << "past its full size";
        m.w.advance(0.5);
        EXPECT_FLOAT_EQ(used.rect().localScale.x, 1);
        EXPECT_FLOAT_EQ(used.rect().localScale.y, 1);
        ASSERT_TRUE(m.w.tap(f.usedClose));
        EXPECT_FALSE(m.w.shown(f.used));
        EXPECT_EQ(m.w.shown("hintCanvas"), f.thenHintCanvas) << f.entry;
    }
    // A second payment from three coins leaves one, and then the button is gone.
    MenuGame m(Platform::Editor, false, 3);
    // Calls the operations directly, without opening the menu first. Three coins pay once and
    // leave 3 - 2 = 1.
    m.menu().HintYesBtn();
    m.menu().Color_CoinHint_Btn();
    // Opening the panel again makes it judge the button by the new balance; one coin is below the
    // price, so the button goes.
    m.menu().HintYesBtn();
    m.w.step();
    EXPECT_EQ(m.w.store.GetInt("OneCoin"), 1);
    EXPECT_FALSE(m.w.shown("Color_CoinHintButton"));
    // A hidden button is not enough of a guard: the operation has to check the price itself, or
    // this call would take the balance from 1 to -1.
    m.menu().Color_CoinHint_Btn();  // reached without the button
    EXPECT_EQ(m.w.store.GetInt("OneCoin"), 1) << "never below what the price allows";
}

TEST(MenuButtons, TheHintCanvasClosesWithIsHintZero) {
    MenuGame m;
    // Set to 1 first, so that the 0 found later must have been written by the close.
    m.w.store.SetInt("isHint", 1);
    m.menu().hintVisble();
    m.w.step();
    LogCapture log;
    ASSERT_TRUE(m.w.tap("hintCloseBtn"));
    EXPECT_FALSE(m.w.shown("hintCanvas"));
    // The fallback of -1 tells a stored 0 from a key that was removed or never written.
    EXPECT_EQ(m.w.store.GetInt("isHint", -1), 0);
    EXPECT_TRUE(log.contains("nullCheckですよ"));
}

TEST(MenuButtons, TheBonusStageShowsItsTextAndBackdrop) {
    for (bool bonus : {false, true}) {
        MenuGame m(Platform::Editor, false, -1, bonus);
        ASSERT_TRUE(m.w.tap("MenuBtn"));
        EXPECT_EQ(m.w.shown("Hint00BtnObj"), !bonus);
        EXPECT_EQ(m.w.shown("Hint02BtnObj"), !bonus);
        EXPECT_EQ(m.w.shown("BonusTextObj00"), bonus);
        EXPECT_EQ(m.w.shown("normalTextObj00"), !bonus);
        // The hint button, or in the bonus stage the operation its scene elements call.
        if (bonus) {
            // Hint00BtnObj is hidden in the bonus stage, as checked above, so a tap could not
            // reach the panel there.
            m.menu().OpenHintImagePanel();
            m.w.step();
        } else {
            ASSERT_TRUE(m.w.tap("Hint00BtnObj"));
        }
        // The two backdrops exclude each other, while the panel in front of them is the same in
        // both stages.
        EXPECT_EQ(m.w.shown("HintImageBonusBackPanel"), bonus);
        EXPECT_EQ(m.w.shown("HintImageBackPanel"), !bonus);
        EXPECT_TRUE(m.w.shown("HintImagePanel")) << "the hint part's panel, found by its name";
        ASSERT_TRUE(m.w.tap("CloseHintImagePanel"));
        EXPECT_FALSE(m.w.shown("HintImagePanel"));
        EXPECT_FALSE(m.w.shown("HintImageBonusBackPanel"));
        EXPECT_FALSE(m.w.shown("HintImageBackPanel"));
    }
}

TEST(MenuButtons, OnIPhoneTheNativeCanvasGivesWayToTheVolumeAndHintPanels) {
    // Android is the control: there the native canvas stays while either panel is open. On both
    // platforms it must be shown again after each close.
    for (Platform p : {Platform::Android, Platform::IPhonePlayer}) {
        MenuGame m(p);
        m.g().menuOpen();
        m.w.step();
        bool iPhone = p == Platform::IPhonePlayer;
        ASSERT_TRUE(m.w.shown("nativeCanvas"));
        ASSERT_TRUE(m.w.tap("openVolCanvas"));
        EXPECT_TRUE(m.w.shown("volumeCanvas"));
        EXPECT_EQ(m.w.shown("nativeCanvas"), !iPhone) << platformName(p);
        ASSERT_TRUE(m.w.tap("closeVolCanvas"));
        EXPECT_FALSE(m.w.shown("volumeCanvas"));
        EXPECT_TRUE(m.w.shown("nativeCanvas")) << platformName(p);
        m.menu().OpenHintImagePanel();
        m.w.step();
        EXPECT_EQ(m.w.shown("nativeCanvas"), !iPhone) << platformName(p);
        m.menu().CloseHintImagePanel();
        m.w.step();
        EXPECT_TRUE(m.w.shown("nativeCanvas")) << platformName(p);
    }
}

// What the menu's native-ad slot draws: every shown picture or text under it that is not clear.
std::vector<std::string> drawnUnder(GameObject& o) {
    // Collects depth first, an object before its children. An object that is not visible ends the
    // search for its whole branch, and one with both a picture and a text gives two entries. A
    // text is listed with its content, such as MenuNativeBadgeText "Ad".
    std::vector<std::string> out;
    if (!o.visible()) return out;
    // Fully transparent pictures do not count, since the player sees nothing of them.
    if (o.image() && o.image()->color.a > 0) out.push_back(o.name());
    if (o.text() && !o.text()->text.empty() && o.text()->color.a > 0) out.push_back(o.name() + " \"" + o.text()->text + "\"");
    for (auto& c : o.children())
        for (auto& n : drawnUnder(*c)) out.push_back(n);
    return out;
}

// Until an ad is in, the slot under the menu's buttons draws nothing: no empty card, no badge
// of an ad that is not there. Once one is in, its card shows it with the Ad badge.
TEST(MenuButtons, TheNativeAdSlotShowsNothingUntilAnAdIsInThenTheAdWithItsBadge) {
    {
        // Built without ad components, so no ad can come in.
        MenuGame m(Platform::Android);
        m.g().menuOpen();
        m.w.step(3);
        // Needed before the next check: drawnUnder() also returns an empty list for a hidden
        // canvas, which would pass for the wrong reason.
        ASSERT_TRUE(m.w.shown("nativeCanvas"));
        EXPECT_EQ(drawnUnder(m.w.get("nativeCanvas")), std::vector<std::string>{});
    }
    MenuGame m(Platform::Android, true, 0);
    m.w.step(3);
    m.g().menuOpen();
    m.w.step(3);
    auto drawn = drawnUnder(m.w.get("nativeCanvas"));
    for (const char* part : {"MenuNativeTemp", "MenuNativeBadge", "MenuNativeBadgeText \"Ad\"", "MenuNativeImage"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), part), drawn.end()) << part;
    // The headline's words come from the ad, so only their presence is checked.
    EXPECT_FALSE(m.text("MenuNativeHeadline").empty());
}

TEST(MenuButtons, TheVideoFlowShowsTheHintAfterTheReward) {
    // With no coins the video is the only way to pay, and the balance of 0 at the end shows that
    // it cost nothing.
    MenuGame m(Platform::Android, true, 0);
    m.w.step(3);
    m.g().menuOpen();
    m.w.step(3);
    // The menu's own native ad has come in meanwhile.
    EXPECT_TRUE(m.w.shown("MenuNativeTemp"));
    EXPECT_FALSE(m.text("MenuNativeHeadline").empty());
    m.menu().HintYesBtn();
    m.w.step();
    // Counts the events of one kind on the music channel over the whole recorded history; the
    // comparison adds 1 or 0 for each event.
    auto music = [&](AudioEvent::Kind kind) {
        int n = 0;
        for (const AudioEvent& e : m.w.backend.recorder().history()) n += e.channelName == "SoundMusic" && e.kind == kind;
        return n;
    };
    // The history keeps growing, so this is the mark for later: a restart from the beginning would
    // add another Play event, while going on after a pause must not.
    const int started = music(AudioEvent::Kind::Play);
    ASSERT_GE(started, 1) << "the game's music plays";
    ASSERT_TRUE(m.w.tap("LoadReward_Hint00"));
    EXPECT_TRUE(m.menu().isStartReward);
    EXPECT_TRUE(m.w.shown("nowLoadingPanel"));
    EXPECT_FALSE(m.w.shown("CoinConfirmPanel"));
    // The video is loaded, then shown in the first frame it can be; its countdown ends with the reward.
    for (int i = 0; i < 24 * 5 && !m.w.shown("hintCanvas"); ++i) m.w.step();
    EXPECT_EQ(m.sim().shows(Network::AdMob, Format::Rewarded), 1);
    EXPECT_TRUE(m.w.shown("hintCanvas"));
    EXPECT_FALSE(m.menu().isStartReward);
    EXPECT_FALSE(m.ads().isHintAdClose) << "the menu took the reward";
    EXPECT_FALSE(m.ads().isNowLoadingManager) << "the cover's close clears the marker";
    EXPECT_EQ(music(AudioEvent::Kind::Play), started) << "the music goes on where it was paused, not from the start";
    EXPECT_TRUE(PL00_SoundManager::Instance()->music().isPlaying());
    // The cover may still be on its way out when the hint appears, so it is looked for only after
    // this time.
    m.w.advance(0.7);
    EXPECT_FALSE(m.w.shown("nowLoadingPanel"));
    EXPECT_EQ(m.w.store.GetInt("OneCoin"), 0) << "a video costs no coins";
    // The cover comes back where the scene placed it.
    m.menu().visibleNow();
    // The cover leaves by sliding, which moves it; visibleNow() has to undo that, or the cover
    // would come back out of its place.
    EXPECT_FLOAT_EQ(m.w.get("nowLoadingPanel").rect().localPosition().y, 0);
}

TEST(MenuButtons, TheLoadingCoverCanBeLeftWhileTheVideoNeverComes) {
    MenuGame m(Platform::Android, true, 0);
    // Only the rewarded format is left without an ad; this setting does not touch the others.
    m.sim().set(Network::AdMob, Format::Rewarded, {.fill = false});
    m.w.step(3);
    m.g().menuOpen();
    m.menu().HintYesBtn();
    m.w.step();
    ASSERT_TRUE(m.w.tap("LoadReward_Hint00"));
    // Two seconds without a video: the cover has to stay by itself until the player taps it.
    m.w.advance(2);
    EXPECT_TRUE(m.w.shown("nowLoadingPanel"));
    EXPECT_FALSE(m.w.shown("hintCanvas"));
    ASSERT_TRUE(m.w.tap("delayLoadingpanel"));
    m.w.advance(0.5);
    EXPECT_TRUE(m.w.shown("nowLoadingPanel")) << "it goes 0.6 s later, then slides away for 0.6 s";
    // The checks lie at 0.5 s and 1.3 s after the tap, on both sides of the expected end at 0.6 +
    // 0.6 = 1.2 s.
    m.w.advance(0.8);
    EXPECT_FALSE(m.w.shown("nowLoadingPanel"));
}

TEST(MenuButtons, TheLowMemoryWarningReachesTheGameScene) {
    MenuGame m;
    LogCapture log;
    // The event is only queued here; the next step delivers it, and the message about releasing
    // unused assets shows that it arrived.
    m.w.engine.queueInput({InputEvent::Kind::LowMemory, {}});
    m.w.step();
    EXPECT_TRUE(log.contains("使ってなさそうなアセットを開放するよ"));
}

TEST(MenuButtons, TheCoinLabelFollowsTheDeviceLanguage) {
    // Chinese without a named script gets the default label, like English and German; only the
    // simplified and traditional variants have their own.
    const std::pair<SystemLanguage, const char*> cases[] = {
        {SystemLanguage::Japanese, "所有ワンコイン:"}, {SystemLanguage::Arabic, "عملات معدنية:"},
        {SystemLanguage::Korean, "소유 동전:"},        {SystemLanguage::Portuguese, "Moedas:"},
        {SystemLanguage::Russian, "монета:"},          {SystemLanguage::Spanish, "Monedas:"},
        {SystemLanguage::ChineseSimplified, "拥有的硬币:"}, {SystemLanguage::ChineseTraditional, "擁有的硬幣:"},
        {SystemLanguage::Chinese, "Coins:"},           {SystemLanguage::English, "Coins:"},
        {SystemLanguage::German, "Coins:"},
    };
    for (auto& [language, label] : cases) EXPECT_EQ(strHaveCoin(language), label) << languageName(language);
}

// ---- pages and sharing (a small scene of the menu alone) ----

struct MenuAlone {
    // A world with nothing but the menu object, for operations that need no game scene. The
    // resources lie in a folder of their own, apart from the data folder, so a test can add or
    // remove a source picture and still tell it from the written copy.
    test::World r;
    explicit MenuAlone(Platform p, Deployment d = {})
        : r({.platform = p, .separateResources = true, .deployment = std::move(d)}) {
        r.load(R"({"objects": [{"name": "MenuObject", "behaviours": [{"type": "PL00_MenuObject"}]}]})");
        r.step();
    }
    PL00_MenuObject& menu() { return r.behaviour<PL00_MenuObject>("MenuObject"); }
};

TEST(MenuPages, ReviewAndLineOpenTheirAddresses) {
    Deployment d;
    d.set("lineUrl", "https://line.example/pelora");
    MenuAlone a(Platform::Android, d);
    // The review address is taken from the store and the LINE address from the deployment, so the
    // two are set in different places.
    a.r.store.SetString("Android_Review", "https://stored.example/android");
    a.menu().goReviewBtn();
    a.menu().LINEBtn();
    EXPECT_EQ(a.r.os.openedUrls(), (std::vector<std::string>{"https://stored.example/android", "https://line.example/pelora"}));

    // The second half has neither address: no page may open, and the unset lineUrl must be
    // reported as an error.
    MenuAlone bare(Platform::Editor);
    LogCapture log;
    bare.menu().goReviewBtn();
    bare.menu().LINEBtn();
    EXPECT_TRUE(bare.r.os.openedUrls().empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "sets no lineUrl"));
}

TEST(MenuPages, TheSharePictureIsWrittenOnceAndSharedWithTheStoredText) {
    MenuAlone a(Platform::Android);
    // Puts a picture under the name that sharing looks up on Android; the written copy in the data
    // folder keeps that name.
    std::filesystem::copy_file(std::string(PELORA_TEST_DATA) + "/demo/cup.png", a.r.resources->file("Icon_Android.png"));
    a.r.store.SetString("TwitterText", "I escaped from Pelora!");
    LogCapture log;
    a.menu().shareBtn();
    a.r.step();
    std::string path = a.r.dir.file("Icon_Android.png");
    EXPECT_EQ(a.menu().imagePath(), path);
    ASSERT_TRUE(std::filesystem::exists(path));
    // Equal sizes show that the picture was written completely and not just created.
    EXPECT_EQ(std::filesystem::file_size(path), std::filesystem::file_size(a.r.resources->file("Icon_Android.png")));
    EXPECT_EQ(a.r.backend.clipboard(), "I escaped from Pelora!");
    EXPECT_TRUE(log.contains("filePath:" + path));
    EXPECT_TRUE(log.contains("share: picture " + path));
    EXPECT_EQ(log.count("Success"), 1u);

    // With the source gone, a second share can only work from the file written before. The log
    // counts run over both shares: "Success" stays at 1 because nothing is written again, while
    // the share line reaches 2.
    std::filesystem::remove(a.r.resources->file("Icon_Android.png"));
    a.menu().shareBtn();
    a.r.step();
    EXPECT_EQ(log.count("Success"), 1u) << "the second share reuses the file";
    EXPECT_EQ(log.count("share: picture " + path), 2u);
}

TEST(MenuPages, WithoutThePictureTheTextIsSharedAlone) {
    Deployment d;
    // No TwitterText is stored here, so the text has to come from the deployment; no picture is
    // put into the resources either.
    d.set("shareText", "Escape from the Pelora coffee house");
    MenuAlone a(Platform::Android, d);
    LogCapture log;
    a.menu().shareBtn();
    a.r.step();
    EXPECT_EQ(a.r.backend.clipboard(), "Escape from the Pelora coffee house") << "a store without TwitterText shares the deployment's";
    // The missing picture is reported as an error, yet the text has already reached the clipboard:
    // it does not hold up the share.
    EXPECT_TRUE(log.contains(LogLevel::Error, "Icon_Android"));
    EXPECT_FALSE(log.contains("share: picture"));
}

}  // namespace
}  // namespace pelora

namespace pelora {
namespace {

// The volume panel of the menu holds the sound manager's own sliders: moving them sets the
// channels and the stored volumes, and the next game starts with them.
TEST(MenuVolume, TheMenusSlidersSetAndKeepBothVolumes) {
    // Lives outside both worlds, so the second game finds what the first one stored; the inner
    // block ends the first world before the second opens the same folder.
    test::TempDir data;
    {
        World w(gameScene(Platform::Editor, data.path()));
        w.startGame();
        w.advance(2.1);
        ASSERT_TRUE(w.tap("MenuBtn"));
        w.step(2);
        ASSERT_TRUE(w.tap("openVolCanvas"));
        w.step(2);
        ASSERT_TRUE(w.shown("volumeCanvas"));
        // The two values differ on purpose: with 0.25 for effects and 0.5 for music, swapped
        // channels or keys would fail the checks.
        w.get("SeSlider").slider()->setValue(0.25f);
        w.get("BgmSlider").slider()->setValue(0.5f);
        w.step();
        auto* sound = PL00_SoundManager::Instance();
        ASSERT_NE(sound, nullptr);
        EXPECT_FLOAT_EQ(sound->effects().volume(), 0.25f);
        EXPECT_FLOAT_EQ(sound->music().volume(), 0.5f);
        EXPECT_FLOAT_EQ(w.store.GetFloat("SEVol"), 0.25f);
        // Writes the store out before this world ends, since the second game reads the volumes
        // from the folder.
        w.store.Save();
    }
    World again(gameScene(Platform::Editor, data.path()));
    again.startGame();
    again.step();
    // Fetched again because the first game's sound manager belonged to a world that has ended.
    auto* sound = PL00_SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->BgmSlider, nullptr) << "the scene binds the menu's sliders";
    // The menu was not opened in this game, so the slider got its value from the stored volume at
    // the start and not from a panel being shown.
    EXPECT_FLOAT_EQ(sound->BgmSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(sound->music().volume(), 0.5f);
    EXPECT_FLOAT_EQ(sound->effects().volume(), 0.25f);
}

}  // namespace
}  // namespace pelora
