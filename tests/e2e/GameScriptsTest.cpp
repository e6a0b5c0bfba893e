// The real pelora binary in the game scene (reached from the title, build index 0, through the
// loading scene and the content pack the builder makes), headless, on the editor platform so that
// no ad network is asked. The scripts first pass the title: its intro (about 2.7 s), the consent
// question of a fresh folder, new game (or continue after a kill) and its 0.5 s fade; then the
// loading scene takes about 2.4 s (1 s, the download, a 1.2 s fade) before the game scene's own
// 2 s start-up; the waits leave room for a busy machine, as the clock keeps to real time while the
// content is read.
// The walks tap every hotspot that opens a view without items and come back with the back
// button; the kill tests stop the program inside a view and start it again on the same store.
#include <gtest/gtest.h>

#include "platform/Store.h"
#include "support/Process.h"
#include "support/Runs.h"
#include "support/World.h"

namespace pelora {
namespace {

const std::string kScripts = test::scriptsDir();

void seed(const std::string& dataDir, const std::vector<std::string>& flags) {
    Store store;
    ASSERT_TRUE(store.open(dataDir + "/store.sqlite"));
    for (auto& f : flags) store.SetInt(f, 1);
    ASSERT_TRUE(store.Save());
}

TEST(GameScripts, EveryViewThatOpensWithoutItemsIsTappableAndClosesAgain) {
    struct Case {
        const char* script;
        std::vector<std::string> openDoors;
    };
    const Case cases[] = {
        {"walk_rooms_0_1.txt", {}},
        {"walk_rooms_0_3.txt", {"PL00_Set_Item_Handle00_00"}},
        {"walk_all_rooms.txt", {"PL00_Set_Item_Handle00_00", "PL00_CheckRoom04Door00Button", "PL00_CheckRoom05Door00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        test::TempDir data;
        seed(data.path(), c.openDoors);
        auto r = test::play(data.path(), kScripts + c.script);
        EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
        EXPECT_EQ(r.err.find("error:"), std::string::npos);
    }
}

// Killed in a view at each depth (and in a room behind a door), the next start shows room 0
// with no view open and everything stored before the kill.
TEST(GameScripts, AfterAKillInAViewTheNextStartShowsRoomZeroWithTheProgress) {
    struct Case {
        const char* where;
        std::vector<std::string> taps;
        std::string shownBeforeKill;
    };
    const Case cases[] = {
        {"a wall view", {"Btn_R00_R00Wall01_00"}, "R00_R00Wall01_00"},
        {"level 4", {"Btn_R00_R00Wall01_00", "Btn_R00_Sample00_01", "Btn_R00_Sample00_02", "Btn_R00_Sample00_03"},
         "R00_Sample00_03"},
        {"room 2", {"turnLBtn", "Btn_R01_R01Wall00_00", "Btn_R01_Room02Door00_01", "Btn_R01_GoRoom02"}, "Room02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        test::TempDir data;
        seed(data.path(), {"PL00_Set_Item_Handle00_00"});
        std::string before = "wait 3\ntap OnUserClickAccept\ntap startbtn\nwait 8\n";
        for (auto& t : c.taps) before += "tap " + t + "\nwait 0.6\n";
        before += "expect shown " + c.shownBeforeKill + "\nkill\n";
        data.write("before.txt", before);
        auto killed = test::play(data.path(), data.file("before.txt"));
        EXPECT_NE(killed.status, 0) << killed.err;

        data.write("after.txt",
                   // Continue from the title (the consent was answered before the kill); the
                   // loading scene fetches the content and fades into the game.
                   "wait 3\n"
                   "expect hidden GDPR_Popup\n"
                   "tap loadbtn\n"
                   "wait 6\n"
                   "expect shown Room00\n"
                   "expect hidden " + c.shownBeforeKill + "\n"
                   "expect hidden Room02\n"
                   "expect key PL00_Set_Item_Handle00_00 = 1\n"
                   "wait 2\n"
                   "expect shown turnLBtn\n"
                   "expect hidden zoomDBtn\n"
                   // The stored progress still decides the door's view.
                   "tap turnLBtn\nwait 0.6\ntap Btn_R01_R01Wall00_00\nwait 0.1\ntap Btn_R01_Room02Door00_01\nwait 0.1\n"
                   "expect shown R01_Room02Door00_03\n");
        auto resumed = test::play(data.path(), data.file("after.txt"));
        EXPECT_EQ(resumed.status, 0) << resumed.err.substr(resumed.err.size() > 2000 ? resumed.err.size() - 2000 : 0);
    }
}

}  // namespace
}  // namespace pelora
