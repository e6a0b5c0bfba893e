/*
 * Runs the photo album: taking a photo of the view in focus, showing and enlarging the stored
 * ones, and opening further rows of slots by rewarded video. The sprites in CameraListImage are
 * the working state, and most checks read them; the string under kAlbumKey is what lasts, and
 * setStartSprite fills the slots from it. Taps on slots go through checkBtnItem, which keeps one
 * slot selected at most. A tap on a covered row starts in Color_AdHint_Btn, after which Update
 * polls the ad objects each frame until ShowCameraRowOpen runs or the attempt ends.
 */
#include "hints/PL00_HintCameraObject.h"

#include "ads/AdMobReward.h"
#include "ads/RewardScene.h"
#include "audio/PL00_SoundManager.h"
#include "content/StartAssetBundleManager.h"
#include "hints/CameraTarget.h"
#include "hints/CameraAlbum.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace pelora {

using Self = PL00_HintCameraObject;

namespace {

constexpr const char* kAlbumKey = "PL00_CameraSpriteStr";
// The opacity of a photo that is not selected; checkBtnItem raises the selected one to 1.
constexpr float kDimmed = 0.6f;

PL00_SoundManager* sound() { return PL00_SoundManager::Instance(); }

std::shared_ptr<const Sprite> spriteOf(GameObject* o) {
    return o && o->image() ? o->image()->sprite : nullptr;
}

// A null sprite is allowed and empties the image; an object without an Image gets one.
void setSprite(GameObject* o, std::shared_ptr<const Sprite> s) {
    if (!o) return;
    Image& img = o->image() ? *o->image() : o->AddComponent<Image>();
    img.sprite = std::move(s);
}

}  // namespace

void PL00_HintCameraObject::describe(ClassBuilder<PL00_HintCameraObject>& c) {
    // The strings are bound apart from the members, so renaming a member does not change them. The
    // field "Text" already differs from its member, Text_.
    c.field("FadeCameraObject", &Self::FadeCameraObject)
        .field("CameraButton", &Self::CameraButton)
        .field("VisibleCamera", &Self::VisibleCamera)
        .field("VisibleCameraBack", &Self::VisibleCameraBack)
        .field("RewardPanel", &Self::RewardPanel)
        .field("NowLoadingCameraPanel", &Self::NowLoadingCameraPanel)
        .field("NoImagePanel", &Self::NoImagePanel)
        .field("InternetNG", &Self::InternetNG)
        .field("BtnCameraObject00", &Self::BtnCameraObject00)
        .field("gameManager", &Self::gameManager)
        .field("CameraBlindPanel", &Self::CameraBlindPanel)
        .field("CameraRowList", &Self::CameraRowList)
        .field("CountPanel", &Self::CountPanel)
        .field("CountText", &Self::CountText)
        .field("CompletePanel", &Self::CompletePanel)
        .field("CompleteButton", &Self::CompleteButton)
        .field("CameraListButton", &Self::CameraListButton)
        .field("CameraListImage", &Self::CameraListImage)
        .field("TextBox", &Self::TextBox)
        .field("Text", &Self::Text_)
        .field("isRoomSpriteName", &Self::isRoomSpriteName)
        .field("BtnCameraObject", &Self::BtnCameraObject)
        .field("BtnCameraTarObject", &Self::BtnCameraTarObject)
        .field("selectSpriteName", &Self::selectSpriteName)
        .field("rowNumber", &Self::rowNumber)
        .field("isCameraOKReward", &Self::isCameraOKReward)
        .field("isStartCameraReward", &Self::isStartCameraReward)
        .field("nowPart", &Self::nowPart)
        .field("CameraPartArray", &Self::CameraPartArray)
        .field("loadingCoverHiddenY", &Self::loadingCoverHiddenY)
        .field("nameLabelY", &Self::nameLabelY);
    c.op("CheckCameraObject00", &Self::CheckCameraObject00)
        .op("CheckCompletePanel", &Self::CheckCompletePanel)
        .op("allReset", &Self::allReset)
        .op("getItem", &Self::getItem)
        .op("pushItemBtn", &Self::pushItemBtn)
        .op("pushItemBtn01", &Self::pushItemBtn01)
        .op("pushItemBtn02", &Self::pushItemBtn02)
        .op("pushItemBtn03", &Self::pushItemBtn03)
        .op("pushItemBtn04", &Self::pushItemBtn04)
        .op("checkBtnItem", &Self::checkBtnItem)
        .op("closeVisibleCamera", &Self::closeVisibleCamera)
        .op("Color_AdHint_Btn", &Self::Color_AdHint_Btn)
        .op("ngCloseBtn", &Self::ngCloseBtn)
        .op("pushCloseRewardPanelBtn", &Self::pushCloseRewardPanelBtn)
        .op("pushCompleteBtn", &Self::pushCompleteBtn)
        .op("setStartSprite", &Self::setStartSprite)
        .op("SetCountText", &Self::SetCountText)
        .op("ShowCameraRowOpen", &Self::ShowCameraRowOpen)
        .op("closeNowLoading", &Self::closeNowLoading)
        .op("SavePart", &Self::SavePart)
        .op("checkPartObjectActiev", &Self::checkPartObjectActiev)
        .op("reload_getItem", &Self::reload_getItem);
}
PELORA_REGISTER(PL00_HintCameraObject);

