#include "game/PL00_GameObject_Endings.h"

#include "game/PL00_GameObject.h"

namespace pelora {

PL00_GameObject& Endings::game() { return static_cast<PL00_GameObject&>(*this); }
const PL00_GameObject& Endings::game() const { return static_cast<const PL00_GameObject&>(*this); }

void describeEndings(ClassBuilder<PL00_GameObject>&, ClassInfo&) {}

}  // namespace pelora
