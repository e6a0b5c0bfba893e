#pragma once
// The camera album: while a close-up is on screen the shutter shows; a photo of the view flies
// into the camera-menu button and lands in the next free slot, and the album is saved. The
// album opens from the camera menu in rows of ten slots; each row is opened by a rewarded
// video (the primary network first, the second one when it fails). A photo is selected by one
// tap and enlarged by the next.
//
// The controller tells us the view in focus (CheckCameraObject00) and opens and closes the
// camera menu (CheckCompletePanel, allReset). The slots, rows and covers are the scene's: their
// number is the length of the arrays the design binds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace pelora {

class PL00_HintCameraObject : public Behaviour {
    PELORA_BEHAVIOUR(PL00_HintCameraObject)
public:
    enum class btnState : std::int32_t { NO_SELECT = 0, SELECT = 1, ITEM_PANEL = 2 };
    // btn00 .. btn113 are the values 0 .. 113.
    enum class selectBtn : std::int32_t { btn00 = 0, btn113 = 113, noBtn = 114 };
    static constexpr int kStates = 114;

    // ---- scene references ----
    GameObject* FadeCameraObject = nullptr;
    GameObject* CameraButton = nullptr;
    GameObject* VisibleCamera = nullptr;
    // Lies under the enlarged photo while it shows, so the album's rows do not show around it.
    GameObject* VisibleCameraBack = nullptr;
    GameObject* RewardPanel = nullptr;
    GameObject* NowLoadingCameraPanel = nullptr;
    GameObject* NoImagePanel = nullptr;
    GameObject* InternetNG = nullptr;
    GameObject* BtnCameraObject00 = nullptr;
    GameObject* gameManager = nullptr;  // carries the controller, a CameraTarget
    std::vector<GameObject*> CameraBlindPanel;
    std::vector<GameObject*> CameraRowList;
    GameObject* CountPanel = nullptr;
    Text* CountText = nullptr;
    GameObject* CompletePanel = nullptr;
    GameObject* CompleteButton = nullptr;
    std::vector<GameObject*> CameraListButton;
    std::vector<GameObject*> CameraListImage;
    GameObject* TextBox = nullptr;
    Text* Text_ = nullptr;  // the field "Text"
    bool isRoomSpriteName = false;
    std::vector<GameObject*> BtnCameraObject;
    std::vector<GameObject*> BtnCameraTarObject;

    // ---- state ----
    std::vector<btnState> StateBtn;
    selectBtn selectBtnNum = selectBtn::noBtn;
    std::vector<selectBtn> setBtnNum;
    std::string selectSpriteName;
    int rowNumber = 0;
    bool isCameraOKReward = false;
    bool isStartCameraReward = false;
    int nowPart = 0;
    std::vector<int> CameraPartArray;

    // Where the loading cover waits below the screen, and where the name label of an enlarged
    // photo settles (under the photo).
    float loadingCoverHiddenY = -1571;
    float nameLabelY = -540;

    PL00_HintCameraObject();

    void Start() override;
    void Update() override;

    // ---- from the controller ----
    void CheckCameraObject00(GameObject* target);
    void CheckCompletePanel();
    void allReset();

    // ---- buttons ----
    void getItem(int unused);
    void pushItemBtn(int slot);
    void pushItemBtn01();
    void pushItemBtn02();
    void pushItemBtn03();
    void pushItemBtn04();
    void checkBtnItem(int slot);
    void closeVisibleCamera();
    void Color_AdHint_Btn(int row);
    void ngCloseBtn();
    void pushCloseRewardPanelBtn();
    void pushCompleteBtn();

    // ---- the album ----
    void setStartSprite();
    void SetCountText();
    bool isRowMax() const;
    void ShowCameraRowOpen(int row);
    void closeNowLoading();

    // ---- photo targets by part ----
    void SavePart(int partNum);
    int getNowPart() const { return nowPart; }
    void checkPartObjectActiev();
    void reload_getItem(int tarNum);

    // ---- reading the state ----
    int slotCount() const { return int(CameraListImage.size()); }
    bool slotFilled(int slot) const;
    int photoCount() const;
    // The name under which a view's photo is stored: the view's own name, unless it shows a
    // picture of another name.
    static std::string pictureName(GameObject& target);

private:
    void videoFlowFrame();
    void resetVideoFlow();
    void arriveLoadingCover();
    void flyPhoto(GameObject& target);
    void enlarge(GameObject& from, const std::shared_ptr<const Sprite>& picture, double seconds);
    void hideVisibleCamera();
    void putPhoto(int slot, const std::shared_ptr<const Sprite>& picture);
    void setSlotAlpha(int slot, float alpha);
    void show(GameObject* o, bool shown);
    void pauseMusic(bool paused);
    void bindUnwiredButton(GameObject* button, void (PL00_HintCameraObject::*op)());
    bool inBonusStage() const;
    bool rowUnlocked(int row) const;
    void takeShutter();
};

}  // namespace pelora
