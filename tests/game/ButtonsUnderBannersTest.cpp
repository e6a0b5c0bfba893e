// Every screen of the game that has buttons, on a phone with both banners up: the title back
// from the game and its panels, the game scene's rooms and views, the in-game menu and its
// panels, the hint panel with its detail and enlarged picture, the camera album and its notices,
// and the credits. Each button the player needs must take a tap at its centre (the engine's own
// tap check), and no shown button may lie under a banner or off the canvas. The same screens
// close with Escape wherever a close button closes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/StartAssetBundleManager.h"
#include "game/PL00_GameObject.h"
#include "hints/CameraAlbum.h"
#include "hints/PL00_HintImageManger.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ads/MobileAdsBanner.h"
#include "puzzles/PL00_ItemManager.h"
#include "support/GamePack.h"
#include "support/Process.h"

namespace pelora {
namespace {

using mobileads::AdPosition;
using mobileads::AdSize;
using mobileads::BannerView;

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The game on a phone whose ad networks fill: the pack loaded, and a banner strip at the top
// and one at the bottom of the screen, whatever the scene itself asks for (a scene that takes
// its top banner away gets it back from the next resume, so the layout must bear both).
class Phone {
public:
    explicit Phone(Platform p) : w(test::withAds(test::gameScene(p), test::instantAds(1))), sim(w.adNetworks()) {}

    // A game under way at its first hint, whose first step was watched and whose album notice
    // was read; `keys` are stored over that before the scene starts.
    void game(const std::vector<std::pair<std::string, int>>& keys = {}) {
        for (auto& [k, v] : std::vector<std::pair<std::string, int>>{
                 {"npa", 0}, {"StartInit", 1}, {"StartInitATT", 1}, {"CachDel00", 1}, {"PL00_start", 1},
                 {"PL00_HintCt", 1}, {PL00_HintImageManger::watchedKey("PL00_Hints00.csv", 1), 1}, {"PL00_isCameraOK", 1}})
            w.store.SetInt(k, v);
        for (auto& [k, v] : keys) w.store.SetInt(k, v);
        w.store.Save();
        w.loadContent();
        // The hint tables as the content design has them, in the store the pack was loaded into.
        for (const char* table : {"PL00_Hints00", "PL00_Hints01", "PL00_Hints02", "PL00_SkipHints00"})
            StartAssetBundleManager::Instance()->csvFileList[lower(table) + ".csv"] =
                test::readText(std::string(PELORA_SOURCE_DIR) + "/data/content/hints/" + table + ".csv");
        w.startGame();
        w.advance(2.5);
        raiseBanners();
    }
    // Back to the title from that game, the way the menu's title button goes; the tracking
    // question an iPhone asks at every title is answered unless `asking`.
    void title(bool asking = false) {
        game();
        w.engine.LoadScene("PL00_TitleScene");
        w.advance(3.5);
        if (!asking && w.shown("PopupCanvas")) tap("hogehoge");
        raiseBanners();
    }
    void credits() {
        w.loadContent();
        w.engine.startScene("PL00_CreditScene");
        w.advance(7.5);
        raiseBanners();
    }
    void raiseBanners() {
        for (auto* b : {&top, &bottom}) {
            if (*b && (*b)->shown()) continue;
            AdSize size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
            *b = BannerView::Create("test-banner", size, b == &top ? AdPosition::Top : AdPosition::Bottom);
            (*b)->LoadAd({});
        }
        for (int i = 0; i < 240 && !(top->shown() && bottom->shown()); ++i) w.step();
        ASSERT_TRUE(top->shown() && bottom->shown()) << "the banners did not come";
    }
    bool tap(const std::string& name) {
        bool ok = w.tap(name);
        w.advance(0.7);
        return ok;
    }
    // Shows a notice the way the game does when its moment comes (no connection, a granted hint).
    void show(const std::string& object) {
        GameObject* o = nullptr;
        for (auto* s : {w.engine.activeScene(), &w.engine.persistentScene()})
            if (!o && !s->all(object).empty()) o = s->all(object).front();
        ASSERT_NE(o, nullptr) << object;
        o->SetActive(true);
        w.step();
    }
    // The banner strips a tap at p would land on, if any.
    bool onBanner(Vec2 p) const {
        for (GameObject* hit = w.engine.raycast(p); hit; hit = hit->parent())
            for (GameObject* strip : sim.shownBanners())
                if (hit == strip) return true;
        return false;
    }

