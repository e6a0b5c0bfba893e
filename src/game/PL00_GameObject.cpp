/*
 * Builds the name table of the game controller's fields and operations, takes the scene from
 * loading to playable, and decides which navigation buttons show. The constructor sizes the object
 * arrays from the same name tables that info() walks, so a table row, its field name and its array
 * index stay in step. Start prepares ads and pictures, loads items and rooms through
 * Btn_StartGame, then settles owed rewards and runs saveLoad. Two seconds later startConf sets
 * isMove and starts the music. visibleBtn derives the buttons from the item panel, isZoomUp and
 * the floor flags, so it has to run again after those change.
 */
#include "game/PL00_GameObject.h"

#include <functional>

#include "ads/AdMobReward.h"
#include "ads/AdfuriBannerObject.h"
#include "ads/GoogleMobileAdsBanner.h"
#include "ads/InterstitialScene.h"
#include "audio/PL00_SoundManager.h"
#include "content/StartAssetBundleManager.h"
#include "names/ControlPictures.h"
#include "names/ViewTable.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "puzzles/PL00_ItemManager.h"

namespace pelora {
namespace {

using Self = PL00_GameObject;

// The table-held objects are fields too: each gets an entry of its own name in the class table.
template <class Slot> void objectField(ClassInfo& info, const std::string& name, Slot slot) {
    addSlotField<Self, GameObject*>(info, name, slot);
}
template <class V, class Slot> void valueField(ClassInfo& info, const std::string& name, Slot slot) {
    addSlotField<Self, V>(info, name, slot);
}

// Pads to the two digits used in the field names: 3 gives "03", 12 stays "12".
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Gives null when there is no bundle manager, and callers pass that on to givePicture.
PL00_GameObject::SpriteRef picture(const std::string& name) {
    auto* m = StartAssetBundleManager::Instance();
    return m ? m->GetRoomSprite(name) : nullptr;
}

// An object without an Image gets one. A null picture still replaces the sprite held before, while
// the size changes only when resize is set and there is a picture to measure.
void givePicture(GameObject* o, const PL00_GameObject::SpriteRef& s, bool resize = false) {
    if (!o) return;
    Image& img = o->image() ? *o->image() : o->AddComponent<Image>();
    img.sprite = s;
    if (resize && s) o->rect().setSize({float(s->width), float(s->height)});
}

}  // namespace

// ---- the class table ----

void PL00_GameObject::describe(ClassBuilder<PL00_GameObject>& c) {
    c.field("ItemManager", &Self::ItemManager)
        .field("itemManager", &Self::itemManager)
        .field("cameraManager", &Self::cameraManager)
        .field("adfuriBannerObj", &Self::adfuriBannerObj)
        .field("HeaderPanel", &Self::HeaderPanel)
        .field("FooterPanel", &Self::FooterPanel)
        .field("fadeCanvas", &Self::fadeCanvas)
        .field("MenuCanvas", &Self::MenuCanvas)
        .field("CameraMenuCanvas", &Self::CameraMenuCanvas)
        .field("Movie_Panel", &Self::Movie_Panel)
        .field("RoomBackGroundPanel", &Self::RoomBackGroundPanel)
        .field("turnLBtn", &Self::turnLBtn)
        .field("turnRBtn", &Self::turnRBtn)
        .field("zoomDBtn", &Self::zoomDBtn)
        .field("img_turnLBtn", &Self::img_turnLBtn)
        .field("img_turnRBtn", &Self::img_turnRBtn)
        .field("img_zoomDBtn", &Self::img_zoomDBtn)
        .field("MenuBtn", &Self::MenuBtn)
        .field("CameraMenuBtn", &Self::CameraMenuBtn)
        .field("HintCameraBtn", &Self::HintCameraBtn)
        .field("CompleteButton", &Self::CompleteButton)
        .field("roomObjects", &Self::roomObjects)
        .field("stateImages", &Self::stateImages)
        .field("stateKeys", &Self::stateKeys)
        .field("roomNum", &Self::roomNum)
        .field("nowRoomObj", &Self::nowRoomObj)
        .field("nextRoomObj", &Self::nextRoomObj)
        .field("fadeInObj01", &Self::fadeInObj01)
        .field("fadeInObj02", &Self::fadeInObj02)
        .field("fadeInObj03", &Self::fadeInObj03)
        .field("fadeInObj04", &Self::fadeInObj04)
        .field("fadeInObj05", &Self::fadeInObj05)
        .field("fadeInObj06", &Self::fadeInObj06)
        .field("isZoomUp", &Self::isZoomUp)
        .field("isMove", &Self::isMove)
        .field("targetObject00", &Self::targetObject00)
        .field("isNextStage", &Self::isNextStage)
        .field("isFloor02", &Self::isFloor02)
        .field("isFloor03", &Self::isFloor03)
        .field("isFloor04", &Self::isFloor04)
        .field("isFloor05", &Self::isFloor05)
        .field("float_movieT", &Self::float_movieT)
        .field("float_movieT01", &Self::float_movieT01);

    // These strings are how the operations are found at run time: Start reaches startConf through
    // Invoke by its name here, so renaming an entry breaks such callers without a compile error.
    c.op("Btn_StartGame", &Self::Btn_StartGame)
        .op("startLoad", &Self::startLoad)
        .op("startConf", &Self::startConf)
        .op("visibleBtn", &Self::visibleBtn)
        .op("inVisibleBtn", &Self::inVisibleBtn)
        .op("Itemvisible", &Self::Itemvisible)
        .op("setHintCt", &Self::setHintCt)
        .op("saveLoad", &Self::saveLoad)
        .op("getItem", &Self::getItem)
        .op("delItem", &Self::delItem)
        .op("SetZoomList", &Self::SetZoomList)
        .op("SetRoomList", &Self::SetRoomList)
        .op("turnL", &Self::turnL)
        .op("turnR", &Self::turnR)
        .op("setAfterMove", &Self::setAfterMove)
        .op("moveAfter", &Self::moveAfter)
        .op("zoomDown", &Self::zoomDown)
        .op("visibleRoomBackPanel", &Self::visibleRoomBackPanel)
        .op("invisibleRoomBackPanel", &Self::invisibleRoomBackPanel)
        .op("visibleMoviePanel", &Self::visibleMoviePanel)
        .op("invisibleMoviePanel", &Self::invisibleMoviePanel)
        .op("visibleNativePanel", &Self::visibleNativePanel)
        .op("invisibleNativePanel", &Self::invisibleNativePanel)
        .op("Script_Btn_R00_Door00_02", &Self::Script_Btn_R00_Door00_02)
        .op("Btn_R01_GoRoom02", &Self::Btn_R01_GoRoom02)
        .op("Btn_R02_GoRoom03", &Self::Btn_R02_GoRoom03)
        .op("Btn_R03_GoRoom04", &Self::Btn_R03_GoRoom04)
        .op("Btn_R03_GoRoom05", &Self::Btn_R03_GoRoom05);
}

// Declared in PL00_GameObject_Zoom.cpp: adds the "Script_Btn_" handlers that only open views.
void addZoomHandlers(ClassInfo& info);

const ClassInfo& PL00_GameObject::info() {
    // Built once, on the first call, and shared by all instances. The entries therefore hold
    // accessors that take the instance as an argument, not pointers into one object.
    static const ClassInfo table = [] {
        ClassInfo i;
        i.name = kTypeName;
        i.create = [] { return std::unique_ptr<Behaviour>(std::make_unique<Self>()); };
        ClassBuilder<Self> b(i);
        describe(b);
        // The accessor captures k by value because it is used after the loop has ended. Row 3 of
        // views() becomes a field of that row's name which reads and writes viewObjects[3], so
        // reordering the table moves names and slots together.
        auto v = views();
        for (size_t k = 0; k < v.size(); ++k)
            objectField(i, std::string(v[k].name), [k](Self& s) -> GameObject*& { return s.viewObjects[k]; });
        // The suffix keeps the object apart from the hotspot's own name: "Btn_R00_Box00_01" is
        // held in the field "Btn_R00_Box00_01_Obj".
        auto hs = boundHotspotNames();
        for (size_t k = 0; k < hs.size(); ++k)
            objectField(i, hs[k] + "_Obj", [k](Self& s) -> GameObject*& { return s.hotspotObjects[k]; });
        auto ov = overlays();
        for (size_t k = 0; k < ov.size(); ++k)
            objectField(i, std::string(ov[k]), [k](Self& s) -> GameObject*& { return s.overlayObjects[k]; });
        auto ly = lyingItemPictures();
        for (size_t k = 0; k < ly.size(); ++k)
            objectField(i, "Image_" + ly[k], [k](Self& s) -> GameObject*& { return s.lyingObjects[k]; });
        auto cf = cutInFrames();
        for (size_t k = 0; k < cf.size(); ++k)
            objectField(i, std::string(cf[k]), [k](Self& s) -> GameObject*& { return s.cutInObjects[k]; });
        auto cr = cutInCranks();
        // The cranks, extra items and room sprites live in fixed-size arrays, unlike the vectors
        // above, so their loops also stop at the array size. A longer name table needs a larger
        // array and a higher bound here.
        for (size_t k = 0; k < cr.size() && k < 2; ++k)
            objectField(i, std::string(cr[k]), [k](Self& s) -> GameObject*& { return s.crankObjects[k]; });
        auto ex = extraItems();
        for (size_t k = 0; k < ex.size() && k < 5; ++k)
            objectField(i, std::string(ex[k].button), [k](Self& s) -> GameObject*& { return s.extraItemButtons[k]; });
        // Walks the extra items a second time, so button k and room image k belong to the same
        // item.
        for (size_t k = 0; k < ex.size() && k < 5; ++k)
            objectField(i, extraRoomImageName(ex[k].item), [k](Self& s) -> GameObject*& { return s.extraRoomImages[k]; });
        auto ch = changedRoomPictures();
        for (size_t k = 0; k < ch.size() && k < 9; ++k)
            valueField<SpriteRef>(i, "sp_" + std::string(ch[k]), [k](Self& s) -> SpriteRef& { return s.sp_Room[k]; });
        // Each panel has three fields with one number: k = 3 gives NativePanel03, isNativePanel03
        // and isNativePaneled03.
        for (size_t k = 0; k < 5; ++k) {
            std::string n = two(int(k));
            objectField(i, "NativePanel" + n, [k](Self& s) -> GameObject*& { return s.NativePanel[k]; });
            valueField<bool>(i, "isNativePanel" + n, [k](Self& s) -> bool& { return s.isNativePanel[k]; });
            valueField<bool>(i, "isNativePaneled" + n, [k](Self& s) -> bool& { return s.isNativePaneled[k]; });
        }
        {
            // Written by hand so that the enum travels as a plain integer with a range check. 2 is
            // stored as ZOOM2, while 7, -1 and 2.5 are refused with a message in e and leave the
            // state as it was.
            Field f;
            f.type = "int";
            f.set = [](Behaviour& b, const Json& j, FieldContext&, std::string& e) {
                if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 6) return e = "expects 0 .. 6", false;
                static_cast<Self&>(b).nowZoomState = zoomState(j.get<int>());
                return true;
            };
            f.get = [](const Behaviour& b) { return Json(int(static_cast<const Self&>(b).nowZoomState)); };
            i.fields["nowZoomState"] = std::move(f);
        }
        // All of these add to i, directly or through b, so they must run before it is returned.
        // describeCutIns assigns its operations by name, so one of its names would replace an
        // equal one added earlier.
        addZoomHandlers(i);
        describeItemUses(b, i);
        describeCutIns(b, i);
        describeLocks(b, i);
        describeEndings(b, i);
        describeMenus(b, i);
        return i;
    }();
    return table;
}

