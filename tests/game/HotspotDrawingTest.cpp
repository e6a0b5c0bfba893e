// Every hotspot of the game scene lies over what the pack draws for it: the builder records
// where each picture draws the things hotspots stand for (drawn.json beside the pack), and here,
// in the generated game scene with its header, footer and item bar in place, every hotspot's
// rectangle covers its drawing and a tap at the drawing's centre reaches the hotspot. Within a
// view, the controls and displays of a lock and the clues drawn on it do not lie on one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

using Json = nlohmann::json;

Json readJson(const std::string& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

struct Box {
    double x, y, w, h;
};
Box boxOf(const Json& j) { return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>()}; }
std::string text(const Box& b) {
    return "[" + std::to_string(int(b.x)) + ", " + std::to_string(int(b.y)) + ", " + std::to_string(int(b.w)) + ", " +
           std::to_string(int(b.h)) + "]";
}
bool covers(const Box& outer, const Box& inner) {
    const double slack = 0.5;  // the drawn rectangles are rounded to a tenth of a pixel
    return outer.x <= inner.x + slack && outer.y <= inner.y + slack && outer.x + outer.w >= inner.x + inner.w - slack &&
           outer.y + outer.h >= inner.y + inner.h - slack;
}
bool overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Shows a room or view as the player would find it there, without the way there.
void show(test::World& w, const std::string& name) {
    if (name.rfind("Room", 0) == 0) {
        GameObject& room = *w.game().roomObjects.at(std::stoi(name.substr(4)));
        room.SetActive(true);
        Vec3 p = room.rect().localPosition();
        room.rect().setLocalPosition({0, p.y, 0});
        CanvasGroup& g = room.canvasGroup() ? *room.canvasGroup() : room.addCanvasGroup();
        g.alpha = 1, g.interactable = true, g.blocksRaycasts = true;
        w.step();
        return;
    }
    const ViewEntry* v = findView(name);
    ASSERT_NE(v, nullptr) << name;
    w.openView(name, "ZOOM0" + std::to_string(v->level ? v->level : 2));
    w.advance(1.5);
    EXPECT_TRUE(w.shown(name)) << name << " does not open";
}

void hide(test::World& w, const std::string& name) {
    GameObject& o = name.rfind("Room", 0) == 0 ? *w.game().roomObjects.at(std::stoi(name.substr(4))) : w.get(name);
    if (CanvasGroup* g = o.canvasGroup()) g->alpha = 0, g->interactable = false, g->blocksRaycasts = false;
    if (name.rfind("Room", 0) == 0 && name != "Room00") o.SetActive(false);
    w.step();
}

TEST(HotspotDrawing, EveryHotspotCoversItsDrawingAndATapAtItsCentreReachesIt) {
    Json drawn = readJson(test::gamePack() + "/drawn.json");
    Json layout = readJson(std::string(PELORA_SOURCE_DIR) + "/data/content/layout.json");
    std::map<std::string, std::vector<std::string>> byView;
    for (auto& [name, h] : drawn.at("hotspots").items()) byView[h.at("on")].push_back(name);
    ASSERT_GT(byView.size(), 80u);

    // An android phone: the banners lie in the header and the footer.
    test::World w(test::gameScene(Platform::Android));
    w.startGame();
    w.advance(3);  // the scene's own fade-in
    // The extra items of the bonus stage lie where they will be found.
    for (GameObject* b : w.game().extraItemButtons)
        if (b) b->SetActive(true);
    for (GameObject* l : w.game().lyingObjects)
        if (l) l->SetActive(true);
    // The native ad panels, shown on their walls, must leave every hotspot free.
    for (GameObject* p : w.game().NativePanel)
        if (p) p->SetActive(true);
    int checked = 0;
    for (auto& [view, spots] : byView) {
        show(w, view);
        for (const std::string& name : spots) {
            SCOPED_TRACE(name + " on " + view);
            const Json& h = drawn["hotspots"][name];
            Box spot = boxOf(layout["spots"][name]["box"]), art = boxOf(h["rect"]);
            EXPECT_TRUE(covers(spot, art)) << name << " " << text(spot) << " does not cover " << h["draws"] << " drawn at "
                                           << text(art);
            GameObject* o = w.engine.Find(name);
            if (!o) {
                ADD_FAILURE() << name << " is not in the scene";
                continue;
            }
            Vec2 centre{float(art.x + art.w / 2), float(1334 - (art.y + art.h / 2))};
            GameObject* target = w.engine.clickTarget(centre);
            EXPECT_EQ(target, o) << "a tap at the centre of " << h["draws"] << " (" << int(centre.x) << ", "
                                 << int(1334 - centre.y) << ") reaches " << (target ? target->name() : "nothing");
            Vec2 own;
            EXPECT_EQ(w.engine.tapRefusal(*o, own), "") << name;
            ++checked;
        }
        hide(w, view);
    }
    EXPECT_GT(checked, 200);
}

