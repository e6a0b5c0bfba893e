// The hotspot handlers that only open a view: a fixed view at a fixed level, or one of an
// object's views chosen by the stored progress (the first key that is 1 wins). And the doors.
// The handlers that use items, locks and cut-ins come with the puzzles; the exit door's is here,
// as it only opens a view until the bonus stage.
#include <array>

#include "audio/PL00_SoundManager.h"
#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "platform/Engine.h"

namespace pelora {
namespace {

struct ZoomHandler {
    std::string_view handler;  // the view in "Script_Btn_" + view
    std::string_view tag;
    std::string_view firstKey, firstView;    // "" when the view does not depend on progress
    std::string_view secondKey, secondView;
};

// The view opened is the handler's own unless a key says otherwise.
constexpr std::array<ZoomHandler, 85> kZoomHandlers = {{
    {"R00_R00Wall00_00", "ZOOM01"}, {"R00_R00Wall01_00", "ZOOM01"}, {"R01_R01Wall00_00", "ZOOM01"},
    {"R01_R01Wall01_00", "ZOOM01"}, {"R02_R02Wall00_00", "ZOOM01"}, {"R02_R02Wall01_00", "ZOOM01"},
    {"R03_R03Wall00_00", "ZOOM01"}, {"R03_R03Wall01_00", "ZOOM01"}, {"R04_R04Wall00_00", "ZOOM01"},
    {"R04_R04Wall01_00", "ZOOM01"}, {"R05_R05Wall00_00", "ZOOM01"}, {"R05_R05Wall01_00", "ZOOM01"},

    {"R00_Door00_01", "ZOOM02"}, {"R00_Plant00_01", "ZOOM02"}, {"R01_Cup00_01", "ZOOM02"},
    {"R01_Dog00_01", "ZOOM02"}, {"R02_Room03Door00_01", "ZOOM02"}, {"R02_CoffeeTicket00_01", "ZOOM02"},
    {"R02_Siphon00_01", "ZOOM02"}, {"R02_Register00_01", "ZOOM02"}, {"R03_ShelfAll00_01", "ZOOM02"},
    {"R03_Ashtray00_01", "ZOOM02"}, {"R04_Ashtray01_01", "ZOOM02"}, {"R04_Memo00_01", "ZOOM02"},
    {"R04_Phone00_01", "ZOOM02"}, {"R05_Flag00_01", "ZOOM02"}, {"R05_Plant00_01", "ZOOM02"},
    {"R05_Calendar00_01", "ZOOM02"}, {"R00_R00Wall00_01", "ZOOM02"}, {"R00_R00Wall01_01", "ZOOM02"},
    {"R01_R01Wall00_01", "ZOOM02"}, {"R02_R02Wall01_01", "ZOOM02"}, {"R03_R03Wall00_01", "ZOOM02"},
    {"R03_R03Wall01_01", "ZOOM02"}, {"R04_R04Wall00_01", "ZOOM02"}, {"R05_R05Wall01_01", "ZOOM02"},

    {"R00_Plant00_02", "ZOOM03"}, {"R00_Light00_02", "ZOOM03"}, {"R00_Box00_02", "ZOOM03"},
    {"R00_Sign00_02", "ZOOM03"}, {"R00_Sample00_02", "ZOOM03"}, {"R01_Room02Door00_02", "ZOOM03"},
    {"R01_Note00_02", "ZOOM03"}, {"R02_Box01_02", "ZOOM03"}, {"R02_Siphon00_02", "ZOOM03"},
    {"R03_Ashtray00_02", "ZOOM03"}, {"R03_Clock00_02", "ZOOM03"}, {"R03_Clock00_05", "ZOOM03"},
    {"R03_Room04Door00_02", "ZOOM03"}, {"R03_Room05Door00_02", "ZOOM03"}, {"R04_Ashtray01_02", "ZOOM03"},
    {"R04_Phone00_02", "ZOOM03"}, {"R04_Roaster00_02", "ZOOM03"}, {"R05_Flag00_02", "ZOOM03"},
    {"R05_Plant00_02", "ZOOM03"}, {"R05_Box03_02", "ZOOM03"}, {"R05_Camera00_02", "ZOOM03"},
    {"R01_R01Wall00_02", "ZOOM03"},

    {"R00_Sample00_03", "ZOOM04"}, {"R04_Ashtray01_03", "ZOOM04"},

    {"R00_Light00_01", "ZOOM02", "PL00_Set_Item_Umbrella00_00", "R00_Light00_03"},
    {"R00_Box00_01", "ZOOM02", "PL00_CheckBox00", "R00_Box00_04", "PL00_Set_Item_Paper01_00", "R00_Box00_03"},
    {"R00_Sample00_01", "ZOOM02", "PL00_Set_Item_SmallKey00_00", "R00_Sample00_04"},
    {"R00_Sign00_01", "ZOOM02", "PL00_CheckSign00", "R00_Sign00_04", "PL00_Set_Item_Driver00_00", "R00_Sign00_03"},
    {"R01_UmbrellaStand00_01", "ZOOM02", "PL00_Set_Item_Scissors00_00", "R01_UmbrellaStand00_02"},
    {"R01_Mailbox00_01", "ZOOM02", "PL00_CheckMailbox00", "R01_Mailbox00_03", "PL00_Set_Item_Knob00_00", "R01_Mailbox00_02"},
    {"R01_Room02Door00_01", "ZOOM02", "PL00_Set_Item_Handle00_00", "R01_Room02Door00_03"},
    {"R01_Note00_01", "ZOOM02", "PL00_CheckNote00", "R01_Note00_04", "PL00_Set_Item_InkFountainPen00_00", "R01_Note00_03"},
    {"R02_Box01_01", "ZOOM02", "PL00_CheckBox01", "R02_Box01_03"},
    {"R02_Bear00_01", "ZOOM02", "PL00_Set_Item_CoffeePowder00_00", "R02_Bear00_02"},
    {"R02_RecordPlayer00_01", "ZOOM02", "PL00_CheckRecordPlayer00", "R02_RecordPlayer00_03", "PL00_Set_Item_Record00_00", "R02_RecordPlayer00_02"},
    {"R03_Clock00_01", "ZOOM02", "PL00_CheckClock00Button", "R03_Clock00_04", "PL00_Set_Item_Battery00_00", "R03_Clock00_03"},
    {"R03_Shelf00_02", "ZOOM03", "PL00_CheckShelf00", "R03_Shelf00_04", "PL00_Set_Item_PeloraPlate00_00", "R03_Shelf00_03"},
    {"R03_Shelf01_02", "ZOOM03", "PL00_CheckShelf01", "R03_Shelf01_04", "PL00_Set_Item_PeloraPlate01_00", "R03_Shelf01_03"},
    {"R03_Shelf02_02", "ZOOM03", "PL00_CheckShelf02", "R03_Shelf02_04", "PL00_Set_Item_PeloraPlate02_00", "R03_Shelf02_03"},
    {"R03_Shelf03_02", "ZOOM03", "PL00_CheckShelf03Regi", "R03_Shelf03_04", "PL00_Set_Item_PeloraPlate03_00", "R03_Shelf03_03"},
    {"R03_Room04Door00_01", "ZOOM02", "PL00_CheckRoom04Door00Button", "R03_Room04Door00_04", "PL00_Set_Item_SmallFork00_00", "R03_Room04Door00_03"},
    {"R03_Room05Door00_01", "ZOOM02", "PL00_CheckRoom05Door00", "R03_Room05Door00_04", "PL00_Set_Item_BigFork00_00", "R03_Room05Door00_03"},
    {"R03_Pig00_01", "ZOOM02", "PL00_Set_Item_IcedCoffee00_00", "R03_Pig00_02"},
    {"R04_Box02_01", "ZOOM02", "PL00_isBox02OK", "R04_Box02_02"},
    {"R04_Mill00_01", "ZOOM02", "PL00_Set_Item_CoffeeBeans00_00", "R04_Mill00_02"},
    {"R04_Roaster00_01", "ZOOM02", "PL00_Set_Item_BookMatch00_00", "R04_Roaster00_03"},
    {"R05_Box03_01", "ZOOM02", "PL00_CheckBox03", "R05_Box03_04", "PL00_Set_Item_Umbrella01_00", "R05_Box03_03"},
    {"R05_Camera00_01", "ZOOM02", "PL00_Set_Item_NameTag01_00", "R05_Camera00_03"},
    {"R05_Seal00_01", "ZOOM02", "PL00_Set_Item_Pudding00_00", "R05_Seal00_02"},
}};

}  // namespace

void addZoomHandlers(ClassInfo& info) {
    for (size_t k = 0; k < kZoomHandlers.size(); ++k)
        info.ops[hotspotHandlerName(kZoomHandlers[k].handler)] = {
            ArgKind::None, [k](Behaviour& b, const Arg&) { static_cast<PL00_GameObject&>(b).openZoom(int(k)); }};
}

void PL00_GameObject::openZoom(int handlerIndex) {
    const ZoomHandler& h = kZoomHandlers[handlerIndex];
    if (const GameObject* part = hotspot(hotspotObjectName(h.handler)); part && useOnPart(*part)) return;
    std::string_view target = h.handler;
    if (!h.firstKey.empty() && getBoolCheck(std::string(h.firstKey))) target = h.firstView;
    else if (!h.secondKey.empty() && getBoolCheck(std::string(h.secondKey))) target = h.secondView;
    fadeInModule00(view(target), std::string(h.tag));
}

// The exit door: a close look, except on the bonus stage, where it opens once every extra item
// has been found (the ending that follows comes with the endings). The key brought to its lock
// goes in at once, from the door as from its closer look.
void PL00_GameObject::Script_Btn_R00_Door00_02() {
    if (!getBoolCheck("PL00_BonusGame")) {
        const GameObject* part = hotspot("Btn_R00_Door00_02");
        if (part && useOnPart(*part, view("R00_Door00_02"))) return;
        fadeInModule00(view("R00_Door00_02"), "ZOOM03");
        return;
    }
    if (!getBoolCheck("PL00_isExtraEnd")) return;
    if (auto* sound = PL00_SoundManager::Instance()) sound->PlayOpenDoorAudio();
    fadeInModule00(view("R00_Door00_03"), "Btn_R00_Extra");
}

void PL00_GameObject::enterRoom(int room, bool PL00_GameObject::*flag, const char* tag) {
    invisibleRoomBackPanel();
    isNextStage = true;
    this->*flag = true;
    roomNum = room;
    fadeInModule00(room < int(roomObjects.size()) ? roomObjects[room] : nullptr, tag);
}

void PL00_GameObject::Btn_R01_GoRoom02() { enterRoom(2, &PL00_GameObject::isFloor02, "DOOR00"); }
void PL00_GameObject::Btn_R02_GoRoom03() { enterRoom(3, &PL00_GameObject::isFloor03, "DOOR01"); }
void PL00_GameObject::Btn_R03_GoRoom04() { enterRoom(4, &PL00_GameObject::isFloor04, "DOOR02"); }
void PL00_GameObject::Btn_R03_GoRoom05() { enterRoom(5, &PL00_GameObject::isFloor05, "DOOR02"); }

}  // namespace pelora
