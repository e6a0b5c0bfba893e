#pragma once
// The game scene's controller: it holds nearly every screen object of the coffee house, keeps
// which room and which views are shown, and carries the handlers of the game as operations.
//
// Its sources follow the seams of the scene:
//   PL00_GameObject.cpp              the class table, the start-up, startConf, the buttons rule, pause
//   PL00_GameObject_Store.cpp        progress keys and saveLoad
//   PL00_GameObject_Views.cpp        SetZoomList / SetRoomList: finding views, binding hotspots
//   PL00_GameObject_Navigation.cpp   turn, back, closing a view
//   PL00_GameObject_Transitions.cpp  opening a view and the tags, backdrops, cut-in panel
//   PL00_GameObject_NativePanels.cpp the five native ad panels as views open and close
//   PL00_GameObject_Zoom.cpp         the hotspot handlers that only open a view, and the doors
// and it derives from the parts that bring their own state: item uses, cut-ins, locks, the
// endings and the in-game menus (PL00_GameObject_ItemUses, _CutIns, _Locks, _Endings, _Menus),
// which walk the tables of puzzles/. The camera album reaches it as a CameraTarget.
//
// The views, hotspots, overlays, lying items and cut-in frames are held as arrays indexed like
// the name tables of names/ViewTable.h; each entry is still a field under its own name.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/PL00_GameObject_CutIns.h"
#include "game/PL00_GameObject_Endings.h"
#include "game/PL00_GameObject_ItemUses.h"
#include "game/PL00_GameObject_Locks.h"
#include "game/PL00_GameObject_Menus.h"
#include "hints/CameraTarget.h"
#include "platform/Behaviour.h"
#include "platform/Media.h"

