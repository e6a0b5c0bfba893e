// The locks' walkers: one function per family, walking the rows of puzzles/LockTable. Every lock
// keeps quiet about a wrong entry: it only goes back to its start. A solved lock ignores its
// controls, since its key already sends the object's hotspot to the opened view.
#include "game/PL00_GameObject_Locks.h"

#include <algorithm>
#include <functional>

#include "audio/PL00_SoundManager.h"
#include "content/SpriteManager.h"
#include "content/StartAssetBundleManager.h"
#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "names/LockPictures.h"
#include "puzzles/LockTable.h"

namespace pelora {
namespace {

// An empty pointer is a table row without a sound. Without a sound manager the call does nothing,
// so the locks work silently.
void play(SoundPlay s) {
    if (!s) return;
    if (auto* m = PL00_SoundManager::Instance()) (m->*s)();
}

void pushSound() { play(&PL00_SoundManager::PlayPushButtonAudio); }

std::vector<int> zeros(size_t n) { return std::vector<int>(n, 0); }
std::vector<int> copyOf(std::span<const int> s) { return {s.begin(), s.end()}; }

// Null without the bundle manager; givePicture then clears the picture instead of failing.
Locks::SpriteRef contentPicture(std::string_view name) {
    auto* m = StartAssetBundleManager::Instance();
    return m ? m->GetRoomSprite(std::string(name)) : nullptr;
}

// Adds an Image where the object has none. A null sprite is stored too and clears the old picture,
// but the size is left alone, since there is no width or height to take.
void givePicture(GameObject* o, const Locks::SpriteRef& s, bool resize) {
    if (!o) return;
    Image& img = o->image() ? *o->image() : o->AddComponent<Image>();
    img.sprite = s;
    if (resize && s) o->rect().setSize({float(s->width), float(s->height)});
}

void setAlpha(GameObject* o, float a) {
    if (!o) return;
    (o->canvasGroup() ? *o->canvasGroup() : o->AddComponent<CanvasGroup>()).alpha = a;
}

// A control names its wheel, dial, button or slot; a number the lock lacks is a fault of the
// scene design, said in the log and otherwise ignored.
bool inRange(int n, size_t size, std::string_view what) {
    if (n >= 0 && size_t(n) < size) return true;
    LogError(std::string(what) + ": no position " + std::to_string(n) + " (the lock has " + std::to_string(size) + ")");
    return false;
}

}  // namespace

PL00_GameObject& Locks::game() { return static_cast<PL00_GameObject&>(*this); }
const PL00_GameObject& Locks::game() const { return static_cast<const PL00_GameObject&>(*this); }

// Row k of a table and element k of its lock array belong together everywhere in this code. The
// entries start at zero and the answers are copied from the tables. The picture lists are still
// empty here; fillLockDisplays loads them.
Locks::Locks() {
    for (size_t k = 0; k < wheelLocks().size(); ++k) {
        wheelLock[k].input = zeros(size_t(wheelLocks()[k].wheels));
        wheelLock[k].answer = copyOf(wheelLocks()[k].answer);
    }
    for (size_t k = 0; k < dialLocks().size(); ++k) {
        dialLock[k].input = zeros(size_t(dialLocks()[k].dials));
        dialLock[k].answer = copyOf(dialLocks()[k].answer);
    }
    for (size_t k = 0; k < tapLocks().size(); ++k) {
        tapLock[k].input = zeros(tapLocks()[k].answer.size());
        tapLock[k].answer = copyOf(tapLocks()[k].answer);
    }
    // The index is the slot and the value is the piece lying there, so the puzzle starts with
    // piece k on slot k.
    for (int k = 0; k < kBox02Pieces; ++k) btnBox02Patarn.push_back(k);
    btnBox02AnsPatarn = copyOf(box02Answer());
    intGameAarray = copyOf(gameLampOrder());
}

// Compares over the input's length only, so both lists must have the same length for a full
// comparison. An input longer than the answer fails, and an empty input matches.
bool Locks::checkArrayNum(const std::vector<int>& input, const std::vector<int>& answer) const {
    for (size_t k = 0; k < input.size(); ++k)
        if (k >= answer.size() || input[k] != answer[k]) return false;
    return true;
}

// ---- wheels ----

void Locks::showWheel(int lock, int wheel, int value) {
    // A wheel without an image object shows nothing, and a negative number leaves here too, as the
    // cast makes it huge. A value outside the picture list clears the picture.
    WheelLock& w = wheelLock[lock];
    if (size_t(wheel) >= w.images.size()) return;
    const auto& list = wheelLocks()[lock].name == "Shelf02" && shelf02LetterWheel(wheel) ? Sp_Shelf02_Alpha : w.pictures;
    givePicture(w.images[wheel], value >= 0 && size_t(value) < list.size() ? list[value] : nullptr, true);
}

// Shows the next picture and returns its number; storing it in the input is left to pushWheel.
int Locks::countNum(int lock, int wheel, int value) {
    // Shelf02's letter wheels wrap with the digits' list: both hold ten pictures.
    int next = value + 1;
    // With ten pictures the last number is 9, so 8 becomes 9 and 9 becomes 0. With an empty list
    // the wheel stays at 0.
    if (next > int(wheelLock[lock].pictures.size()) - 1) next = 0;
    showWheel(lock, wheel, next);
    return next;
}

void Locks::pushWheel(int lock, int wheel) {
    const WheelLockEntry& e = wheelLocks()[lock];
    if (game().getBoolCheck(std::string(e.solvedKey))) return;
    WheelLock& w = wheelLock[lock];
    // Tested before the sound and before the input is indexed, so a wrong number from the scene
    // changes nothing.
    if (!inRange(wheel, w.input.size(), e.control)) return;
    pushSound();
    w.input[wheel] = countNum(lock, wheel, w.input[wheel]);
}

// Pictures and input go back together, otherwise the wheels would show something other than what
// enterWheel compares.
void Locks::resetWheels(int lock) {
    WheelLock& w = wheelLock[lock];
    for (size_t n = 0; n < w.images.size(); ++n) showWheel(lock, int(n), 0);
    w.input = zeros(w.input.size());
}

// A right entry starts a chain of delayed calls: nextWheel runs 0.4 s later and plays the cover
// sound, and the row's after operation follows 1 s after that, 1.4 s after the tap. A wrong one
// resets the wheels.
void Locks::enterWheel(int lock) {
    const WheelLockEntry& e = wheelLocks()[lock];
    PL00_GameObject& g = game();
    if (g.getBoolCheck(std::string(e.solvedKey))) return;
    pushSound();
    if (!checkArrayNum(wheelLock[lock].input, wheelLock[lock].answer)) {
        resetWheels(lock);
        return;
    }
    // Stored before the delayed calls, so taps during the wait already find the lock solved and
    // are ignored. The same holds for the other locks.
    g.setBoolCheck(std::string(e.solvedKey), 1);
    // A negative step means that this lock leaves the hints alone.
    if (e.hintStep >= 0) g.setHintCt(e.hintStep);
    g.inVisibleBtn();
    g.Invoke(std::string(e.next), 0.4);
}

void Locks::nextWheel(int lock) {
    play(&PL00_SoundManager::PlayCoverOpenAudio);
    game().Invoke(std::string(wheelLocks()[lock].after), 1);
}

// ---- dials ----

void Locks::turnDial(int lock, int dial) {
    const DialLockEntry& e = dialLocks()[lock];
    if (game().getBoolCheck(std::string(e.solvedKey))) return;
    DialLock& d = dialLock[lock];
    if (!inRange(dial, d.input.size(), e.control)) return;
    // Counts 0 to positions - 1 and wraps. With 12 positions a dial at 10 goes to 11, and the next
    // tap makes 12, which becomes 0.
    d.input[dial] = d.input[dial] + 1 >= e.positions ? 0 : d.input[dial] + 1;
    play(e.turnSound);
    // The angle keeps growing: twelve taps of the clock are a whole turn, -360, not 0.
    if (size_t(dial) < d.images.size() && d.images[dial]) d.images[dial]->rect().rotationZ += e.stepDegrees;
}

// Puts the changed picture on the room's object and copies the sibling view's sprite onto the wall
// view, so both show the solved state. An index outside the list, such as -1, changes neither.
void Locks::changeRoom(int changedPicture, std::string_view wall, std::string_view sibling) {
    PL00_GameObject& g = game();
    auto pictures = changedRoomPictures();
    if (changedPicture < 0 || size_t(changedPicture) >= pictures.size()) return;
    // "Room03_01" belongs to room 3.
    int room = pictures[changedPicture][5] - '0';
    // The room number is a single digit read from the sixth character of the picture's name, so
    // '3' - '0' gives 3. A room without an object is skipped, and the wall view below is still
    // changed.
    if (room < int(g.roomObjects.size()) && g.roomObjects[room]) {
        GameObject* r = g.roomObjects[room];
        (r->image() ? *r->image() : r->AddComponent<Image>()).sprite = g.sp_Room[changedPicture];
    }
    GameObject* w = g.view(wall);
    GameObject* s = g.view(sibling);
    // The wall keeps its own picture when either view is missing or the sibling has no image to
    // copy.
    if (w && s && s->image()) (w->image() ? *w->image() : w->AddComponent<Image>()).sprite = s->image()->sprite;
}

void Locks::enterDial(int lock) {
    const DialLockEntry& e = dialLocks()[lock];
    PL00_GameObject& g = game();
    if (g.getBoolCheck(std::string(e.solvedKey))) return;
    pushSound();
    DialLock& d = dialLock[lock];
    if (!checkArrayNum(d.input, d.answer)) {
        // The angles and the counted positions must return to zero together, since turnDial
        // advances them separately and only the positions are compared.
        for (GameObject* o : d.images)
            if (o) o->rect().rotationZ = 0;
        d.input = zeros(d.input.size());
        return;
    }
    g.setBoolCheck(std::string(e.solvedKey), 1);
    // A negative roomChange marks a lock that changes no room picture.
    if (e.roomChange >= 0) changeRoom(e.roomChange, e.wall, e.sibling);
    if (g.zoomDBtn) g.zoomDBtn->SetActive(false);
    if (e.hintStep >= 0) g.setHintCt(e.hintStep);
    g.inVisibleBtn();
    // Unlike the wheels, a dial lock goes straight to its after operation, without a step for the
    // cover sound between.
    g.Invoke(std::string(e.after), 0.8);
}

// ---- tap sequences ----

void Locks::tapButton(int lock, int button) {
    const TapLockEntry& e = tapLocks()[lock];
    TapLock& t = tapLock[lock];
    // While tab is false the buttons are dead, even on an unsolved lock.
    if (game().getBoolCheck(std::string(e.solvedKey)) || !t.tab) return;
    if (!inRange(button, size_t(e.buttons), e.control)) return;
    if (t.count >= int(t.input.size())) return;  // every position is filled: nothing, silently
    // count is the next position to fill. With count 2, a tap on button 4 stores 4 at position 2,
    // shows indicator 2 and leaves count at 3.
    t.input[t.count] = button;
    if (size_t(t.count) < t.indicators.size() && t.indicators[t.count]) {
        GameObject* o = t.indicators[t.count];
        // A colour button's tap shows its colour, a shape button's its shape, so the player can
        // read back what was entered.
        if (Image* img = o->image(); img && size_t(button) < t.marks.size()) img->color = t.marks[size_t(button)];
        // A button without a glyph writes an empty text here, which also clears a glyph left from
        // an earlier entry.
        if (Text* text = o->text(); text && size_t(button) < t.glyphs.size()) text->text = t.glyphs[size_t(button)];
        o->SetActive(true);
    }
    // Stands outside the indicator's block, so a tap counts even where the scene gives no
    // indicator for its position.
    ++t.count;
    pushSound();
}

void Locks::enterTap(int lock) {
    const TapLockEntry& e = tapLocks()[lock];
    PL00_GameObject& g = game();
    if (g.getBoolCheck(std::string(e.solvedKey))) return;
    pushSound();
    TapLock& t = tapLock[lock];
    // Unfilled positions hold 0, so a short entry may match; Box00 wants all six taps.
    bool right = checkArrayNum(t.input, t.answer) && (!e.exactTaps || t.count == int(t.answer.size()));
    if (!right) {
        // The indicators are only hidden; the next taps give them new colours and glyphs before
        // showing them again.
        for (GameObject* o : t.indicators)
            if (o) o->SetActive(false);
        t.input = zeros(t.input.size());
        t.count = 0;
        return;
    }
    g.setBoolCheck(std::string(e.solvedKey), 1);
    g.inVisibleBtn();
    g.Invoke(std::string(e.opener), 0.4);
}

// Runs 0.4 s after a right entry. A row with an after operation goes on to it a second later; a
// row without one starts its cut-in here.
void Locks::openTap(int lock) {
    const TapLockEntry& e = tapLocks()[lock];
    PL00_GameObject& g = game();
    play(&PL00_SoundManager::PlayCoverOpenAudio);
    if (!e.after.empty()) {
        g.Invoke(std::string(e.after), 1);
        return;
    }
    // The record player plays its cut-in, which gives the pudding at its end.
    auto frames = cutInFrames();
    // cutInObjects runs parallel to cutInFrames(), so the position found by name picks the object.
    // A name not in the list gives a null frame.
    auto it = std::find(frames.begin(), frames.end(), e.cutIn);
    GameObject* frame = it == frames.end() ? nullptr : g.cutInObjects[size_t(it - frames.begin())];
    if (g.Movie_Panel) g.Movie_Panel->SetActive(true);
    // The frame's own name goes along as the tag, by which the cut-in's later steps are scheduled.
    g.fadeInModule00(frame, std::string(e.cutIn));
}

// The sound plays at once, together with the start of the fade. Each row is registered under its
// handler's name, so it can be reached by a delayed call.
void Locks::showAfterView(int row) {
    const AfterViewEntry& a = afterViews()[row];
    play(a.sound);
    game().fadeInModule00(game().view(a.view), std::string(a.tag));
}

// ---- the swap puzzle ----

void Locks::moveTo(GameObject* o, float x, float y) {
    if (o) o->rect().setPosition({x, y, 0});
}

// Works in two taps. The first lifts the piece on the slot and remembers it; the second puts it
// back when it is the same piece, or swaps the two. Box02Array is indexed by piece and never
// reordered; only btnBox02Patarn records who lies where.
void Locks::Btn_R04_Box02Replace(int slot) {
    if (!inRange(slot, btnBox02Patarn.size(), "Btn_R04_Box02Replace")) return;
    int piece = btnBox02Patarn[slot];
    GameObject* tapped = size_t(piece) < Box02Array.size() ? Box02Array[piece] : nullptr;
    if (nowBox02 == Box02State::NORMAL) {
        if (!tapped) return;
        Vec3 p = tapped->rect().position();
        // The lifted piece's y is about to be overwritten, so its height is kept here for setting
        // a piece down in that place later.
        backPos = p.y;
        // Slots 0 to 2 rise to the height of upTarPosObj00, the others to that of upTarPosObj01; x
        // stays. Without the target object the piece keeps its height but is selected all the
        // same.
        GameObject* up = slot < 3 ? upTarPosObj00 : upTarPosObj01;
        moveTo(tapped, p.x, up ? up->rect().position().y : p.y);
        nowBox02 = Box02State::UP;
        selectBox02Num = piece;
        beforeBtnNum = slot;
        return;
    }
    play(&PL00_SoundManager::Play_Oku01);
    GameObject* lifted = size_t(selectBox02Num) < Box02Array.size() ? Box02Array[selectBox02Num] : nullptr;
    if (piece == selectBox02Num) {
        if (lifted) moveTo(lifted, lifted->rect().position().x, backPos);
    } else if (tapped && lifted) {
        // The tapped piece's place is copied before it moves, because the lifted piece goes there
        // afterwards. The tapped piece takes the lifted one's x and backPos, not its raised
        // height. Lifting slot 0 and then tapping slot 2 in the starting order leaves piece 2 on
        // slot 0 and piece 0 on slot 2.
        Vec3 at = tapped->rect().position();
        moveTo(tapped, lifted->rect().position().x, backPos);
        moveTo(lifted, at.x, at.y);
        btnBox02Patarn[slot] = selectBox02Num;
        btnBox02Patarn[beforeBtnNum] = piece;
    }
    nowBox02 = Box02State::NORMAL;
    // 99 stands for no piece and no slot; both numbers are used only while a piece is up.
    selectBox02Num = 99;
    beforeBtnNum = 99;
}

void Locks::Btn_R04_EnterBox02() {
    PL00_GameObject& g = game();
    // While a piece is lifted the button does nothing, not even its sound: the piece has to be put
    // down or swapped first.
    if (g.getBoolCheck(std::string(kBox02SolvedKey)) || nowBox02 == Box02State::UP) return;
    pushSound();
    if (btnBox02Patarn != btnBox02AnsPatarn) return;  // a wrong order leaves the pieces where they are
    g.setBoolCheck(std::string(kBox02SolvedKey), 1);
    changeRoom(7, "R04_R04Wall00_00", "R04_R04Wall00_01");
    g.inVisibleBtn();
    // delayCase plays the cover sound after 0.6 s and calls the opened view 1.2 s later, 1.8 s
    // after the tap.
    g.Invoke("delayCase", 0.6);
}

void Locks::delayCase() {
    play(&PL00_SoundManager::PlayCoverOpenAudio);
    game().Invoke("Script_Btn_R04_Box02_02", 1.2);
}

// ---- the register keypad ----

void Locks::Btn_R03_Shelf03Num00(const std::string& digit) {
    PL00_GameObject& g = game();
    if (g.getBoolCheck(std::string(kShelf03SolvedKey))) return;
    // Just one character from 0 to 9 is accepted, as the argument comes from the scene as free
    // text.
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') {
        LogError("Btn_R03_Shelf03Num00: '" + digit + "' is no digit");
        return;
    }
    Text* label = NumShelf03Text ? NumShelf03Text->text() : nullptr;
    if (!label) {
        LogError("Btn_R03_Shelf03Num00: NumShelf03Text has no text");
        return;
    }
    pushSound();
    // The label's text is the entry itself; no second copy is kept. The reference makes the
    // changes below appear on the display.
    std::string& text = label->text;
    // The display holds eight digits at most. A ninth pushes out the oldest: 12345678 and then 9
    // gives 23456789.
    if (text.size() > 7) text.erase(0, 1);
    // A lone 0 is the empty display, so the first digit replaces it: 0 and then 5 gives 5, not 05.
    if (text == "0") text = digit;
    else text += digit;
}

