/*
 * Downcasts Locks to the PL00_GameObject deriving from it, valid only for a Locks inside such an
 * object.
 */
#include "puzzles/Locks.h"

#include "game/PL00_GameObject.h"

namespace pelora {

PL00_GameObject& Locks::game() { return static_cast<PL00_GameObject&>(*this); }
const PL00_GameObject& Locks::game() const { return static_cast<const PL00_GameObject&>(*this); }

void describeLocks(ClassBuilder<PL00_GameObject>&, ClassInfo&) {}

}  // namespace pelora