PL00_HintCameraObject::PL00_HintCameraObject()
    : StateBtn(kStates, btnState::NO_SELECT), setBtnNum(kStates + 1), CameraPartArray(camera::defaultPartBoundaries()) {
    // Each number maps to the selectBtn of the same value. checkBtnItem relies on this when it
    // casts selectBtnNum back to a slot index.
    for (int i = 0; i <= kStates; ++i) setBtnNum[size_t(i)] = selectBtn(i);
}

// ---- small helpers ----

void Self::show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

bool Self::inBonusStage() const { return engine().store().GetInt("PL00_BonusGame") == 1; }

bool Self::slotFilled(int slot) const {
    // A slot counts as filled by the sprite on screen, not by the stored string, so a stored name
    // whose picture could not be loaded leaves its slot empty here.
    return slot >= 0 && slot < slotCount() && spriteOf(CameraListImage[size_t(slot)]) != nullptr;
}

int Self::photoCount() const {
    // Gives the position of the first gap, which is also the slot the next photo takes: with slots
    // 0, 1 and 3 filled the result is 2. It equals slotCount() only when no slot is empty.
    std::vector<bool> filled;
    for (int i = 0; i < slotCount(); ++i) filled.push_back(slotFilled(i));
    return camera::firstEmpty(filled);
}

bool Self::rowUnlocked(int row) const {
    // The hidden cover is itself the sign of an open row. A row without a cover object, or out of
    // range, counts as locked.
    GameObject* cover = row >= 0 && row < int(CameraBlindPanel.size()) ? CameraBlindPanel[size_t(row)] : nullptr;
    return cover && !cover->activeSelf();
}

std::string Self::pictureName(GameObject& target) {
    auto s = spriteOf(&target);
    // When sprite and object differ only in case, the object's spelling wins: object R00_Box00_01
    // with sprite r00_box00_01 gives R00_Box00_01. Otherwise the sprite's name is used, so one
    // view that shows different pictures can give different photos.
    if (!s || camera::sameName(s->name, target.name())) return camera::withoutClone(target.name());
    return camera::withoutClone(s->name);
}

void Self::setSlotAlpha(int slot, float alpha) {
    if (slot < 0 || slot >= int(CameraListButton.size()) || !CameraListButton[size_t(slot)]) return;
    GameObject* b = CameraListButton[size_t(slot)];
    Image& img = b->image() ? *b->image() : b->AddComponent<Image>();
    img.color = {1, 1, 1, alpha};
}

void Self::putPhoto(int slot, const std::shared_ptr<const Sprite>& picture) {
    // The index is not checked here; callers pass a slot below slotCount().
    GameObject* image = CameraListImage[size_t(slot)];
    setSprite(image, picture);
    // An empty slot shows its frame only; a photo is drawn in full.
    if (image && image->image()) image->image()->color = Color::white();
}