void Locks::Btn_R03_EnterShelf03() {
    PL00_GameObject& g = game();
    if (g.getBoolCheck(std::string(kShelf03SolvedKey))) return;
    pushSound();
    Text* label = NumShelf03Text ? NumShelf03Text->text() : nullptr;
    // Compared as text, so every character on the display counts. A wrong entry puts the display
    // back to 0.
    if (!label || label->text != kShelf03Answer) {
        if (label) label->text = "0";
        return;
    }
    g.setBoolCheck(std::string(kShelf03SolvedKey), 1);
    if (g.zoomDBtn) g.zoomDBtn->SetActive(false);
    g.Invoke("Script_Btn_R03_Shelf03_04", 0.8);
}

// ---- the lamps ----

void Locks::Script_Btn_R03_Game00_01() {
    PL00_GameObject& g = game();
    // The lamps do not play in the bonus stage.
    if (g.engine().store().GetInt("PL00_BonusGame") != 0) return;
    // Must be true before the sequence starts, because fadeGame and fadeOutGame end it as soon as
    // they find it false.
    isGame = true;
    g.fadeInModule00(g.view("R03_Game00_01"), "Anime_Game00_00");
}

void Locks::R03_LightGame() {
    GameCt = 0;
    // A sequence still running from an earlier tap stops where it is, without its callbacks.
    for (auto& t : lampFades_)
        if (t) t->Kill();
    // A killed fade leaves its lamp at whatever brightness it had reached, so all lamps are
    // darkened before the first one lights.
    for (GameObject* lamp : Image_Game) setAlpha(lamp, 0);
    fadeGame(0);
}

