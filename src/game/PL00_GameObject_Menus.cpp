#include "game/PL00_GameObject_Menus.h"

#include "game/PL00_GameObject.h"

namespace pelora {

PL00_GameObject& Menus::game() { return static_cast<PL00_GameObject&>(*this); }
const PL00_GameObject& Menus::game() const { return static_cast<const PL00_GameObject&>(*this); }

void describeMenus(ClassBuilder<PL00_GameObject>&, ClassInfo&) {}

}  // namespace pelora
