#pragma once
// The coffee house in the order of play: the 34 steps from the scissors to the front door, what
// each writes to the store and where the player stands when it is done, and the keys of the
// solved house that the bonus stage writes again at every start.
//
// One table serves the bonus stage's set-up and the whole-game tests, which check after every
// step that the store holds what the step wrote.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelora {

struct PlayStep {
    int number;               // 1 .. 34
    int room;                 // where it is done; -1 on an item close-up
    std::string_view action;  // what the player does
    // "PL00_HintCt" once the step is done: the last milestone the step writes (the value is
    // replaced at each milestone, so a step without one keeps the step before's).
    int hintStep;
    // Every progress key the step sets to 1, in the order they are written.
    std::span<const std::string_view> keys;
    // What is shown when the step is done: a view, or a room entered through a door.
    std::string_view view;
};

inline constexpr int kPlayStepCount = 34;
std::span<const PlayStep> playThrough();
// Null for a number outside 1 .. 34.
const PlayStep* playStep(int number);

// The keys of the main game that a solved house holds, as the bonus stage writes them: the 31
// item flags of the items before the extra items ("PL00_Item_Scissors00_00" ..
// "PL00_Item_LastKey00_00"), the 29 use keys and the 15 solved keys of the locks.
std::vector<std::string> mainItemKeys();
std::span<const std::string_view> useKeys();
std::span<const std::string_view> solvedKeys();
// The 75 in the order above.
std::vector<std::string> solvedHouseKeys();

}  // namespace pelora
