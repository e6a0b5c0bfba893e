/*
 * Turns a test script's text into checked ScriptLine entries and then carries them out against a
 * running Engine. parseScript settles a line's command, argument count and number format, so run
 * indexes its arguments without checking them again. tick drives run: it keeps taking commands
 * until one sets waitFrame_ or waitUntil_, then returns so that the engine can update. Taps and
 * app events go into the engine's input queue, while expectations look at the scenes, the store or
 * the captured log at once. The first failure is kept in failure_ and ends the run.
 */
#include "platform/Script.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/Engine.h"

namespace pelora {
namespace {

struct CommandSpec {
    size_t minArgs, maxArgs;  // maxArgs 99: the rest of the line is one argument
    const char* usage;
};

// An "expect" command is listed under both of its words, as parseScript joins them for the lookup.
// A new command needs an entry here and a branch in ScriptRunner::run.
const std::map<std::string, CommandSpec> kCommands = {
    {"tap", {1, 1, "tap NAME"}},
    {"tap-item", {1, 1, "tap-item IDENTIFIER"}},
    {"tap-at", {2, 2, "tap-at X Y"}},
    {"wait", {1, 1, "wait SECONDS"}},
    {"expect key", {3, 99, "expect key KEY = VALUE"}},
    {"expect nokey", {1, 1, "expect nokey KEY"}},
    {"expect shown", {1, 1, "expect shown NAME"}},
    {"expect hidden", {1, 1, "expect hidden NAME"}},
    {"expect scene", {1, 1, "expect scene NAME"}},
    {"expect log", {1, 99, "expect log TEXT"}},
    {"pause", {0, 0, "pause"}},
    {"resume", {0, 0, "resume"}},
    {"low-memory", {0, 0, "low-memory"}},
    {"kill", {0, 0, "kill"}},
    {"screenshot", {1, 1, "screenshot FILE"}},
};

// A longer wait is a typing slip ("wait 1e12"), and the script would never end.
constexpr double kLongestWait = 3600;

// The '\r' is there for files with Windows line ends, since getline removes only the '\n'. Text
// that is all blanks gives an empty string.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The whole text has to be a number, so "12x" is refused. So are "nan", "inf" and values that
// overflow to infinity, such as "1e999".
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

}  // namespace

// Stops at the first bad line. Entries read before it are already in out, so the result must be
// checked before out is used.
bool parseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string line = raw;
        // A '#' that begins a word starts a comment ("expect log a#b" keeps its '#').
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.resize(i);
                break;
            }
        // Trimming after the comment is cut also removes the blanks before the '#', and a line
        // that held only a comment is then skipped as empty.
        line = trim(line);
        if (line.empty()) continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        ScriptLine l;
        l.number = number;
        l.text = line;
        l.command = w[0];
        size_t first = 1;
        // "expect" on its own stays one word, which is not in the table, so it is reported as an
        // unknown command.
        if (w[0] == "expect" && w.size() > 1) {
            l.command = "expect " + w[1];
            first = 2;
        }
        auto it = kCommands.find(l.command);
        if (it == kCommands.end()) {
            error = std::to_string(number) + ": " + line + ": unknown command '" + l.command + "'";
            return false;
        }
        const CommandSpec& spec = it->second;
        if (spec.maxArgs == 99) {
            // Free text: everything after the command word(s), as written.
            size_t pos = 0;
            // Steps over the command words in the line itself instead of joining w again, so runs
            // of blanks inside the free text survive.
            for (size_t k = 0; k < first; ++k) {
                pos = line.find_first_not_of(" \t", pos);
                pos = line.find_first_of(" \t", pos);
            }
            std::string rest = pos == std::string::npos ? "" : trim(line.substr(pos));
            if (l.command == "expect key") {
                // The first '=' splits key from value: "expect key a = b=c" gives key "a" and
                // value "b=c". The value may be empty, the key may not.
                auto eq = rest.find('=');
                std::string key = trim(rest.substr(0, eq == std::string::npos ? 0 : eq));
                if (eq == std::string::npos || key.empty() || key.find(' ') != std::string::npos) {
                    error = std::to_string(number) + ": " + line + ": usage: " + spec.usage;
                    return false;
                }
                l.args = {key, "=", trim(rest.substr(eq + 1))};
            } else {
                if (rest.empty()) {
                    error = std::to_string(number) + ": " + line + ": usage: " + spec.usage;
                    return false;
                }
                l.args = {rest};
            }
        } else {
            l.args.assign(w.begin() + long(first), w.end());
            if (l.args.size() < spec.minArgs || l.args.size() > spec.maxArgs) {
                error = std::to_string(number) + ": " + line + ": usage: " + spec.usage;
                return false;
            }
        }
        double d;
        // Tested before the general number check so that a long wait gets its own message: 3600
        // passes, 3601 does not.
        if (l.command == "wait" && parseNumber(l.args[0], d) && d > kLongestWait) {
            error = std::to_string(number) + ": " + line + ": a wait lasts at most an hour (" +
                    std::to_string(int(kLongestWait)) + " seconds)";
            return false;
        }
        if ((l.command == "wait" && (!parseNumber(l.args[0], d) || d < 0)) ||
            (l.command == "tap-at" && (!parseNumber(l.args[0], d) || !parseNumber(l.args[1], d)))) {
            error = std::to_string(number) + ": " + line + ": usage: " + spec.usage + " (numbers)";
            return false;
        }
        out.push_back(std::move(l));
    }
    return true;
}

ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptLine> lines, std::string name)
    : engine_(engine), lines_(std::move(lines)), name_(std::move(name)) {}