    test::World w;
    ads::AdSimulation& sim;
    std::shared_ptr<BannerView> top, bottom;
};

bool onCanvas(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= kCanvasWidth && p.y <= kCanvasHeight; }

// Why a button of the screen cannot be tapped at its centre ("" when it can).
std::string refusal(Phone& phone, const GameObject& o) {
    Vec2 c;
    std::string why = phone.w.engine.tapRefusal(o, c);
    if (why.empty() && !onCanvas(c)) why = "lies off the canvas";
    return why;
}

// The shown buttons and sliders under root that a banner covers or the canvas leaves out.
std::vector<std::string> underBanners(Phone& phone, GameObject& root) {
    std::vector<std::string> out;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeSelf()) return;
        if ((o.button() || o.slider()) && o.visible()) {
            Vec2 c = o.rect().worldMatrix().apply(o.rect().rect().center());
            if (!onCanvas(c)) out.push_back(o.name() + " (off the canvas)");
            else if (phone.onBanner(c)) out.push_back(o.name() + " (under a banner)");
        }
        for (auto& child : o.children()) walk(*child);
    };
    walk(root);
    return out;
}

enum class Start { Title, TitleAsking, Game, GameFirstAlbum, GameWithPhotos, Credits };

struct Screen {
    const char* what;
    Start start;
    std::function<void(Phone&)> open;  // from the start of the scene; may assert
    const char* root;                   // what the screen shows (and Escape closes, if `closes`)
    std::vector<const char*> buttons;   // the ones the player needs
    bool closes;                        // a close button closes it, and Escape must too
    const char* below = "";             // what is shown again when it closes
};

