// The clue table of the content design (data/content/clues.json) and the locks' answers agree:
// what each clue view shows, read the way a player reads it off the lock's own pictures and
// buttons, is the answer the lock takes. And every lock view carries the controls its lock
// needs, where layout.json puts them, on the view the clue table names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "game/ViewTable.h"
#include "puzzles/LockPictures.h"
#include "puzzles/LockTable.h"

namespace pelora {
namespace {

using Json = nlohmann::json;
const std::string kContent = std::string(PELORA_SOURCE_DIR) + "/data/content/";

Json readJson(const std::string& name) {
    std::ifstream in(kContent + name);
    return Json::parse(in);
}

struct Design {
    Json clues = readJson("clues.json");
    Json layout = readJson("layout.json");

    const Json& clue(std::string_view lock) const { return clues.at("clues").at(std::string(lock)); }
    std::string viewOf(std::string_view lock) const {
        for (auto& [view, o] : clues.at("lockViews").items())
            if (o.at("lock") == lock) return view;
        return "";
    }
    // The lock's button marks, by button number.
    std::vector<std::string> buttons(std::string_view lock) const {
        return clues.at("lockViews").at(viewOf(lock)).value("buttons", std::vector<std::string>{});
    }
};

// Positions of pictures in a list, as the wheels count them.
std::vector<int> positions(const Json& shown, std::span<const std::string_view> list) {
    std::vector<int> out;
    for (auto& p : shown) {
        auto it = std::find(list.begin(), list.end(), p.get<std::string>());
        out.push_back(it == list.end() ? -1 : int(it - list.begin()));
    }
    return out;
}

std::vector<int> ints(std::span<const int> s) { return {s.begin(), s.end()}; }

// What a clue says, as the values the lock's input takes.
std::vector<int> readClue(const Design& d, std::string_view lock, size_t length) {
    const Json& c = d.clue(lock);
    if (c.contains("clock")) return c["clock"].get<std::vector<int>>();
    if (c.contains("dials")) return c["dials"].get<std::vector<int>>();
    if (c.contains("text")) {
        std::string t = c["text"];
        std::string letters;
        for (char ch : kShelf02Letters)
            if (ch != ',') letters += ch;
        std::vector<int> out;
        for (size_t k = 0; k < t.size(); ++k)
            out.push_back(lock == "Shelf02" && shelf02LetterWheel(int(k)) ? int(letters.find(t[k])) : t[k] - '0');
        return out;
    }
    if (c.contains("marks")) {
        auto marks = d.buttons(lock);
        std::vector<int> out;
        for (auto& m : c["marks"]) {
            auto it = std::find(marks.begin(), marks.end(), m.get<std::string>());
            out.push_back(it == marks.end() ? -1 : int(it - marks.begin()));
        }
        // Unfilled positions hold 0.
        while (out.size() < length) out.push_back(0);
        return out;
    }
    const LockPictureEntry* pictures = findLockPictures(lock);
    return pictures ? positions(c.at("pictures"), pictures->pictures) : std::vector<int>{};
}

TEST(LockClues, EachCluesShownAnswerIsTheLocksAnswer) {
    Design d;
    std::set<std::string> covered;
    auto check = [&](std::string_view lock, const std::vector<int>& answer) {
        SCOPED_TRACE(std::string(lock));
        covered.insert(std::string(lock));
        ASSERT_TRUE(d.clues["clues"].contains(std::string(lock)));
        EXPECT_EQ(readClue(d, lock, answer.size()), answer);
        for (auto& v : d.clue(lock).at("views")) EXPECT_NE(findView(v.get<std::string>()), nullptr) << v;
        EXPECT_FALSE(d.clue(lock).at("views").empty());
    };
    for (auto& e : wheelLocks()) check(e.name, ints(e.answer));
    for (auto& e : dialLocks()) check(e.name, ints(e.answer));
    for (auto& e : tapLocks()) check(e.name, ints(e.answer));
    check("Box02", ints(box02Answer()));
    check("Game00", ints(gameLampOrder()));
    // The keypad's clue is the number itself.
    covered.insert("Shelf03");
    EXPECT_EQ(d.clue("Shelf03").at("text"), std::string(kShelf03Answer));
    EXPECT_EQ(covered.size(), 16u);
    EXPECT_EQ(d.clues["clues"].size(), 16u) << "a clue for a lock the game does not have";
}

TEST(LockClues, AnEntryThatMustBeExactShowsEveryTapAndTheButtonsCanBeToldApart) {
    Design d;
    for (auto& e : tapLocks()) {
        SCOPED_TRACE(std::string(e.name));
        auto marks = d.buttons(e.name);
        EXPECT_EQ(marks.size(), size_t(e.buttons));
        EXPECT_EQ(std::set<std::string>(marks.begin(), marks.end()).size(), marks.size());
        if (e.exactTaps) EXPECT_EQ(d.clue(e.name).at("marks").size(), e.answer.size());
    }
}

// Every control of a lock lies on the lock's view: the naming rule's control and argument for
// each wheel, dial or button, and the enter button.
TEST(LockClues, EveryLockViewCarriesItsControlsAndImages) {
    Design d;
    const Json& spots = d.layout.at("spots");
    const Json& images = d.layout.at("lockImages");
    auto expectSpot = [&](const std::string& name, const std::string& view, std::string_view op, const Json& arg) {
        ASSERT_TRUE(spots.contains(name)) << name;
        EXPECT_EQ(spots[name].at("on"), view) << name;
        EXPECT_EQ(spots[name].at("op"), std::string(op)) << name;
        if (!arg.is_null()) EXPECT_EQ(spots[name].at("arg"), arg) << name;
    };
    auto expectImages = [&](const std::string& field, int count, const std::string& view) {
        for (int n = 0; n < count; ++n) {
            std::string name = field + "_" + std::to_string(n);
            ASSERT_TRUE(images.contains(name)) << name;
            EXPECT_EQ(images[name].at("on"), view) << name;
        }
        EXPECT_FALSE(images.contains(field + "_" + std::to_string(count))) << field;
    };
    for (auto& e : wheelLocks()) {
        std::string view = d.viewOf(e.name);
        for (int n = 0; n < e.wheels; ++n) expectSpot(std::string(e.control) + "_" + std::to_string(n), view, e.control, n);
        expectSpot(std::string(e.enter), view, e.enter, nullptr);
        expectImages("Image_" + std::string(e.name), e.wheels, view);
    }
    for (auto& e : dialLocks()) {
        std::string view = d.viewOf(e.name);
        for (int n = 0; n < e.dials; ++n) expectSpot(std::string(e.control) + "_" + std::to_string(n), view, e.control, n);
        expectSpot(std::string(e.enter), view, e.enter, nullptr);
        expectImages("Image_Rotate" + std::string(e.name), e.dials, view);
    }
    for (auto& e : tapLocks()) {
        std::string view = d.viewOf(e.name);
        for (int n = 0; n < e.buttons; ++n) expectSpot(std::string(e.control) + "_" + std::to_string(n), view, e.control, n);
        expectSpot(std::string(e.enter), view, e.enter, nullptr);
        expectImages("Image_" + std::string(e.name) + "Ct", int(e.answer.size()), view);
    }
    for (int n = 0; n < kBox02Pieces; ++n) expectSpot("Btn_R04_Box02Replace_" + std::to_string(n), "R04_Box02_01", "Btn_R04_Box02Replace", n);
    expectImages("Box02Array", kBox02Pieces, "R04_Box02_01");
    for (char digit : std::string("0123456789"))
        expectSpot(std::string("Btn_R03_Shelf03Num00_") + digit, "R03_Shelf03_03", "Btn_R03_Shelf03Num00", std::string(1, digit));
    expectSpot("Btn_R03_EnterShelf03", "R03_Shelf03_03", "Btn_R03_EnterShelf03", nullptr);
    EXPECT_EQ(images.at("NumShelf03Text").at("text").at("text"), "0");
    expectImages("Image_Game", 4, "R03_Game00_01");
}

}  // namespace
}  // namespace pelora
