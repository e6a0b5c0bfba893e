/*
 * Cuts play_through.txt into a head, numbered steps and a tail, then joins pieces back into
 * scripts that can carry a killed game on to the bonus ending. The continuation is chosen by
 * asking the store how far the game got: NextStart answers for single keys, stepDone for whole
 * steps, and resumed filters a block that may be half done. The title's lines always go in front,
 * since a restarted program begins there. Marks that are out of order, nested or unclosed throw
 * std::runtime_error.
 */
#include "e2e/PlayScript.h"

#include <regex>
#include <sstream>
#include <stdexcept>

#include "puzzles/Catalogue.h"
#include "puzzles/CutInTable.h"
#include "support/GamePack.h"

namespace pelora::test {

PlayScript readPlayScript() {
    PlayScript p;
    std::istringstream in(readText(scriptsDir() + "play_through.txt"));
    const std::regex mark(R"(^# step (\d+):)");
    std::string* into = &p.head;
    bool inTail = false;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!inTail && std::regex_search(line, m, mark)) {
            // Step n must land at index n - 1, because the callers index by it: with two steps
            // read, the next mark has to say 3.
            if (std::stoi(m[1]) != int(p.steps.size()) + 1)
                throw std::runtime_error("play_through.txt: step marks out of order at '" + line + "'");
            // Growing the vector may move the earlier strings, so the pointer is set anew before
            // anything is written through it.
            p.steps.emplace_back();
            into = &p.steps.back();
        } else if (line.rfind("# the credits", 0) == 0) {
            // From here on step marks are plain text, and this line itself becomes the first of
            // the tail.
            inTail = true;
            into = &p.tail;
        }
        *into += line + "\n";
    }
    if (p.steps.size() != size_t(kPlayStepCount)) throw std::runtime_error("play_through.txt: not 34 steps");
    if (p.tail.empty()) throw std::runtime_error("play_through.txt: no '# the credits' after the last step");
    return p;
}

// Both ends count from 1 and are included; a first beyond last, such as 35 to 34 after the final
// step, gives an empty string.
std::string stepsFrom(const PlayScript& p, int first, int last) {
    std::string s;
    for (int n = first; n <= last; ++n) s += p.steps[n - 1];
    return s;
}

std::string throughTheOpenDoor() {
    // Ends in the credits scene, where the tail takes over, so callers append p.tail directly.
    return "# the front door, unlocked before the kill\n"
           "expect nokey PL00_BonusGame\n"
           "tap Btn_R00_R00Wall00_00\nwait 0.1\ntap Btn_R00_Door00_01\nwait 0.1\ntap Btn_R00_Door00_02\nwait 0.1\n"
           "expect shown R00_Door00_02\n"
           "tap Btn_R00_Door00_03\nwait 0.1\n"
           "expect shown R00_Door00_03\n"
           "wait 3\n"
           "expect scene PL00_CreditScene\n"
           "expect shown NomalEndObj\n";
}

std::string resumed(const std::string& block, const std::function<bool(const std::string&)>& stored) {
    static const std::regex skip(R"(^# resume: skip once (\S+) is stored$)");
    std::istringstream in(block);
    std::string out;
    bool inRegion = false, dropping = false;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, skip)) {
            if (inRegion) throw std::runtime_error("play_through.txt: resume marks nest at '" + line + "'");
            inRegion = true;
            // Decided once at the mark and kept for the whole region.
            dropping = stored(m[1]);
        } else if (line == "# resume: end") {
            if (!inRegion) throw std::runtime_error("play_through.txt: '# resume: end' without its mark");
            inRegion = false;
            dropping = false;
        } else if (line.rfind("#> ", 0) == 0) {
            // With the key stored, a region of "tap a" and "#> wait 1" yields just "wait 1";
            // without it, just "tap a".
            if (dropping) out += line.substr(3) + "\n";
        } else if (!dropping) {
            out += line + "\n";
        }
    }
    if (inRegion) throw std::runtime_error("play_through.txt: a resume mark is never ended");
    return out;
}

namespace {

// The store as the next start finds it: a cut-in that was started (its key stored) has its
// reward handed over at the start, as the game's start-up does.
struct NextStart {
    const Store& store;
    bool operator()(const std::string& key) const {
        if (store.GetInt(key) == 1) return true;
        // A row with reward R counts as PL00_R stored once its start key holds 1; rows without a
        // reward are passed over.
        for (const CutInRow& c : cutInRows())
            if (!c.reward.empty() && "PL00_" + std::string(c.reward) == key && store.GetInt(std::string(c.startKey)) == 1)
                return true;
        return false;
    }
};

bool stepDone(const PlayStep& step, const NextStart& stored) {
    // Every key must be there, so a step cut between two writes counts as not done.
    for (auto key : step.keys)
        if (!stored(std::string(key))) return false;
    return true;
}

// The title as it will show: the consent panel until it was answered, then new game on a store
// that never started one (nothing of a game is stored before it) and continue otherwise.
std::string titleLines(const Store& s) {
    std::string t = "# the title after the kill\nwait 3\nexpect scene PL00_TitleScene\n";
    // The default of -1 tells an unanswered question from a stored 0, which is an answer.
    if (s.GetInt("npa", -1) == -1) t += "expect shown GDPR_Popup\ntap OnUserClickAccept\nwait 0.1\n";
    else t += "expect hidden GDPR_Popup\n";
    t += s.GetInt("PL00_start") != 0 ? "tap loadbtn\n" : "tap startbtn\n";
    return t + "wait 20\nexpect scene PL00_GameScene\nexpect shown Room00\nexpect shown turnLBtn\nexpect hidden zoomDBtn\n";
}

// A piece of the tail, from the line that begins with `from` to its end.
std::string tailFrom(const PlayScript& p, const std::string& from) {
    size_t at = p.tail.find(from);
    if (at == std::string::npos) throw std::runtime_error("play_through.txt: no '" + from + "' in the tail");
    return p.tail.substr(at);
}

}  // namespace

std::string continuation(const PlayScript& p, const Store& store) {
    const NextStart stored{store};
    std::string rest;
    // The furthest point is tested first, because a store that got there may satisfy the later
    // tests too.
    if (stored("PL00_BonusEnd")) {
        // Both endings reached: the bonus stage again, every hat gone, the door straight out.
        std::string again = tailFrom(p, "# back to the title and on again");
        // The tail's own way back through the title is cut off, as titleLines already plays it.
        rest = again.substr(again.find("expect key PL00_BonusGame = 1"));
    } else if (stored("PL00_BonusGame")) {
        rest = resumed(tailFrom(p, "# the front door stays shut"), stored);
    } else if (stepDone(*playStep(kPlayStepCount), stored)) {
        rest = throughTheOpenDoor() + p.tail;
    } else {
        // Stops at the last step at the latest, because a finished last step took the branch
        // above.
        int n = 1;
        while (stepDone(*playStep(n), stored)) ++n;
        // For n = 12 this is step 12 filtered by the store, steps 13 to 34 as written, and the
        // tail.
        rest = resumed(p.steps[n - 1], stored) + stepsFrom(p, n + 1, kPlayStepCount) + p.tail;
    }
    return titleLines(store) + rest;
}

}  // namespace pelora::test
