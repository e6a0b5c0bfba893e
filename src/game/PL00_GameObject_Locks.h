#pragma once
// The code locks and little mechanical puzzles: wheels, dials, tap sequences, the swap puzzle,
// the register keypad and the lamps, with their answers and what opens after them.
//
// A part of the game scene's controller: PL00_GameObject derives from it, so its fields and
// operations are the controller's own and reachable under their names. The locks of one family
// share one walker; the rows they walk are in puzzles/LockTable. Each lock's state is a field
// under the name the game gives it (intMailbox00Ct, Image_Mailbox00, btnBox00Count, ...).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Media.h"
#include "platform/Tween.h"

namespace pelora {

class GameObject;
class PL00_GameObject;
struct ClassInfo;
template <class T> class ClassBuilder;

class Locks {
public:
    using SpriteRef = std::shared_ptr<const Sprite>;
    enum class Box02State : std::int32_t { NORMAL = 0, UP = 1 };

    // ---- wheel locks, indexed like wheelLocks() ----
    struct WheelLock {
        std::vector<int> input;              // int + name + Ct
        std::vector<int> answer;             // int + name + AnsCt
        std::vector<GameObject*> images;     // Image_ + name
        std::vector<SpriteRef> pictures;     // Sp_ + name + _Num
    };
    std::array<WheelLock, 7> wheelLock;
    std::vector<SpriteRef> Sp_Shelf02_Alpha;

    // ---- dial locks, indexed like dialLocks() ----
    struct DialLock {
        std::vector<int> input;           // int + name + Ct
        std::vector<int> answer;          // int + name + AnsCt
        std::vector<GameObject*> images;  // Image_Rotate + name
    };
    std::array<DialLock, 2> dialLock;

    // ---- tap-sequence locks, indexed like tapLocks() ----
    struct TapLock {
        std::vector<int> input;               // int + name + Ct
        std::vector<int> answer;              // int + name + AnsCt
        int count = 0;                        // btn + name + Count
        std::vector<GameObject*> indicators;  // Image_ + name + Ct
        // The colour each button's tap gives the position it fills: the button's drawn colour,
        // or the positions' own colour from the scene for a button drawn as a shape.
        std::vector<Color> marks;
        // What a tap on a shape button writes in the position it fills, over a clear bead ("" for
        // a colour button).
        std::vector<std::string> glyphs;
        bool tab = true;                      // isBtn + name + Tab
        bool patarn = true;                   // is + name + Patarn
    };
    std::array<TapLock, 4> tapLock;

    // ---- the swap puzzle (Box02) ----
    std::vector<GameObject*> Box02Array;
    std::vector<int> btnBox02Patarn;
    std::vector<int> btnBox02AnsPatarn;
    Box02State nowBox02 = Box02State::NORMAL;
    int selectBox02Num = 99;
    int beforeBtnNum = 99;
    float backPos = 0;
    GameObject* upTarPosObj00 = nullptr;
    GameObject* upTarPosObj01 = nullptr;

    // ---- the register keypad (Shelf03) ----
    GameObject* NumShelf03Text = nullptr;

    // ---- the lamps (Game00) ----
    std::vector<GameObject*> Image_Game;
    std::vector<int> intGameAarray;
    bool isGame = false;
    int GameCt = 0;

    Locks();

    // ---- the families; `lock` is the row of its table ----
    int countNum(int lock, int wheel, int value);
    void pushWheel(int lock, int wheel);
    void enterWheel(int lock);
    void nextWheel(int lock);
    void turnDial(int lock, int dial);
    void enterDial(int lock);
    void tapButton(int lock, int button);
    void enterTap(int lock);
    void openTap(int lock);
    void showAfterView(int row);  // a row of afterViews()

    int countMailbox00Num(int wheel, int value) { return countNum(0, wheel, value); }
    int countBox01Num(int wheel, int value) { return countNum(1, wheel, value); }
    int countShelf00Num(int wheel, int value) { return countNum(2, wheel, value); }
    int countShelf01Num(int wheel, int value) { return countNum(3, wheel, value); }
    int countRoom05Door00Num(int wheel, int value) { return countNum(4, wheel, value); }
    int countShelf02Num(int wheel, int value) { return countNum(5, wheel, value); }
    int countSign00Num(int wheel, int value) { return countNum(6, wheel, value); }
    bool checkArrayNum(const std::vector<int>& input, const std::vector<int>& answer) const;

    void Btn_R04_Box02Replace(int slot);
    void Btn_R04_EnterBox02();
    void delayCase();

    void Btn_R03_Shelf03Num00(const std::string& digit);
    void Btn_R03_EnterShelf03();

    void Script_Btn_R03_Game00_01();
    void R03_LightGame();
    void fadeGame(int k);
    void fadeOutGame(int k);
    void nextGame(int k);
    void setComplate();

    // The start-up's step: every wheel, dial, piece, lamp and indicator gets its picture.
    void fillLockDisplays();

protected:
    PL00_GameObject& game();
    const PL00_GameObject& game() const;

private:
    void showWheel(int lock, int wheel, int value);
    void resetWheels(int lock);
    void changeRoom(int changedPicture, std::string_view wall, std::string_view sibling);
    void moveTo(GameObject* o, float x, float y);
    std::vector<TweenPtr> lampFades_;
};

// Adds this part's fields and operations to the controller's class table.
void describeLocks(ClassBuilder<PL00_GameObject>& c, ClassInfo& info);

}  // namespace pelora