void Self::pauseMusic(bool paused) {
    auto* s = sound();
    if (!s) return;
    if (paused) s->music().Pause();
    else s->music().UnPause();
}

// The shutter and the completion badge sit in the game's header; a design that gives them no
// wiring of their own leaves them to us.
void Self::bindUnwiredButton(GameObject* button, void (Self::*op)()) {
    // A button that already has a listener is left alone, as a second one would run the operation
    // twice per tap.
    if (!button || !button->button() || !button->button()->onClick.empty()) return;
    Engine* e = &engine();
    // The engine pointer is captured by itself so that the listener can ask whether this object
    // still lives before it touches any member.
    button->button()->AddListener([this, e, op] {
        if (e->alive(this)) (this->*op)();
    });
}

// Gives the shutter an operation without arguments, the form bindUnwiredButton takes.
void Self::takeShutter() { getItem(0); }

// ---- start ----

void Self::Start() {
    // The slots must be filled first, because SetCountText and CheckCameraObject00 below read
    // them.
    setStartSprite();
    Store& s = engine().store();
    if (s.GetInt("PL00_isCameraOK") != 0) show(RewardPanel, false);
    if (!CameraRowList.empty()) show(CameraRowList[0], true);
    if (s.GetInt("PL00_isCameraList") == 1) {
        int last = s.GetInt("PL00_RowCt");
        // Takes away the covers of the open rows and shows the row after each. With PL00_RowCt at
        // 1, covers 0 and 1 go and rows 1 and 2 appear, while the cover of row 2 is not touched.
        for (int i = 0; i <= last && i < int(CameraBlindPanel.size()); ++i) {
            show(CameraBlindPanel[size_t(i)], false);
            if (i + 1 < int(CameraRowList.size())) show(CameraRowList[size_t(i + 1)], true);
        }
    }
    SetCountText();
    // With no view in focus the shutter starts hidden.
    CheckCameraObject00(nullptr);
    bindUnwiredButton(BtnCameraObject00, &Self::takeShutter);
    bindUnwiredButton(CompleteButton, &Self::pushCompleteBtn);
}

void Self::setStartSprite() {
    Store& s = engine().store();
    std::string album = s.GetString(kAlbumKey, camera::emptyAlbum());
    Log(album);
    // Written back at once so that the key exists from the first start on, even when the album is
    // empty.
    s.SetString(kAlbumKey, album);
    s.Save();
    StartAssetBundleManager* content = nullptr;
    auto entries = camera::splitList(album);
    bool any = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty()) continue;
        if (int(i) >= slotCount()) {
            LogWarning("PL00_HintCameraObject: the album's entry " + std::to_string(i) + " (" + entries[i] +
                       ") has no slot in this scene; it stays stored");
            continue;
        }
        // The store is looked up at the first entry that needs it. Without it no slot has been
        // filled yet, so leaving here also leaves NoImagePanel as it was.
        if (!content && !(content = StartAssetBundleManager::Instance())) return;
        auto picture = content->GetCreditAudio(entries[i]);
        if (!picture) continue;
        putPhoto(int(i), picture);
        setSlotAlpha(int(i), kDimmed);
        any = true;
    }
    // The notice of an empty album must not come back with a restart.
    if (any) show(NoImagePanel, false);
}

void Self::SetCountText() {
    int count = photoCount();
    if (CountText) CountText->text = std::to_string(count);
    // Without the first test a scene with no slots would count as complete, since 0 equals 0.
    bool full = slotCount() > 0 && count == slotCount();
    show(CountPanel, !full);
    show(CompletePanel, full);
    show(CompleteButton, full);
    Store& s = engine().store();
    if (inBonusStage() && s.GetInt("PL00_intCameraList") > 0) {
        // In the bonus stage the row after the last open one is hidden again. Start therefore
        // calls this after its loop, which has just shown that row.
        int next = s.GetInt("PL00_RowCt") + 1;
        if (next >= 0 && next < int(CameraRowList.size())) show(CameraRowList[size_t(next)], false);
    }
}

bool Self::isRowMax() const {
    return camera::rowMax(engine().store().GetInt("PL00_RowCt"), photoCount(), slotCount());
}

// ---- the shutter ----

