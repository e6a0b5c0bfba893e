#pragma once
// The item bar of the game scene: five slots with the items the player carries, the selection of
// one of them, and the close-up panel that shows one item large with its name in the device
// language. The bar survives a restart only through the five slot keys "PL00_item0" ..
// "PL00_item4"; the selection and the close-up are never stored.
//
// What the scene controller (PL00_GameObject) does with it:
//   start-up (startLoad):   itemManager->loadItem();         once per game scene
//                           itemManager->closeItemPanel();   again at step 10 and when rooms are set up
//   getItem(identifier):    store.SetInt("PL00_" + identifier, 1); store.Save();
//                           itemManager->setItemList(identifier);   (false: not placed, see below)
//                           PL00_SoundManager::Instance()->PlayGetItemAudio();
//   delItem(identifier):    itemManager->delItemList(identifier);   (the obtained flag stays 1)
//   back button:            if (itemManager->getIsItemPanel()) { itemManager->pushCloseBtn(); visibleBtn(); return; }
//   visibleBtn():           itemManager->getIsItemPanel() decides "back only"
//   object scripts:         itemManager->getSelectItemName() == "Item_..." accepts the item, then
//                           closeItemPanel() and, when used up, delItem(...)
//   end of a cut-in, examining buttons: itemManager->visibleItemPanel("Item_...")
// The controller is reached back by operation name, so this header does not need the
// controller's: visibleItemPanel calls "inVisibleBtn" then "visibleBtn"; closeItemPanel and
// pushCloseBtn call "visibleBtn". The controller must keep those two in its operation table.
//
// A full bar: setItemList returns false, stores nothing and logs a warning
// ("PL00_ItemManager: the item bar is full; <identifier> has no slot"). What a pick-up does about
// it is the caller's business; getItem should ask hasFreeSlot() first if it wants to refuse.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace pelora {

class PL00_ItemManager : public Behaviour {
    PELORA_BEHAVIOUR(PL00_ItemManager)
public:
    enum class btnState : int { NO_SELECT = 0, SELECT = 1, ITEM_PANEL = 2 };
    enum class selectBtn : int { btn00 = 0, btn01 = 1, btn02 = 2, btn03 = 3, btn04 = 4, noBtn = 5 };
    static constexpr int kSlotCount = 5;
    static constexpr int kNoSlot = 5;  // selectBtnNum when nothing is selected

    using SpriteRef = std::shared_ptr<const Sprite>;
    // Where loadItem takes the item pictures from. Empty: the asset bundle manager's picture
    // table (GetRoomSprite). Tests may hand in their own.
    using SpriteSource = std::function<SpriteRef(const std::string& identifier)>;

    // ---- from the scene design ----
    // The slots, five each, by slot number: the design names them "<field>_<slot>".
    std::vector<GameObject*> ItemListButton;          // shows the item's picture; empty slot: no picture
    std::vector<GameObject*> ItemListBackPanel;       // the slot's background
    std::vector<GameObject*> ItemListFrameBackPanel;  // the selection frame
    GameObject* ItemPanel = nullptr;                  // the close-up panel
    GameObject* ItemBackPanel = nullptr;              // the backdrop behind it
    pelora::Image* ItemImagePanel = nullptr;          // cleared on every close
    GameObject* TextBox = nullptr;                    // the label box of the close-up
    GameObject* Text = nullptr;                       // the label (an object with a text part)
    GameObject* NativePanel00 = nullptr;
    GameObject* NativePanel01 = nullptr;
    GameObject* NativePanel02 = nullptr;
    GameObject* NativePanel03 = nullptr;
    GameObject* NativePanel04 = nullptr;
    // The scene controller. The design may bind it ("gameManager": the controller's object);
    // otherwise Start takes the first live behaviour of class PL00_GameObject in the scene.
    Behaviour* gameManager = nullptr;

    // ---- working state ----
    std::array<btnState, kSlotCount> StateBtn{};  // all NO_SELECT
    int selectBtnNum = kNoSlot;
    const std::array<selectBtn, kSlotCount + 1> setBtnNum{selectBtn::btn00, selectBtn::btn01, selectBtn::btn02,
                                                          selectBtn::btn03, selectBtn::btn04, selectBtn::noBtn};
    std::string selectSpriteName;  // the selected slot's item identifier, "" when none
    const std::array<std::string, kSlotCount> strItemNum{"PL00_item0", "PL00_item1", "PL00_item2", "PL00_item3",
                                                         "PL00_item4"};
    std::vector<GameObject*> ItemTargetPanel;  // the 36 close-up objects in the fixed order (null: missing)
    std::vector<SpriteRef> ItemSprite;         // their 36 pictures in the same order (null: missing)
    GameObject* selectItemPanel = nullptr;     // the close-up shown now
    bool isNativePanel00 = false, isNativePanel01 = false, isNativePanel02 = false, isNativePanel03 = false,
         isNativePanel04 = false;
    SpriteSource spriteSource;

    void Start() override;

    // ---- operations (also in the operation table under these names) ----
    // Prepares the close-ups and rebuilds the bar from the slot keys, closing gaps.
    void loadItem();
    // Puts the item into the first empty slot, stores and saves its slot key. False (nothing
    // placed, nothing stored, logged) when the identifier has no picture or the bar is full.
    bool setItemList(const std::string& identifier);
    // Takes the item out of its slot and deletes the slot key; an item not in the bar changes nothing.
    void delItemList(const std::string& identifier);
    void pushItemBtn00();
    void pushItemBtn01();
    void pushItemBtn02();
    void pushItemBtn03();
    void pushItemBtn04();
    // The tap state machine: first tap selects, second opens the close-up, third closes it and
    // drops the selection. A slot that is out of range or empty does nothing.
    void checkBtnItem(int slot);
    void visibleItemPanel(const std::string& identifier);
    void closeOnlyItemPanel();
    void closeItemPanel();
    void pushCloseBtn();
    // The selected item's identifier, or "".
    std::string getSelectItemName() const;
    bool getIsItemPanel() const;
    static bool checkFileName(const std::string& name);
    static std::string getItemNameReplace(const std::string& name);

    // ---- queries for the controller, scripts and tests ----
    // The identifier shown in a slot ("" when empty or out of range).
    std::string itemInSlot(int slot) const;
    // The slot button that shows the item, or null.
    GameObject* slotOf(const std::string& identifier) const;
    bool hasFreeSlot() const;
    // The item identifier a picture stands for: its name without "(Clone)", spelt as the item
    // table spells it (the bundles keep lower-case names). Not an item: the cleaned name.
    static std::string itemNameOf(const Sprite* sprite);

private:
    void setItemListOp(const std::string& identifier) { setItemList(identifier); }
    void plainSlot(int slot);
    void hideCloseUps();
    void callController(const char* op);
    GameObject* slotPart(const std::vector<GameObject*>& list, int slot) const;
    std::array<GameObject*, 5> nativePanels() const;
    std::array<bool*, 5> nativeFlags();
};

}  // namespace pelora
