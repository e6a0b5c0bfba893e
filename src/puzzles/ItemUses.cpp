/*
 * Lets the item part reach the whole controller by an unchecked downcast, valid only inside a
 * PL00_GameObject.
 */
#include "puzzles/ItemUses.h"

#include "game/PL00_GameObject.h"

namespace pelora {

PL00_GameObject& ItemUses::game() { return static_cast<PL00_GameObject&>(*this); }
const PL00_GameObject& ItemUses::game() const { return static_cast<const PL00_GameObject&>(*this); }

void describeItemUses(ClassBuilder<PL00_GameObject>&, ClassInfo&) {}

}  // namespace pelora