// Lights the lamp at position k of the order. The steps call each other: fadeGame takes 0.6 s,
// fadeOutGame another 0.6 s, then nextGame moves on to k + 1. Four lamps take about 4.8 s.
void Locks::fadeGame(int k) {
    if (!isGame) return setComplate();
    // The regular end, after four lamps or when the order is shorter: the lamps go dark and the
    // buttons come back.
    if (k >= int(intGameAarray.size()) || k >= 4) {
        setComplate();
        game().visibleBtn();
        return;
    }
    int n = intGameAarray[k];
    GameObject* lamp = n >= 0 && size_t(n) < Image_Game.size() ? Image_Game[n] : nullptr;
    if (!lamp) return setComplate();
    // One handle per lamp, indexed by lamp number and not by position in the order. Sized here
    // because the scene supplies Image_Game after the constructor has run.
    if (lampFades_.size() < Image_Game.size()) lampFades_.resize(Image_Game.size());
    Engine* e = &game().engine();
    PL00_GameObject* self = &game();
    lampFades_[n] = tween::Fade(*lamp, 1, 0.6);
    // The fade can end after the controller is gone. this is a part of self, so alive(self) has to
    // be asked before anything is touched through it.
    lampFades_[n]->OnComplete([this, e, self, k] {
        if (e->alive(self)) fadeOutGame(k);
    });
}

