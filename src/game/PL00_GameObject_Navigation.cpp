// Turning between the two sides of the first space, the back button, and closing a view.
#include "audio/PL00_SoundManager.h"
#include "game/PL00_GameObject.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "puzzles/PL00_ItemManager.h"

namespace pelora {
namespace {

void playMove() {
    if (auto* sound = PL00_SoundManager::Instance()) sound->PlaymoveAudio();
}

}  // namespace

// Grows the button to 0.4 in 0.1 s, then lets it shrink to its resting 0.35. With thenMoveAfter
// the shrinking is left to moveAfter, which also calls visibleBtn; zoomDown passes false and
// settles the buttons along its own paths.
void PL00_GameObject::pressButton(GameObject* img, bool thenMoveAfter) {
    if (!img) return;
    auto grow = tween::Scale(*img, Vec3{0.4f, 0.4f, 0}, 0.1);
    Engine* e = &engine();
    if (thenMoveAfter) {
        // The tween can finish after this object is gone, so the engine is captured beforehand and
        // asked before this is touched.
        grow->OnComplete([this, e, img] {
            if (e->alive(this)) moveAfter(img);
        });
    } else {
        grow->OnComplete([img] { tween::Scale(*img, Vec3{0.35f, 0.35f, 0}, 0.1); });
    }
}

void PL00_GameObject::turnL() {
    // isMove is true at rest and false while a move runs, so a second tap during the slide is
    // dropped.
    if (!isMove || roomObjects.size() < 2) return;
    isMove = false;
    playMove();
    // Rooms 0 and 1 face each other: from 0 this goes to 1 and from 1 to 0, as in turnR; only the
    // direction of the slide differs.
    int next = roomNum == 0 ? 1 : roomNum - 1;
    nowRoomObj = roomObjects[roomNum];
    nextRoomObj = roomObjects[next];
    roomNum = next;
    nextRoomObj->SetActive(false);
    nextRoomObj->SetActive(true);
    nextRoomObj->rect().setLocalPosition({-450, 0, 0});
    Engine* e = &engine();
    tween::LocalMoveX(*nowRoomObj, 450, 0.4)->OnComplete([this, e] {
        if (e->alive(this)) setAfterMove();
    });
    tween::MoveX(*nextRoomObj, 0, 0.4);
    pressButton(img_turnLBtn, true);
}

void PL00_GameObject::turnR() {
    if (!isMove || roomObjects.size() < 2) return;
    isMove = false;
    playMove();
    int next = roomNum == 1 ? 0 : roomNum + 1;
    nowRoomObj = roomObjects[roomNum];
    nextRoomObj = roomObjects[next];
    roomNum = next;
    nextRoomObj->SetActive(false);
    nextRoomObj->SetActive(true);
    nextRoomObj->rect().setLocalPosition({450, 0, 0});
    Engine* e = &engine();
    tween::LocalMoveX(*nowRoomObj, -450, 0.4)->OnComplete([this, e] {
        if (e->alive(this)) setAfterMove();
    });
    tween::MoveX(*nextRoomObj, 0, 0.4);
    pressButton(img_turnRBtn, true);
}

void PL00_GameObject::setAfterMove() {
    isMove = true;
    if (nowRoomObj) nowRoomObj->SetActive(false);
}

void PL00_GameObject::moveAfter(GameObject* tarBtn) {
    if (tarBtn) tween::Scale(*tarBtn, Vec3{0.35f, 0.35f, 0}, 0.1);
    visibleBtn();
}

void PL00_GameObject::zoomDown() {
    if (!isMove) return;
    playMove();
    pressButton(img_zoomDBtn, false);
    if (itemPanelOpen()) {
        itemManager->pushCloseBtn();
        visibleBtn();
        return;
    }
    switch (nowZoomState) {
        case zoomState::NORMAL: {
            invisibleRoomBackPanel();
            // Without isFloor02 no door has been passed, so there is no room to step back from.
            if (!isFloor02) return;
            int back;
            int code;
            // Picks the deepest room entered. With isFloor02 and isFloor03 set but neither
            // isFloor04 nor isFloor05, the result is back 2 and code 9, so room 3 closes and room
            // 2 returns.
            if (!isFloor03) back = 1, code = 8;
            else if (isFloor05) back = 3, code = 11;
            else if (isFloor04) back = 3, code = 10;
            else back = 2, code = 9;
            GameObject* closed = roomObjects[code == 8 ? 2 : code == 9 ? 3 : code == 10 ? 4 : 5];
            roomNum = back;
            if (roomObjects[back]) roomObjects[back]->SetActive(true);
            // Repeated because roomNum has changed: the first call hid the panel of the room being
            // left, this one hides that of the room returned to.
            invisibleRoomBackPanel();
            targetObject00 = nullptr;
            tellCamera(nullptr);
            fadeOutPanel(closed, code);
            return;
        }
        case zoomState::ZOOM1:
            nowZoomState = zoomState::NORMAL;
            fadeOutPanel(fadeInObj01, 1);
            targetObject00 = nullptr;
            tellCamera(nullptr);
            return;
        // From level 3, slot 2 becomes the target, slot 3 fades out with code 3, and the state
        // drops to 2; the enumerators' values serve as slot numbers.
        default: {
            int level = int(nowZoomState);
            targetObject00 = zoomSlot(level - 1);
            tellCamera(targetObject00);
            fadeOutPanel(zoomSlot(level), level);
            nowZoomState = zoomState(level - 1);
            return;
        }
    }
}

void PL00_GameObject::fadeOutPanel(GameObject* tarObj, int zmNum) {
    if (!isMove) return;
    isMove = false;
    if (!inEditor()) applyPanelRulesClosed(tarObj);
    if (!tarObj) {
        // A slot the design never filled: nothing to fade, but the state still has to settle.
        setFadeOutConf(tarObj, zmNum);
        return;
    }
    Engine* e = &engine();
    tween::Fade(*tarObj, 0, 0)->OnComplete([this, e, tarObj, zmNum] {
        if (e->alive(this)) setFadeOutConf(tarObj, zmNum);
    });
}

void PL00_GameObject::setFadeOutConf(GameObject* tarObj, int zmNum) {
    if (tarObj) {
        CanvasGroup& g = tarObj->canvasGroup() ? *tarObj->canvasGroup() : tarObj->AddComponent<CanvasGroup>();
        // A view faded to nothing could still catch taps, so its group is shut off until
        // setFadeInConf00 opens it again.
        g.interactable = false;
        g.blocksRaycasts = false;
    }
    isMove = true;
    // Codes 1 to 6 name the zoom level just closed and 8 to 11 the room just left, as zoomDown
    // numbers them.
    switch (zmNum) {
        case 1:
            isZoomUp = false;
            nowZoomState = zoomState::NORMAL;
            invisibleRoomBackPanel();
            break;
        case 2:
            isZoomUp = true;
            nowZoomState = zoomState::ZOOM1;
            break;
        case 3: case 4: case 5: case 6:
            isZoomUp = true;
            nowZoomState = zoomState(zmNum - 1);
            break;
        case 8: case 9: case 10: case 11:
            isZoomUp = false;
            nowZoomState = zoomState::NORMAL;
            // Just the flag of the room left is cleared: leaving room 3 with code 9 keeps
            // isFloor02, so the next press can lead from room 2 to room 1.
            if (zmNum == 8) isNextStage = false, isFloor02 = false;
            if (zmNum == 9) isFloor03 = false;
            if (zmNum == 10) isFloor04 = false;
            if (zmNum == 11) isFloor05 = false;
            showView(fadeInObj01, false);
            break;
        default:
            break;
    }
    visibleBtn();
}

}  // namespace pelora