// A tap that opens a closer look must show something change: a closer look drawn as the very
// picture it was opened from looks like a tap that went nowhere, and the back button that then
// returns to the same picture looks dead (the back room's plant did both). So every closer look
// a hotspot opens is another picture than its view's, and the part the hotspot stands for is
// drawn there no smaller than on the view (the roaster's burner once came out at six tenths).
TEST(HotspotDrawing, ACloserLookATapOpensIsAnotherPictureWithThePartTappedNoSmaller) {
    Json drawn = readJson(test::gamePack() + "/drawn.json");
    Json layout = readJson(std::string(PELORA_SOURCE_DIR) + "/data/content/layout.json");
    test::World w(test::gameScene(Platform::Editor));
    w.startGame();
    auto png = [&](const std::string& view) -> std::shared_ptr<const Bytes> {
        GameObject* o = w.game().view(view);
        std::string error;
        return o && o->image() && o->image()->sprite ? o->image()->sprite->png->bytes(error) : nullptr;
    };
    int checked = 0;
    for (auto& [name, s] : layout.at("spots").items()) {
        if (name.rfind("Btn_", 0) != 0 || !s.contains("on")) continue;
        const std::string from = s.at("on"), to = name.substr(4);
        const ViewEntry *a = findView(from), *b = findView(to);
        if (!a || !b || b->level <= a->level || a->level < 2) continue;  // close-ups opened from a close-up
        SCOPED_TRACE(name + ": " + from + " -> " + to);
        auto pa = png(from), pb = png(to);
        ASSERT_TRUE(pa && pb);
        EXPECT_NE(*pa, *pb) << to << " is drawn as the very picture of " << from;
        if (s.contains("draws")) {
            const std::string part = s.at("draws");
            const Json &ma = drawn["pictures"][from], &mb = drawn["pictures"][to];
            if (ma.contains(part) && mb.contains(part))
                EXPECT_GE(boxOf(mb[part]).w, boxOf(ma[part]).w - 0.5)
                    << part << " is drawn smaller on " << to << " (" << text(boxOf(mb[part])) << ") than on " << from << " ("
                    << text(boxOf(ma[part])) << ")";
        }
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

// The controls and displays of a lock (its wheels, buttons, OK, the places of a tap lock) each
// have a place of their own, a control lying only over its own display; a clue drawn on a view
// covers none of them, nor the parts of the object the puzzle reads.
TEST(HotspotDrawing, LockControlsDisplaysAndCluesDoNotLieOnOneAnother) {
    Json drawn = readJson(test::gamePack() + "/drawn.json");
    Json layout = readJson(std::string(PELORA_SOURCE_DIR) + "/data/content/layout.json");
    std::set<std::string> controls, displays;
    for (auto& [name, s] : layout.at("spots").items())
        if (s.contains("op") && s.contains("box") && findView(s.at("on").get<std::string>())) controls.insert(name);
    for (auto& [name, _] : layout.at("lockImages").items()) displays.insert(name);
    for (auto& [picture, marks] : drawn.at("pictures").items()) {
        std::vector<std::pair<std::string, Box>> pieces, clues, parts;
        for (auto& [name, r] : marks.items()) {
            if (controls.count(name) || displays.count(name)) pieces.push_back({name, boxOf(r)});
            else if (name.rfind("clue:", 0) == 0) clues.push_back({name, boxOf(r)});
            else if (name.find('/') != std::string::npos && name.substr(name.find('/')) != "/body" &&
                     name.substr(name.find('/')) != "/inside")
                parts.push_back({name, boxOf(r)});
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const Box &a = pieces[i].second, &b = pieces[j].second;
                // A control lies over its own display: the same place, or the same element number
                // with the one inside the other (a sliding piece's control reaches where it slides).
                auto index = [](const std::string& n) { return n.substr(n.find_last_of('_') + 1); };
                bool same = (a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h) ||
                            (index(pieces[i].first) == index(pieces[j].first) && (covers(a, b) || covers(b, a)) &&
                             controls.count(pieces[i].first) != controls.count(pieces[j].first));
                EXPECT_TRUE(same || !overlap(a, b))
                    << picture << ": " << pieces[i].first << " " << text(a) << " lies on " << pieces[j].first << " " << text(b);
            }
        // What an opened object holds lies inside it.
        for (auto& [name, l] : layout.at("lying").items()) {
            if (l.at("on") != picture) continue;
            for (auto& [mark, r] : marks.items())
                if (mark.size() > 7 && mark.compare(mark.size() - 7, 7, "/inside") == 0)
                    EXPECT_TRUE(covers(boxOf(r), boxOf(l.at("box")))) << picture << ": " << name << " lies outside " << mark;
        }
        for (auto& [name, l] : layout.at("lying").items())  // the items lying there, pictures of their own
            if (l.at("on") == picture) parts.push_back({name, boxOf(l.at("box"))});
        for (auto& [clue, c] : clues) {
            for (auto& [name, b] : pieces) EXPECT_FALSE(overlap(c, b)) << picture << ": " << clue << " lies on " << name;
            for (auto& [name, b] : parts) EXPECT_FALSE(overlap(c, b)) << picture << ": " << clue << " lies on " << name;
        }
    }
}

// A native ad card hangs on a notice board its view draws for it, where it covers nothing the
// player needs (a hotspot, an item lying there, a clue or part of a lock) and lies clear of
// every button of the header and of the navigation, the camera's shutter included.
TEST(HotspotDrawing, EachNativeAdCardHangsOnItsNoticeBoardClearOfButtonsAndThings) {
    Json drawn = readJson(test::gamePack() + "/drawn.json");
    Json layout = readJson(std::string(PELORA_SOURCE_DIR) + "/data/content/layout.json");
    test::World w(test::gameScene(Platform::Android));
    w.startGame();
    w.advance(3);
    // Where an object lies on the canvas, from the top left as the layout gives it.
    auto placed = [](GameObject& o) {
        Rect l = o.rect().rect();
        Affine xf = o.rect().worldMatrix();
        Vec2 a = xf.apply({l.x, l.y}), b = xf.apply({l.x + l.w, l.y + l.h});
        double top = 1334 - std::max(a.y, b.y);
        return Box{std::min(a.x, b.x), top, std::abs(b.x - a.x), std::abs(b.y - a.y)};
    };
    ASSERT_EQ(layout.at("nativePanels").size(), 5u);
    for (auto& [name, card] : layout.at("nativePanels").items()) {
        const std::string on = card.at("on");
        SCOPED_TRACE(name + " on " + on);
        Box box = boxOf(card.at("box"));
        const Json& marks = drawn.at("pictures").at(on);
        ASSERT_TRUE(marks.contains("NoticeBoard")) << on << " draws no board for its card";
        EXPECT_TRUE(covers(boxOf(marks.at("NoticeBoard")), box)) << "the board does not reach round the card " << text(box);
        for (auto& [mark, r] : marks.items())
            if (mark != "NoticeBoard" && (mark.rfind("clue:", 0) == 0 || mark.find('/') != std::string::npos))
                EXPECT_FALSE(overlap(box, boxOf(r))) << "the card lies on " << mark;
        for (const char* group : {"spots", "lying", "overlays", "lockImages"})
            for (auto& [thing, o] : layout.at(group).items())
                if (o.at("on") == on) EXPECT_FALSE(overlap(box, boxOf(o.at("box")))) << "the card lies on " << thing;
        show(w, on);
        GameObject* panel = w.engine.Find(name);
        ASSERT_TRUE(panel && panel->visible()) << name << " does not show on its view";
        Box at = placed(*panel);
        EXPECT_TRUE(covers(at, box) && covers(box, at)) << name << " lies at " << text(at) << ", not at " << text(box);
        for (const char* button : {"MenuBtn", "CameraMenuBtn", "HintCameraBtn", "CompleteButton", "zoomDBtn", "turnLBtn", "turnRBtn"}) {
            auto all = w.engine.activeScene()->all(button);
            ASSERT_FALSE(all.empty()) << button;
            EXPECT_FALSE(overlap(at, placed(*all.front()))) << name << " lies on " << button << " at " << text(placed(*all.front()));
        }
        hide(w, on);
    }
}

// The furnishing of the rooms and walls (windows with their curtains and rails, lamps, pictures,
// shelves) keeps clear of the buttons over them: the header's, the back button over a wall and
// the turning arrows over a room.
TEST(HotspotDrawing, NoFurnishingLiesUnderAButton) {
    Json drawn = readJson(test::gamePack() + "/drawn.json");
    test::World w(test::gameScene(Platform::Android));
    w.startGame();
    w.advance(3);
    auto placed = [&](const char* name) {
        auto all = w.engine.activeScene()->all(name);
        EXPECT_FALSE(all.empty()) << name;
        Rect l = all.front()->rect().rect();
        Affine xf = all.front()->rect().worldMatrix();
        Vec2 a = xf.apply({l.x, l.y}), b = xf.apply({l.x + l.w, l.y + l.h});
        return Box{std::min(a.x, b.x), 1334 - std::max(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    };
    const std::map<std::string, Box> overRooms = {{"MenuBtn", placed("MenuBtn")}, {"CameraMenuBtn", placed("CameraMenuBtn")},
                                                  {"turnLBtn", placed("turnLBtn")}, {"turnRBtn", placed("turnRBtn")}};
    const std::map<std::string, Box> overWalls = {{"MenuBtn", placed("MenuBtn")}, {"CameraMenuBtn", placed("CameraMenuBtn")},
                                                  {"zoomDBtn", placed("zoomDBtn")}};
    int checked = 0;
    for (auto& [picture, marks] : drawn.at("pictures").items()) {
        bool room = picture.size() == 9 && (picture.rfind("room", 0) == 0 || picture.rfind("Room", 0) == 0);
        if (!room && picture.find("Wall") == std::string::npos) continue;
        for (auto& [mark, r] : marks.items()) {
            if (mark.rfind("furnishing:", 0) != 0) continue;
            ++checked;
            for (auto& [button, b] : room ? overRooms : overWalls)
                EXPECT_FALSE(overlap(boxOf(r), b)) << picture << ": a furnishing at " << text(boxOf(r)) << " lies under " << button;
        }
    }
    EXPECT_GT(checked, 100);
}

// A hat of the bonus stage lies on its room picture where its wall's shelf is drawn there, as
// it lies on that shelf on its wall: the lying picture's shadow on the plank, in every state of
// the room.
TEST(HotspotDrawing, EachHatLiesOnItsShelfOnTheRoomPictures) {
    Json drawn = readJson(test::gamePack() + "/drawn.json");
    Json layout = readJson(std::string(PELORA_SOURCE_DIR) + "/data/content/layout.json");
    ASSERT_EQ(layout.at("extraOnRooms").size(), 5u);
    for (auto& [item, o] : layout.at("extraOnRooms").items()) {
        Box hat = boxOf(o.at("box"));
        std::string room = o.at("on").get<std::string>().substr(4);  // "01"
        int pictures = 0;
        for (auto& [picture, marks] : drawn.at("pictures").items()) {
            if (picture.size() != 9 || (picture.compare(0, 6, "room" + room) && picture.compare(0, 6, "Room" + room))) continue;
            ++pictures;
            ASSERT_TRUE(marks.contains("Ledge")) << picture << " draws no shelf for " << item;
            Box ledge = boxOf(marks.at("Ledge"));
            EXPECT_NEAR(hat.y + hat.h * 0.84, ledge.y, 2) << item << " on " << picture;
            EXPECT_NEAR(hat.x + hat.w / 2, ledge.x + ledge.w / 2, 2) << item << " on " << picture;
        }
        EXPECT_GT(pictures, 0) << item;
    }
}

// What the game shows of an object agrees everywhere: once an object has changed (the box
// opened), the wall view and the room picture that show it lay its changed picture over
// themselves, from the moment it changes and again after a restart; until then they show none.
TEST(HotspotDrawing, AChangedObjectShowsChangedOnItsWallAndItsRoomAlsoAfterARestart) {
    const ObjectStateEntry& box = objectStates()[0];
    ASSERT_EQ(box.object, "R00_Box00");
    auto images = [](PL00_GameObject& g, const ObjectStateEntry& e) {
        std::vector<GameObject*> out;
        std::string own = "_" + std::string(e.object.substr(4));  // "_Door00", not "Room02Door00"
        for (GameObject* o : g.stateImages)
            if (o && o->name().size() > own.size() && o->name().compare(o->name().size() - own.size(), std::string::npos, own) == 0)
                out.push_back(o);
        return out;
    };
    test::World w(test::gameScene(Platform::Editor));
    {
        w.startGame();
        ASSERT_EQ(w.game().stateImages.size(), 86u);
        for (GameObject* o : w.game().stateImages) {
            ASSERT_NE(o, nullptr);
            EXPECT_FALSE(o->activeSelf()) << o->name();
            ASSERT_TRUE(o->image() && o->image()->sprite) << o->name() << " has no picture";
        }
        w.game().setBoolCheck(std::string(box.key), 1);
        auto shown = images(w.game(), box);
        ASSERT_EQ(shown.size(), 2u);
        for (GameObject* o : shown) EXPECT_TRUE(o->activeSelf()) << o->name();
        // A close-up that shows an object as well changes with it: the door's, the shelf's.
        struct Also {
            std::string_view object;
            std::vector<std::string> on;  // the views and room pictures its pictures lie on
        };
        const Also also[] = {{"R00_Door00", {"R00_R00Wall00_00", "Room00", "R00_Door00_01"}},
                             {"R03_Shelf02", {"R03_R03Wall00_00", "Room03", "R03_ShelfAll00_01"}},
                             {"R03_Plate01", {"R03_R03Wall00_00", "Room03", "R03_ShelfAll00_01"}},
                             {"R00_Plant01", {"R00_R00Wall00_00", "Room00", "R00_Plant00_01"}},
                             {"R01_Dog00", {"R01_R01Wall01_00", "Room01", "R01_Dog00_01"}},
                             {"R01_Dog01", {"R01_R01Wall01_00", "Room01", "R01_Dog00_01"}},
                             {"R02_Bear01", {"R02_R02Wall01_00", "Room02", "R02_Bear00_02"}},
                             {"R00_Door01", {"R00_R00Wall00_00", "Room00", "R00_Door00_01"}}};
        for (const Also& a : also) {
            SCOPED_TRACE(std::string(a.object));
            auto e = std::find_if(objectStates().begin(), objectStates().end(), [&](auto& s) { return s.object == a.object; });
            ASSERT_NE(e, objectStates().end());
            for (GameObject* o : images(w.game(), *e)) EXPECT_FALSE(o->activeSelf()) << o->name();
            w.game().setBoolCheck(std::string(e->key), 1);
            std::vector<std::string> on;
            for (GameObject* o : images(w.game(), *e)) {
                EXPECT_TRUE(o->activeSelf()) << o->name();
                on.push_back(o->parent()->name());
            }
            EXPECT_EQ(on, a.on);
        }
        // The dog fed twice lies down over its hungry look, on each picture that shows it.
        auto imagesOf = [&](std::string_view object) {
            return images(w.game(), *std::find_if(objectStates().begin(), objectStates().end(), [&](auto& s) { return s.object == object; }));
        };
        // So does a compartment opened over its look with the plate put in.
        const std::pair<const char*, const char*> over[] = {{"R01_Dog01", "R01_Dog00"}, {"R03_Shelf01", "R03_Plate01"}};
        for (auto [later, earlier] : over) {
            auto top = imagesOf(later), under = imagesOf(earlier);
            ASSERT_EQ(top.size(), under.size());
            for (size_t k = 0; k < top.size(); ++k) {
                EXPECT_EQ(top[k]->parent(), under[k]->parent());
                EXPECT_GT(top[k]->siblingIndex(), under[k]->siblingIndex()) << top[k]->name() << " lies under " << under[k]->name();
            }
        }
    }
    test::World again(test::gameScene(Platform::Editor, w.dataDir()));
    again.startGame();
    ASSERT_EQ(again.store.GetInt(std::string(box.key)), 1);
    for (GameObject* o : again.game().stateImages) {
        bool changed = o->name().find("_Box00") != std::string::npos || o->name().find("_Door00") != std::string::npos ||
                       o->name().find("_Shelf02") != std::string::npos || o->name().find("_Dog0") != std::string::npos ||
                       o->name().find("_Door01") != std::string::npos || o->name().find("_Bear01") != std::string::npos ||
                       o->name().find("_Plate01") != std::string::npos || o->name().find("_Plant01") != std::string::npos;
        EXPECT_EQ(o->activeSelf(), changed) << o->name();
    }
}

// A look that follows a pick-up changes as the item goes into the bar, not only after a restart:
// the scissors at the plant's foot are gone from its close-up and its wall once taken.
TEST(HotspotDrawing, ALookThatFollowsAPickUpChangesAsTheItemIsTaken) {
    test::World w(test::gameScene(Platform::Editor));
    w.startGame();
    w.advance(2.1);  // the scene's start-up
    w.openView("R00_Plant00_02", "ZOOM03");
    w.advance(1.5);
    auto shown = [&](const std::string& name) {
        for (GameObject* o : w.game().stateImages)
            if (o && o->name() == name) return o->activeSelf();
        ADD_FAILURE() << name << " is not among the state pictures";
        return false;
    };
    const char* gone[] = {"State_R00_Plant00_01_Plant01", "State_R00_R00Wall00_00_Plant01", "State_Room00_Plant01"};
    for (const char* s : gone) EXPECT_FALSE(shown(s)) << s;
    ASSERT_TRUE(w.tap("Btn_R00_Get_Scissors00_00"));
    w.advance(0.5);
    EXPECT_EQ(w.store.GetInt("PL00_Item_Scissors00_00"), 1);
    for (const char* s : gone) EXPECT_TRUE(shown(s)) << s;
}

// Screenshots of every room and view as the player finds it after the story: every item taken,
// every lock opened, every object changed (look at them as a whole, for what lies on what):
//   PELORA_VIEW_SHOTS=/tmp/shots pelora_tests --gtest_also_run_disabled_tests --gtest_filter='HotspotDrawing.*Sweep*'
TEST(HotspotDrawing, DISABLED_SweepOfEveryViewWithEverythingTakenAndOpened) {
    const char* dir = std::getenv("PELORA_VIEW_SHOTS");
    if (!dir) GTEST_SKIP() << "set PELORA_VIEW_SHOTS to a folder";
    std::filesystem::create_directories(dir);
    test::World w(test::gameScene(Platform::Android));
    for (auto& s : objectStates()) w.store.SetInt(std::string(s.key), 1);
    for (const char* k : {"PL00_Set_Item_Driver00_00", "PL00_Set_Item_SmallKey00_00"}) w.store.SetInt(k, 1);
    for (auto& p : pickUps()) w.store.SetInt("PL00_" + std::string(p.item), 1);
    w.store.Save();
    w.startGame();
    w.advance(3);
    auto shot = [&](const std::string& name) {
        w.step();
        std::string error;
        ASSERT_TRUE(w.engine.screenshot(std::string(dir) + "/" + name + ".png", error)) << error;
    };
    for (int r = 0; r < 6; ++r) {
        std::string room = "Room0" + std::to_string(r);
        show(w, room);
        shot(room);
        hide(w, room);
    }
    for (const ViewEntry& v : views()) {
        show(w, std::string(v.name));
        shot(std::string(v.name));
        hide(w, std::string(v.name));
    }
}

}  // namespace
}  // namespace pelora
