// The hint panel in the game scene with the full content pack and both simulated ad networks:
// the step buttons by opening rule before and after each unlock, the video flows of both
// networks and their failures, the detail panel and the enlarged picture. The tables are the
// test's own, put into the content store before the panel first opens; the menu's operations
// open and close the panel, as its buttons do.
#include <gtest/gtest.h>

#include <optional>

#include "content/StartAssetBundleManager.h"
#include "hints/PL00_HintImageManger.h"
#include "platform/Log.h"
#include "platform/ads/AdSimulation.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

using ads::Format;
using ads::Network;

constexpr double kVideoSeconds = 1;

ads::AdSettings networks(bool primaryFills, bool secondFills) {
    ads::AdSettings s;
    std::string error;
    ads::AdSettings::forMode("fill", false, s, error);
    s.showSeconds = kVideoSeconds;
    s.handOverBeforeReturning = true;  // an answer comes in the very next frame
    s.at(Network::AdMob, Format::Rewarded).fill = primaryFills;
    s.at(Network::Adfurikun, Format::Rewarded).fill = secondFills;
    return s;
}

struct Tables {
    std::string step1, step2, step3, skip;
};

// Milestone 5: strict order; 6: steps 1 and 2 free; 7: no middle step; 8: rule 1 with all three;
// 9: a rule the game does not know. Three pictures of the pack at 5, two at 6, one at 7, and at
// 10 two of the pack around one it lacks.
const Tables kTables = {
    "5,R00_Box00_01,R00_Plant00_01,R00_Sign00_02,五の一,Five one\n"
    "6,R00_Box00_01,R00_Plant00_01,,六の一,Six one\n"
    "7,R00_Box00_01,,,七の一,Seven one\n"
    "8,R00_Box00_01,,,八の一,Eight one\n"
    "9,R00_Box00_01,,,九の一,Nine one\n"
    "10,R00_Box00_01,NoSuchPicture00,R00_Plant00_01,十の一,Ten one\n",
    "5,R00_Box00_02,,,五の二,Five two\n"
    "6,R00_Box00_02,,,六の二,Six two\n"
    "8,R00_Box00_02,,,八の二,Eight two\n"
    "9,R00_Box00_02,,,九の二\n",
    "5,R00_Box00_03,,,五の三,Five three\n"
    "6,R00_Box00_03,,,六の三,Six three\n"
    "7,R00_Box00_03,,,七の三,Seven three\n"
    "8,R00_Box00_03,,,八の三,Eight three\n"
    "9,R00_Box00_03,,,九の三,Nine three\n",
    "5,0\n6,2\n7,1\n8,1\n9,3\n",
};

class HintWorld {
public:
    explicit HintWorld(const std::string& dataDir = "", ads::AdSettings s = networks(true, true))
        : w(test::withAds(test::gameScene(Platform::Editor, dataDir), s)), sim(w.adNetworks()) {}

    void start(int milestone, const Tables& t = kTables) {
        w.startGame();
        w.advance(2.5);
        StartAssetBundleManager* content = StartAssetBundleManager::Instance();
        content->csvFileList["pl00_hints00.csv"] = t.step1;
        content->csvFileList["pl00_hints01.csv"] = t.step2;
        content->csvFileList["pl00_hints02.csv"] = t.step3;
        content->csvFileList["pl00_skiphints00.csv"] = t.skip;
        setMilestone(milestone);
    }
    void setMilestone(int m) { w.store.SetInt("PL00_HintCt", m); }
    void menu(const std::string& op) {
        GameObject* menu = w.engine.Find("MenuObject");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->behaviours().front()->call(op));
    }
    // Opened and started; the preloaded videos are in.
    void open() {
        menu("OpenHintImagePanel");
        w.advance(2);
    }
    PL00_HintImageManger& panel() {
        auto* p = w.engine.FindObjectOfType<PL00_HintImageManger>();
        if (!p) throw std::runtime_error("the hint panel is not open");
        return *p;
    }
    // Taps the step and lets the cover come up, the video run to its end and the cover go.
    void unlock(int step) {
        ASSERT_TRUE(w.tap("HintButton_" + std::to_string(step))) << "step " << step << " cannot be tapped";
        w.advance(2 * PL00_HintImageManger::kCoverSeconds + kVideoSeconds + 0.3);
    }

    test::World w;
    ads::AdSimulation& sim;
    LogCapture log;
};