// Follows fadeGame with the same k, which has already checked k against the order and made room in
// lampFades_.
void Locks::fadeOutGame(int k) {
    if (!isGame) return setComplate();
    int n = intGameAarray[k];
    GameObject* lamp = n >= 0 && size_t(n) < Image_Game.size() ? Image_Game[n] : nullptr;
    if (!lamp) return setComplate();
    Engine* e = &game().engine();
    PL00_GameObject* self = &game();
    lampFades_[n] = tween::Fade(*lamp, 0, 0.6);
    lampFades_[n]->OnComplete([this, e, self, k] {
        if (e->alive(self)) nextGame(k);
    });
}

void Locks::nextGame(int k) {
    // After the last lamp, k is 3 and this calls fadeGame(4), which ends the sequence.
    if (k < 4) fadeGame(k + 1);
}

// Clears isGame first, so that a step still to come stops too, then kills the running fades and
// darkens the lamps.
void Locks::setComplate() {
    isGame = false;
    for (auto& t : lampFades_)
        if (t) t->Kill();
    for (GameObject* lamp : Image_Game) setAlpha(lamp, 0);
}

// ---- the pictures at start ----

void Locks::fillLockDisplays() {
    PL00_GameObject& g = game();
    // The digit sprites for a lock marked glyphs, otherwise the named pictures in table order. A
    // picture that is not found stays in the list as null, so the later ones keep their numbers.
    // An unknown lock gives an empty list.
    auto listOf = [](std::string_view lock) {
        std::vector<SpriteRef> pics;
        const LockPictureEntry* entry = findLockPictures(lock);
        if (!entry) return pics;
        if (entry->glyphs) return std::vector<SpriteRef>(SpriteManager::GetNumSpriteArray());
        for (auto p : entry->pictures) pics.push_back(contentPicture(p));
        return pics;
    };
    Sp_Shelf02_Alpha = SpriteManager::GetAlphaSpriteArray(std::string(kShelf02Letters));
    for (size_t k = 0; k < wheelLocks().size(); ++k) {
        // Has to come before showWheel, which reads this list.
        wheelLock[k].pictures = listOf(wheelLocks()[k].name);
        for (size_t n = 0; n < wheelLock[k].images.size(); ++n) showWheel(int(k), int(n), 0);
    }
    for (size_t k = 0; k < dialLocks().size(); ++k) {
        auto pics = listOf(dialLocks()[k].name);
        // The clock's hands keep the size the scene gives them; the door's dials take their picture's.
        bool resize = dialLocks()[k].name != "Clock00";
        auto& images = dialLock[k].images;
        // With fewer pictures than images, the last picture serves the rest: one picture and two
        // images give index 0 twice. The empty list is handled apart because size() - 1 would wrap
        // around.
        for (size_t n = 0; n < images.size(); ++n)
            givePicture(images[n], pics.empty() ? nullptr : pics[std::min(n, pics.size() - 1)], resize);
    }
    for (size_t k = 0; k < tapLocks().size(); ++k) {
        auto pics = listOf(tapLocks()[k].name);
        const TapLockEntry& e = tapLocks()[k];
        GameObject* first = tapLock[k].indicators.empty() ? nullptr : tapLock[k].indicators.front();
        // The first indicator's colour from the scene is the default for every button, so a button
        // without a mark of its own leaves the indicators looking as designed.
        Color own = first && first->image() ? first->image()->color : Color::white();
        tapLock[k].marks.assign(size_t(e.buttons), own);
        tapLock[k].glyphs.assign(size_t(e.buttons), "");
        for (int b = 0; b < e.buttons; ++b) {
            // The buttons are found by name: the control's name, an underscore and the number from
            // 0. A missing one keeps the default colour and an empty glyph.
            GameObject* btn = g.engine().Find(std::string(e.control) + "_" + std::to_string(b));
            if (!btn || !btn->button()) continue;
            if (btn->button()->mark) tapLock[k].marks[size_t(b)] = *btn->button()->mark;
            if (!btn->button()->glyph.empty()) {
                tapLock[k].glyphs[size_t(b)] = btn->button()->glyph;
                // Comes after the mark is taken, so it holds for either colour. Alpha 0 makes the
                // indicator's picture invisible when tapButton applies it, leaving only the glyph
                // to see.
                tapLock[k].marks[size_t(b)].a = 0;
            }
        }
        for (GameObject* o : tapLock[k].indicators) {
            // All positions of a lock share its first picture and keep the size the scene gives
            // them.
            givePicture(o, pics.empty() ? nullptr : pics.front(), false);
            if (o) o->SetActive(false);
        }
    }
    auto pieces = listOf("Box02");
    // Piece n takes picture n, which ties the piece numbers in btnBox02Patarn to what the player
    // sees.
    for (size_t n = 0; n < Box02Array.size(); ++n) givePicture(Box02Array[n], n < pieces.size() ? pieces[n] : nullptr, true);
    auto lamps = listOf("Game00");
    for (size_t n = 0; n < Image_Game.size(); ++n) {
        givePicture(Image_Game[n], n < lamps.size() ? lamps[n] : nullptr, false);
        // Dark means alpha 0, not inactive, since the sequence fades the lamps by their alpha.
        setAlpha(Image_Game[n], 0);
    }
    // The cut-ins' two cranks were always given their pictures in this step.
    auto cranks = cutInCranks();
    for (size_t k = 0; k < g.crankObjects.size() && k < cranks.size(); ++k)
        givePicture(g.crankObjects[k], contentPicture(cranks[k]), false);
}