void openHintDetail(Phone& p) {
    p.w.store.SetInt("PL00_HintCt", 1);
    EXPECT_TRUE(p.tap("MenuBtn"));
    EXPECT_TRUE(p.tap("Hint00BtnObj"));
    // The first step of every hint is free: it opens the detail at once.
    EXPECT_TRUE(p.tap("HintButton_0"));
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        {"the title back from the game", Start::Title, [](Phone&) {}, "BtnPanel",
         {"startbtn", "loadbtn", "openVolCanvas", "goOtherApp", "LINEBtn", "ShowMenu", "OnUserClickPrivacyPolicy"}, false},
        {"the tracking question of an iPhone's title", Start::TitleAsking, [](Phone&) {}, "PopupCanvas", {"hogehoge"}, false},
        {"the title's volume panel", Start::Title, [](Phone& p) { EXPECT_TRUE(p.tap("openVolCanvas")); }, "volumeCanvas",
         {"SESlider", "BGMSlider", "closeVolCanvas"}, true},
        {"the title's new game question", Start::Title, [](Phone& p) { EXPECT_TRUE(p.tap("startbtn")); }, "ConfirmCanvas",
         {"cofirmStartBtn", "NoBtn"}, true},
        {"the title's ad menu", Start::Title, [](Phone& p) { EXPECT_TRUE(p.tap("ShowMenu")); }, "AdsMenu",
         {"OnUserClickAdsSettings", "HideMenu"}, true},
        {"room 0", Start::Game, [](Phone&) {}, "Canvas",
         {"turnLBtn", "turnRBtn", "MenuBtn", "CameraMenuBtn", "Btn_R00_R00Wall00_00", "Btn_R00_R00Wall01_00"}, false},
        {"a wall view", Start::Game, [](Phone& p) { EXPECT_TRUE(p.tap("Btn_R00_R00Wall00_00")); }, "R00_R00Wall00_00",
         {"zoomDBtn", "Btn_R00_Plant00_01", "Btn_R00_Sign00_01"}, true},
        {"a close-up", Start::Game,
         [](Phone& p) {
             EXPECT_TRUE(p.tap("Btn_R00_R00Wall00_00"));
             EXPECT_TRUE(p.tap("Btn_R00_Sign00_01"));
         },
         "R00_Sign00_01", {"zoomDBtn"}, true, "R00_R00Wall00_00"},
        {"an item's close-up over a close-up", Start::Game,
         [](Phone& p) {
             EXPECT_TRUE(p.tap("Btn_R00_R00Wall00_00"));
             EXPECT_TRUE(p.tap("Btn_R00_Sign00_01"));
             p.w.game().getItem("Item_Scissors00_00");
             GameObject* slot = p.w.items().slotOf("Item_Scissors00_00");
             ASSERT_NE(slot, nullptr);
             EXPECT_TRUE(p.tap(slot->name()));
             EXPECT_TRUE(p.tap(slot->name()));
         },
         "ItemPanel", {"zoomDBtn"}, false},
        {"the menu", Start::Game, [](Phone& p) { EXPECT_TRUE(p.tap("MenuBtn")); }, "MenuCanvas",
         {"Hint00BtnObj", "Hint02BtnObj", "openVolCanvas", "shareBtn", "goReviewBtn", "LINEBtn", "goTitleBtn", "menuClose"}, true},
        {"the menu's volume panel", Start::Game,
         [](Phone& p) {
             EXPECT_TRUE(p.tap("MenuBtn"));
             EXPECT_TRUE(p.tap("openVolCanvas"));
         },
         "volumeCanvas", {"SeSlider", "BgmSlider", "closeVolCanvas"}, true, "MenuPanel"},
        {"the menu's hint question", Start::Game,
         [](Phone& p) {
             EXPECT_TRUE(p.tap("MenuBtn"));
             EXPECT_TRUE(p.tap("Hint02BtnObj"));
         },
         "HintConfirm", {"HintYesBtn", "Hint01Btn", "AnswerBtn", "HintNoBtn"}, true},
        {"the coin hint", Start::Game,
         [](Phone& p) {
             p.w.store.SetInt("OneCoin", 5);
             EXPECT_TRUE(p.tap("MenuBtn"));
             EXPECT_TRUE(p.tap("Hint02BtnObj"));
             EXPECT_TRUE(p.tap("HintYesBtn"));
         },
         "CoinConfirmPanel", {"Color_CoinCloseButton"}, true},
        {"the coin answer", Start::Game,
         [](Phone& p) {
             EXPECT_TRUE(p.tap("MenuBtn"));
             EXPECT_TRUE(p.tap("Hint02BtnObj"));
             EXPECT_TRUE(p.tap("AnswerBtn"));
         },
         "AnserCoinConfirmPanel", {"AnserColor_CoinCloseButton"}, true},
        {"the coin second hint", Start::Game,
         [](Phone& p) {
             EXPECT_TRUE(p.tap("MenuBtn"));
             EXPECT_TRUE(p.tap("Hint02BtnObj"));
             EXPECT_TRUE(p.tap("Hint01Btn"));
         },
         "Hint01CoinConfirmPanel", {"Hint01Color_CoinCloseButton"}, true},
        {"the hint text", Start::Game, [](Phone& p) { p.show("hintCanvas"); }, "hintCanvas", {"hintCloseBtn"}, true},
        {"the hint object panel", Start::Game, [](Phone& p) { p.show("HintObjectPanel"); }, "HintObjectPanel",
         {"CloseHintObjectPanel"}, true},
        {"the menu's no-connection notice", Start::Game, [](Phone& p) { p.show("InternetNG"); }, "InternetNG", {"ngCloseBtn"}, true},
        {"the hint panel", Start::Game,
         [](Phone& p) {
             EXPECT_TRUE(p.tap("MenuBtn"));
             EXPECT_TRUE(p.tap("Hint00BtnObj"));
         },
         "HintFrame", {"HintButton_0", "CloseHintImagePanel"}, true},
        {"the hint detail", Start::Game, openHintDetail, "HintImageCSVBackPanel", {"CSVButton_0", "CloseBtn"}, true, "HintFrame"},
        {"the enlarged hint picture", Start::Game,
         [](Phone& p) {
             openHintDetail(p);
             EXPECT_TRUE(p.tap("CSVButton_0"));
         },
         "animatedPanel", {"animatedCloseButton"}, true, "HintImageCSVBackPanel"},
        {"the hint panel's no-connection notice", Start::Game,
         [](Phone& p) {
             EXPECT_TRUE(p.tap("MenuBtn"));
             EXPECT_TRUE(p.tap("Hint00BtnObj"));
             p.show("HintImageInterneNG");
         },
         "HintImageInterneNG", {"Color_NGCloseBtn"}, true, "HintFrame"},
        {"the album", Start::Game, [](Phone& p) { EXPECT_TRUE(p.tap("CameraMenuBtn")); }, "CameraMenuCanvas", {"Color_AdHint_Btn_0", "CameraMenuClose"}, true},
        {"the album with photos", Start::GameWithPhotos, [](Phone& p) { EXPECT_TRUE(p.tap("CameraMenuBtn")); },
         "CameraMenuCanvas", {"CameraListButton_0", "CameraListButton_1", "CameraMenuClose"}, true},
        {"an enlarged photo", Start::GameWithPhotos,
         [](Phone& p) {
             EXPECT_TRUE(p.tap("CameraMenuBtn"));
             EXPECT_TRUE(p.tap("CameraListButton_0"));
             EXPECT_TRUE(p.tap("CameraListButton_0"));
         },
         "VisibleCamera", {"VisibleCamera"}, true, "CameraMenuClose"},
        {"the album's first notice", Start::GameFirstAlbum, [](Phone& p) { EXPECT_TRUE(p.tap("CameraMenuBtn")); }, "CameraRewardPanel",
         {"pushCloseRewardPanelBtn"}, true, "CameraMenuClose"},
        {"the album's no-connection notice", Start::Game,
         [](Phone& p) {
             EXPECT_TRUE(p.tap("CameraMenuBtn"));
             p.show("CameraInternetNG");
         },
         "CameraInternetNG", {"CameraNgCloseBtn"}, true, "CameraMenuClose"},
        {"the credits", Start::Credits, [](Phone&) {}, "BackPanel00",
         {"goBonusBtn", "OnPushShare", "pushTitleBackBtn", "goOtherApp", "goLineBtn"}, false},
    };
    return list;
}