// What a step button shows: "-" no button, "L" locked, "A" available (badge), "U" unlocked.
std::string states(PL00_HintImageManger& p) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
        GameObject* b = p.stepButton(i);
        if (!b) {
            out += '-';
            continue;
        }
        GameObject* badge = b->findChild("Panel_Play_Movie");
        bool tappable = b->button()->interactable, badged = badge && badge->activeSelf();
        Color c = b->image()->color;
        if (!tappable && !badged && c == Color{0.5f, 0.5f, 0.5f, 1}) out += 'L';
        else if (tappable && badged && c == Color{0.4f, 0.8f, 1, 1}) out += 'A';
        else if (tappable && !badged && c == Color{1, 0.65f, 0, 1}) out += 'U';
        else out += '?';
    }
    return out;
}

TEST(HintPanel, StepsOpenByTheirRuleAndEachUnlockOpensTheNext) {
    struct Case {
        const char* what;
        int milestone;
        std::string before;
        std::vector<std::pair<int, std::string>> unlocks;  // step, states after it
    };
    const Case cases[] = {
        {"rule 0: strict order", 5, "ALL", {{0, "UAL"}, {1, "UUA"}, {2, "UUU"}}},
        {"rule 2: steps 1 and 2 free", 6, "AAL", {{1, "AUL"}, {0, "UUA"}, {2, "UUU"}}},
        {"rule 1 without a middle step", 7, "A-L", {{0, "U-A"}, {2, "U-U"}}},
        {"rule 1 with all three", 8, "ALL", {{0, "UAA"}, {2, "UAU"}}},
        {"an unknown rule: strict order", 9, "ALL", {{0, "UAL"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HintWorld h;
        h.start(c.milestone);
        h.open();
        EXPECT_EQ(states(h.panel()), c.before);
        for (auto& [step, after] : c.unlocks) {
            h.unlock(step);
            EXPECT_EQ(states(h.panel()), after) << "after step " << step;
            EXPECT_EQ(h.w.store.GetInt(PL00_HintImageManger::watchedKey(
                          std::string("PL00_Hints0") + char('0' + step) + ".csv", c.milestone)),
                      1);
        }
        EXPECT_FALSE(h.w.shown("HintNowLoadingPanel"));
        // An unlock does not open the hint by itself.
        EXPECT_FALSE(h.w.shown("HintImageCSVBackPanel"));
    }
}

TEST(HintPanel, TheRowHoldsEachStepAtItsOwnPlace) {
    HintWorld h;
    h.start(7);
    h.open();
    ASSERT_NE(h.panel().stepButton(0), nullptr);
    ASSERT_NE(h.panel().stepButton(2), nullptr);
    EXPECT_EQ(h.panel().stepButton(0)->rect().anchoredPosition.x, -200);
    EXPECT_EQ(h.panel().stepButton(2)->rect().anchoredPosition.x, 200);
    EXPECT_EQ(h.panel().hintButtons.size(), 2u);
    // The buttons name their steps; the rows' texts wait for the detail panel.
    EXPECT_EQ(h.panel().stepButton(0)->findChild("HintButtonLabel")->text()->text, "Hint 1");
    EXPECT_EQ(h.panel().stepButton(2)->findChild("HintButtonLabel")->text()->text, "Answer");
}

TEST(HintPanel, AnUnlockSurvivesARestart) {
    test::TempDir data;
    {
        HintWorld h(data.path());
        h.start(5);
        h.open();
        h.unlock(0);
        ASSERT_EQ(states(h.panel()), "UAL");
    }
    HintWorld again(data.path());
    again.start(5);
    again.open();
    EXPECT_EQ(states(again.panel()), "UAL");
    // Its tap shows the hint at once, without a video.
    int shows = again.sim.shows(Network::AdMob, Format::Rewarded);
    ASSERT_TRUE(again.w.tap("HintButton_0"));
    EXPECT_TRUE(again.w.shown("HintImageCSVBackPanel"));
    EXPECT_EQ(again.sim.shows(Network::AdMob, Format::Rewarded), shows);
}

TEST(HintPanel, TheRowIsRebuiltOnlyWhenTheMilestoneChanged) {
    HintWorld h;
    h.start(5);
    h.open();
    h.unlock(0);
    GameObject* first = h.panel().stepButton(0);
    EXPECT_TRUE(h.log.contains("currentHintCt:5"));
    EXPECT_TRUE(h.log.contains("hint[0]:6  hint[1]:2"));
    EXPECT_TRUE(h.log.contains("PlayerPrefs GetInt:PL00_HintAdWatched_PL00_Hints00.csv_5"));

    h.menu("CloseHintImagePanel");
    h.menu("OpenHintImagePanel");
    EXPECT_TRUE(h.log.contains("Progress has not changed. No need to reload buttons."));
    EXPECT_EQ(h.panel().stepButton(0), first);
    EXPECT_FALSE(first->destroyed);
    EXPECT_EQ(states(h.panel()), "UAL");

    h.menu("CloseHintImagePanel");
    h.setMilestone(6);
    h.menu("OpenHintImagePanel");
    EXPECT_TRUE(first->destroyed);
    EXPECT_TRUE(h.log.contains("Progress has changed. Reloading buttons."));
    // Milestone 6 has flags of its own: none yet.
    EXPECT_EQ(states(h.panel()), "AAL");

    h.menu("CloseHintImagePanel");
    h.setMilestone(5);
    h.menu("OpenHintImagePanel");
    EXPECT_EQ(states(h.panel()), "UAL");
}

TEST(HintPanel, WithoutAVideoTheNoVideoPanelLiesOverTheCoverAndItsCloseRemovesBoth) {
    HintWorld h("", networks(false, false));
    h.start(5);
    h.open();
    int requests = h.sim.requests(Network::AdMob, Format::Rewarded);
    ASSERT_TRUE(h.w.tap("HintButton_0"));
    h.w.advance(PL00_HintImageManger::kCoverSeconds + 0.1);
    EXPECT_TRUE(h.w.shown("HintNowLoadingPanel"));
    EXPECT_TRUE(h.w.shown("HintImageInterneNG"));
    EXPECT_TRUE(h.log.contains("AdMobもAdfurikunも再生できません。NG画面を表示します。"));
    EXPECT_GT(h.sim.requests(Network::AdMob, Format::Rewarded), requests) << "a new video is asked for";
    GameObject* cover = h.w.engine.Find("HintNowLoadingPanel");
    GameObject* ng = h.w.engine.Find("HintImageInterneNG");
    EXPECT_GT(ng->siblingIndex(), cover->siblingIndex());
    // The cover takes the taps; the no-video panel's close is above it.
    EXPECT_FALSE(h.w.tap("HintButton_0"));
    ASSERT_TRUE(h.w.tap("Color_NGCloseBtn"));
    EXPECT_FALSE(h.w.shown("HintImageInterneNG"));
    h.w.advance(PL00_HintImageManger::kCoverSeconds + 0.1);
    EXPECT_FALSE(h.w.shown("HintNowLoadingPanel"));
    EXPECT_EQ(cover->rect().localPosition().y, PL00_HintImageManger::kCoverHiddenY);
    EXPECT_EQ(states(h.panel()), "ALL");
    EXPECT_FALSE(h.w.store.HasKey(PL00_HintImageManger::watchedKey("PL00_Hints00.csv", 5)));
}

TEST(HintPanel, APrimaryVideoClosedEarlyTakesTheCoverAwayAndLeavesTheStepAsItWas) {
    HintWorld h;
    h.start(5);
    h.open();
    ASSERT_TRUE(h.w.tap("HintButton_0"));
    h.w.advance(PL00_HintImageManger::kCoverSeconds + 0.1);
    ASSERT_NE(h.sim.overlay(), nullptr);
    ASSERT_TRUE(h.w.tap("AdOverlayClose"));
    h.w.advance(PL00_HintImageManger::kCoverSeconds + 0.2);
    EXPECT_FALSE(h.w.shown("HintNowLoadingPanel"));
    EXPECT_EQ(states(h.panel()), "ALL");
    EXPECT_FALSE(h.w.store.HasKey(PL00_HintImageManger::watchedKey("PL00_Hints00.csv", 5)));
    // A fresh video was asked for; the next try plays it to the end.
    h.unlock(0);
    EXPECT_EQ(states(h.panel()), "UAL");
}

// Consistent buttons never offer a step before its prerequisites; called so all the same, the
// flow takes its cover away again and plays nothing.
TEST(HintPanel, AStepWhosePrerequisitesAreNotOpenPlaysNoVideoAndLeavesNoCover) {
    HintWorld h;
    h.start(5);
    h.open();
    int shows = h.sim.shows(Network::AdMob, Format::Rewarded);
    GameObject* answer = h.panel().stepButton(2);
    ASSERT_NE(answer, nullptr);
    h.panel().OnHintButtonClicked({"5", "R00_Box00_03"}, answer, "PL00_Hints02.csv", 2);
    h.w.advance(2 * PL00_HintImageManger::kCoverSeconds + 0.2);
    EXPECT_FALSE(h.w.shown("HintNowLoadingPanel"));
    EXPECT_EQ(h.sim.shows(Network::AdMob, Format::Rewarded), shows);
    EXPECT_EQ(states(h.panel()), "ALL");
    // The panel still answers its buttons.
    h.unlock(0);
    EXPECT_EQ(states(h.panel()), "UAL");
}

TEST(HintPanel, WithoutAPrimaryVideoTheSecondNetworkPlaysAndItsCloseGrants) {
    HintWorld h("", networks(false, true));
    h.start(5);
    h.open();
    ASSERT_TRUE(h.w.tap("HintButton_0"));
    h.w.advance(PL00_HintImageManger::kCoverSeconds + 0.1);
    EXPECT_EQ(h.sim.shows(Network::Adfurikun, Format::Rewarded), 1);
    EXPECT_TRUE(h.w.shown("HintNowLoadingPanel"));
    // From here on the second network has nothing to prepare, though it was ready once.
    h.sim.set(Network::Adfurikun, Format::Rewarded, {.fill = false});
    h.w.advance(kVideoSeconds + 1);
    EXPECT_EQ(states(h.panel()), "UAL");
    h.w.advance(PL00_HintImageManger::kCoverSeconds);
    EXPECT_FALSE(h.w.shown("HintNowLoadingPanel"));

    // Ready by its flag with no video: the no-video panel, not a wait for a close that never comes.
    ASSERT_TRUE(h.w.tap("HintButton_1"));
    h.w.advance(PL00_HintImageManger::kCoverSeconds + 0.1);
    EXPECT_TRUE(h.log.contains("adfuri ad NG"));
    EXPECT_TRUE(h.w.shown("HintImageInterneNG"));
    EXPECT_EQ(h.sim.shows(Network::Adfurikun, Format::Rewarded), 1);
    EXPECT_EQ(states(h.panel()), "UAL");
}

TEST(HintPanel, TheDetailPanelPlacesItsPicturesAndEnlargesATappedOne) {
    struct Case {
        int milestone;
        std::vector<float> xs;
        std::string text;
    };
    const Case cases[] = {{5, {-200, 0, 200}, "Five one"},
                          {6, {-150, 150}, "Six one"},
                          {7, {0}, "Seven one"},
                          {10, {-150, 150}, "Ten one"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milestone);
        HintWorld h;
        h.start(c.milestone);
        h.open();
        h.unlock(0);
        ASSERT_TRUE(h.w.tap("HintButton_0"));
        ASSERT_TRUE(h.w.shown("HintImageCSVBackPanel"));
        EXPECT_EQ(h.w.get("csvText").text()->text, c.text);
        for (size_t j = 0; j < c.xs.size(); ++j) {
            GameObject& picture = h.w.get("CSVButton_" + std::to_string(j));
            EXPECT_EQ(picture.rect().localPosition().x, c.xs[j]);
            EXPECT_EQ(picture.rect().localPosition().y, 0);
            EXPECT_NE(picture.image()->sprite, nullptr);
        }
        EXPECT_EQ(h.w.engine.Find("CSVButton_" + std::to_string(c.xs.size())), nullptr);

        ASSERT_TRUE(h.w.tap("CSVButton_0"));
        EXPECT_TRUE(h.w.shown("animatedPanel"));
        GameObject& big = h.w.get("animatedImage");
        EXPECT_EQ(big.image()->sprite, h.w.get("CSVButton_0").image()->sprite);
        h.w.advance(1.1);
        // Enlarged, a hint picture keeps the screen's shape between the banners, clear of its
        // Close button below it.
        EXPECT_EQ(big.rect().sizeDelta, PL00_HintImageManger::kEnlargedSize);
        EXPECT_EQ(big.rect().anchoredPosition, PL00_HintImageManger::kEnlargedPosition);
        EXPECT_EQ(h.w.get("animatedCloseButton").rect().sizeDelta, (Vec2{200, 60}));
        EXPECT_EQ(h.w.get("animatedCloseButton").rect().anchoredPosition, PL00_HintImageManger::kEnlargedClosePosition);
        ASSERT_TRUE(h.w.tap("animatedCloseButton"));
        EXPECT_FALSE(h.w.shown("animatedPanel"));

        ASSERT_TRUE(h.w.tap("CloseBtn"));
        EXPECT_FALSE(h.w.shown("HintImageCSVBackPanel"));
        h.w.step();
        EXPECT_EQ(h.w.engine.Find("CSVButton_0"), nullptr);
    }
}

TEST(HintPanel, ARowWithoutTheEnglishTextKeepsTheTextShownBefore) {
    HintWorld h;
    h.start(9);
    h.open();
    h.unlock(0);
    h.unlock(1);
    ASSERT_TRUE(h.w.tap("HintButton_0"));
    ASSERT_EQ(h.w.get("csvText").text()->text, "Nine one");
    ASSERT_TRUE(h.w.tap("CloseBtn"));
    ASSERT_TRUE(h.w.tap("HintButton_1"));
    EXPECT_EQ(h.w.get("csvText").text()->text, "Nine one");
    EXPECT_TRUE(h.log.contains("CSV Line: 9, R00_Box00_02, , , 九の二"));
}

TEST(HintPanel, MissingTablesGiveNoButtonsAndStrictOrder) {
    HintWorld h;
    h.start(5, {"5,R00_Box00_01,,,a,b\n", "", "5,R00_Box00_03,,,a,b\n", ""});
    StartAssetBundleManager::Instance()->csvFileList.erase("pl00_hints01.csv");
    StartAssetBundleManager::Instance()->csvFileList.erase("pl00_skiphints00.csv");
    h.open();
    EXPECT_EQ(states(h.panel()), "A-L");
    h.unlock(0);
    // Strict order needs step 2, which this milestone does not have.
    EXPECT_EQ(states(h.panel()), "U-L");
}

TEST(HintPanel, TheBonusStageShowsTheBonusCoverAndAsksForNoVideo) {
    HintWorld h;
    h.start(46);
    h.w.store.SetInt("PL00_BonusGame", 1);
    h.open();
    EXPECT_TRUE(h.w.shown("HintImageBonusBackPanel"));
    EXPECT_TRUE(h.panel().hintButtons.empty());
    EXPECT_FALSE(h.log.contains("LoadRewardedAd: buttonIndex:"));
}

}  // namespace
}  // namespace pelora