ScriptRunner::~ScriptRunner() = default;

// Returns false so that callers can report and leave in one statement.
bool ScriptRunner::fail(const ScriptLine& l, const std::string& why) {
    failure_ = name_ + ":" + std::to_string(l.number) + ": " + l.text + ": " + why;
    return false;
}

// A failed runner keeps answering Failed. A script that ends in a tap is Done only on the
// following tick, after the frame that handles the tap.
ScriptRunner::State ScriptRunner::tick() {
    if (!failure_.empty()) return State::Failed;
    if (waitFrame_) {
        waitFrame_ = false;  // the frame that handled the input has run
    }
    if (waitUntil_ >= 0) {
        // The small margin keeps rounding in the summed frame times from costing one more frame.
        if (engine_.time().unscaledTime + 1e-9 < waitUntil_) return State::Running;
        waitUntil_ = -1;
    }
    while (next_ < lines_.size()) {
        // next_ moves on before the command runs, so the tick after a wait starts with the
        // following command.
        const ScriptLine& l = lines_[next_++];
        if (!run(l)) return State::Failed;
        if (waitFrame_ || waitUntil_ >= 0) return State::Running;
    }
    return State::Done;
}

// Searches depth first, the active scene before the persistent one, and the first match wins. An
// inactive object rules out everything below it. Names are compared without regard to case.
GameObject* ScriptRunner::defaultItemSlot(const std::string& id) const {
    auto lower = [](std::string s) {
        for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string want = lower(id);
    GameObject* found = nullptr;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (found || !o.activeSelf()) return;
        if (o.button() && o.image() && o.image()->sprite && lower(o.image()->sprite->name) == want && o.visible()) {
            found = &o;
            return;
        }
        for (auto& c : o.children()) walk(*c);
    };
    if (Scene* s = engine_.activeScene())
        for (auto& r : s->roots()) walk(*r);
    for (auto& r : engine_.persistentScene().roots()) walk(*r);
    return found;
}

bool ScriptRunner::tapObject(const ScriptLine& l, GameObject* o, const std::string& what) {
    if (!o) return fail(l, "no active object " + what);
    if (!o->visible()) return fail(l, what + " is hidden");
    if (!o->button() && !o->slider()) return fail(l, what + " is not a button");
    Vec2 centre;
    // An empty answer means the tap can go ahead; centre is then the point used for both pointer
    // events.
    if (std::string why = engine_.tapRefusal(*o, centre); !why.empty()) return fail(l, what + " " + why);
    if (o->button() && (!o->button()->interactable || !o->groupInteractable()))
        return fail(l, what + " is not interactable");
    engine_.queueInput({InputEvent::Kind::PointerDown, centre});
    engine_.queueInput({InputEvent::Kind::PointerUp, centre});
    waitFrame_ = true;
    return true;
}