const ClassInfo& PL00_GameObject::classInfo() const { return info(); }

// Registers the class during static initialisation. That calls info() and builds the whole table,
// so the name tables must already be usable at that stage.
[[maybe_unused]] static const bool pelora_registered_PL00_GameObject =
    (BehaviourRegistry::instance().add(&PL00_GameObject::info()), true);

// ---- small helpers ----

PL00_GameObject::PL00_GameObject()
    : viewObjects(views().size()), hotspotObjects(boundHotspotNames().size()), overlayObjects(overlays().size()),
      lyingObjects(lyingItemPictures().size()), cutInObjects(cutInFrames().size()) {}

bool PL00_GameObject::inEditor() const { return engine().os().platform() == Platform::Editor; }

bool PL00_GameObject::itemPanelOpen() const { return itemManager && itemManager->getIsItemPanel(); }

// Returns a reference so that a caller can store into the slot for levels 1 to 6.
GameObject*& PL00_GameObject::zoomSlot(int level) {
    static GameObject* none = nullptr;
    switch (level) {
        case 1: return fadeInObj01;
        case 2: return fadeInObj02;
        case 3: return fadeInObj03;
        case 4: return fadeInObj04;
        case 5: return fadeInObj05;
        case 6: return fadeInObj06;
    }
    // Any other level gets a shared spare slot. It is cleared on each such call, so a pointer
    // written through an earlier reference is not read back as a view.
    none = nullptr;
    return none;
}

