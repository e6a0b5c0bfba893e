/*
 * Registers an operation for each table row and carries out what the tap behind it does. The row
 * operations keep only the row's index and look the row up again when they run. The item uses
 * share one order: test whether the tap may act, close the item panel, delete what is used up,
 * store the use key, then start the visible part, which is an overlay with a delayed view or a
 * cut-in. The tests come before the first change, so a refused tap leaves the bar and the keys as
 * they were. useOnPart is a second way into usePlaced and useForCutIn.
 */
#include "game/PL00_GameObject_ItemUses.h"

#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "puzzles/CutInTable.h"
#include "puzzles/ItemUseTable.h"
#include "puzzles/PL00_ItemManager.h"

namespace pelora {
namespace {

using Self = PL00_GameObject;

// Wraps f so that it gets the controller instead of the plain Behaviour. The name is the key of
// info.ops, so registering a name a second time replaces the first operation.
void addOp(ClassInfo& info, std::string name, std::function<void(Self&)> f) {
    info.ops[std::move(name)] = {ArgKind::None, [f](Behaviour& b, const Arg&) { f(static_cast<Self&>(b)); }};
}

// overlayObjects runs parallel to overlays(), so the position of the name is the position of the
// object. An unknown name gives null, which usePlaced skips.
GameObject* overlay(const Self& g, std::string_view name) {
    auto names = overlays();
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == name) return g.overlayObjects[k];
    return nullptr;
}

// Goes from the item to its picture's name and from there to the position in lyingObjects, which
// must keep the order of lyingItemPictures().
GameObject* lyingPicture(const Self& g, std::string_view item) {
    std::string name = lyingItemPictureName(item);
    auto names = lyingItemPictures();
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == name) return g.lyingObjects[k];
    return nullptr;
}

}  // namespace

PL00_GameObject& ItemUses::game() { return static_cast<PL00_GameObject&>(*this); }
const PL00_GameObject& ItemUses::game() const { return static_cast<const PL00_GameObject&>(*this); }

// The lambdas capture k by value because they outlive the loops. A placed row registers two
// operations, the tap and its delayed second half, since usePlaced schedules that half by name.
void describeItemUses(ClassBuilder<PL00_GameObject>& c, ClassInfo& info) {
    auto picks = pickUpRows();
    for (size_t k = 0; k < picks.size(); ++k) addOp(info, std::string(picks[k].handler), [k](Self& g) { g.pickUp(int(k)); });
    auto placed = placedUseRows();
    for (size_t k = 0; k < placed.size(); ++k) {
        addOp(info, hotspotHandlerName(placed[k].view), [k](Self& g) { g.usePlaced(int(k)); });
        addOp(info, std::string(placed[k].delayOp), [k](Self& g) { g.placedAfter(int(k)); });
    }
    auto cutIns = cutInUseRows();
    for (size_t k = 0; k < cutIns.size(); ++k)
        addOp(info, hotspotHandlerName(cutIns[k].view), [k](Self& g) { g.useForCutIn(int(k)); });
    c.op(std::string(kDogHandler), &ItemUses::Script_Btn_R01_Dog00_02);
    auto examine = examineRows();
    for (size_t k = 0; k < examine.size(); ++k) addOp(info, std::string(examine[k].handler), [k](Self& g) { g.examine(int(k)); });
    auto combine = combineRows();
    for (size_t k = 0; k < combine.size(); ++k) addOp(info, std::string(combine[k].handler), [k](Self& g) { g.combine(int(k)); });
}

// Without an item manager the name is empty, which useOnPart takes as nothing to use.
std::string ItemUses::selected() const {
    return game().itemManager ? game().itemManager->getSelectItemName() : std::string();
}

void ItemUses::closeItemPanel() {
    if (game().itemManager) game().itemManager->closeItemPanel();
}

// A slot the use itself frees counts as free. With a full bar, a use that takes one item away
// gives 0 + 1 and passes, while one that keeps its item gives 0 + 0 and is refused. A cut-in that
// is unknown or has no reward needs no slot.
bool ItemUses::rewardFits(std::string_view cutIn, int takenAway) {
    const CutInRow* c = findCutIn(cutIn);
    if (!c || c->reward.empty() || game().freeSlots() + takenAway >= 1) return true;
    game().refuseFullBar(c->reward);
    return false;
}

// ---- pick-ups ----

void ItemUses::pickUp(int row) {
    PL00_GameObject& g = game();
    const PickUpRow& p = pickUpRows()[row];
    std::string item(p.item);
    if (g.freeSlots() == 0) {
        g.refuseFullBar(item);
        return;
    }
    if (GameObject* h = g.hotspot(p.handler)) h->SetActive(false);
    if (GameObject* lying = lyingPicture(g, p.item)) lying->SetActive(false);
    // The row decides whether the hint step is set before or after the item is taken; exactly one
    // of the two calls runs.
    if (!p.hintAfterItem) g.setHintCt(p.hint);
    g.getItem(item);
    if (p.hintAfterItem) g.setHintCt(p.hint);
}

// ---- placed at once ----

void ItemUses::usePlaced(int row) {
    PL00_GameObject& g = game();
    const PlacedUseRow& u = placedUseRows()[row];
    // During a view change the after-view could not follow; the tap is dropped like any other.
    if (!g.isMove || g.getBoolCheck(std::string(u.useKey)) || selected() != u.item) return;
    closeItemPanel();
    g.delItem(std::string(u.item));
    // The test at the top reads this key, so a placed use happens once.
    g.setBoolCheck(std::string(u.useKey), 1);
    if (GameObject* o = overlay(g, u.overlay)) o->SetActive(true);
    if (u.change) g.applyRoomChange(*u.change);
    g.playSound(u.sound);
    g.setHintCt(u.hint);
    g.inVisibleBtn();
    // Runs placedAfter for the same row a second later.
    g.Invoke(std::string(u.delayOp), 1.0);
}

