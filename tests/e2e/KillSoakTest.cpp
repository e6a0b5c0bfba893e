// The whole game through the real pelora binary, killed from outside with SIGKILL at random
// moments (mid-frame, mid-commit, in the title, the loading scene, a cut-in or the credits) and
// continued from the title, again and again until it reaches the bonus ending. After each kill:
// the store opens as it is, the item bar agrees with the progress keys, and no saved key went
// back; then the continuation, built from the store and the play-through script's resume
// marks, must play the game on to its end.
//
// The kill moments come from a seed (printed; PELORA_KILL_SOAK_SEED chooses one), drawn over the
// length of an unkilled game on this machine, so a seed repeats the same delays (the moments they
// hit vary a little with the load of the machine).
//
// Besides, one kill right after each resume mark's key is stored, to show that each of the
// script's continuations from inside a step plays.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <sstream>

#include "e2e/PlayScript.h"
#include "platform/Log.h"
#include "puzzles/Catalogue.h"
#include "puzzles/ItemsInHand.h"
#include "scenes/PL00_TitleManager.h"
#include "support/World.h"

namespace pelora {
namespace {

using test::PlayScript;

constexpr int kShards = 5;
constexpr int kKillsPerShard = 42;
// A game killed this often is then left to run to its end.
constexpr int kMaxKillsPerGame = 12;

std::string storePath(const std::string& dataDir) { return dataDir + "/store.sqlite"; }

std::string newGameScript(const PlayScript& p) {
    return test::readText(test::scriptsDir() + "play_title_new.txt") + p.head +
           test::stepsFrom(p, 1, kPlayStepCount) + p.tail;
}

struct KilledRun {
    int status = -1;  // exit status, or 128 + signal
    bool killed = false;
    double seconds = 0;
};

// The binary on a script, killed with SIGKILL after `after` seconds unless it ended before.
KilledRun runKilledAfter(const std::string& dataDir, const std::string& script, double after) {
    std::vector<std::string> argv = {PELORA_BINARY};
    for (auto& a : test::playArgs(dataDir, script)) argv.push_back(a);
    argv.insert(argv.end(), {"--cache-dir", dataDir + "/cache"});
    const std::string errFile = dataDir + "/stderr.txt";
    auto started = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int out = open("/dev/null", O_WRONLY);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    KilledRun r;
    // Waits on the process itself, so the kill lands at its moment and not at a polling step.
    int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0 && after < 1e6) {
        struct pollfd w = {fd, POLLIN, 0};
        struct timespec t = {time_t(after), long((after - double(time_t(after))) * 1e9)};
        if (ppoll(&w, 1, &t, nullptr) == 0) r.killed = kill(pid, SIGKILL) == 0;
    } else if (after < 1e6) {
        // Without pidfd, the same by short steps.
        auto ended = [pid] {
            siginfo_t info{};
            return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
        };
        while (!ended() && std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() < after)
            usleep(200);
        if (!ended()) r.killed = kill(pid, SIGKILL) == 0;
    }
    if (fd >= 0) close(fd);
    int st = 0;
    waitpid(pid, &st, 0);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    // A run that ended by itself just as the kill was sent is not a kill.
    if (r.killed && !(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL)) r.killed = false;
    return r;
}

// The game's keys as a killed run left them: type and value of every key the title's reset
// knows (items, uses, locks, the bar, the album, counters, the bonus stage), and the consent.
// Not "isPeloraStatus": it says where the player is (1 in the game, 2 in the credits).
using Snapshot = std::map<std::string, std::pair<Store::Type, std::string>>;

Snapshot snapshot(const Store& s) {
    Snapshot out;
    for (const std::string& key : PL00_TitleManager::savedGameKeys())
        if (s.HasKey(key)) out[key] = {s.typeOf(key), s.text(key)};
    for (const char* key : {"npa", "StartInit"})
        if (s.HasKey(key)) out[key] = {s.typeOf(key), s.text(key)};
    return out;
}

bool isSlotKey(const std::string& key) { return key.rfind("PL00_item", 0) == 0 && key.size() == 10; }

// "Went back", within one game (no new game is started over it): a saved key is gone, or a
// number became smaller. Flags only ever go from absent to 1, the hint milestone and the
// counters only grow. The bar's slot keys are exempt: items leave the bar when used, and
// barFault checks the bar against the progress keys instead.
std::string wentBack(const Snapshot& before, const Snapshot& after) {
    std::string why;
    for (const auto& [key, was] : before) {
        if (isSlotKey(key)) continue;
        auto now = after.find(key);
        if (now == after.end()) {
            why += key + " (" + was.second + ") is gone; ";
        } else if (was.first == Store::Type::Int && now->second.first == Store::Type::Int &&
                   std::stol(now->second.second) < std::stol(was.second)) {
            why += key + " went from " + was.second + " to " + now->second.second + "; ";
        } else if (was.first != now->second.first) {
            why += key + " changed its type; ";
        }
    }
    return why;
}

std::uint64_t soakSeed() {
    static const std::uint64_t seed = [] {
        if (const char* s = std::getenv("PELORA_KILL_SOAK_SEED"); s && *s) return std::uint64_t(std::strtoull(s, nullptr, 10));
        return std::uint64_t(std::random_device{}()) << 16 ^ std::uint64_t(std::random_device{}());
    }();
    return seed;
}

struct Figures {
    int kills = 0, games = 0, unfinishable = 0;
    std::string failures;
};

// After a kill: the store opens, the bar agrees with the keys, nothing went back. Returns the
// continuation, or "" with the failure noted.
std::string checkAndContinue(const PlayScript& p, const std::string& dataDir, Snapshot& last, std::string& failure) {
    LogCapture quiet;  // the store's own lines about opening
    Store s;
    if (!s.open(storePath(dataDir)) || !s.movedAside().empty())
        return failure = "the store does not open as it is", "";
    if (std::string f = test::barFault(s); !f.empty()) failure += "the bar: " + f;
    Snapshot now = snapshot(s);
    if (std::string f = wentBack(last, now); !f.empty()) failure += "went back: " + f;
    last = std::move(now);
    return failure.empty() ? test::continuation(p, s) : "";
}

class KillSoak : public testing::TestWithParam<int> {};

TEST_P(KillSoak, KilledAtRandomMomentsEveryGameStillReachesTheBonusEnding) {
    const int shard = GetParam();
    const std::uint64_t seed = soakSeed() + std::uint64_t(shard);
    std::cout << "kill soak: seed " << soakSeed() << " (PELORA_KILL_SOAK_SEED), shard " << shard << std::endl;
    RecordProperty("seed", std::to_string(soakSeed()));
    std::mt19937_64 rng(seed);
    const PlayScript p = test::readPlayScript();
    auto started = std::chrono::steady_clock::now();

    // An unkilled game first: it must end, and its length (and that of the title and the loading
    // scene alone) gives the range the kill moments come from.
    test::TempDir ref;
    ref.write("play.txt", newGameScript(p));
    KilledRun whole = runKilledAfter(ref.path(), ref.file("play.txt"), 1e9);
    ASSERT_EQ(whole.status, 0) << test::tail(test::readText(ref.file("stderr.txt")));
    test::TempDir title;
    title.write("title.txt", test::readText(test::scriptsDir() + "play_title_new.txt"));
    const double startUp = runKilledAfter(title.path(), title.file("title.txt"), 1e9).seconds;

    double full = whole.seconds;
    Figures f;
    while (f.kills < kKillsPerShard) {
        ++f.games;
        test::TempDir data;
        Snapshot last;
        std::string script = newGameScript(p);
        // About how long the next run will take: the start-up and what is left of the game.
        double length = full;
        for (int round = 0;; ++round) {
            const std::string file = data.file("run" + std::to_string(round) + ".txt");
            data.write("run" + std::to_string(round) + ".txt", script);
            // A continuation a little beyond its expected end, so that a game also ends by itself.
            const double at = std::uniform_real_distribution<double>(0, (round ? 1.25 : 1.0) * length)(rng);
            length = startUp + std::max(0.0, length - at);
            KilledRun r = runKilledAfter(data.path(), file, round < kMaxKillsPerGame ? at : 1e9);
            // The machine's load changes as other tests come and go: a whole game that ended
            // before its kill says how long one takes now.
            if (round == 0 && !r.killed) full = r.seconds;
            std::string failure;
            if (r.killed) {
                ++f.kills;
                script = checkAndContinue(p, data.path(), last, failure);
            } else if (r.status != 0) {
                failure = "the run ended with status " + std::to_string(r.status) + ":\n" +
                          test::tail(test::readText(data.file("stderr.txt")), 1500);
            }
            if (!failure.empty()) {
                ++f.unfinishable;
                if (f.failures.size() < 6000)
                    f.failures += "game " + std::to_string(f.games) + ", run " + std::to_string(round) +
                                  " (killed " + (r.killed ? "at " + std::to_string(at) + " s" : std::string("never")) +
                                  "): " + failure + "\n";
            }
            if (!r.killed || !failure.empty()) break;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "kill soak shard " << shard << ": " << f.kills << " kills in " << f.games << " games, "
              << f.unfinishable << " unfinishable, " << seconds << " s (an unkilled game " << whole.seconds << " s)"
              << std::endl;
    RecordProperty("kills", f.kills);
    RecordProperty("games", f.games);
    RecordProperty("unfinishable", f.unfinishable);
    EXPECT_EQ(f.unfinishable, 0) << "seed " << soakSeed() << ", shard " << shard << "\n" << f.failures;
}

INSTANTIATE_TEST_SUITE_P(PlayThrough, KillSoak, testing::Range(0, kShards),
                         [](const testing::TestParamInfo<int>& info) { return "Shard" + std::to_string(info.param); });

// ---- one kill after each resume mark's key ----

struct Mark {
    std::string key;
    size_t cut;  // the end of the script's first line that checks the key, after the mark
};

std::vector<Mark> resumeMarks() {
    const std::string script = newGameScript(test::readPlayScript());
    std::vector<Mark> marks;
    static const std::regex mark(R"(# resume: skip once (\S+) is stored\n)");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), mark); it != std::sregex_iterator(); ++it) {
        std::string key = (*it)[1];
        bool seen = false;
        for (const Mark& m : marks) seen = seen || m.key == key;
        size_t check = script.find("expect key " + key + " = 1\n", size_t(it->position()));
        if (seen || check == std::string::npos) continue;
        marks.push_back({key, script.find('\n', check) + 1});
    }
    return marks;
}