// Hides through the canvas group and leaves the active flag alone: a hidden view is transparent
// and lets touches through to what lies beneath it.
void PL00_GameObject::showView(GameObject* o, bool shown) {
    if (!o) return;
    CanvasGroup& g = o->canvasGroup() ? *o->canvasGroup() : o->AddComponent<CanvasGroup>();
    g.alpha = shown ? 1.f : 0.f;
    g.interactable = shown;
    g.blocksRaycasts = shown;
}

void PL00_GameObject::tellCamera(GameObject* target) {
    if (!cameraManager) return;
    // The first behaviour that offers the operation is told and the search ends there. If none
    // offers it, nothing happens.
    for (auto& b : cameraManager->behaviours())
        if (b->classInfo().findOp("CheckCameraObject00")) {
            b->call("CheckCameraObject00", Arg(target));
            return;
        }
}

// ---- start-up ----

void PL00_GameObject::Start() {
    Store& store = engine().store();
    // 1. the two view lists, saved once
    store.SetString("PL00_zoomList", zoomListText());
    store.SetString("PL00_zoomNGList", zoomNGListText());
    store.Save();
    // 2. advertisements
    if (!inEditor()) {
        if (auto* ads = AdMobReward::Instance()) {
            ads->readAd();
            ads->LoadAppOpenAd();
        }
        if (auto* inter = InterstitialScene::Instance()) inter->Load();
        auto* banner = GoogleMobileAdsBanner::Instance();
        // Android asks the Google component for both banners. Elsewhere the adfuri banner stands
        // where ShowBanner would, and only ShowBanner01 is asked of Google.
        if (engine().os().platform() == Platform::Android) {
            if (banner) {
                banner->ShowBanner();
                banner->ShowBanner01();
            }
        } else {
            if (adfuriBannerObj)
                if (auto* adfuri = adfuriBannerObj->GetComponent<AdfuriBannerObject>()) adfuri->Show();
            if (banner) banner->ShowBanner01();
            Vec2 screen = engine().os().screenSize();
            Log("banner ad no ipad");
            Log("Screen height:" + std::to_string(int(screen.y)));
            Log("Screen width:" + std::to_string(int(screen.x)));
        }
    }
    // 3.
    isMove = false;
    engine().UnloadUnusedAssets();
    // Btn_StartGame below ends in visibleBtn, so the buttons return within this same Start. What
    // stays off until startConf is isMove.
    inVisibleBtn();
    // 4.
    engine().time().vSyncCount = 0;
    engine().time().targetFrameRate = 24;
    // 5.
    if (fadeCanvas) fadeCanvas->SetActive(true);
    // 6.
    Btn_StartGame();
    // 7.
    nowZoomState = zoomState::NORMAL;
    // 8.
    if (store.GetInt("PL00_saveDestroy") == 1) store.SetInt("PL00_start", 1);
    // 9.
    setHintCt(getHintCt());
    // 10.
    if (ItemManager) itemManager = ItemManager->GetComponent<PL00_ItemManager>();
    if (itemManager) itemManager->closeItemPanel();
    // 11.
    fillPictures();
    if (Movie_Panel) Movie_Panel->SetActive(false);
    // 12.
    fillLockDisplays();
    // 13.
    hideExtraItems();
    // 14. The bonus stage's set-up comes with the endings; until then its name fails in the log.
    if (store.GetInt("PL00_BonusGame") == 1) {
        call("setBonusStageLoad");
        delItem("Item_LastKey00_00");
    }
    // Needs the item bar that startLoad filled, because it counts free slots before handing
    // anything over. It also comes before saveLoad, so the keys it stores are in place when that
    // runs.
    grantInterruptedRewards();
    // 15.
    saveLoad();
    // 16.
    Invoke("startConf", 2);
}