void ItemUses::placedAfter(int row) {
    PL00_GameObject& g = game();
    const PlacedUseRow& u = placedUseRows()[row];
    g.playSound(u.thenSound);
    g.fadeInModule00(g.view(u.view), std::string(u.tag));
}

// ---- uses that play a cut-in ----

void ItemUses::useForCutIn(int row) {
    PL00_GameObject& g = game();
    const CutInUseRow& u = cutInUseRows()[row];
    if (!g.isMove) return;
    // The exit key stays in the lock: once it has turned, the door opens onto the ending again
    // (after the ending itself, or when a kill cut the door's cut-in short).
    if (u.cutIn == "Movie_Door00_00" && g.getBoolCheck(std::string(u.useKey)) && !g.getBoolCheck("PL00_BonusGame")) {
        g.playSound("PlayOpenDoorAudio");
        g.fadeInModule00(g.view("R00_Door00_03"), "Btn_R00_End");
        return;
    }
    // The item is compared first because rewardFits gives the full-bar feedback itself; a tap with
    // the wrong item must stay silent.
    if (selected() != u.item || !rewardFits(u.cutIn, u.usedUp ? 1 : 0)) return;
    closeItemPanel();
    if (u.usedUp) g.delItem(std::string(u.item));
    g.setBoolCheck(std::string(u.useKey), 1);
    if (u.hint != kNoHint) g.setHintCt(u.hint);
    if (u.change) g.applyRoomChange(*u.change);
    g.playSound(u.sound);
    g.startCutIn(std::string(u.cutIn));
}

void ItemUses::Script_Btn_R01_Dog00_02() {
    PL00_GameObject& g = game();
    // Once fed, the dog only whines, whatever item is selected.
    if (g.getBoolCheck(std::string(kDogFedKey))) {
        g.playSound("Play_dog_whine2");
        return;
    }
    std::string item = selected();
    for (const DogRow& d : dogRows()) {
        if (item != d.cookie) continue;
        if (!g.isMove) return;
        closeItemPanel();
        g.delItem(item);
        g.setBoolCheck(std::string(d.useKey), 1);
        g.startCutIn(std::string(d.cutIn));
        return;
    }
    // Reached with no item selected or with one that no dog row names.
    g.playSound("Play_dog1");
}

// ---- a part of a close-up tapped with the close-up's item ----

bool ItemUses::useOnPart(const GameObject& part, const GameObject* closerLook) {
    PL00_GameObject& g = game();
    std::string item = selected();
    if (item.empty() || !part.parent()) return false;
    // The use lies on the same close-up as the part, or on the closer look the part opens, and
    // takes the item selected.
    auto lies = [&](std::string_view view) {
        const GameObject* use = g.hotspot(hotspotObjectName(view));
        // A part that is itself the use's hotspot does not count.
        if (!use || use == &part) return false;
        if (use->parent() == part.parent()) return use->activeInHierarchy();
        // The closer look is still hidden, so activeInHierarchy would be false for everything on
        // it; only the hotspot's own flag can tell whether the use is available.
        return closerLook && use->parent() == closerLook && use->activeSelf();
    };
    auto placed = placedUseRows();
    for (size_t k = 0; k < placed.size(); ++k)
        if (placed[k].item == item && lies(placed[k].view)) {
            usePlaced(int(k));
            return true;
        }
    auto cutIns = cutInUseRows();
    for (size_t k = 0; k < cutIns.size(); ++k)
        if (cutIns[k].item == item && lies(cutIns[k].view)) {
            useForCutIn(int(k));
            return true;
        }
    return false;
}

// ---- the buttons on the item close-ups ----

void ItemUses::examine(int row) {
    PL00_GameObject& g = game();
    const ExamineRow& x = examineRows()[row];
    if (g.getBoolCheck("PL00_" + std::string(x.becomes))) return;
    if (!x.takeFirst.empty() && !g.getBoolCheck("PL00_" + std::string(x.takeFirst))) {
        Log(std::string(x.handler) + ": " + std::string(x.takeFirst) + " still lies on this close-up");
        return;
    }
    closeItemPanel();
    // Deleted before the new item is taken, so the slot it held is free again.
    g.delItem(std::string(x.closeUp));
    if (x.hint != kNoHint) g.setHintCt(x.hint);
    g.getItem(std::string(x.becomes));
    if (g.itemManager) g.itemManager->visibleItemPanel(std::string(x.becomes));
}

void ItemUses::combine(int row) {
    PL00_GameObject& g = game();
    const CombineRow& m = combineRows()[row];
    // Empty entries in usedUp are padding. One name and one empty entry count as 1, which is
    // enough for the cut-in's single reward even with a full bar.
    int taken = 0;
    for (auto item : m.usedUp) taken += item.empty() ? 0 : 1;
    if (!g.isMove || selected() != m.selected || !rewardFits(m.cutIn, taken)) return;
    closeItemPanel();
    for (auto item : m.usedUp)
        if (!item.empty()) g.delItem(std::string(item));
    g.setBoolCheck(std::string(m.useKey), 1);
    g.startCutIn(std::string(m.cutIn));
}

}  // namespace pelora