namespace pelora {

class PL00_ItemManager;

class PL00_GameObject : public Behaviour, public ItemUses, public CutIns, public Locks, public Endings, public Menus,
                        public CameraTarget {
public:
    static constexpr const char* kTypeName = "PL00_GameObject";
    const ClassInfo& classInfo() const override;
    static const ClassInfo& info();
    static void describe(ClassBuilder<PL00_GameObject>& c);

    enum class zoomState : std::int32_t { NORMAL = 0, ZOOM1, ZOOM2, ZOOM3, ZOOM4, ZOOM5, ZOOM6 };
    using SpriteRef = std::shared_ptr<const Sprite>;

    // ---- collaborators ----
    GameObject* ItemManager = nullptr;
    PL00_ItemManager* itemManager = nullptr;
    // The camera hints' object; told through its operation "CheckCameraObject00" (none yet: nothing).
    GameObject* cameraManager = nullptr;
    GameObject* adfuriBannerObj = nullptr;

    // ---- screen frame ----
    GameObject* HeaderPanel = nullptr;
    GameObject* FooterPanel = nullptr;
    GameObject* fadeCanvas = nullptr;
    GameObject* MenuCanvas = nullptr;
    GameObject* CameraMenuCanvas = nullptr;
    GameObject* Movie_Panel = nullptr;
    std::vector<GameObject*> RoomBackGroundPanel;

    // ---- navigation buttons ----
    GameObject* turnLBtn = nullptr;
    GameObject* turnRBtn = nullptr;
    GameObject* zoomDBtn = nullptr;
    GameObject* img_turnLBtn = nullptr;
    GameObject* img_turnRBtn = nullptr;
    GameObject* img_zoomDBtn = nullptr;
    GameObject* MenuBtn = nullptr;
    GameObject* CameraMenuBtn = nullptr;
    GameObject* HintCameraBtn = nullptr;
    GameObject* CompleteButton = nullptr;

    // ---- rooms and navigation state ----
    std::vector<GameObject*> roomObjects;
    int roomNum = 0;
    GameObject* nowRoomObj = nullptr;
    GameObject* nextRoomObj = nullptr;
    // sp_Room00_01 .. sp_Room05_01, in the order of changedRoomPictures().
    std::array<SpriteRef, 9> sp_Room{};
    GameObject* fadeInObj01 = nullptr;
    GameObject* fadeInObj02 = nullptr;
    GameObject* fadeInObj03 = nullptr;
    GameObject* fadeInObj04 = nullptr;
    GameObject* fadeInObj05 = nullptr;
    GameObject* fadeInObj06 = nullptr;
    zoomState nowZoomState = zoomState::NORMAL;
    bool isZoomUp = false;
    bool isMove = false;
    GameObject* targetObject00 = nullptr;
    bool isNextStage = false;
    bool isFloor02 = false, isFloor03 = false, isFloor04 = false, isFloor05 = false;

    // ---- the tables' objects, indexed like ViewTable ----
    std::vector<GameObject*> viewObjects;     // views(): 126
    std::vector<GameObject*> hotspotObjects;  // boundHotspotNames(): 117, fields "<hotspot>_Obj"
    std::vector<GameObject*> overlayObjects;  // overlays(): 10
    std::vector<GameObject*> lyingObjects;    // lyingItemPictures(): 20, "Image_Get_..."
    std::vector<GameObject*> cutInObjects;    // cutInFrames(): 46
    std::array<GameObject*, 2> crankObjects{};             // Anime_Handle00_00, Anime_Handle01_00 (scene)
    std::array<GameObject*, 5> extraItemButtons{};         // Btn_Get_ExtraItem00_00 .. 04 (scene)
    std::array<GameObject*, 5> extraRoomImages{};          // Image_Room_ExtraItem00_00 .. 04: on the room pictures
    // Objects drawn in a changed state (a box opened) over each wall view and room picture that
    // shows them, each with the picture of its own name, shown while its key is set (scene).
    std::vector<GameObject*> stateImages;
    std::vector<std::string> stateKeys;
    float float_movieT = 2.0f;
    float float_movieT01 = 1.0f;

    // ---- native ad panels ----
    std::array<GameObject*, 5> NativePanel{};
    std::array<bool, 5> isNativePanel{};
    std::array<bool, 5> isNativePaneled{};

    PL00_GameObject();

    // ---- lifecycle ----
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // ---- the controller ----
    void Btn_StartGame();
    void startLoad();
    void startConf();
    void visibleBtn();
    void inVisibleBtn();
    void Itemvisible(const std::string& strItemName);
    GameObject* getTargetObj() const override { return targetObject00; }

    // ---- progress store ----
    void setHintCt(int intCt);
    int getHintCt() const;
    bool getBoolCheck(const std::string& strBoolName) const;
    void setBoolCheck(const std::string& strBoolName, int isTar);
    void saveLoad();
    // Shows each state picture whose key is set and hides the others.
    void showStates();
    void getItem(const std::string& identifier);
    void delItem(const std::string& identifier);

    // ---- view graph ----
    void SetZoomList();
    void SetRoomList();

    // ---- navigation ----
    void turnL();
    void turnR();
    void setAfterMove();
    void moveAfter(GameObject* tarBtn);
    void zoomDown();
    void fadeOutPanel(GameObject* tarObj, int zmNum);
    void setFadeOutConf(GameObject* tarObj, int zmNum);

    // ---- transitions ----
    void fadeInModule00(GameObject* tarObj, const std::string& fadeStr);
    void setFadeInConf00(GameObject* tarObj, const std::string& zmStr);
    void visibleRoomBackPanel();
    void invisibleRoomBackPanel();
    void visibleMoviePanel();
    void invisibleMoviePanel();

    // ---- native panels ----
    void visibleNativePanel();
    void invisibleNativePanel();
    void applyPanelRulesOpened(const GameObject* view);
    void applyPanelRulesClosed(const GameObject* view);

    // ---- plain zooms and doors ----
    // Opens the view a "Script_Btn_" + view handler chooses (from the stored keys where they decide).
    void openZoom(int handlerIndex);
    void Script_Btn_R00_Door00_02();
    void Btn_R01_GoRoom02();
    void Btn_R02_GoRoom03();
    void Btn_R03_GoRoom04();
    void Btn_R03_GoRoom05();

    // ---- lookups by table name (null when the name is not in the table or was not found) ----
    GameObject* view(std::string_view name) const;
    GameObject* hotspot(std::string_view objectName) const;  // "Btn_R00_Box00_01"
    GameObject*& zoomSlot(int level);                         // fadeInObj01 .. fadeInObj06
    bool inEditor() const;
    bool itemPanelOpen() const;
    // Where cut-in frame names lead: the step operation and its delay.
    struct CutInStep {
        std::string op;
        float seconds;
    };
    CutInStep cutInStep(std::string_view frame) const;

private:
    void enterRoom(int room, bool PL00_GameObject::*flag, const char* tag);
    void showView(GameObject* o, bool shown);
    void tellCamera(GameObject* target);
    void pressButton(GameObject* img, bool thenMoveAfter);
    void fillPictures();
    void hideExtraItems();
};

}  // namespace pelora