// The order matters: startLoad finds the item manager, loads the bar and hides the buttons, and
// the closing visibleBtn brings back those that fit the current state. Room 0 is moved to the
// origin as the starting room.
void PL00_GameObject::Btn_StartGame() {
    startLoad();
    SetRoomList();
    if (auto* sound = PL00_SoundManager::Instance()) sound->loadSoundFile();
    roomNum = 0;
    if (!roomObjects.empty() && roomObjects[0]) roomObjects[0]->rect().setLocalPosition({0, 0, 0});
    visibleBtn();
}

// The item manager is looked up first because loadItem depends on it. Without one the error is
// logged and the start goes on with no items loaded.
void PL00_GameObject::startLoad() {
    if (ItemManager) itemManager = ItemManager->GetComponent<PL00_ItemManager>();
    if (!itemManager) LogError("PL00_GameObject: ItemManager carries no PL00_ItemManager");
    setHintCt(getHintCt());
    SetZoomList();
    if (itemManager) itemManager->loadItem();
    inVisibleBtn();
}

// Reached by name from Start after two seconds. The buttons are worked out again here because the
// item panel and the saved state were handled after Btn_StartGame had set them.
void PL00_GameObject::startConf() {
    visibleBtn();
    isMove = true;
    if (auto* sound = PL00_SoundManager::Instance()) sound->PlayBgm();
}