// ---- the class table ----

namespace {

using Self = PL00_GameObject;

// For values that live inside the lock arrays. A member pointer, as c.field takes it, cannot reach
// element k of an array, so slot finds the value on each instance.
template <class V> void valueField(ClassInfo& info, const std::string& name, std::function<V&(Locks&)> slot) {
    addSlotField<Self, V>(info, name, [slot](Self& s) -> V& { return slot(s); });
}

// The cast goes down from Behaviour to the controller and then up to Locks, because the two are
// related only through PL00_GameObject.
template <class F> void noArg(ClassInfo& info, std::string_view name, F f) {
    info.ops[std::string(name)] = {ArgKind::None, [f](Behaviour& b, const Arg&) { f(static_cast<Locks&>(static_cast<Self&>(b))); }};
}
// As noArg, for controls that pass a number. std::get throws if the argument holds another type,
// so the operation is declared as ArgKind::Int.
template <class F> void intArg(ClassInfo& info, std::string_view name, F f) {
    info.ops[std::string(name)] = {ArgKind::Int,
                                   [f](Behaviour& b, const Arg& a) { f(static_cast<Locks&>(static_cast<Self&>(b)), std::get<int>(a)); }};
}

using Objects = std::vector<GameObject*>;
using Ints = std::vector<int>;
using Sprites = std::vector<Locks::SpriteRef>;

}  // namespace