void Self::CheckCameraObject00(GameObject* target) {
    if (inBonusStage()) {
        show(BtnCameraObject00, false);
        return;
    }
    show(BtnCameraObject00, true);
    Store& s = engine().store();
    // The name is worked out only when a target exists, as pictureName needs an object.
    bool refuse = s.GetInt("PL00_isCameraList") == 0 || !target;
    if (!refuse) {
        std::string name = pictureName(*target);
        // Besides pictures that may not be photographed, this refuses when there is no room. With
        // PL00_RowCt at 0 and ten photos in a larger album, the shutter stays hidden until row 1
        // opens.
        refuse = camera::roomOrCutIn(name) || !camera::isViewName(target->name()) || isRowMax() ||
                 photoCount() >= slotCount() || camera::listHolds(s.GetString("PL00_zoomNGList"), name) ||
                 camera::listHolds(s.GetString(kAlbumKey, camera::emptyAlbum()), name);
    }
    if (refuse) show(BtnCameraObject00, false);
}

void Self::getItem(int) {
    Store& s = engine().store();
    // The number of slots in the open rows, as ShowCameraRowOpen stores it: at 10 the search
    // covers slots 0 to 9, and the first empty one takes the photo. When none is free the method
    // ends without a message.
    int n = s.GetInt("PL00_intCameraList");
    int slot = -1;
    if (n > 1)
        for (int i = 1; i <= n && i <= slotCount(); ++i)
            if (!slotFilled(i - 1)) {
                slot = i - 1;
                break;
            }
    if (slot < 0) return;
    const CameraTarget* controller = gameManager ? gameManager->GetComponent<CameraTarget>() : nullptr;
    GameObject* target = controller ? controller->getTargetObj() : nullptr;
    if (!target || !camera::isViewName(target->name())) {
        Log("NG ないよ");
        return;
    }
    std::string name = pictureName(*target);
    // Checked here too, because getItem can be called without CheckCameraObject00 having run for
    // this view.
    if (camera::listHolds(s.GetString(kAlbumKey, camera::emptyAlbum()), name)) {
        Log("PL00_HintCameraObject: " + name + " is in the album already");
        show(BtnCameraObject00, false);
        return;
    }
    auto picture = spriteOf(target);
    flyPhoto(*target);
    show(NoImagePanel, false);
    if (slot < int(CameraListButton.size())) show(CameraListButton[size_t(slot)], true);
    putPhoto(slot, picture);
    setSlotAlpha(slot, kDimmed);

    // The list is made long enough for the index below: a stored "a,b" grows to 113 entries, and
    // slot 120 would need 121. Entries beyond the scene's slots are kept and written back.
    auto entries = camera::albumEntries(s.GetString(kAlbumKey, camera::emptyAlbum()), std::max(camera::kAlbumEntries, slot + 1));
    entries[size_t(slot)] = name;
    s.SetString(kAlbumKey, camera::joinList(entries));
    s.Save();
    // Comes after putPhoto, since the count is read from the slots.
    SetCountText();
}

// The view's picture shrinks and flies into the camera-menu button.
void Self::flyPhoto(GameObject& target) {
    auto picture = spriteOf(&target);
    if (FadeCameraObject) {
        // Ends a flight still under way, so that two animations do not pull at the same object.
        engine().tweens().killTarget(FadeCameraObject);
        setSprite(FadeCameraObject, picture);
        FadeCameraObject->rect().localScale = {1, 1, 1};
        FadeCameraObject->rect().setLocalPosition({0, 0, 0});
        show(FadeCameraObject, true);
    }
    if (auto* s = sound()) s->Play_Camera_Phone01_1();
    show(BtnCameraObject00, false);
    if (!FadeCameraObject) return;
    GameObject* flying = FadeCameraObject;
    // The goal is read once, before the flight. Without a camera button the picture shrinks and
    // stays where it is.
    Vec3 to = CameraButton ? CameraButton->rect().position() : flying->rect().position();
    auto seq = tween::MakeSequence(engine());
    // The two steps follow each other: 0.4 seconds of shrinking, then 0.8 seconds of moving, 1.2
    // in all.
    seq->Append(tween::Scale(*flying, Vec3{0.15f, 0.15f, 0}, 0.4));
    seq->Append(tween::Move(*flying, to, 0.8));
    // Puts size and place back and drops the sprite, so the object is ready for the next photo.
    seq->OnComplete([flying] {
        flying->SetActive(false);
        setSprite(flying, nullptr);
        flying->rect().localScale = {1, 1, 1};
        flying->rect().setLocalPosition({0, 0, 0});
    });
}

