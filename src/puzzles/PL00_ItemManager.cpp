/*
 * Keeps three records of the carried items in step: the picture on each slot button, which alone
 * decides whether a slot is taken; StateBtn and selectBtnNum, which drive the taps; and the slot
 * keys in the store. loadItem has to run before anything is placed or shown, because it fills
 * ItemSprite, where setItemList finds pictures, and ItemTargetPanel, where visibleItemPanel finds
 * close-ups. Slot taps all pass through checkBtnItem, which opens and closes the close-up, and the
 * closing methods build on closeOnlyItemPanel. The controller is called by operation name once the
 * panel's state has changed, so that it can set its buttons to match.
 */
#include "puzzles/PL00_ItemManager.h"

#include <regex>

#include "audio/PL00_SoundManager.h"
#include "content/StartAssetBundleManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "names/ItemTable.h"

namespace pelora {
namespace {

// A slot at rest is drawn half transparent, its background fainter than its button; selecting it
// brings both to full opacity.
constexpr float kPlainButtonAlpha = 0.6f;
constexpr float kPlainBackAlpha = 0.4f;
constexpr float kSelectedAlpha = 1.0f;

// Accepts null, so callers can pass slotPart results unchecked, and calls SetActive only when the
// object's own flag really changes.
void show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// Replaces the whole colour with white at the given alpha, so a colour set in the design does not
// survive the first call.
void tint(GameObject* o, float alpha) {
    if (o && o->image()) o->image()->color = {1, 1, 1, alpha};
}

// Ignores case but demands equal length. The cast to unsigned char is needed because std::tolower
// is undefined for negative char values.
bool sameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The close-up objects sit in the close-up panel; the scene's name index sees only active
// objects, so a panel the design left inactive is searched directly.
GameObject* findInTree(GameObject* root, const std::string& name) {
    // Depth first, the root itself included; the first object with the name wins.
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (auto& c : root->children())
        if (GameObject* f = findInTree(c.get(), name)) return f;
    return nullptr;
}

// An inactive or destroyed object ends the search for its whole subtree. An object's own
// behaviours are tried before those of its children.
Behaviour* findBehaviourOfClass(GameObject& o, const std::string& cls) {
    if (!o.activeInHierarchy() || o.destroyed) return nullptr;
    for (auto& b : o.behaviours())
        if (b->classInfo().name == cls) return b.get();
    for (auto& c : o.children())
        if (Behaviour* b = findBehaviourOfClass(*c, cls)) return b;
    return nullptr;
}

}  // namespace

// The strings are the names by which the design binds fields and other code calls operations, so
// renaming a member must leave them alone. setItemList is registered through setItemListOp, which
// drops the bool result.
void PL00_ItemManager::describe(ClassBuilder<PL00_ItemManager>& c) {
    c.field("ItemListButton", &PL00_ItemManager::ItemListButton)
        .field("ItemListBackPanel", &PL00_ItemManager::ItemListBackPanel)
        .field("ItemListFrameBackPanel", &PL00_ItemManager::ItemListFrameBackPanel)
        .field("ItemPanel", &PL00_ItemManager::ItemPanel)
        .field("ItemBackPanel", &PL00_ItemManager::ItemBackPanel)
        .field("ItemImagePanel", &PL00_ItemManager::ItemImagePanel)
        .field("TextBox", &PL00_ItemManager::TextBox)
        .field("Text", &PL00_ItemManager::Text)
        .field("NativePanel00", &PL00_ItemManager::NativePanel00)
        .field("NativePanel01", &PL00_ItemManager::NativePanel01)
        .field("NativePanel02", &PL00_ItemManager::NativePanel02)
        .field("NativePanel03", &PL00_ItemManager::NativePanel03)
        .field("NativePanel04", &PL00_ItemManager::NativePanel04)
        .field("isNativePanel00", &PL00_ItemManager::isNativePanel00)
        .field("isNativePanel01", &PL00_ItemManager::isNativePanel01)
        .field("isNativePanel02", &PL00_ItemManager::isNativePanel02)
        .field("isNativePanel03", &PL00_ItemManager::isNativePanel03)
        .field("isNativePanel04", &PL00_ItemManager::isNativePanel04)
        .field("gameManager", &PL00_ItemManager::gameManager)
        .field("selectBtnNum", &PL00_ItemManager::selectBtnNum)
        .field("selectSpriteName", &PL00_ItemManager::selectSpriteName)
        .field("selectItemPanel", &PL00_ItemManager::selectItemPanel)
        .op("loadItem", &PL00_ItemManager::loadItem)
        .op("setItemList", &PL00_ItemManager::setItemListOp)
        .op("delItemList", &PL00_ItemManager::delItemList)
        .op("pushItemBtn00", &PL00_ItemManager::pushItemBtn00)
        .op("pushItemBtn01", &PL00_ItemManager::pushItemBtn01)
        .op("pushItemBtn02", &PL00_ItemManager::pushItemBtn02)
        .op("pushItemBtn03", &PL00_ItemManager::pushItemBtn03)
        .op("pushItemBtn04", &PL00_ItemManager::pushItemBtn04)
        .op("checkBtnItem", &PL00_ItemManager::checkBtnItem)
        .op("visibleItemPanel", &PL00_ItemManager::visibleItemPanel)
        .op("closeOnlyItemPanel", &PL00_ItemManager::closeOnlyItemPanel)
        .op("closeItemPanel", &PL00_ItemManager::closeItemPanel)
        .op("pushCloseBtn", &PL00_ItemManager::pushCloseBtn);
}
PELORA_REGISTER(PL00_ItemManager);

// ---- lifecycle ----

void PL00_ItemManager::Start() {
    // A controller bound by the design wins; otherwise the roots are searched in order and the
    // first match ends the loop.
    if (!gameManager) {
        if (Scene* s = engine().activeScene())
            for (auto& r : s->roots())
                if ((gameManager = findBehaviourOfClass(*r, "PL00_GameObject"))) break;
        if (!gameManager) LogError("PL00_ItemManager: the scene has no PL00_GameObject; the buttons will not follow the close-up");
    }
    // A bar the design wired short would silently swallow items: say which part is missing.
    const std::pair<const char*, const std::vector<GameObject*>*> arrays[] = {
        {"ItemListButton", &ItemListButton},
        {"ItemListBackPanel", &ItemListBackPanel},
        {"ItemListFrameBackPanel", &ItemListFrameBackPanel}};
    // slotPart gives null both for a list that is too short and for an empty entry, so one test
    // reports either case.
    for (auto& [name, list] : arrays)
        for (int i = 0; i < kSlotCount; ++i)
            if (!slotPart(*list, i)) LogError(std::string("PL00_ItemManager: ") + name + "[" + std::to_string(i) + "] is not bound");
    for (int i = 0; i < kSlotCount; ++i) {
        GameObject* b = slotPart(ItemListButton, i);
        if (b && !b->image()) LogError("PL00_ItemManager: slot button " + b->name() + " has no image to show an item");
    }
}

// ---- restore, place, remove ----

void PL00_ItemManager::loadItem() {
    auto items = pelora::items();
    // Both vectors are sized to the item table and filled by the same index, so entry i of each
    // belongs to items()[i]. A missing object or picture stays null, and the later loops skip it.
    ItemTargetPanel.assign(items.size(), nullptr);
    ItemSprite.assign(items.size(), nullptr);
    SpriteSource source = spriteSource;
    // Without a source set by the caller, pictures come from the bundle manager; if that has no
    // instance, every lookup yields null and is logged below.
    if (!source) {
        StartAssetBundleManager* content = StartAssetBundleManager::Instance();
        source = [content](const std::string& id) { return content ? content->GetRoomSprite(id) : SpriteRef(); };
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string id(items[i].identifier);
        GameObject* o = engine().Find(id);
        if (!o) o = findInTree(ItemPanel, id);
        ItemSprite[i] = source(id);
        // The picture is stored even when the close-up object is missing, so such an item can
        // still be placed in the bar.
        if (!ItemSprite[i]) LogError("PL00_ItemManager: no picture for " + id + "; it can never enter the bar");
        if (!o) {
            LogError("PL00_ItemManager: no close-up object named " + id);
            continue;
        }
        if (!o->image()) o->AddComponent<Image>();
        o->image()->sprite = ItemSprite[i];
        ItemTargetPanel[i] = o;
    }
    // Must follow the loop above: it walks ItemTargetPanel and judges each object by the picture
    // just assigned.
    hideCloseUps();
    show(ItemPanel, false);
    show(ItemBackPanel, false);
    for (int i = 0; i < kSlotCount; ++i) {
        GameObject* b = slotPart(ItemListButton, i);
        // The bar is rebuilt from the store below; a picture left on a button would count as an item.
        if (b && b->image()) b->image()->sprite = nullptr;
        show(b, false);
        show(slotPart(ItemListBackPanel, i), false);
    }
    // Each stored item is re-placed into the first empty slot, so a bar with gaps comes back packed
    // in its old order. The key goes first: a value that names no item is dropped, not kept.
    Store& store = engine().store();
    // Reading and rewriting the same keys in one pass works because at most i items are placed
    // before step i. With an image on every slot button, the first empty slot is then never beyond
    // i, and no unread key is overwritten. Example: keys 0 and 3 hold items; the first returns to
    // slot 0, the second moves to slot 1 and is saved under key 1, while key 3 is already deleted.
    for (int i = 0; i < kSlotCount; ++i) {
        if (store.HasKey(strItemNum[i]) && store.typeOf(strItemNum[i]) != Store::Type::String)
            LogWarning("PL00_ItemManager: " + strItemNum[i] + " holds the number " + store.text(strItemNum[i]) +
                       ", not an item; the slot stays empty");
        std::string value = store.GetString(strItemNum[i]);
        if (value.empty()) continue;
        store.DeleteKey(strItemNum[i]);
        // Strips the prefix the obtained flags carry, so a value stored as "PL00_" plus an
        // identifier still matches the item table.
        for (size_t p; (p = value.find("PL00_")) != std::string::npos;) value.erase(p, 5);
        setItemList(value);
    }
}

bool PL00_ItemManager::setItemList(const std::string& identifier) {
    int slot = -1;
    // A slot is free when its button has an image part without a picture; neither visibility nor
    // the store is asked. The loop stops at the first one, so a gap left by delItemList is filled
    // before later slots.
    for (int i = 0; i < kSlotCount && slot < 0; ++i) {
        GameObject* b = slotPart(ItemListButton, i);
        if (b && b->image() && !b->image()->sprite) slot = i;
    }
    if (slot < 0) {
        LogWarning("PL00_ItemManager: the item bar is full; " + identifier + " has no slot");
        return false;
    }
    // The comparison is exact and itemNameOf returns the table's spelling, so the identifier must
    // be spelt as in the table. Slot and picture are both settled before anything changes, which
    // leaves the bar and store untouched on failure.
    SpriteRef picture;
    for (auto& s : ItemSprite)
        if (s && itemNameOf(s.get()) == identifier) {
            picture = s;
            break;
        }
    if (!picture) {
        LogError("PL00_ItemManager: " + identifier + " has no item picture; nothing placed");
        return false;
    }
    engine().UnloadUnusedAssets();
    // delItemList leaves StateBtn as it was, so a refilled slot may still say SELECT; without this
    // reset the new item's first tap would open its close-up instead of selecting it.
    StateBtn[slot] = btnState::NO_SELECT;
    GameObject* button = slotPart(ItemListButton, slot);
    show(button, true);
    button->image()->sprite = picture;
    tint(button, kPlainButtonAlpha);
    GameObject* back = slotPart(ItemListBackPanel, slot);
    show(back, true);
    tint(back, kPlainBackAlpha);
    Store& store = engine().store();
    store.SetString(strItemNum[slot], identifier);
    store.Save();
    return true;
}

// Finds the item by the picture on the button, not by the stored key, and stops at the first
// match, so one call removes one copy. Later items do not move up; the gap stays until setItemList
// fills it or loadItem packs the bar.
void PL00_ItemManager::delItemList(const std::string& identifier) {
    for (int i = 0; i < kSlotCount; ++i) {
        GameObject* button = slotPart(ItemListButton, i);
        if (!button || !button->image() || !button->image()->sprite) continue;
        if (itemNameOf(button->image()->sprite.get()) != identifier) continue;
        show(button, false);
        button->image()->sprite = nullptr;
        tint(button, kPlainButtonAlpha);
        show(slotPart(ItemListBackPanel, i), false);
        show(slotPart(ItemListFrameBackPanel, i), false);
        // Only the removed item's own selection is dropped; since slots do not shift, a selection
        // elsewhere stays valid.
        if (i == selectBtnNum) {
            selectSpriteName = "";
            selectBtnNum = kNoSlot;
        }
        // Written empty, then deleted: the next save of the store commits the removal.
        engine().store().SetString(strItemNum[i], "");
        engine().store().DeleteKey(strItemNum[i]);
        return;
    }
}

// ---- taps ----

void PL00_ItemManager::pushItemBtn00() { checkBtnItem(0); }
void PL00_ItemManager::pushItemBtn01() { checkBtnItem(1); }
void PL00_ItemManager::pushItemBtn02() { checkBtnItem(2); }
void PL00_ItemManager::pushItemBtn03() { checkBtnItem(3); }
void PL00_ItemManager::pushItemBtn04() { checkBtnItem(4); }

// Example: tapping slot 2 three times selects it, opens its close-up, then closes it and
// deselects. Tapping 2 and then 4 returns slot 2 to NO_SELECT and selects 4, so the next tap on 2
// selects again rather than opening.
void PL00_ItemManager::checkBtnItem(int slot) {
    if (slot < 0 || slot >= kSlotCount) {
        LogError("PL00_ItemManager: checkBtnItem(" + std::to_string(slot) + "): there are slots 0 to 4 only");
        return;
    }
    GameObject* button = slotPart(ItemListButton, slot);
    if (!button || !button->image() || !button->image()->sprite) return;  // an empty slot holds nothing to select
    const std::string name = itemNameOf(button->image()->sprite.get());
    switch (StateBtn[slot]) {
        case btnState::NO_SELECT:
            // The old slot is reset before the new one is lit because both can be the same:
            // closeItemPanel resets the states but keeps selectBtnNum. After closing with slot 2
            // selected, a tap on 2 first makes it plain and then selects it; in the other order it
            // would end up dimmed.
            if (selectBtnNum != kNoSlot) {
                StateBtn[selectBtnNum] = btnState::NO_SELECT;
                plainSlot(selectBtnNum);
            }
            StateBtn[slot] = btnState::SELECT;
            tint(button, kSelectedAlpha);
            selectSpriteName = name;
            tint(slotPart(ItemListBackPanel, slot), kSelectedAlpha);
            show(slotPart(ItemListFrameBackPanel, slot), true);
            selectBtnNum = static_cast<int>(setBtnNum[slot]);
            break;
        case btnState::SELECT:
            // visibleItemPanel does not hide a close-up that is already showing, so the panel is
            // emptied first. closeOnlyItemPanel is used because closeItemPanel would also clear
            // selectSpriteName and the slot's highlight.
            closeOnlyItemPanel();
            visibleItemPanel(name);
            StateBtn[slot] = btnState::ITEM_PANEL;
            break;
        case btnState::ITEM_PANEL:
            closeItemPanel();
            StateBtn[slot] = btnState::NO_SELECT;
            // closeItemPanel has already reset the states and the item name, but not this number.
            selectBtnNum = kNoSlot;
            break;
    }
}

// ---- the close-up ----

void PL00_ItemManager::visibleItemPanel(const std::string& identifier) {
    // The calls enclose the panel's activation: visibleBtn reads getIsItemPanel, so it must come
    // after ItemPanel is shown to get the close-up's button set.
    callController("inVisibleBtn");
    show(ItemPanel, true);
    if (engine().os().platform() != Platform::Editor) {
        // Only panels active now are flagged, so pushCloseBtn brings back just those. Flags are
        // not cleared here, so a second call while the panels are hidden does not forget them.
        auto panels = nativePanels();
        auto flags = nativeFlags();
        for (size_t i = 0; i < panels.size(); ++i)
            if (panels[i] && panels[i]->activeSelf()) {
                *flags[i] = true;
                show(panels[i], false);
            }
    }
    callController("visibleBtn");
    show(ItemBackPanel, true);
    const std::string wanted = getItemNameReplace(identifier);
    // An identifier that matches no close-up object leaves the panel and backdrop open with
    // neither picture nor label, and selectItemPanel unchanged.
    for (GameObject* o : ItemTargetPanel) {
        if (!o || o->name() != wanted) continue;
        show(o, true);
        selectItemPanel = o;
        show(TextBox, true);
        if (Text && Text->text())
            Text->text()->text = std::string(itemDisplayName(wanted, engine().os().systemLanguage()));
    }
}

// Clears the close-up only: slot states, highlight and selected item stay, and the controller is
// not called. That is what lets checkBtnItem use it just before opening.
void PL00_ItemManager::closeOnlyItemPanel() {
    if (ItemImagePanel) ItemImagePanel->sprite = nullptr;
    show(ItemPanel, false);
    show(ItemBackPanel, false);
    if (Text && Text->text()) Text->text()->text = "";
    show(TextBox, false);
    selectItemPanel = nullptr;
    hideCloseUps();
}

// Also usable with no close-up open, to drop the selection: every slot goes back to plain whatever
// its state. selectBtnNum keeps its value, which checkBtnItem allows for.
void PL00_ItemManager::closeItemPanel() {
    closeOnlyItemPanel();
    for (int i = 0; i < kSlotCount; ++i) {
        StateBtn[i] = btnState::NO_SELECT;
        plainSlot(i);
    }
    selectSpriteName = "";
    // Comes last so that the controller already sees ItemPanel inactive.
    callController("visibleBtn");
}

void PL00_ItemManager::pushCloseBtn() {
    if (PL00_SoundManager* sound = PL00_SoundManager::Instance()) sound->PlaymoveAudio();
    closeItemPanel();
    auto panels = nativePanels();
    auto flags = nativeFlags();
    // Index i means the same panel in both arrays. Clearing the flag keeps a later close from
    // showing a panel that was not hidden again in between.
    for (size_t i = 0; i < panels.size(); ++i)
        if (*flags[i]) {
            show(panels[i], true);
            *flags[i] = false;
        }
    for (int i = 0; i < kSlotCount; ++i) {
        tint(slotPart(ItemListBackPanel, i), kPlainBackAlpha);
        show(slotPart(ItemListFrameBackPanel, i), false);
    }
    // closeItemPanel made this call while the native panels were still hidden; this one runs with
    // them back.
    callController("visibleBtn");
}

// ---- queries ----

std::string PL00_ItemManager::getSelectItemName() const { return getItemNameReplace(selectSpriteName); }

// Reads the panel's own active flag, not that of its parents; an unbound panel counts as closed.
bool PL00_ItemManager::getIsItemPanel() const { return ItemPanel && ItemPanel->activeSelf(); }

// True when a view name occurs anywhere in the string: "R01_Mailbox00_03" matches, also with a
// prefix. The word needs at least three letters, lower case after the first, so "R01_DeskTop00_01"
// does not match. The regex is static and so built only once.
bool PL00_ItemManager::checkFileName(const std::string& name) {
    static const std::regex view("R0[0-9]_[A-Za-z][a-z]{2,}[0-9][0-9]_[0-9][0-9]");
    return std::regex_search(name, view);
}

// Removes every "(Clone)", not just a trailing one; a name without it comes back unchanged.
std::string PL00_ItemManager::getItemNameReplace(const std::string& name) {
    static const std::string clone = "(Clone)";
    std::string out = name;
    for (size_t p; (p = out.find(clone)) != std::string::npos;) out.erase(p, clone.size());
    return out;
}

std::string PL00_ItemManager::itemNameOf(const Sprite* sprite) {
    if (!sprite) return "";
    std::string cleaned = getItemNameReplace(sprite->name);
    // Case is evened out here so that the rest of the class can compare identifiers with plain ==.
    for (const ItemEntry& e : items())
        if (sameAscii(e.identifier, cleaned)) return std::string(e.identifier);
    return cleaned;
}

std::string PL00_ItemManager::itemInSlot(int slot) const {
    GameObject* b = slotPart(ItemListButton, slot);
    return b && b->image() && b->image()->sprite ? itemNameOf(b->image()->sprite.get()) : std::string();
}

GameObject* PL00_ItemManager::slotOf(const std::string& identifier) const {
    // itemInSlot returns "" for an empty slot, so without the empty check an empty identifier
    // would match the first free slot.
    for (int i = 0; i < kSlotCount; ++i)
        if (!identifier.empty() && itemInSlot(i) == identifier) return slotPart(ItemListButton, i);
    return nullptr;
}

// Uses the same test as setItemList, so after true that call can only fail for want of a picture.
bool PL00_ItemManager::hasFreeSlot() const {
    for (int i = 0; i < kSlotCount; ++i) {
        GameObject* b = slotPart(ItemListButton, i);
        if (b && b->image() && !b->image()->sprite) return true;
    }
    return false;
}

// ---- helpers ----

void PL00_ItemManager::plainSlot(int slot) {
    tint(slotPart(ItemListButton, slot), kPlainButtonAlpha);
    tint(slotPart(ItemListBackPanel, slot), kPlainBackAlpha);
    show(slotPart(ItemListFrameBackPanel, slot), false);
}

void PL00_ItemManager::hideCloseUps() {
    // Item pictures are named by identifiers and never look like a view, so this hides them all.
    for (GameObject* o : ItemTargetPanel) {
        if (!o) continue;
        // An object without a picture is judged by an empty name, which is no view name, so it is
        // hidden too.
        const Sprite* s = o->image() ? o->image()->sprite.get() : nullptr;
        if (!checkFileName(s ? s->name : std::string())) show(o, false);
    }
}

void PL00_ItemManager::callController(const char* op) {
    // The alive check comes before the pointer is used, since the controller may have been
    // destroyed after it was bound. The call is then logged and skipped, and the item bar carries
    // on.
    if (!gameManager || !engine().alive(gameManager)) {
        LogError(std::string("PL00_ItemManager: no scene controller to call ") + op + " on");
        return;
    }
    gameManager->call(op);
}

// The single bounds check for the slot lists: a short list, a null entry and kNoSlot all give
// null, and entries beyond kSlotCount are ignored.
GameObject* PL00_ItemManager::slotPart(const std::vector<GameObject*>& list, int slot) const {
    return slot >= 0 && slot < int(list.size()) && slot < kSlotCount ? list[slot] : nullptr;
}

std::array<GameObject*, 5> PL00_ItemManager::nativePanels() const {
    return {NativePanel00, NativePanel01, NativePanel02, NativePanel03, NativePanel04};
}

// Returns pointers to the fields themselves, in the order of nativePanels, so writing through them
// changes this object.
std::array<bool*, 5> PL00_ItemManager::nativeFlags() {
    return {&isNativePanel00, &isNativePanel01, &isNativePanel02, &isNativePanel03, &isNativePanel04};
}

}  // namespace pelora