void PrintTo(const Mark& m, std::ostream* os) { *os << m.key; }

class KilledAfterAMarkedAction : public testing::TestWithParam<Mark> {};

TEST_P(KilledAfterAMarkedAction, TheContinuationFromTheStorePlaysOnToTheBonusEnding) {
    const Mark& m = GetParam();
    const PlayScript p = test::readPlayScript();
    test::TempDir data;
    data.write("killed.txt", newGameScript(p).substr(0, m.cut) + "kill\n");
    auto killed = test::play(data.path(), data.file("killed.txt"));
    ASSERT_EQ(killed.status, 137) << test::tail(killed.err);
    Snapshot last;
    std::string failure;
    std::string rest = checkAndContinue(p, data.path(), last, failure);
    ASSERT_EQ(failure, "");
    data.write("resumed.txt", rest);
    auto resumed = test::play(data.path(), data.file("resumed.txt"));
    EXPECT_EQ(resumed.status, 0) << test::tail(resumed.err);
    EXPECT_EQ(resumed.err.find("error:"), std::string::npos) << test::tail(resumed.err);
}

INSTANTIATE_TEST_SUITE_P(PlayThrough, KilledAfterAMarkedAction, testing::ValuesIn(resumeMarks()),
                         [](const testing::TestParamInfo<Mark>& info) { return info.param.key; });

}  // namespace
}  // namespace pelora