// ---- the slots ----

void Self::pushItemBtn(int slot) { checkBtnItem(slot); }
// Slots count from 0, so this is the second slot.
void Self::pushItemBtn01() { checkBtnItem(1); }
void Self::pushItemBtn02() { checkBtnItem(2); }
void Self::pushItemBtn03() { checkBtnItem(3); }
void Self::pushItemBtn04() { checkBtnItem(4); }

void Self::checkBtnItem(int i) {
    if (i < 0 || i >= slotCount() || i >= kStates) {
        LogError("PL00_HintCameraObject: there is no album slot " + std::to_string(i) + " (the album has " +
                 std::to_string(slotCount()) + ")");
        return;
    }
    if (!slotFilled(i)) {
        Log("ないよ");
        return;
    }
    // Three taps on one slot run through select, enlarge and put away. At most one slot is in a
    // state other than NO_SELECT, and selectBtnNum names it; the two must change together.
    btnState& state = StateBtn[size_t(i)];
    switch (state) {
        case btnState::NO_SELECT: {
            // Another slot was selected. It goes back to rest before the new one is marked, and
            // its enlarged photo is hidden if it was showing.
            if (selectBtnNum != selectBtn::noBtn) {
                int previous = int(selectBtnNum);
                if (StateBtn[size_t(previous)] == btnState::ITEM_PANEL) hideVisibleCamera();
                StateBtn[size_t(previous)] = btnState::NO_SELECT;
                setSlotAlpha(previous, kDimmed);
            }
            state = btnState::SELECT;
            setSlotAlpha(i, 1);
            selectSpriteName = spriteOf(CameraListImage[size_t(i)])->name;
            selectBtnNum = setBtnNum[size_t(i)];
            break;
        }
        case btnState::SELECT: {
            GameObject* from = i < int(CameraListButton.size()) ? CameraListButton[size_t(i)] : CameraListImage[size_t(i)];
            if (from) enlarge(*from, spriteOf(CameraListImage[size_t(i)]), 0.4);
            if (selectBtnNum != selectBtn::noBtn) setSlotAlpha(int(selectBtnNum), kDimmed);
            // Relies on enlarge having run just before: it has placed VisibleCamera on the tapped
            // slot, so the label starts from there and slides to nameLabelY alongside the photo.
            if (isRoomSpriteName && TextBox && VisibleCamera) {
                engine().tweens().killTarget(TextBox);
                TextBox->rect().setPosition(VisibleCamera->rect().position());
                tween::LocalMove(*TextBox, {0, nameLabelY, 0}, 0.4);
                show(TextBox, true);
                if (Text_) Text_->text = spriteOf(CameraListImage[size_t(i)])->name;
            }
            state = btnState::ITEM_PANEL;
            break;
        }
        case btnState::ITEM_PANEL:
            state = btnState::NO_SELECT;
            selectBtnNum = selectBtn::noBtn;
            // Leaving the enlarged state puts the photo away again.
            hideVisibleCamera();
            break;
    }
}

// A tap on the enlarged photo is the slot's third tap.
void Self::closeVisibleCamera() {
    int sel = int(selectBtnNum);
    // The other branch covers the enlarged completion picture, which belongs to no slot. A slot
    // that is merely selected stays selected.
    if (selectBtnNum != selectBtn::noBtn && StateBtn[size_t(sel)] == btnState::ITEM_PANEL) checkBtnItem(sel);
    else hideVisibleCamera();
}

