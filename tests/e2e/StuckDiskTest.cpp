// The real pelora binary with its data folder on a disk that fills up or turns read-only: the
// saved game is neither moved aside nor replaced by a new one. The player continues it, reads
// that progress cannot be saved, plays on, and once the disk takes writes again the game saved
// before is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GamePack.h"
#include "support/Process.h"
#include "support/Runs.h"
#include "support/SmallDisk.h"

namespace pelora {
namespace {

const std::string kScripts = test::scriptsDir();

using test::tail;

// Each tap is followed by a short wait before the next one. The closing line checks the stored
// key, so the run itself confirms the pick-up.
const std::string kPickUpTheScissors =
    "tap Btn_R00_R00Wall00_00\nwait 0.1\n"
    "tap Btn_R00_Plant00_01\nwait 0.1\n"
    "tap Btn_R00_Plant00_02\nwait 0.1\n"
    "tap Btn_R00_Get_Scissors00_00\nwait 0.1\n"
    "expect key PL00_Item_Scissors00_00 = 1\n";

// Played in both the second and the third run, so it has to start from a game where the scissors
// are held but not yet placed.
const std::string kScissorsOnTheUmbrellaStand =
    "tap turnLBtn\nwait 0.6\n"
    "tap Btn_R01_R01Wall00_00\nwait 0.1\n"
    "tap Btn_R01_UmbrellaStand00_01\nwait 0.1\n"
    "tap-item Item_Scissors00_00\n"
    "tap Btn_R01_UmbrellaStand00_02\nwait 0.1\n"
    "expect key PL00_Set_Item_Scissors00_00 = 1\n";

TEST(StuckDisk, TheSavedGameOutlastsAFullOrReadOnlyDataFolder) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only folder" : "full disk");
        // Made inside the loop, so the read-only pass starts on its own disk without the game
        // saved by the full-disk pass. A skip here leaves the whole test, not just this pass.
        test::SmallDisk disk(1 << 20);
        if (!disk.available()) GTEST_SKIP() << disk.whyNot();
        // The script and the cache live outside the small disk, so only the data folder is hit
        // when it fills up or turns read-only.
        test::TempDir dir;
        // Every call overwrites the script but keeps the same data and cache folders, so each run
        // is a restart on what the one before left.
        auto play = [&](const std::string& script) {
            dir.write("script.txt", script);
            return test::runPelora({"--headless", "--platform", "editor", "--data-dir", disk.path(), "--cache-dir",
                                    dir.file("cache"), "--content-url", "file://" + test::gamePack() + "/",
                                    "--script", dir.file("script.txt")});
        };
        // Runs while the disk still takes writes. The later runs continue this game, so a failure
        // here ends the test.
        auto first = play(test::readText(kScripts + "play_title_new.txt") + kPickUpTheScissors);
        ASSERT_EQ(first.status, 0) << tail(first.err);

        if (readOnly) disk.setReadOnly(true);
        else disk.fill();
        auto stuck = play(test::readText(kScripts + "play_title_continue.txt") +
                          "expect key PL00_Item_Scissors00_00 = 1\n"
                          "expect log notice to the player: Your progress cannot be saved\n" +
                          kScissorsOnTheUmbrellaStand);
        EXPECT_EQ(stuck.status, 1) << "what was played since cannot be kept: " << tail(stuck.err);
        EXPECT_EQ(stuck.err.find(".damaged-"), std::string::npos) << tail(stuck.err);
        EXPECT_NE(stuck.err.find("store: nothing saved"), std::string::npos) << tail(stuck.err);
        // Equal first and last positions rule out a second notice. They are also equal when there
        // is none, so its presence is left to the script's log check.
        EXPECT_EQ(stuck.err.find("notice to the player"), stuck.err.rfind("notice to the player"))
            << "told once: " << tail(stuck.err);

        if (readOnly) disk.setReadOnly(false);
        else disk.free();
        // The scissors are held but not placed: the state of the first run, without what the stuck
        // run played. Placing them again must now end with status 0.
        auto again = play(test::readText(kScripts + "play_title_continue.txt") +
                          "expect key PL00_Item_Scissors00_00 = 1\n"
                          "expect nokey PL00_Set_Item_Scissors00_00\n" + kScissorsOnTheUmbrellaStand);
        EXPECT_EQ(again.status, 0) << tail(again.err);
        EXPECT_EQ(again.err.find("notice to the player"), std::string::npos);
        for (auto& e : std::filesystem::directory_iterator(disk.path()))
            EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    }
}

}  // namespace
}  // namespace pelora
