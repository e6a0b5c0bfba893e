// The real pelora binary's loading scene against a real web server on loopback (nginx serving
// the content pack), headless and in a window: the bar moves while the bundles arrive, and the
// game scene opens when they are in. Headless frames keep to real time while a transfer runs,
// so a script's waits cover the download.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GamePack.h"
#include "support/Nginx.h"
#include "support/Process.h"
#include "support/Runs.h"
#include "support/StallingServer.h"
#include "support/VirtualDisplay.h"

namespace pelora {
namespace {

using test::tail;
const std::string kLoadingScene = std::string(PELORA_SOURCE_DIR) + "/data/scenes/LoadPeloraScene.json";

std::vector<std::string> args(const test::TempDir& dir, const std::string& url) {
    return {"--platform", "editor", "--data-dir", dir.file("data"), "--cache-dir", dir.file("cache"), "--content-url",
            url, "--scene", kLoadingScene, "--script", dir.file("script.txt")};
}

TEST(LoadingHttpTest, OverHttpTheLoadingSceneFetchesThePackAndOpensTheGame) {
    test::NginxServer server(test::gamePack());
    test::TempDir dir;
    dir.write("script.txt",
              "expect scene LoadPeloraScene\n"
              "wait 4\n"
              "expect scene PL00_GameScene\n"
              "wait 2.5\n"
              "expect shown Room00\n"
              "expect shown turnLBtn\n");
    auto a = args(dir, server.url());
    a.insert(a.begin(), "--headless");
    auto r = test::runPelora(a);
    EXPECT_EQ(r.status, 0) << tail(r.err);
    EXPECT_EQ(r.err.find("error:"), std::string::npos) << tail(r.err);
}

// A slow server (nginx sends 2.5 MB a second, a pack of up to 20 MB then takes eight seconds,
// and the script leaves it four more for the start-up and a busy machine) keeps the bar in the
// middle for a while: the screenshot there shows the bar partly filled, and the game still opens
// at the end.
TEST(LoadingHttpTest, InAWindowTheBarShowsTheDownloadUnderWay) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    test::VirtualDisplay x;
    ASSERT_TRUE(x.ready());
    test::NginxServer::Options slow;
    slow.locations = "limit_rate 2500k;";
    test::NginxServer server(test::gamePack(), slow);
    test::TempDir dir;
    const std::string shot = dir.file("loading.png");
    dir.write("script.txt",
              "wait 2.2\n"
              "expect scene LoadPeloraScene\n"
              "expect shown LoadText\n"
              "screenshot " + shot + "\n"
              "wait 12\n"
              "expect scene PL00_GameScene\n");
    auto a = args(dir, server.url());
    a.insert(a.end(), {"--window", "450x800"});
    auto r = test::runPelora(a, x.environment());
    ASSERT_EQ(r.status, 0) << tail(r.err);
    test::Screenshot s = test::Screenshot::load(shot);
    EXPECT_EQ(s.w, 450);
    // The bar near the bottom: filled at its left end, not yet at its right end.
    auto filled = s.mean(50, 660, 30, 12), empty = s.mean(370, 660, 30, 12);
    EXPECT_GT(filled[0] + filled[1] + filled[2], empty[0] + empty[1] + empty[2] + 150);
}

// A server that stalls mid-bundle, or accepts and never answers: each bundle gives up after the
// stall limit (shortened here to a second), the loading scene shows its error panel, and neither
// the bundle cache nor the data folder keeps anything of the half-sent bundles.
TEST(LoadingHttpTest, AStalledServerEndsInTheErrorPanelWithNothingKept) {
    using Stall = test::StallingServer::Stall;
    for (Stall how : {Stall::MidBody, Stall::NeverAnswers}) {
        SCOPED_TRACE(how == Stall::MidBody ? "stops sending mid-bundle" : "never answers");
        test::StallingServer server(how);
        test::TempDir dir;
        dir.write("script.txt",
                  "expect scene LoadPeloraScene\n"
                  "wait 0.5\n"
                  "expect hidden NGPanel\n"
                  // the 1 s start, then each bundle in turn stalls for its second
                  "wait 15\n"
                  "expect shown NGPanel\n"
                  "expect scene LoadPeloraScene\n"
                  "expect log Operation too slow\n"
                  "tap backEscapegames\n"
                  "expect log unload00\n");
        auto a = args(dir, server.url());
        a.insert(a.begin(), {"--headless", "--set", "downloadStallSeconds=1", "--set", "downloadConnectSeconds=1"});
        auto r = test::runPelora(a);
        EXPECT_EQ(r.status, 0) << tail(r.err);
        EXPECT_GE(server.requests(), 2) << "the pictures and the sounds were asked for";
        for (const char* folder : {"cache", "data"})
            for (auto& e : std::filesystem::recursive_directory_iterator(dir.file(folder))) {
                const std::string name = e.path().filename().string();
                EXPECT_TRUE(e.is_directory() || name == "pelora.log" || name.rfind("store.sqlite", 0) == 0)
                    << "kept after the stall: " << e.path();
            }
    }
}

}  // namespace
}  // namespace pelora