void Self::enlarge(GameObject& from, const std::shared_ptr<const Sprite>& picture, double seconds) {
    if (!VisibleCamera) return;
    // The old animation must end before scale and position are set, or it could overwrite them.
    engine().tweens().killTarget(VisibleCamera);
    VisibleCamera->rect().localScale = {1, 1, 1};
    VisibleCamera->rect().setPosition(from.rect().position());
    setSprite(VisibleCamera, picture);
    show(VisibleCameraBack, true);
    show(VisibleCamera, true);
    auto seq = tween::MakeSequence(engine());
    // Growing and moving run side by side, so the picture reaches 5.5 times its size as it arrives
    // at the middle of its parent.
    seq->Append(tween::Scale(*VisibleCamera, Vec3{5.5f, 5.5f, 0}, seconds));
    seq->Join(tween::LocalMove(*VisibleCamera, {0, 0, 0}, seconds));
}

void Self::hideVisibleCamera() {
    show(VisibleCameraBack, false);
    if (VisibleCamera) {
        // Stopped before the reset below, so that an enlargement cut short does not go on scaling
        // the hidden object.
        engine().tweens().killTarget(VisibleCamera);
        show(VisibleCamera, false);
        setSprite(VisibleCamera, nullptr);
        VisibleCamera->rect().localScale = {1, 1, 0};
    }
    if (isRoomSpriteName && TextBox) {
        show(TextBox, false);
        if (Text_) Text_->text.clear();
    }
}

void Self::allReset() {
    hideVisibleCamera();
    // Empty slots keep the opacity they have; only photos are dimmed.
    for (int i = 0; i < slotCount(); ++i)
        if (slotFilled(i)) setSlotAlpha(i, kDimmed);
    selectBtnNum = selectBtn::noBtn;
    std::fill(StateBtn.begin(), StateBtn.end(), btnState::NO_SELECT);
}

// ---- the complete album ----

void Self::CheckCompletePanel() {
    SetCountText();
    Store& s = engine().store();
    if (slotCount() > 0 && photoCount() == slotCount() && s.GetInt("PL00_First_Complete") == 0) {
        // Saved before the picture opens, so it comes up by itself only once. Later views come
        // from the CompleteButton.
        s.SetInt("PL00_First_Complete", 1);
        s.Save();
        Log("pushCompleteBtn");
        pushCompleteBtn();
    }
}

void Self::pushCompleteBtn() {
    if (!CompleteButton) return;
    enlarge(*CompleteButton, spriteOf(CompleteButton), 0.4);
}

// ---- notices ----

void Self::ngCloseBtn() {
    if (auto* s = sound()) s->PlayDecisionAudio();
    show(InternetNG, false);
}

void Self::pushCloseRewardPanelBtn() {
    Store& s = engine().store();
    // Start reads this value and keeps the panel hidden from then on.
    s.SetInt("PL00_isCameraOK", 1);
    s.Save();
    show(RewardPanel, false);
}

// ---- unlocking a row ----

void Self::Color_AdHint_Btn(int r) {
    if (auto* s = sound()) s->PlayDecisionAudio();
    if (r < 0 || r >= int(CameraBlindPanel.size())) {
        LogError("PL00_HintCameraObject: there is no album row " + std::to_string(r));
        return;
    }
    // A video for a row that could not open afterwards would be watched for nothing.
    if (r >= 1 && !rowUnlocked(r - 1)) {
        Log("PL00_HintCameraObject: row " + std::to_string(r) + " waits for row " + std::to_string(r - 1));
        return;
    }
    // Kept in a member because the reward is seen in a later frame, when videoFlowFrame needs to
    // know which row was asked for.
    rowNumber = r;
    // Inside the editor no network runs, and the edition without ads has none: the row opens
    // at once, as a finished video would open it.
    if (engine().os().platform() == Platform::Editor || AdMobReward::rewardsWithoutVideos()) {
        ShowCameraRowOpen(r);
        return;
    }
    // Marks a primary video still to be shown. Polling does not begin yet: isStartCameraReward is
    // set only when the loading cover has arrived.
    isCameraOKReward = true;
    pauseMusic(true);
    // With no cover to wait for, the request starts at once.
    if (!NowLoadingCameraPanel) {
        arriveLoadingCover();
        return;
    }
    show(NowLoadingCameraPanel, true);
    engine().tweens().killTarget(NowLoadingCameraPanel);
    Engine* e = &engine();
    tween::LocalMoveY(*NowLoadingCameraPanel, 0, 0.6)->OnComplete([this, e] {
        if (e->alive(this)) arriveLoadingCover();
    });
}

