#pragma once
// The cut-in movies: their frames step by step, the sounds and crank turns, and what each gives
// when it ends.
//
// A part of the game scene's controller: PL00_GameObject derives from it, so its fields and
// operations are the controller's own and reachable under their names.
namespace pelora {

class PL00_GameObject;
struct ClassInfo;
template <class T> class ClassBuilder;

class CutIns {
protected:
    PL00_GameObject& game();
    const PL00_GameObject& game() const;
};

// Adds this part's fields and operations to the controller's class table.
void describeCutIns(ClassBuilder<PL00_GameObject>& c, ClassInfo& info);

}  // namespace pelora
