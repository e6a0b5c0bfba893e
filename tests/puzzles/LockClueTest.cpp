// The clue table of the content design (data/content/clues.json) and the locks' answers agree:
// what each clue view shows, read the way a player reads it off the lock's own pictures and
// buttons, is the answer the lock takes. And every lock view carries the controls its lock
// needs, where layout.json puts them, on the view the clue table names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "names/ViewTable.h"
#include "names/LockPictures.h"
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
    Json pictures = readJson("pictures.json");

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

// One token of a clue (a lock picture, a button mark, a digit or letter) as the value the lock's
// input takes for it at position k.
int valueOf(const Design& d, std::string_view lock, const std::string& token, size_t k) {
    if (const LockPictureEntry* pictures = findLockPictures(lock); pictures && token.rfind("Button_", 0) == 0) {
        auto it = std::find(pictures->pictures.begin(), pictures->pictures.end(), token);
        return it == pictures->pictures.end() ? -1 : int(it - pictures->pictures.begin());
    }
    auto marks = d.buttons(lock);
    if (!marks.empty()) {
        auto it = std::find(marks.begin(), marks.end(), token);
        return it == marks.end() ? -1 : int(it - marks.begin());
    }
    if (token.size() != 1) return -1;
    if (lock == "Shelf02" && shelf02LetterWheel(int(k))) {
        std::string letters;
        for (char ch : kShelf02Letters)
            if (ch != ',') letters += ch;
        auto at = letters.find(token[0]);
        return at == std::string::npos ? -1 : int(at);
    }
    return token[0] - '0';
}

std::string colourOfLamp(const Json& pictures, const std::string& lamp) {
    std::string symbol = pictures.at("pictures").at(lamp).at("symbol");
    return symbol.substr(symbol.find(':') + 1);  // "lamp:#e74c3c"
}

// What a clue says, read the way its kind asks, as the values the lock's input takes.
std::vector<int> readClue(const Design& d, std::string_view lock, size_t length) {
    const Json& c = d.clue(lock);
    std::string kind = c.at("kind");
    const Json& view = d.clues.at("lockViews").at(d.viewOf(lock));
    std::vector<std::string> tokens;
    if (kind == "clock") return c.at("clock").get<std::vector<int>>();
    if (kind == "ranked") {
        // Each item goes to the position whose rank (dots, clock, colour, petals) it carries.
        const Json& ranks = view.at("ranks").at("values");
        tokens.assign(ranks.size(), "");
        for (auto& item : c.at("items")) {
            auto it = std::find(ranks.begin(), ranks.end(), item.at("rank"));
            if (it == ranks.end()) return {};
            std::string& slot = tokens[size_t(it - ranks.begin())];
            if (!slot.empty()) return {};  // two items for one position: no single answer
            slot = item.at("show");
        }
    } else if (kind == "sequence") {
        for (auto& t : c.contains("pictures") ? c["pictures"] : c.at("marks")) tokens.push_back(t);
    } else if (kind == "counts") {
        // The counts of each colour, in the order the lamps light or the lock's rings go.
        std::vector<std::string> order;
        if (c.at("orderFrom") == "lamps")
            for (auto& lamp : d.clue("Game00").at("pictures")) order.push_back(colourOfLamp(d.pictures, lamp));
        else
            order = view.at("ranks").at("values").get<std::vector<std::string>>();
        std::vector<int> out;
        for (auto& colour : order) {
            int count = -1;
            for (auto& g : c.at("groups"))
                if (g.at("colour") == colour) count = g.at("count");
            out.push_back(count);
        }
        return out;
    } else if (kind == "legend") {
        for (int n : c.at("counts"))
            for (auto& entry : view.at("legend"))
                if (entry[0] == n) tokens.push_back(entry[1]);
    } else if (kind == "receipt") {
        // Each cell of the keypad's display is labelled with one thing sold; it takes how many
        // times the receipt draws that thing. A thing on two lines, or on none, has no one count.
        std::vector<int> out;
        for (auto& tab : view.at("tabs")) {
            int count = -1, lines = 0;
            for (auto& row : c.at("rows"))
                if (row[0] == tab) count = row[1].get<int>(), ++lines;
            out.push_back(lines == 1 && count >= 0 && count <= 9 ? count : -1);
        }
        return out;
    } else if (kind == "lamps") {
        for (auto& t : c.at("pictures")) tokens.push_back(t);
    }
    std::vector<int> out;
    if (kind == "lamps") {
        auto pictures = findLockPictures(lock);
        return pictures ? positions(c.at("pictures"), pictures->pictures) : out;
    }
    for (size_t k = 0; k < tokens.size(); ++k) out.push_back(valueOf(d, lock, tokens[k], k));
    // Unfilled positions of a tap lock hold 0.
    if (!d.buttons(lock).empty())
        while (out.size() < length) out.push_back(0);
    return out;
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
    // The keypad takes the counts of the receipt as one number, one digit to a labelled cell,
    // and the receipt sells nothing its cells do not ask for.
    covered.insert("Shelf03");
    std::string code;
    for (int v : readClue(d, "Shelf03", 0)) code += v < 0 ? '?' : char('0' + v);
    EXPECT_EQ(code, std::string(kShelf03Answer));
    EXPECT_EQ(d.clue("Shelf03").at("rows").size(), d.clues.at("lockViews").at(d.viewOf("Shelf03")).at("tabs").size());
    // Every clue says, in words, where it is, what is seen and how the answer follows.
    for (auto& [lock, c] : d.clues.at("clues").items())
        for (const char* key : {"where", "sees", "follows"}) EXPECT_FALSE(c.value(key, "").empty()) << lock << " " << key;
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
        if (e.exactTaps) EXPECT_EQ(readClue(d, e.name, 0).size(), e.answer.size());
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