bool ScriptRunner::run(const ScriptLine& l) {
    const std::string& c = l.command;
    const auto& a = l.args;
    if (c == "tap") return tapObject(l, engine_.Find(a[0]), a[0]);
    if (c == "tap-item") {
        GameObject* slot = itemSlot ? itemSlot(a[0]) : defaultItemSlot(a[0]);
        if (!slot) return fail(l, "no item-bar slot shows " + a[0]);
        return tapObject(l, slot, "the slot of " + a[0] + " ('" + slot->name() + "')");
    }
    if (c == "tap-at") {
        double x, y;
        parseNumber(a[0], x);
        parseNumber(a[1], y);
        if (x < 0 || y < 0 || x > kCanvasWidth || y > kCanvasHeight)
            return fail(l, "outside the 750 x 1334 canvas");
        Vec2 p{float(x), float(kCanvasHeight - y)};  // scripts count from the top left, as screenshots do
        engine_.queueInput({InputEvent::Kind::PointerDown, p});
        engine_.queueInput({InputEvent::Kind::PointerUp, p});
        waitFrame_ = true;
        return true;
    }
    if (c == "wait") {
        double s;
        parseNumber(a[0], s);
        // "wait 0" still gives up one frame, because waitUntil_ is then no longer negative.
        waitUntil_ = engine_.time().unscaledTime + s;
        return true;
    }
    if (c == "expect key") {
        Store& st = engine_.store();
        const std::string& key = a[0];
        const std::string& want = a[2];
        if (!st.HasKey(key)) return fail(l, key + " is not stored");
        std::string have = st.text(key);
        bool ok = have == want;
        // Stored numbers may be written differently in the script: an int 1 matches "1.0". The
        // tolerance is 1e-6 up to a size of 1 and grows beyond it, so 1000 allows 0.001. Stored
        // strings must match exactly.
        if (!ok && st.typeOf(key) != Store::Type::String) {
            double w, h;
            ok = parseNumber(want, w) && parseNumber(have, h) && std::fabs(w - h) <= 1e-6 * std::max(1.0, std::fabs(w));
        }
        return ok ? true : fail(l, key + " is " + have + ", expected " + want);
    }
    if (c == "expect nokey")
        return engine_.store().HasKey(a[0]) ? fail(l, a[0] + " is stored (" + engine_.store().text(a[0]) + ")") : true;
    if (c == "expect shown") {
        GameObject* o = engine_.Find(a[0]);
        if (!o) return fail(l, "no active object " + a[0]);
        return o->visible() ? true : fail(l, a[0] + " is faded out (alpha 0)");
    }
    if (c == "expect hidden") {
        GameObject* o = engine_.Find(a[0]);
        // An object that Find does not return counts as hidden, whereas "expect shown" fails for
        // it.
        return o && o->visible() ? fail(l, a[0] + " is shown") : true;
    }
    if (c == "expect scene") {
        std::string have = engine_.activeScene() ? engine_.activeScene()->name() : "(none)";
        return have == a[0] ? true : fail(l, "the scene is " + have);
    }
    // Like the other expectations this looks once and does not wait, so a script needs a "wait"
    // first for something that takes time.
    if (c == "expect log") return log_.contains(a[0]) ? true : fail(l, "no log line contains it");
    if (c == "pause" || c == "resume" || c == "low-memory") {
        auto kind = c == "pause" ? InputEvent::Kind::Pause : c == "resume" ? InputEvent::Kind::Resume : InputEvent::Kind::LowMemory;
        engine_.queueInput({kind, {}});
        waitFrame_ = true;
        return true;
    }
    if (c == "kill") {
        // As a crash would: nothing saved, nothing flushed beyond what is already written.
        _exit(137);
    }
    if (c == "screenshot") {
        std::string error;
        // Taken during the tick, before the coming engine update, and the next command follows in
        // the same tick.
        if (!engine_.screenshot(a[0], error)) return fail(l, error);
        Log("screenshot " + a[0]);
        return true;
    }
    return fail(l, "unknown command");
}

}  // namespace pelora
