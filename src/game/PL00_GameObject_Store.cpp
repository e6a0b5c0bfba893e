// Progress keys and the restoration of the scene from them at start.
#include <array>
#include <string_view>

#include "audio/PL00_SoundManager.h"
#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "platform/Engine.h"
#include "puzzles/PL00_ItemManager.h"

namespace pelora {
namespace {

// A room whose picture changed: the room, which of the nine changed pictures it takes, and the
// wall view that takes the picture its sibling shows.
struct RoomChange {
    std::string_view key;
    int room;
    int picture;  // index into sp_Room (the order of changedRoomPictures)
    std::string_view wall;
    std::string_view sibling;
};

// In this order: where two rows touch one room the later wins, as in play.
constexpr std::array<RoomChange, 9> kRoomChanges = {{
    {"PL00_Set_Item_SmallKey00_00", 0, 0, "R00_R00Wall01_00", "R00_R00Wall01_01"},
    {"PL00_Set_Item_Driver00_00", 0, 1, "R00_R00Wall00_00", "R00_R00Wall00_01"},
    {"PL00_Set_Item_Scissors00_00", 1, 2, "R01_R01Wall00_00", "R01_R01Wall00_01"},
    {"PL00_Set_Item_Handle00_00", 1, 3, "R01_R01Wall00_00", "R01_R01Wall00_02"},
    {"PL00_Set_Item_CoffeePowder00_00", 2, 4, "R02_R02Wall01_00", "R02_R02Wall01_01"},
    {"PL00_CheckClock00Button", 3, 5, "R03_R03Wall01_00", "R03_R03Wall01_01"},
    {"PL00_Set_Item_IcedCoffee00_00", 3, 6, "R03_R03Wall00_00", "R03_R03Wall00_01"},
    {"PL00_isBox02OK", 4, 7, "R04_R04Wall00_00", "R04_R04Wall00_01"},
    {"PL00_Set_Item_Pudding00_00", 5, 8, "R05_R05Wall01_00", "R05_R05Wall01_01"},
}};

}  // namespace

void PL00_GameObject::setHintCt(int intCt) {
    engine().store().SetInt("PL00_HintCt", intCt);
    engine().store().Save();
}

int PL00_GameObject::getHintCt() const { return engine().store().GetInt("PL00_HintCt", 0); }

bool PL00_GameObject::getBoolCheck(const std::string& strBoolName) const {
    return engine().store().GetInt(strBoolName) == 1;
}

void PL00_GameObject::setBoolCheck(const std::string& strBoolName, int isTar) {
    engine().store().SetInt(strBoolName, isTar);
    engine().store().Save();
    showStates();
}

void PL00_GameObject::showStates() {
    for (size_t k = 0; k < stateImages.size(); ++k)
        if (stateImages[k]) stateImages[k]->SetActive(k < stateKeys.size() && getBoolCheck(stateKeys[k]));
}

void PL00_GameObject::saveLoad() {
    // 1. pick-ups already made: the pick-up table holds the hotspot and the item, in this order
    auto picks = pickUps();
    auto lying = lyingItemPictures();
    for (size_t k = 0; k < picks.size(); ++k) {
        if (!getBoolCheck("PL00_" + std::string(picks[k].item))) continue;
        if (GameObject* h = hotspot(picks[k].hotspot)) h->SetActive(false);
        std::string lyingName = lyingItemPictureName(picks[k].item);
        for (size_t n = 0; n < lying.size(); ++n)
            if (lying[n] == lyingName && lyingObjects[n]) lyingObjects[n]->SetActive(false);
    }
    // 2. objects in a changed state, on every wall and room that shows them
    showStates();
    // 3. changed rooms
    for (const RoomChange& c : kRoomChanges) {
        if (!getBoolCheck(std::string(c.key))) continue;
        GameObject* room = c.room < int(roomObjects.size()) ? roomObjects[c.room] : nullptr;
        if (room) {
            Image& img = room->image() ? *room->image() : room->AddComponent<Image>();
            img.sprite = sp_Room[c.picture];
        }
        GameObject* wall = view(c.wall);
        GameObject* sibling = view(c.sibling);
        if (wall && sibling && sibling->image()) {
            Image& img = wall->image() ? *wall->image() : wall->AddComponent<Image>();
            img.sprite = sibling->image()->sprite;
        }
    }
}

void PL00_GameObject::getItem(const std::string& identifier) {
    engine().store().SetInt("PL00_" + identifier, 1);
    engine().store().Save();
    showStates();  // what the item leaves behind shows at once (the bear's empty paws)
    if (itemManager) itemManager->setItemList(identifier);
    if (auto* sound = PL00_SoundManager::Instance()) sound->PlayGetItemAudio();
}

void PL00_GameObject::delItem(const std::string& identifier) {
    if (itemManager) itemManager->delItemList(identifier);
}

}  // namespace pelora