void startAt(Phone& p, Start s) {
    switch (s) {
        case Start::Title: p.title(); break;
        case Start::TitleAsking: p.title(true); break;
        case Start::Game: p.game(); break;
        case Start::GameFirstAlbum: p.game({{"PL00_isCameraOK", 0}}); break;
        case Start::GameWithPhotos: {
            // The first row unlocked, with two photos in it.
            auto entries = camera::albumEntries("");
            entries[0] = "R00_Box00_01";
            entries[1] = "R00_Box00_02";
            p.w.store.SetString("PL00_CameraSpriteStr", camera::joinList(entries));
            p.game({{"PL00_isCameraList", 1}, {"PL00_RowCt", 0}, {"PL00_intCameraList", 10}});
            break;
        }
        case Start::Credits: p.credits(); break;
    }
}

const Platform kPhones[] = {Platform::Android, Platform::IPhonePlayer};

// Every screen on both phones (an iPhone's tracking question on the iPhone only), opened and
// with both banners up, handed to `fn`.
void forEachScreen(const std::function<void(Phone&, const Screen&, Platform)>& fn) {
    for (Platform platform : kPhones)
        for (const Screen& s : screens()) {
            SCOPED_TRACE(std::string(platformName(platform)) + ": " + s.what);
            if (s.start == Start::TitleAsking && platform != Platform::IPhonePlayer) continue;
            Phone p(platform);
            startAt(p, s.start);
            s.open(p);
            p.raiseBanners();
            fn(p, s, platform);
        }
}

TEST(ButtonsUnderBanners, EveryButtonThePlayerNeedsTakesATapWithBothBannersUp) {
    forEachScreen([](Phone& p, const Screen& s, Platform) {
        GameObject* root = p.w.engine.Find(s.root);
        if (!root || !root->visible()) {
            ADD_FAILURE() << s.root << " is not shown";
            return;
        }
        for (const char* name : s.buttons) {
            GameObject* b = p.w.engine.Find(name);
            if (!b) {
                ADD_FAILURE() << name << " is not there";
                continue;
            }
            std::string why = refusal(p, *b);
            EXPECT_EQ(why, "") << name << " " << why;
        }
        auto covered = underBanners(p, *root);
        EXPECT_TRUE(covered.empty()) << testing::PrintToString(covered);
    });
}

// What a screen draws, in draw order: each shown picture or plain rectangle and each text, with
// its rectangle on the canvas and whether it hides what lies under it.
struct Drawn {
    GameObject* o;
    Rect r;
    bool text, opaque;
};

