#pragma once
// The cut-in movies: their frames step by step, the sounds and crank turns, and what each gives
// when it ends. The steps are the rows of puzzles/CutInTable.h, each an operation under its own
// name ("movie_Movie_Dog00_01", "delaySoundMovie_Mill00_00", "end_Movie_Dog00_00"); the frame
// shown with its name as tag schedules the next one (PL00_GameObject::cutInStep).
//
// A part of the game scene's controller: PL00_GameObject derives from it, so its fields and
// operations are the controller's own and reachable under their names.
#include <string>
#include <string_view>

namespace pelora {

class PL00_GameObject;
class GameObject;
struct ClassInfo;
struct UseRoomChange;
template <class T> class ClassBuilder;

class CutIns {
public:
    // Shows the panel and the cut-in's first frame ("Movie_Bear01_00"); the rest runs by itself.
    // Also an operation, "startCutIn", for the locks that end in a cut-in.
    void startCutIn(const std::string& firstFrame);

    // The table walkers behind the step operations (rows of frameStepRows, soundStepRows, cutInRows).
    void frameStep(int row);
    void soundStep(int row);
    void endStep(int row);

    // At the start of the game scene, before the rooms are restored: a cut-in that a kill cut
    // short has its use key stored but never gave its reward. Gives every such reward still
    // missing (the item into the bar, the hint step, the item's flag) without a sound or a
    // close-up, and puts the cranks at rest off screen.
    void grantInterruptedRewards();

    // Shared with the item uses: sounds by their operation name on the sound manager, the item
    // bar's free room, and the feedback when something would not fit.
    void playSound(std::string_view op);
    int freeSlots() const;
    void refuseFullBar(std::string_view item);
    // Switches a room to its changed picture and a wall view to its sibling's picture.
    void applyRoomChange(const UseRoomChange& change);
    GameObject* cutInFrame(std::string_view name) const;

protected:
    PL00_GameObject& game();
    const PL00_GameObject& game() const;

private:
    void showFrame(GameObject* frame, bool shown);
    void turnCrank(int crank, const std::string& next);
    void restCranks();
};

// Adds this part's fields and operations to the controller's class table.
void describeCutIns(ClassBuilder<PL00_GameObject>& c, ClassInfo& info);

}  // namespace pelora