void Self::arriveLoadingCover() {
    Log("LoadReward");
    auto* ads = AdMobReward::Instance();
    if (!ads) {
        LogError("PL00_HintCameraObject: no rewarded-ad coordinator in the scene; row " + std::to_string(rowNumber) +
                 " stays covered");
        // Polling has not started at this point, so this flag is the only one to take back.
        // closeNowLoading also resumes the music paused by the tap.
        isCameraOKReward = false;
        closeNowLoading();
        show(InternetNG, true);
        return;
    }
    // A reward that arrived after the last row had opened (the paid event follows the reward
    // callback) must not open this one without a video.
    ads->isCameraAdClose = false;
    // An old isHintAdClose would be taken by videoFlowFrame as the end of this attempt.
    if (auto* second = RewardScene::Instance()) {
        second->isCameraAdClose = false;
        second->isHintAdClose = false;
    }
    // From here on Update calls videoFlowFrame every frame until resetVideoFlow clears the flag.
    isStartCameraReward = true;
    ads->LoadRewardedAd();
}

void Self::Update() {
    if (isStartCameraReward) videoFlowFrame();
}

void Self::videoFlowFrame() {
    // One pass of the polling. The order matters: the reward is tested before the closed sign, so
    // when both are set in the same frame the row opens instead of the attempt just ending.
    auto* ads = AdMobReward::Instance();
    if (!ads) {
        LogError("PL00_HintCameraObject: the rewarded-ad coordinator went during a video; row " +
                 std::to_string(rowNumber) + " stays covered");
        resetVideoFlow();
        closeNowLoading();
        show(InternetNG, true);
        return;
    }
    RewardScene* second = engine().FindObjectOfType<RewardScene>();
    // 1. the reward
    bool rewarded = false;
    if (ads->getIsCameraClose()) {
        // The flag is used up here, so one reward opens one row.
        ads->setisCameraAdClose(false);
        rewarded = true;
    } else if (second && second->getIsCameraClose()) {
        second->setCameraAdClose(false);
        rewarded = true;
    }
    if (rewarded) {
        // The flow is switched off before the row opens, so the next Update does not enter it
        // again.
        resetVideoFlow();
        closeNowLoading();
        ShowCameraRowOpen(rowNumber);
        return;
    }
    // 2. the primary video is ready
    if (isCameraOKReward && ads->isRwardLoaded()) {
        // The loaded state can last for several frames; clearing the flag makes the video show
        // once.
        isCameraOKReward = false;
        ads->ShowRewardedCameraAd();
    }
    // 3. the primary failed: the second network, or nothing
    if (ads->isRewardFail) {
        // A scene without the second network counts as a second failure, so the notice appears
        // instead of an endless wait.
        bool secondFailed = !second || second->isRewardFail;
        if (secondFailed) {
            Log("両方 NG");
            resetVideoFlow();
            closeNowLoading();
            show(InternetNG, true);
            return;
        }
        // The primary's fail flag stays set while the second network loads, so this block is
        // reached every frame. isRewardLoadNow keeps Load to one call per attempt.
        if (!second->isRewardLoadNow) {
            second->isRewardLoadNow = true;
            second->Load();
        }
    }
    if (!second) return;
    // 4. the second network's video, only for an attempt that asked it for one
    if (second->isRewardLoadNow && second->isRewardLoaded) second->CameraShow();
    // 5. the second network's video was closed
    if (second->isHintAdClose) {
        // No reward was seen by now, so the row stays covered. Music and screen come back without
        // the InternetNG notice.
        second->isHintAdClose = false;
        resetVideoFlow();
        closeNowLoading();
    }
}

void Self::resetVideoFlow() {
    // Failure signs are cleared so that the next attempt does not begin as failed. The reward
    // flags are not touched here; arriveLoadingCover clears them before a new request. Panels and
    // music are left to the caller.
    if (auto* ads = AdMobReward::Instance()) ads->isRewardFail = false;
    if (auto* second = engine().FindObjectOfType<RewardScene>()) {
        second->isRewardFail = false;
        second->isRewardLoadNow = false;
    }
    isStartCameraReward = false;
    isCameraOKReward = false;
}