Rect canvasRect(const GameObject& o) {
    auto& g = const_cast<GameObject&>(o);
    Rect l = g.rect().rect();
    Affine xf = g.rect().worldMatrix();
    Vec2 a = xf.apply({l.x, l.y}), b = xf.apply({l.x + l.w, l.y + l.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
bool inside(const Rect& outer, const Rect& in) {
    return outer.x <= in.x + 0.5f && outer.y <= in.y + 0.5f && outer.x + outer.w >= in.x + in.w - 0.5f &&
           outer.y + outer.h >= in.y + in.h - 0.5f;
}
bool meet(const Rect& a, const Rect& b) {
    const float m = 1;  // edges that touch do not overlap
    return a.x + m < b.x + b.w && b.x + m < a.x + a.w && a.y + m < b.y + b.h && b.y + m < a.y + a.h;
}
bool within(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

std::vector<Drawn> drawnThings(Engine& e) {
    std::vector<GameObject*> roots;
    for (Scene* s : {e.activeScene(), &e.persistentScene()})
        if (s)
            for (auto& r : s->roots()) roots.push_back(r.get());
    std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Drawn> out;
    std::function<void(GameObject&, float)> walk = [&](GameObject& o, float alpha) {
        if (!o.activeSelf() || o.destroyed) return;
        if (o.canvasGroup()) alpha *= o.canvasGroup()->alpha;
        if (alpha <= 0.01f) return;
        if (Image* img = o.image(); img && img->color.a * alpha > 0.01f)
            out.push_back({&o, canvasRect(o), false, img->color.a * alpha >= 0.95f && !img->preserveAspect});
        if (Text* t = o.text(); t && !t->text.empty() && t->color.a * alpha > 0.01f) out.push_back({&o, canvasRect(o), true, false});
        for (auto& c : o.children()) walk(*c, alpha);
    };
    for (GameObject* r : roots) walk(*r, 1);
    // What an opaque thing drawn later covers whole is not seen.
    std::vector<Drawn> seen;
    for (size_t i = 0; i < out.size(); ++i) {
        bool hidden = false;
        for (size_t j = i + 1; j < out.size() && !hidden; ++j) hidden = out[j].opaque && inside(out[j].r, out[i].r);
        if (!hidden) seen.push_back(out[i]);
    }
    return seen;
}

Rect common(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::min(a.x + a.w, b.x + b.w) - x0, std::min(a.y + a.h, b.y + b.h) - y0};
}

// On a screen nothing lies on a button the player needs but what the button lies on (its panel,
// the backdrop) and its own label and picture, and no text of the screen shares its place with a
// text of a layer below that shows through: between the two lies something opaque, or they do
// not meet.
std::vector<std::string> overlaps(Phone& p, const Screen& s) {
    std::vector<std::string> out;
    GameObject* root = p.w.engine.Find(s.root);
    if (!root) return {std::string(s.root) + " is not there"};
    auto drawn = drawnThings(p.w.engine);
    auto order = [&](const GameObject* o) {
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i].o == o) return int(i);
        return -1;
    };
    // Something opaque drawn between the two hides the lower where they meet.
    auto parted = [&](size_t lower, size_t upper, const Rect& where) {
        for (size_t k = lower + 1; k < upper; ++k)
            if (drawn[k].opaque && inside(drawn[k].r, where)) return true;
        return false;
    };
    for (const char* name : s.buttons) {
        GameObject* b = p.w.engine.Find(name);
        if (!b) continue;
        // A hotspot draws nothing of its own; the drawing it stands for is checked with the views.
        int first = -1, last = -1;
        for (size_t i = 0; i < drawn.size(); ++i)
            if (within(drawn[i].o, b)) last = int(i), first = first < 0 ? int(i) : first;
        if (first < 0) continue;
        Rect br = canvasRect(*b);
        for (size_t i = 0; i < drawn.size(); ++i) {
            const Drawn& d = drawn[i];
            if (within(d.o, b) || within(b, d.o) || !meet(d.r, br)) continue;
            if (p.onBanner(Vec2{d.r.x + d.r.w / 2, d.r.y + d.r.h / 2})) continue;  // the banners' own check
            Rect both = common(d.r, br);
            bool below = int(i) < first;
            if (below && (inside(d.r, br) || parted(i, size_t(first), both))) continue;  // what it lies on
            if (!below && int(i) < last) continue;  // among the button's own pictures
            out.push_back(d.o->name() + (below ? " shows under " : " lies on ") + name);
        }
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& t = drawn[i];
        if (!t.text || !within(t.o, root)) continue;
        for (size_t j = 0; j < drawn.size(); ++j) {
            const Drawn& u = drawn[j];
            if (!u.text || within(u.o, root) || !meet(t.r, u.r)) continue;
            if (j < i ? parted(j, i, common(t.r, u.r)) : parted(i, j, common(t.r, u.r))) continue;
            out.push_back(u.o->name() + " shows through under " + t.o->name());
        }
    }
    return out;
}

TEST(ButtonsUnderBanners, NothingLiesOnAButtonAndNoLowerTextShowsThroughWithBothBannersUp) {
    forEachScreen([](Phone& p, const Screen& s, Platform) {
        p.w.advance(1.2);  // the enlarged picture has grown to its size
        auto found = overlaps(p, s);
        EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
    });
}

// The credits of both endings, buttons and native ad shown: nothing lies on the ending picture or
// on its lines (the closing line included), and no line runs over the picture.
TEST(ButtonsUnderBanners, NothingLiesOnTheEndingPictureOrItsLines) {
    for (int bonus : {0, 1}) {
        SCOPED_TRACE(bonus ? "the bonus ending" : "the normal ending");
        Phone p(Platform::Android);
        if (bonus) p.w.store.SetInt("PL00_BonusEnd", 1);
        p.credits();
        GameObject* ad = p.w.engine.Find("AdLoaded");
        ASSERT_NE(ad, nullptr);
        ASSERT_TRUE(ad->visible()) << "the native ad did not come";
        const std::string ending = bonus ? "BonusEnd" : "NomalEnd";
        GameObject* picture = p.w.engine.Find(ending);
        ASSERT_NE(picture, nullptr);
        auto drawn = drawnThings(p.w.engine);
        std::vector<std::string> found;
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (!within(drawn[i].o, picture)) continue;
            if (drawn[i].o != picture && meet(drawn[i].r, canvasRect(*picture)))
                found.push_back(drawn[i].o->name() + " runs over the picture");
            for (size_t j = i + 1; j < drawn.size(); ++j)
                if (!within(drawn[j].o, picture) && meet(drawn[j].r, drawn[i].r))
                    found.push_back(drawn[j].o->name() + " lies on " + drawn[i].o->name());
        }
        EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
    }
}

