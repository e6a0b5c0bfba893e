// The whole game through the real pelora binary, headless, from a fresh data folder: the title
// and its consent panel, new game, the loading scene, the 34 steps by taps (locks by their
// controls, combinations on the item close-ups), the door cut-in, the credits, the bonus button,
// the five hats and the bonus ending (tests/e2e/scripts/play_through.txt).
//
// Then the same game killed after each of the 34 steps: the script is cut at the step's end, the
// program killed there, started again on the same data folder, continued from the title, and the
// rest of the script must still run to the bonus ending. The resumed run first checks that the
// store holds what every step before the kill wrote (from the catalogue) and nothing of the next.
// Killed after the last step (in the credits) or between the exit key and the credits, the next
// start is the main game again; the keyhole of the unlocked front door leads to the credits once
// more.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <sstream>

#include "e2e/PlayScript.h"
#include "puzzles/Catalogue.h"

namespace pelora {
namespace {

using test::tail;
using test::play;
using test::PlayScript;
using test::readPlayScript;
using test::stepsFrom;
using test::throughTheOpenDoor;

const std::string kScripts = test::scriptsDir();

// What the store must hold after step n, as the catalogue has it, and must not yet hold of
// the step after.
std::string storedAfter(int n) {
    std::string s = "# the store as step " + std::to_string(n) + " left it\n";
    for (int k = 1; k <= n; ++k)
        for (auto key : playStep(k)->keys) s += "expect key " + std::string(key) + " = 1\n";
    s += "expect key PL00_HintCt = " + std::to_string(playStep(n)->hintStep) + "\n";
    if (const PlayStep* next = playStep(n + 1))
        for (auto key : next->keys) s += "expect nokey " + std::string(key) + "\n";
    return s;
}

// The script and its catalogue agree: each step checks every key the catalogue says it writes,
// the hint step it ends on and the view it ends in.
TEST(PlayThrough, EachStepOfTheScriptChecksWhatTheCatalogueSaysItDoes) {
    PlayScript p = readPlayScript();
    int hint = 0;
    for (const PlayStep& step : playThrough()) {
        SCOPED_TRACE("step " + std::to_string(step.number) + ": " + std::string(step.action));
        const std::string& block = p.steps[step.number - 1];
        for (auto key : step.keys)
            EXPECT_NE(block.find("expect key " + std::string(key) + " = 1\n"), std::string::npos) << key;
        static const std::regex hintLine(R"(expect key PL00_HintCt = (\d+))");
        for (auto it = std::sregex_iterator(block.begin(), block.end(), hintLine); it != std::sregex_iterator(); ++it)
            hint = std::stoi((*it)[1]);
        EXPECT_EQ(hint, step.hintStep);
        EXPECT_NE(block.find("expect shown " + std::string(step.view) + "\n"), std::string::npos) << step.view;
    }
}

TEST(PlayThrough, TheWholeGameByTapsFromTheTitleToTheBonusEnding) {
    PlayScript p = readPlayScript();
    test::TempDir data;
    data.write("play.txt", test::readText(kScripts + "play_title_new.txt") + p.head +
                               stepsFrom(p, 1, kPlayStepCount) + p.tail);
    auto started = std::chrono::steady_clock::now();
    auto r = play(data.path(), data.file("play.txt"));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(r.status, 0) << tail(r.err);
    EXPECT_EQ(r.err.find("error:"), std::string::npos) << tail(r.err);
    RecordProperty("seconds", std::to_string(seconds));
}

// On a phone the banners show at the top and the bottom all through the game (the simulated
// networks fill every request): nothing the game needs may lie under them.
TEST(PlayThrough, OnAndroidWithBannersShownTheWholeGameIsStillPlayable) {
    PlayScript p = readPlayScript();
    test::TempDir data;
    data.write("play.txt", test::readText(kScripts + "play_title_new.txt") + "wait 0.5\nexpect shown AdBanner\n" +
                               p.head + stepsFrom(p, 1, kPlayStepCount) + p.tail);
    auto r = play(data.path(), data.file("play.txt"), "android");
    EXPECT_EQ(r.status, 0) << tail(r.err);
}

class KilledAfterStep : public testing::TestWithParam<int> {};

TEST_P(KilledAfterStep, AndContinuedFromTheTitleTheGameStillReachesItsEnd) {
    const int n = GetParam();
    PlayScript p = readPlayScript();
    test::TempDir data;

    data.write("killed.txt", test::readText(kScripts + "play_title_new.txt") + p.head + stepsFrom(p, 1, n) + "kill\n");
    auto killed = play(data.path(), data.file("killed.txt"));
    ASSERT_EQ(killed.status, 137) << "the run should reach the kill after step " << n << "\n" << tail(killed.err);

    // Killed in the credits, the next start is the main game again, with the key turned.
    std::string rest = n < kPlayStepCount ? stepsFrom(p, n + 1, kPlayStepCount) + p.tail : throughTheOpenDoor() + p.tail;
    data.write("resumed.txt", test::readText(kScripts + "play_title_continue.txt") + storedAfter(n) + rest);
    auto resumed = play(data.path(), data.file("resumed.txt"));
    EXPECT_EQ(resumed.status, 0) << tail(resumed.err);
    EXPECT_EQ(resumed.err.find("error:"), std::string::npos) << tail(resumed.err);
}

// The exit key is used and saved before the door cut-in; a kill during the cut-in or in the
// 1.4 s before the credits must not leave a house that never lets the player out.
TEST(PlayThrough, KilledBetweenTheExitKeyAndTheCreditsTheDoorStillLeadsOut) {
    PlayScript p = readPlayScript();
    const std::string& last = p.steps[kPlayStepCount - 1];
    for (const char* until : {"expect shown Movie_Door00_00\n", "expect shown Movie_Door00_01\n", "expect shown R00_Door00_03\n"}) {
        SCOPED_TRACE(until);
        size_t cut = last.find(until);
        ASSERT_NE(cut, std::string::npos);
        test::TempDir data;
        data.write("killed.txt", test::readText(kScripts + "play_title_new.txt") + p.head +
                                     stepsFrom(p, 1, kPlayStepCount - 1) + last.substr(0, cut + std::strlen(until)) + "kill\n");
        auto killed = play(data.path(), data.file("killed.txt"));
        ASSERT_EQ(killed.status, 137) << tail(killed.err);
        data.write("resumed.txt", test::readText(kScripts + "play_title_continue.txt") + storedAfter(kPlayStepCount) +
                                      throughTheOpenDoor() + p.tail);
        auto resumed = play(data.path(), data.file("resumed.txt"));
        EXPECT_EQ(resumed.status, 0) << tail(resumed.err);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayThrough, KilledAfterStep, testing::Range(1, kPlayStepCount + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace pelora
