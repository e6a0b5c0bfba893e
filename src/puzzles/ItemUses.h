#pragma once
// The hotspot handlers that take or use items: pick-ups, the items placed at once, the uses that
// play a cut-in, the dog, the buttons on the item close-ups.
//
// A part of the game scene's controller: PL00_GameObject derives from it, so its fields and
// operations are the controller's own and reachable under their names.
namespace pelora {

class PL00_GameObject;
struct ClassInfo;
template <class T> class ClassBuilder;

class ItemUses {
protected:
    PL00_GameObject& game();
    const PL00_GameObject& game() const;
};

// Adds this part's fields and operations to the controller's class table.
void describeItemUses(ClassBuilder<PL00_GameObject>& c, ClassInfo& info);

}  // namespace pelora
