// Not a check but a look: pictures of every lock view (shut, part-way set, and opened) and every
// clue view as the game scene shows them, headless, through the engine's screenshot service, on
// the content pack of the tests. Run by hand when the locks' or clues' drawings change:
//   build/pelora_lock_shots /tmp/shots
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "game/PL00_GameObject.h"
#include "puzzles/LockTable.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

void lockShots(const std::string& dir) {
    std::filesystem::create_directories(dir);
    const char* lockViews[] = {"R01_Mailbox00_02", "R02_Box01_01", "R03_Shelf00_03", "R03_Shelf01_03", "R03_Room05Door00_03",
                               "R03_Shelf02_03", "R00_Sign00_03", "R03_Clock00_03", "R03_Room04Door00_03", "R00_Box00_03",
                               "R01_Note00_03", "R05_Box03_03", "R02_RecordPlayer00_02", "R04_Box02_01", "R03_Shelf03_03",
                               "R03_Game00_01"};
    const char* clueViews[] = {"R01_Cup00_01", "R02_CoffeeTicket00_01", "R03_Ashtray00_02", "R04_Ashtray01_03", "R04_Phone00_02",
                               "R05_Plant00_02", "R05_Calendar00_01", "R03_Clock00_05", "R02_Siphon00_02", "R00_Plant00_01",
                               "R05_Flag00_02", "R00_Sample00_03", "R04_Memo00_01", "R02_Register00_01",
                               "R02_Room03Door00_01", "R01_Note00_04"};
    auto shot = [&](test::World& w, const std::string& name) {
        w.step();
        std::string error;
        if (!w.engine.screenshot(dir + "/" + name + ".png", error)) throw std::runtime_error(error);
    };
    // Each view replaces the last, which would otherwise lie above it when it comes later in the design.
    auto open = [](test::World& w, const std::string& view) {
        w.game().fadeInModule00(&w.get(view), w.game().fadeInObj02 ? "ZOOM02_02" : "ZOOM02");
        w.step();
    };
    for (const char* v : lockViews) {
        test::World w(test::gameScene());
        w.startGame();
        w.advance(2.1);
        open(w, v);
        shot(w, v);
    }
    for (const char* v : clueViews) {
        test::World w(test::gameScene());
        w.startGame();
        w.advance(2.1);
        open(w, v);
        shot(w, v);
    }
    // Part-way: each wheel lock set to its answer, the dials turned, taps entered, two pieces
    // swapped and one lifted, the keypad typed; the lamps half-way through.
    test::World w(test::gameScene());
    w.startGame();
    w.advance(2.1);
    PL00_GameObject& g = w.game();
    for (const WheelLockEntry& e : wheelLocks()) {
        for (int n = 0; n < e.wheels; ++n)
            for (int t = 0; t < e.answer[n]; ++t) g.call(std::string(e.control), n);
    }
    for (const DialLockEntry& e : dialLocks())
        for (int n = 0; n < e.dials; ++n)
            for (int t = 0; t < e.answer[n]; ++t) g.call(std::string(e.control), n);
    for (const TapLockEntry& e : tapLocks())
        for (int b : e.answer) g.call(std::string(e.control), b);
    g.call("Btn_R04_Box02Replace", 0);
    g.call("Btn_R04_Box02Replace", 2);
    g.call("Btn_R04_Box02Replace", 4);
    for (char d : std::string("9141726")) g.call("Btn_R03_Shelf03Num00", std::string(1, d));
    for (const char* v : lockViews) {
        if (std::string(v) == "R03_Game00_01") continue;
        open(w, v);
        shot(w, std::string(v) + "_set");
    }
    open(w, "R03_R03Wall01_00");
    g.call("Script_Btn_R03_Game00_01");
    w.advance(1.4 + 1.2 + 0.6);
    shot(w, "R03_Game00_01_lit");
    // And opened: the after-views.
    for (const AfterViewEntry& a : afterViews()) {
        test::World o(test::gameScene());
        o.startGame();
        o.advance(2.1);
        open(o, std::string(a.view));
        shot(o, std::string(a.view));
    }
}

}  // namespace
}  // namespace pelora

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: pelora_lock_shots DIR\n");
        return 2;
    }
    try {
        pelora::lockShots(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelora_lock_shots: %s\n", e.what());
        return 1;
    }
    return 0;
}
