/*
 * Lets the cut-in part reach the whole controller by an unchecked downcast, valid only inside a
 * PL00_GameObject.
 */
#include "puzzles/CutIns.h"

#include "game/PL00_GameObject.h"

namespace pelora {

PL00_GameObject& CutIns::game() { return static_cast<PL00_GameObject&>(*this); }
const PL00_GameObject& CutIns::game() const { return static_cast<const PL00_GameObject&>(*this); }

void describeCutIns(ClassBuilder<PL00_GameObject>&, ClassInfo&) {}

}  // namespace pelora
