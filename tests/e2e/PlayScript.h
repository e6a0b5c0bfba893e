#pragma once
// The play-through script (tests/e2e/scripts/play_through.txt) in pieces, the runs of the real
// binary on it, and the continuation that plays a killed game on from whatever its store holds.
#include <functional>
#include <string>
#include <vector>

#include "platform/Store.h"
#include "support/Process.h"
#include "support/Runs.h"
#include "support/World.h"

namespace pelora::test {

// play_through.txt in pieces: what comes before step 1, the 34 steps, and what follows the
// last one (the credits, the bonus stage, the bonus ending). A step begins with its mark
// "# step N: ..."; the tail begins with "# the credits".
struct PlayScript {
    std::string head;
    std::vector<std::string> steps;
    std::string tail;
};
PlayScript readPlayScript();
std::string stepsFrom(const PlayScript& p, int first, int last);

// The main game after the exit key: its keyhole, with the key turned in it before the kill,
// leads to the credits again.
std::string throughTheOpenDoor();

// The lines of a block that a game whose store holds these keys still needs: a "# resume: skip
// once KEY is stored" region goes (its "#> " lines stand in) when stored(KEY).
std::string resumed(const std::string& block, const std::function<bool(const std::string&)>& stored);

// The whole script that plays a killed game on from its store to the bonus ending: the title
// (consent when it was never given, new game or continue), then what is left, as the next
// start will find it (a cut-in cut short has its reward handed over at the start).
std::string continuation(const PlayScript& p, const Store& store);

}  // namespace pelora::test
