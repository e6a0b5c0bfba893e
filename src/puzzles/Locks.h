#pragma once
// The code locks and little mechanical puzzles: wheels, dials, tap sequences, the swap puzzle,
// the register keypad and the lamps, with their answers and what opens after them.
//
// A part of the game scene's controller: PL00_GameObject derives from it, so its fields and
// operations are the controller's own and reachable under their names.
namespace pelora {

class PL00_GameObject;
struct ClassInfo;
template <class T> class ClassBuilder;

class Locks {
protected:
    PL00_GameObject& game();
    const PL00_GameObject& game() const;
};

// Adds this part's fields and operations to the controller's class table.
void describeLocks(ClassBuilder<PL00_GameObject>& c, ClassInfo& info);

}  // namespace pelora