void Self::closeNowLoading() {
    // Done before the test for a cover, because the music was paused whether or not the scene has
    // one.
    pauseMusic(false);
    if (!NowLoadingCameraPanel) return;
    engine().tweens().killTarget(NowLoadingCameraPanel);
    // Heads for the place from which the next request slides the cover up to 0. The cover itself
    // is hidden straight away.
    tween::LocalMoveY(*NowLoadingCameraPanel, loadingCoverHiddenY, 0.6);
    show(NowLoadingCameraPanel, false);
}

void Self::ShowCameraRowOpen(int r) {
    if (r < 0 || r >= int(CameraBlindPanel.size())) {
        LogError("PL00_HintCameraObject: there is no album row " + std::to_string(r));
        return;
    }
    Store& s = engine().store();
    if (r < 1) {
        // CheckCameraObject00 keeps the shutter hidden while this is 0, so opening row 0 is what
        // makes photos possible.
        s.SetInt("PL00_isCameraList", 1);
    } else if (!rowUnlocked(r - 1)) {
        return;  // the rows open in order
    }
    show(CameraBlindPanel[size_t(r)], false);
    // A row opened again (a late reward) must not shrink what is open.
    if (r >= s.GetInt("PL00_RowCt") || s.GetInt("PL00_intCameraList") == 0) {
        // Opening row 1 stores 20 usable slots and row number 1, which matches the capacity in
        // camera::rowMax, 1 * 10 + 10. If row 0 is opened again while PL00_RowCt is 2, the 30
        // slots stay.
        s.SetInt("PL00_intCameraList", (r + 1) * 10);
        s.SetInt("PL00_RowCt", r);
    }
    s.Save();
    if (r + 1 < int(CameraRowList.size())) show(CameraRowList[size_t(r + 1)], true);
}

// ---- photo targets by part ----

void Self::SavePart(int partNum) {
    // Only records the part; the targets on screen change when checkPartObjectActiev runs.
    nowPart = partNum;
    Store& s = engine().store();
    s.SetInt("PL00_HintCameraPart", partNum);
    s.Save();
}

void Self::checkPartObjectActiev() {
    Log("BtnCameraObject.Length:" + std::to_string(BtnCameraObject.size()));
    // An unknown part is logged and the loop still runs, as partTargetActive answers false for it.
    // Part 0 is accepted but has no targets either. With the default boundaries part 5 shows
    // targets 5 and 6.
    if (nowPart < 0 || nowPart >= int(CameraPartArray.size()))
        LogError("PL00_HintCameraObject: there is no part " + std::to_string(nowPart) + " (parts 0 .. " +
                 std::to_string(int(CameraPartArray.size()) - 1) + "); every photo target is hidden");
    for (size_t i = 0; i < BtnCameraObject.size(); ++i)
        show(BtnCameraObject[i], camera::partTargetActive(CameraPartArray, nowPart, int(i)));
}

void Self::reload_getItem(int tarNum) {
    // The two lists run in parallel: the same index gives the target to hide and the object whose
    // picture goes into the album, so both are checked.
    if (tarNum < 0 || tarNum >= int(BtnCameraObject.size()) || tarNum >= int(BtnCameraTarObject.size())) {
        LogError("PL00_HintCameraObject: there is no photo target " + std::to_string(tarNum));
        return;
    }
    // Fills the first empty slot on screen only. The stored album string and the counter are not
    // changed here.
    int slot = photoCount();
    if (slot >= slotCount()) return;
    GameObject* target = BtnCameraObject[size_t(tarNum)];
    Log("tarNum" + (target ? target->name() : std::string()));
    show(target, false);
    if (slot < int(CameraListButton.size())) show(CameraListButton[size_t(slot)], true);
    putPhoto(slot, spriteOf(BtnCameraTarObject[size_t(tarNum)]));
    setSlotAlpha(slot, kDimmed);
    show(NoImagePanel, false);
}

}  // namespace pelora
