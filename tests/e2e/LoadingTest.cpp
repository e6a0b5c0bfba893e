// The real pelora binary from its first scene, the title, through a new game into the loading
// scene, which fetches the content (from the built pack over file://, or from nowhere) and either
// fades into the game scene or offers the way back to the title. Headless, the clock does not wait for a transfer, so a download over HTTP takes an
// unknown number of frames; that case is stepped to its end in tests/scenes/LoadingSceneTest.cpp.
#include <gtest/gtest.h>

#include "support/GamePack.h"
#include "support/HttpServer.h"
#include "support/Process.h"
#include "support/Runs.h"

namespace pelora {
namespace {

using test::tail;

class LoadingProgram : public ::testing::Test {
protected:
    test::ProcessResult play(const std::string& contentUrl, const std::string& script) {
        dir.write("script.txt", script);
        return test::play(dir.file("data"), dir.file("script.txt"), "editor", contentUrl);
    }
    test::TempDir dir;
};

// The way in: the title's intro (about 2.7 s), the consent question of a fresh folder, new game,
// and the title's 0.5 s fade; the loading scene has just begun.
const std::string kThroughTheTitle =
    "expect scene PL00_TitleScene\n"
    "wait 3\n"
    "tap OnUserClickAccept\n"
    "tap startbtn\n"
    "wait 0.6\n";

// A fresh data and cache folder: the content comes from the pack, not the cache.
TEST_F(LoadingProgram, FromAFreshDataFolderTheLoadingSceneOpensTheGame) {
    {
        auto r = play("file://" + test::gamePack() + "/",
                      kThroughTheTitle +
                      "expect scene LoadPeloraScene\n"
                      "wait 0.5\n"
                      "expect hidden NGPanel\n"
                      "wait 0.5\n"
                      "expect shown LoadText\n"
                      "wait 1.5\n"
                      "expect scene PL00_GameScene\n"
                      "wait 2.5\n"
                      "expect shown Room00\n"
                      "expect shown turnLBtn\n");
        EXPECT_EQ(r.status, 0) << tail(r.err);
        EXPECT_EQ(r.err.find("error:"), std::string::npos) << tail(r.err);
    }
}

TEST_F(LoadingProgram, WithNothingListeningNGPanelLeadsBackToTheFirstScene) {
    auto r = play("http://127.0.0.1:" + std::to_string(test::refusingLoopbackPort()) + "/",
                  kThroughTheTitle +
                  "wait 0.9\n"
                  "expect hidden NGPanel\n"
                  "wait 1\n"
                  "expect shown NGPanel\n"
                  "expect scene LoadPeloraScene\n"
                  "tap backEscapegames\n"
                  "expect log unload00\n"
                  "wait 1.3\n"
                  "expect hidden NGPanel\n"
                  "expect scene PL00_TitleScene\n");
    EXPECT_EQ(r.status, 0) << tail(r.err);
}

}  // namespace
}  // namespace pelora
