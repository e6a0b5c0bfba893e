// The pelora program as a person or a script starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "platform/Media.h"
#include "platform/Program.h"
#include "support/Process.h"
#include "support/World.h"

namespace pelora {
namespace {

const std::string kDemo = std::string(PELORA_TEST_DATA) + "/demo/demo.json";

// Each test gets its own temporary folder, and all runs within one test share it. A second play
// therefore starts on the store that the first one left, which the kill test relies on.
class ProgramTest : public ::testing::Test {
protected:
    // A headless run of the demo with a script, in this test's data folder.
    test::ProcessResult play(const std::string& script, std::vector<std::string> extra = {}) {
        // Each call overwrites the same file, so error messages in every run begin with script.txt
        // and its line number.
        dir.write("script.txt", script);
        std::vector<std::string> args = {"--headless", "--data-dir", dir.file("data"), "--cache-dir", dir.file("cache"),
                                         "--scene", kDemo, "--script", dir.file("script.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        return test::runPelora(args);
    }
    test::TempDir dir;
};

TEST_F(ProgramTest, HelpListsTheOptions) {
    auto r = test::runPelora({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* o : {"--content-url", "--data-dir", "--cache-dir", "--lang", "--platform", "--ads", "--window",
                          "--fullscreen", "--headless", "--script", "--scene", "--check-content", "--help"})
        EXPECT_NE(r.out.find(o), std::string::npos) << o;
}

TEST_F(ProgramTest, TheVersionIsPrintedAndOpensTheLog) {
    auto v = test::runPelora({"--version"});
    EXPECT_EQ(v.status, 0);
    // The whole output has to match, newline included, so an extra line or a missing line end
    // fails here.
    ASSERT_TRUE(std::regex_match(v.out, std::regex("pelora [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << v.out;
    // Without the newline, "pelora 1.2.3" can be looked up inside longer lines, both in the log
    // and on the error stream.
    std::string version = v.out.substr(0, v.out.size() - 1);
    auto r = play("wait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = test::readText(dir.file("data/pelora.log"));
    std::string first = log.substr(0, log.find('\n'));
    EXPECT_NE(first.find(version + " started"), std::string::npos) << first;
    EXPECT_NE(r.err.find(version + ": language"), std::string::npos) << r.err;
}

// One option table, two renderings: every option of --help is in the manual page, which man
// reads without a warning.
TEST_F(ProgramTest, TheManualPageListsEveryOptionOfTheHelp) {
    // The page and the help text come from direct calls in the test process, not from a run of the
    // binary.
    std::string page = manPage();
    std::istringstream help(usageText());
    std::string line;
    int options = 0;
    while (std::getline(help, line)) {
        if (line.rfind("  --", 0) != 0) continue;
        // For "  --lang X" the next space is at 8, so six characters from 2 give "--lang"; with no
        // space after the name, the rest of the line is taken.
        std::string name = line.substr(2, line.find(' ', 2) - 2);
        std::string roffName;
        // In roff a literal minus is written with a backslash, so --data-dir has to be searched
        // for as \-\-data\-dir.
        for (char c : name) roffName += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(".B " + roffName), std::string::npos) << name;
        ++options;
    }
    // Guards against a changed help layout that matches no line, which would let the loop pass
    // without checking anything.
    EXPECT_GT(options, 10);
    dir.write("pelora.6", page);
    // The -ww flag turns on all of groff's warnings and -z suppresses the formatted output, so an
    // empty error stream means the page raised none.
    auto man = test::runProcess({"groff", "-man", "-ww", "-z", dir.file("pelora.6")});
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
}

TEST_F(ProgramTest, BadUsageExitsTwoWithOneLine) {
    // Covers an unknown option, malformed or unsupported values, an option without its value, a
    // flag given one, numbers that are fractional, zero, not numeric or too large, and a directory
    // in place of a script file.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--window", "12"}, {"--window", "800by600"}, {"--ads", "always"},
        {"--platform", "amiga"}, {"--lang", "klingon"}, {"--script"}, {"--headless=yes"},
        {"--set", "downloadStallSeconds=2.5"}, {"--set", "downloadStallSeconds=0"},
        {"--set", "downloadConnectSeconds=forever"}, {"--set", "downloadConnectSeconds=1e9"},
        {"--headless", "--script", PELORA_SOURCE_DIR "/tests"},
    };
    for (auto& args : cases) {
        auto r = test::runPelora(args);
        EXPECT_EQ(r.status, 2) << args[0];
        // Exactly one line end: printing the whole usage text after the message would fail.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(ProgramTest, AScriptTapsThroughTheRealInputPath) {
    // The same button is tapped by name and then by position, and the stored count going from 1 to
    // 2 shows that both arrive. The x of 375 is the middle of the 750 pixel wide picture checked
    // below.
    auto r = play(
        "# the demo\n"
        "expect scene EngineDemo\n"
        "expect shown NextButton\n"
        "tap NextButton\n"
        "expect key demo.taps = 1\n"
        "expect log demo: tapped 1\n"
        "tap-at 375 1134   # the button again, by its place\n"
        "expect key demo.taps = 2\n"
        "wait 0.5\n"
        "screenshot " + dir.file("shot.png") + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::string error;
    // Stops the test on failure, since the width and height mean nothing if the picture could not
    // be read.
    ASSERT_TRUE(readPngPixels(dir.file("shot.png"), w, h, px, error)) << error;
    EXPECT_EQ(w, 750);
    EXPECT_EQ(h, 1334);
}

TEST_F(ProgramTest, AFailingLineNamesLineCommandAndReason) {
    struct Case {
        std::string script, expected;
    };
    const Case cases[] = {
        {"wait 0.1\ntap Nobody\n", "script.txt:2: tap Nobody: no active object Nobody"},
        {"expect key demo.taps = 5\n", "script.txt:1: expect key demo.taps = 5: demo.taps is not stored"},
        {"tap Label\n", "script.txt:1: tap Label: Label is not a button"},
        {"tap NextButtonText\n", "NextButtonText is not a button"},
        {"expect scene Elsewhere\n", "the scene is EngineDemo"},
        {"expect hidden NextButton\n", "NextButton is shown"},
        {"\n\njump 3\n", "script.txt:3: jump 3: unknown command 'jump'"},
        {"wait soon\n", "script.txt:1: wait soon: usage: wait SECONDS"},
        {"wait 1\nwait 1e12\n", "script.txt:2: wait 1e12: a wait lasts at most an hour (3600 seconds)"},
        {"wait 3601\n", "script.txt:1: wait 3601: a wait lasts at most an hour"},
    };
    for (const Case& c : cases) {
        auto r = play(c.script);
        // A failed script exits with 1, which keeps it apart from the 2 of bad usage.
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.script << " gave: " << r.err;
    }
}

TEST_F(ProgramTest, KillLosesNothingThatWasSaved) {
    // The demo saves each tap at once; the kill ends the process without the quit-time save.
    auto killed = play("tap NextButton\nkill\n");
    // 137 is 128 plus 9, the status a shell gives a process ended by SIGKILL.
    EXPECT_EQ(killed.status, 137);
    // This run must find the killed run's single tap; its own tap makes two, which the third run
    // then finds after a normal exit.
    auto after = play("expect key demo.taps = 1\ntap NextButton\n");
    EXPECT_EQ(after.status, 0) << after.err;
    auto again = play("expect key demo.taps = 2\n");
    EXPECT_EQ(again.status, 0) << again.err;
}

TEST_F(ProgramTest, ADamagedStoreIsMovedAsideAndTheGameGoesOn) {
    std::filesystem::create_directories(dir.file("data"));
    // 4096 bytes of x lack the SQLite header, so this cannot be opened as a database.
    dir.write("data/store.sqlite", std::string(4096, 'x'));
    auto r = play("tap NextButton\nexpect key demo.taps = 1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    bool kept = false;
    // The name has a varying end, so the file is found by its prefix. Comparing the content shows
    // that the damaged bytes were kept unchanged rather than replaced.
    for (auto& e : std::filesystem::directory_iterator(dir.file("data")))
        if (e.path().filename().string().rfind("store.sqlite.damaged-", 0) == 0) kept = test::readText(e.path()) == std::string(4096, 'x');
    EXPECT_TRUE(kept);
    EXPECT_NE(r.err.find("store.sqlite.damaged-"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, SceneDesignErrorsStopTheProgramWithOneMessage) {
    dir.write("bad.json", R"({"objects": [{"name": "Btn", "button": {"onClick": {"target": "Btn", "op": "go"}}}]})");
    dir.write("script.txt", "wait 1\n");
    // Started directly because play always passes the demo scene, and this run needs the faulty
    // one.
    auto r = test::runPelora({"--headless", "--data-dir", dir.file("data"), "--scene", dir.file("bad.json"), "--script",
                              dir.file("script.txt")});
    EXPECT_EQ(r.status, 1);
    // The message has to name both the scene file and the object, so that a designer can find the
    // place.
    EXPECT_NE(r.err.find("bad.json: object 'Btn':"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, WithoutADisplayTheWindowSaysHowToPlay) {
    // Naming the x11 driver keeps SDL from falling back to another one, which could open a window
    // without an X display.
    auto r = test::runPelora({"--data-dir", dir.file("data")}, {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"});
    EXPECT_EQ(r.status, 1);
    // The message must state the cause and offer two ways on, --headless and xvfb-run; each is
    // looked for separately, so the wording around them is free to change.
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos);
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos);
}

}  // namespace
}  // namespace pelora