void PL00_GameObject::fillPictures() {
    // Paired by position with controlPictures(): entry k gets picture k, so both lists must keep
    // the same order. The shorter one ends the loop.
    GameObject* controls[] = {img_turnLBtn, img_turnRBtn, img_zoomDBtn, MenuBtn, CameraMenuBtn, HintCameraBtn, CompleteButton};
    auto cp = controlPictures();
    for (size_t k = 0; k < cp.size() && k < std::size(controls); ++k) givePicture(controls[k], picture(std::string(cp[k].picture)));
    auto v = views();
    // No bounds check is needed on the object arrays here, since the constructor sized them from
    // these same tables. Slots the scene left null are skipped by givePicture.
    for (size_t k = 0; k < v.size(); ++k) givePicture(viewObjects[k], picture(std::string(v[k].name)));
    auto ly = lyingItemPictures();
    for (size_t k = 0; k < ly.size(); ++k) givePicture(lyingObjects[k], picture(ly[k]));
    auto ov = overlays();
    for (size_t k = 0; k < ov.size(); ++k) givePicture(overlayObjects[k], picture(std::string(ov[k])));
    auto cf = cutInFrames();
    for (size_t k = 0; k < cf.size(); ++k) givePicture(cutInObjects[k], picture(std::string(cf[k])));
    for (GameObject* s : stateImages)
        if (s) givePicture(s, picture(s->name()));
    auto ex = extraItems();
    for (size_t k = 0; k < ex.size() && k < extraRoomImages.size(); ++k)
        givePicture(extraRoomImages[k], picture(lyingItemPictureName(ex[k].item)));
}

