#pragma once
// A game in progress for the item-use and cut-in tests: the real game scene and content, a
// store seeded with what the player has done and carries, input released, and the player's
// moves as real taps (open the view a hotspot lies on, select an item in the bar, tap).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "names/ClipTable.h"
#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "puzzles/PL00_ItemManager.h"
#include "support/GamePack.h"

namespace pelora::test {

inline std::string lowerCase(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The clip a sound operation plays, as the recorder names it.
inline std::string clipOf(std::string_view playOp) {
    for (const ClipEntry& e : clipTable())
        if (playOp == e.playOp) return lowerCase(e.clip);
    return "?" + std::string(playOp);
}

struct Seed {
    std::vector<std::pair<std::string, int>> keys;
    std::vector<std::string> bar;  // slot 0, 1, ...
};

class Play {
public:
    // dataDir: continue the store of an earlier game (a restart); empty: a fresh one.
    explicit Play(const Seed& seed = {}, const std::string& dataDir = "")
        : w(std::make_unique<World>(gameScene(Platform::Editor, dataDir))) {
        for (auto& [k, v] : seed.keys) w->store.SetInt(k, v);
        for (size_t s = 0; s < seed.bar.size(); ++s) w->store.SetString("PL00_item" + std::to_string(s), seed.bar[s]);
        w->store.Save();
        w->startGame();
        w->advance(2.1);
        startSounds = sounds();
        w->backend.recorder().clearHistory();
    }

    World& world() { return *w; }
    std::vector<std::string> startSounds;  // what sounded while the scene started
    PL00_GameObject& g() { return w->game(); }
    PL00_ItemManager& items() { return w->items(); }
    Store& store() { return w->store; }
    int key(const std::string& k) { return w->store.GetInt(k); }
    bool shown(const std::string& name) { return w->shown(name); }

    // Opens what the object lies on: a view at its level, or an item's close-up.
    void openFor(const std::string& object) {
        GameObject* parent = w->get(object).parent();
        ASSERT_NE(parent, nullptr) << object;
        std::string name = parent->name();
        if (name.rfind("Item_", 0) == 0) {
            items().visibleItemPanel(name);
        } else {
            const ViewEntry* v = findView(name);
            g().fadeInModule00(parent, "ZOOM0" + std::to_string(v && v->level > 0 ? v->level : 1));
        }
        w->step();
    }
    // Taps the item's slot (once selects it, twice opens its close-up).
    bool tapItem(const std::string& item) {
        GameObject* slot = items().slotOf(item);
        return slot && w->tap(slot->name());
    }
    bool tap(const std::string& name) { return w->tap(name); }
    // Opens the hotspot's view, selects the item ("" for none) and taps the hotspot.
    bool use(const std::string& item, const std::string& hotspot) {
        openFor(hotspot);
        if (!item.empty() && !tapItem(item)) return false;
        return tap(hotspot);
    }
    bool inBar(const std::string& item) { return items().slotOf(item) != nullptr; }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (auto& e : w->backend.recorder().history())
            if (e.kind == AudioEvent::Kind::Play && e.channelName != "SoundMusic") {
                std::string c = lowerCase(e.clip);
                if (c.size() > 4 && c.substr(c.size() - 4) == ".mp3") c.resize(c.size() - 4);
                out.push_back(c);
            }
        return out;
    }
    bool heard(std::string_view playOp) {
        auto s = sounds();
        return std::find(s.begin(), s.end(), clipOf(playOp)) != s.end();
    }
    void quiet() { w->backend.recorder().clearHistory(); }
    std::string picture(const std::string& name) {
        Image* img = w->get(name).image();
        return img && img->sprite ? lowerCase(img->sprite->name) : "";
    }
    std::string roomPicture(int room) {
        GameObject* r = room < int(g().roomObjects.size()) ? g().roomObjects[room] : nullptr;
        return r && r->image() && r->image()->sprite ? lowerCase(r->image()->sprite->name) : "";
    }
    // Back to the room through the back button, as the player would.
    void backToRoom() {
        for (int i = 0; i < 8 && w->shown("zoomDBtn"); ++i) {
            w->tap("zoomDBtn");
            w->step(2);
        }
    }
    std::string closeUp() { return items().selectItemPanel ? items().selectItemPanel->name() : ""; }
    void advance(double s) { w->advance(s); }
    void step(int n = 1) { w->step(n); }
    // A kill: the world goes without saving what was not saved.
    void kill() { w.reset(); }

private:
    std::unique_ptr<World> w;
};

}  // namespace pelora::test
