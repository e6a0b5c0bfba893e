// One action, one save: the whole game by the play-through script's taps, in process, with
// every commit of the store watched. A kill can land between any two commits, so each commit
// must leave a store the game can be finished from: every item gained and not yet used in a
// slot, and nothing else there. And one frame (a tap, a delayed call, a cut-in's step) commits
// at most once: what it writes lands together or not at all.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Script.h"
#include "puzzles/ItemsInHand.h"
#include "support/GamePack.h"
#include "support/Runs.h"

namespace pelora {
namespace {

const std::string kScripts = test::scriptsDir();

// The 34 steps and the bonus stage up to the bonus ending, without the title's lines: the test
// starts in the game scene. What follows the bonus ending goes through the title and the loading
// scene, which this world does not have.
std::string gameScript() {
    std::ifstream in(kScripts + "play_through.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    size_t end = text.find("# back to the title and on again");
    return end == std::string::npos ? text : text.substr(0, end);
}

TEST(OneSavePerAction, EveryCommitOfTheWholeGameLeavesAFinishableStore) {
    test::World w(test::gameScene());
    // The credits scene fades in through the fade manager the loading scene leaves.
    w.loadContent();
    std::ofstream(w.dir.file("fade.json"))
        << R"({"objects": [{"name": "FadeManager", "persistent": true, "behaviours": [{"type": "FadeManager"}]}]})";
    w.engine.loadSceneFile(w.dir.file("fade.json"));
    w.step();
    w.startGame();
    w.advance(2.1);

    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(parseScript(gameScript(), lines, error)) << error;

    const ScriptLine* now = nullptr;
    int commitsThisFrame = 0, commits = 0, frames = 0, worstFrame = 0;
    std::string worstLine, faults;
    w.store.onCommit = [&](const Store& s) {
        ++commits;
        ++commitsThisFrame;
        if (std::string f = test::barFault(s); !f.empty() && faults.size() < 4000)
            faults += "after line " + std::to_string(now->number) + " (" + now->text + "): " + f + "\n";
    };
    for (const ScriptLine& line : lines) {
        now = &line;
        ScriptRunner runner(w.engine, {line}, "play_through.txt");
        for (;;) {
            ScriptRunner::State state = runner.tick();
            ASSERT_NE(state, ScriptRunner::State::Failed) << runner.failure();
            if (state == ScriptRunner::State::Done) break;
            commitsThisFrame = 0;
            w.step();
            ++frames;
            if (commitsThisFrame > worstFrame) {
                worstFrame = commitsThisFrame;
                worstLine = std::to_string(line.number) + " (" + line.text + ")";
            }
        }
    }
    w.store.onCommit = nullptr;
    EXPECT_EQ(w.store.GetInt("PL00_BonusEnd"), 1) << "the script should reach the bonus ending";
    EXPECT_EQ(faults, "");
    EXPECT_LE(worstFrame, 1) << "commits in one frame, at line " << worstLine;
    EXPECT_GT(commits, 60) << "every action saves";
    RecordProperty("commits", commits);
    RecordProperty("frames", frames);
}

}  // namespace
}  // namespace pelora