// Start calls this before the rewards and saveLoad, so it cannot hide again anything they show.
void PL00_GameObject::hideExtraItems() {
    for (GameObject* b : extraItemButtons)
        if (b) b->SetActive(false);
    for (GameObject* r : extraRoomImages)
        if (r) r->SetActive(false);
    auto ly = lyingItemPictures();
    // Ordinary lying items share this table, so the extra ones are picked out by name and the rest
    // keep their state.
    for (size_t k = 0; k < ly.size(); ++k)
        if (ly[k].find("ExtraItem") != std::string::npos && lyingObjects[k]) lyingObjects[k]->SetActive(false);
}

// ---- the navigation buttons ----

void PL00_GameObject::visibleBtn() {
    engine().UnloadUnusedAssets();
    auto show = [](GameObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    // An open item panel counts like a zoomed view: turning is off and only the back button
    // remains.
    bool panel = itemPanelOpen();
    if (panel || isZoomUp) {
        show(turnLBtn, false);
        show(turnRBtn, false);
        show(zoomDBtn, true);
        if (!panel) Log("hoge00");
        return;
    }
    show(turnLBtn, true);
    show(turnRBtn, true);
    show(zoomDBtn, false);
    // A floor flag overrides the plain room state just set. With no panel, no zoom and isFloor03
    // set, both turn buttons go on and then off again, and the back button ends up shown.
    if (isFloor02 || isFloor03 || isFloor04 || isFloor05) {
        show(turnLBtn, false);
        show(turnRBtn, false);
        show(zoomDBtn, true);
    }
    Log("hoge01");
}

// Touches only the buttons and none of the flags, so a later visibleBtn can restore the right set.
void PL00_GameObject::inVisibleBtn() {
    for (GameObject* o : {turnLBtn, turnRBtn, zoomDBtn})
        if (o) o->SetActive(false);
}

// visibleBtn must follow the opening, since it asks whether the panel is open. In the other order
// the turn buttons could stay up behind the item.
void PL00_GameObject::Itemvisible(const std::string& strItemName) {
    inVisibleBtn();
    if (itemManager) itemManager->visibleItemPanel(strItemName);
    visibleBtn();
}

// ---- pause ----

void PL00_GameObject::OnApplicationPause(bool paused) {
    // Going to the background needs no work. Everything below runs on the return to the game.
    if (paused) {
        Log("<color=red>バックグラウンド行った</color>");
        return;
    }
    // Inside the editor no ad component is set up; asking for one would only log its absence.
    if (inEditor()) return;
    auto* ads = AdMobReward::Instance();
    auto* banner = GoogleMobileAdsBanner::Instance();
    // While the ad manager is still loading, or is absent, the app-open ad and the first banner
    // are skipped, but ShowBanner01 below is still asked for.
    if (ads && !ads->isNowLoadingManager) {
        ads->ShowAppOpenAd();
        if (banner) banner->ShowBanner();
    }
    Log("adfuri ad Banner <color=red>バックグラウンド行った</color>");
    if (banner) banner->ShowBanner01();
}

}  // namespace pelora