// Builds the field names from each row's name: Shelf02 gives intShelf02Ct, intShelf02AnsCt,
// Image_Shelf02 and Sp_Shelf02_Num. Renaming a row therefore renames its fields, and scene data
// using the old names no longer matches. The lambdas keep k by value, as they outlive the loops.
void describeLocks(ClassBuilder<PL00_GameObject>& c, ClassInfo& info) {
    for (size_t k = 0; k < wheelLocks().size(); ++k) {
        const WheelLockEntry& e = wheelLocks()[k];
        std::string n(e.name);
        valueField<Ints>(info, "int" + n + "Ct", [k](Locks& l) -> Ints& { return l.wheelLock[k].input; });
        valueField<Ints>(info, "int" + n + "AnsCt", [k](Locks& l) -> Ints& { return l.wheelLock[k].answer; });
        valueField<Objects>(info, "Image_" + n, [k](Locks& l) -> Objects& { return l.wheelLock[k].images; });
        valueField<Sprites>(info, "Sp_" + n + "_Num", [k](Locks& l) -> Sprites& { return l.wheelLock[k].pictures; });
        intArg(info, e.control, [k](Locks& l, int wheel) { l.pushWheel(int(k), wheel); });
        noArg(info, e.enter, [k](Locks& l) { l.enterWheel(int(k)); });
        // Registered under the name that enterWheel hands to Invoke; the same goes for a tap
        // lock's opener and enterTap.
        noArg(info, e.next, [k](Locks& l) { l.nextWheel(int(k)); });
    }
    for (size_t k = 0; k < dialLocks().size(); ++k) {
        const DialLockEntry& e = dialLocks()[k];
        std::string n(e.name);
        valueField<Ints>(info, "int" + n + "Ct", [k](Locks& l) -> Ints& { return l.dialLock[k].input; });
        valueField<Ints>(info, "int" + n + "AnsCt", [k](Locks& l) -> Ints& { return l.dialLock[k].answer; });
        // The dials' objects are registered with Rotate in the name, as Image_RotateClock00 for
        // the row Clock00.
        valueField<Objects>(info, "Image_Rotate" + n, [k](Locks& l) -> Objects& { return l.dialLock[k].images; });
        intArg(info, e.control, [k](Locks& l, int dial) { l.turnDial(int(k), dial); });
        noArg(info, e.enter, [k](Locks& l) { l.enterDial(int(k)); });
    }
    for (size_t k = 0; k < tapLocks().size(); ++k) {
        const TapLockEntry& e = tapLocks()[k];
        std::string n(e.name);
        valueField<Ints>(info, "int" + n + "Ct", [k](Locks& l) -> Ints& { return l.tapLock[k].input; });
        valueField<Ints>(info, "int" + n + "AnsCt", [k](Locks& l) -> Ints& { return l.tapLock[k].answer; });
        valueField<int>(info, "btn" + n + "Count", [k](Locks& l) -> int& { return l.tapLock[k].count; });
        valueField<Objects>(info, "Image_" + n + "Ct", [k](Locks& l) -> Objects& { return l.tapLock[k].indicators; });
        valueField<bool>(info, "isBtn" + n + "Tab", [k](Locks& l) -> bool& { return l.tapLock[k].tab; });
        valueField<bool>(info, "is" + n + "Patarn", [k](Locks& l) -> bool& { return l.tapLock[k].patarn; });
        intArg(info, e.control, [k](Locks& l, int button) { l.tapButton(int(k), button); });
        noArg(info, e.enter, [k](Locks& l) { l.enterTap(int(k)); });
        noArg(info, e.opener, [k](Locks& l) { l.openTap(int(k)); });
    }
    for (size_t k = 0; k < afterViews().size(); ++k)
        noArg(info, afterViews()[k].handler, [k](Locks& l) { l.showAfterView(int(k)); });

    c.field("Sp_Shelf02_Alpha", &Locks::Sp_Shelf02_Alpha)
        .field("Box02Array", &Locks::Box02Array)
        .field("btnBox02Patarn", &Locks::btnBox02Patarn)
        .field("btnBox02AnsPatarn", &Locks::btnBox02AnsPatarn)
        .field("selectBox02Num", &Locks::selectBox02Num)
        .field("beforeBtnNum", &Locks::beforeBtnNum)
        .field("backPos", &Locks::backPos)
        .field("upTarPosObj00", &Locks::upTarPosObj00)
        .field("upTarPosObj01", &Locks::upTarPosObj01)
        .field("NumShelf03Text", &Locks::NumShelf03Text)
        .field("Image_Game", &Locks::Image_Game)
        .field("intGameAarray", &Locks::intGameAarray)
        .field("isGame", &Locks::isGame)
        .field("GameCt", &Locks::GameCt);
    {
        // nowBox02 is an enum, so it gets a hand-written field that reads and writes it as a
        // number.
        Field f;
        f.type = "int";
        f.set = [](Behaviour& b, const Json& j, FieldContext&, std::string& e) {
            // The type is tested first, so get is called on integers only. The comma expression
            // stores the message in e and then returns false, leaving the state unchanged.
            if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 1) return e = "expects 0 (NORMAL) or 1 (UP)", false;
            static_cast<Locks&>(static_cast<Self&>(b)).nowBox02 = Locks::Box02State(j.get<int>());
            return true;
        };
        f.get = [](const Behaviour& b) { return Json(int(static_cast<const Locks&>(static_cast<const Self&>(b)).nowBox02)); };
        info.fields["nowBox02"] = std::move(f);
    }

    // The lamp steps are operations too, although the sequence calls them directly from one
    // another.
    c.op("Btn_R04_Box02Replace", &Locks::Btn_R04_Box02Replace)
        .op("Btn_R04_EnterBox02", &Locks::Btn_R04_EnterBox02)
        .op("delayCase", &Locks::delayCase)
        .op("Btn_R03_Shelf03Num00", &Locks::Btn_R03_Shelf03Num00)
        .op("Btn_R03_EnterShelf03", &Locks::Btn_R03_EnterShelf03)
        .op("Script_Btn_R03_Game00_01", &Locks::Script_Btn_R03_Game00_01)
        .op("R03_LightGame", &Locks::R03_LightGame)
        .op("fadeGame", &Locks::fadeGame)
        .op("fadeOutGame", &Locks::fadeOutGame)
        .op("nextGame", &Locks::nextGame)
        .op("setComplate", &Locks::setComplate);
}

}  // namespace pelora
