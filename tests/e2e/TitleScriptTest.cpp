// The real pelora binary from its first scene, the title, on a fresh data folder: the intro, the
// consent question, a new game through the loading scene (the content pack over a file address)
// into the game scene with the input released and a pick-up saved; killed, started again on the
// same folders, continue leads back into the game scene with the progress.
#include <gtest/gtest.h>

#include "platform/Store.h"
#include "support/GamePack.h"
#include "support/Process.h"
#include "support/Runs.h"
#include "support/World.h"

namespace pelora {
namespace {

const std::string kScripts = std::string(PELORA_SOURCE_DIR) + "/tests/e2e/scripts/";

using test::tail;

TEST(TitleScript, FromAFreshFolderNewGameThenAfterAKillContinue) {
    test::TempDir dir;
    auto play = [&](const std::string& script) {
        return test::runPelora({"--headless", "--platform", "editor", "--lang", "en", "--data-dir", dir.file("data"),
                                "--cache-dir", dir.file("cache"), "--content-url", "file://" + test::gamePack() + "/",
                                "--script", kScripts + script});
    };
    auto first = play("title_new_game.txt");
    EXPECT_EQ(first.status, 137) << "the script ends with a kill\n" << tail(first.err);
    EXPECT_EQ(first.err.find("error:"), std::string::npos) << tail(first.err);

    auto second = play("title_continue.txt");
    EXPECT_EQ(second.status, 0) << tail(second.err);
    EXPECT_EQ(second.err.find("error:"), std::string::npos) << tail(second.err);

    Store store;
    ASSERT_TRUE(store.open(dir.file("data/store.sqlite")));
    EXPECT_EQ(store.GetInt("CachDel00"), 1);
    EXPECT_EQ(store.GetInt("StartInit"), 1);
    EXPECT_EQ(store.GetInt("StartInitATT"), 1) << "the second launch";
    EXPECT_EQ(store.GetInt("npa", -1), 0);
}

}  // namespace
}  // namespace pelora
