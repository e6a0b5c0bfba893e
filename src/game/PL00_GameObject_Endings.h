#pragma once
// The way out: the bonus stage's set-up, the extra items, and both endings. And the few handlers
// of the front door and the record player that nothing in the game calls any more.
//
// A part of the game scene's controller: PL00_GameObject derives from it, so its fields and
// operations are the controller's own and reachable under their names.
namespace pelora {

class PL00_GameObject;
struct ClassInfo;
template <class T> class ClassBuilder;

class Endings {
public:
    // The bonus stage: the house as the main game left it solved, and the five hats shown
    // where they have not been found yet. The start-up calls it when "PL00_BonusGame" is 1.
    void setBonusStageLoad();
    // Extra item k (0 .. 4): the handlers Btn_R01_Get_ExtraItem00_00 .. Btn_R05_Get_ExtraItem04_00.
    void getExtraItem(int k);
    // All five found: "PL00_isExtraEnd".
    void endCheck();
    // 1.4 s after the opened front door: the normal ending and the bonus ending.
    void Btn_R00_End();
    void Btn_R00_Extra();

    // Left over from earlier builds of the house; the scene design may still bind them.
    void Script_Btn_R00_Door00_00() {}
    void delayelevatordoor() {}
    void Btn_R06_Game00_00() {}
    void soundMovie_LastKeyDoor00_00();
    void nextDoor();
    void Script_Btn_R02_RecordPlayer00_03();

protected:
    PL00_GameObject& game();
    const PL00_GameObject& game() const;

private:
    void removeBannersThenCredits(bool normalEnding);
};

// Adds this part's fields and operations to the controller's class table.
void describeEndings(ClassBuilder<PL00_GameObject>& c, ClassInfo& info);

}  // namespace pelora
