#pragma once
// The hotspot handlers that take or use items: pick-ups, the items placed at once, the uses that
// play a cut-in, the dog, the buttons on the item close-ups. Each family is a table of
// puzzles/ItemUseTable.h walked by one function below; every handler is still an operation
// under its own name ("Btn_R00_Get_Scissors00_00", "Script_Btn_R01_Mailbox00_02",
// "delay_Set_Handle00_00", "Script_Btn_R01_Dog00_02", "Btn_Item_Get_FountainPen01_00", ...).
//
// Nothing is ever lost to a full bar: a pick-up with no slot free stays where it lies, and a
// use whose reward would find no slot is refused before anything is stored (with a knock).
//
// A part of the game scene's controller: PL00_GameObject derives from it, so its fields and
// operations are the controller's own and reachable under their names.
#include <string>
#include <string_view>

namespace pelora {

class PL00_GameObject;
struct ClassInfo;
template <class T> class ClassBuilder;

class ItemUses {
public:
    // The table walkers behind the handlers (rows of the tables of the same family).
    void pickUp(int row);
    void usePlaced(int row);
    void placedAfter(int row);  // the delayed call a second after a placed use
    void useForCutIn(int row);
    void Script_Btn_R01_Dog00_02();
    void examine(int row);
    void combine(int row);
    // A small part of a close-up (a door's socket, a lock plate, a keyhole) opens a closer look
    // of its own, and it lies just where the player brings the item the close-up waits for. With
    // that item selected, a tap on the part is the use; true when it was. A part that opens the
    // closer look where the use lies (`closerLook`, not shown yet) takes the item as well.
    bool useOnPart(const GameObject& part, const GameObject* closerLook = nullptr);

protected:
    PL00_GameObject& game();
    const PL00_GameObject& game() const;

private:
    std::string selected() const;
    // Room in the bar for what a use brings, counting what it takes away.
    bool rewardFits(std::string_view cutIn, int takenAway);
    void closeItemPanel();
};

// Adds this part's fields and operations to the controller's class table.
void describeItemUses(ClassBuilder<PL00_GameObject>& c, ClassInfo& info);

}  // namespace pelora