// Escape is the back button: it presses the topmost shown close button a tap could reach, so
// it closes the screen on top and only that one, and leaves the scene where it is.
TEST(ButtonsUnderBanners, EscapeClosesWhatTheCloseButtonCloses) {
    for (const Screen& s : screens()) {
        if (!s.closes) continue;
        SCOPED_TRACE(s.what);
        Phone p(Platform::Android);
        startAt(p, s.start);
        s.open(p);
        p.raiseBanners();
        GameObject* root = p.w.engine.Find(s.root);
        if (!root || !root->visible()) {
            ADD_FAILURE() << s.root << " is not shown";
            continue;
        }
        std::string scene = p.w.engine.activeScene()->name();
        p.w.engine.queueInput({InputEvent::Kind::Escape, {}});
        p.w.advance(1);
        EXPECT_FALSE(root->visible()) << s.root << " is still shown";
        EXPECT_EQ(p.w.engine.activeScene()->name(), scene);
        if (*s.below) EXPECT_TRUE(p.w.shown(s.below)) << s.below << " closed with it";
    }
}

}  // namespace
}  // namespace pelora

namespace pelora {
namespace {

// Screenshots of every screen above with both banners up, on both phones, to be looked at:
//   PELORA_SCREEN_SHOTS=/tmp/shots pelora_tests --gtest_also_run_disabled_tests --gtest_filter='ButtonsUnderBanners.*Shots*'
TEST(ButtonsUnderBanners, DISABLED_ShotsOfEveryScreenWithBothBannersUp) {
    const char* dir = std::getenv("PELORA_SCREEN_SHOTS");
    if (!dir) GTEST_SKIP() << "set PELORA_SCREEN_SHOTS to a folder";
    std::filesystem::create_directories(dir);
    forEachScreen([dir](Phone& p, const Screen& s, Platform platform) {
        p.w.advance(1.2);
        std::string name = std::string(platformName(platform)) + "_" + s.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        std::string error;
        EXPECT_TRUE(p.w.engine.screenshot(std::string(dir) + "/" + name + ".png", error)) << error;
    });
}

}  // namespace
}  // namespace pelora
