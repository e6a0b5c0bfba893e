// Opening a view: the first half shows the target, the second applies its tag. The tags are the
// only writers of the zoom slots; the cut-in tags only schedule their next step by name.
#include <array>

#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace pelora {
namespace {

// Frames whose tag leads somewhere other than the next frame of their cut-in.
struct StepException {
    std::string_view frame;
    std::string_view op;
    bool shortDelay;  // float_movieT01 instead of float_movieT
};
// These rows are asked before the general rule in cutInStep. The op is spelled out because it
// cannot be derived: frame Movie_Mill00_01 leads to an op ending in Mill00_00.
constexpr std::array<StepException, 5> kStepExceptions = {{
    {"Movie_Bear01_00", "movie_Movie_Bear01_00", false},
    {"Movie_Envelope00_00", "delaySoundMovie_Envelope00_00", true},
    {"Movie_Light00_01", "delaySoundMovie_Light00_01", true},
    {"Movie_Mill00_01", "delaySoundMovie_Mill00_00", true},
    {"Movie_RoastingMachine00_01", "delaySoundMovie_RoastingMachine00_00", true},
}};

// "Movie_Dog00_01" belongs to the cut-in "Movie_Dog00_": the name without its frame number.
std::string_view cutInOf(std::string_view frame) { return frame.substr(0, frame.size() - 2); }

// Accepts exactly ZOOM01 to ZOOM06 and writes level only then; the longer ZOOM02_02 fails the
// length test and reaches its own branch in setFadeInConf00.
bool isZoomTag(const std::string& tag, int& level) {
    if (tag.size() != 6 || tag.compare(0, 5, "ZOOM0") != 0 || tag[5] < '1' || tag[5] > '6') return false;
    level = tag[5] - '0';
    return true;
}

}  // namespace

// Names the op that follows a frame and its delay. With Movie_Dog00_02 next in the table,
// Movie_Dog00_01 gives movie_Movie_Dog00_02; as the last frame of its cut-in it would give
// end_Movie_Dog00_00. The frames of a cut-in therefore have to stand together and in order in
// cutInFrames.
PL00_GameObject::CutInStep PL00_GameObject::cutInStep(std::string_view frame) const {
    for (const StepException& x : kStepExceptions)
        if (x.frame == frame) return {std::string(x.op), x.shortDelay ? float_movieT01 : float_movieT};
    auto frames = cutInFrames();
    for (size_t k = 0; k < frames.size(); ++k) {
        if (frames[k] != frame) continue;
        if (k + 1 < frames.size() && cutInOf(frames[k + 1]) == cutInOf(frame))
            return {"movie_" + std::string(frames[k + 1]), float_movieT};
        std::string first = std::string(cutInOf(frame)) + "00";
        // The end step waits a fixed two seconds, whatever float_movieT says.
        return {"end_" + first, 2.0f};
    }
    // An unknown frame yields an empty op, which setFadeInConf00 logs instead of invoking.
    return {};
}

void PL00_GameObject::fadeInModule00(GameObject* tarObj, const std::string& fadeStr) {
    if (!isMove) return;
    isMove = false;
    if (!inEditor()) applyPanelRulesOpened(tarObj);
    inVisibleBtn();
    if (!tarObj) {
        LogError("fadeInModule00: no target for the tag " + fadeStr);
        // No tween will follow to release the lock, so it is released here; otherwise later turns
        // and openings would be ignored.
        isMove = true;
        return;
    }
    Vec3 p = tarObj->rect().localPosition();
    // Centres the view sideways and keeps its height, wherever the scene has parked it.
    tarObj->rect().setLocalPosition({0, p.y, 0});
    Engine* e = &engine();
    tween::Fade(*tarObj, 1, 0)->OnComplete([this, e, tarObj, fadeStr] {
        if (e->alive(this)) setFadeInConf00(tarObj, fadeStr);
    });
}

void PL00_GameObject::setFadeInConf00(GameObject* tarObj, const std::string& zmStr) {
    targetObject00 = tarObj;
    tellCamera(tarObj);
    if (tarObj) {
        CanvasGroup& g = tarObj->canvasGroup() ? *tarObj->canvasGroup() : tarObj->AddComponent<CanvasGroup>();
        g.interactable = true;
        g.blocksRaycasts = true;
    }
    // Released ahead of the tag handling, so a tag that no branch knows still leaves the game
    // movable.
    isMove = true;
    Log("tarObj:" + (tarObj ? tarObj->name() : std::string("null")) + zmStr);

    auto name = [](GameObject* o) { return o ? o->name() : std::string("null"); };
    int level = 0;
    if (isZoomTag(zmStr, level)) {
        isZoomUp = true;
        zoomSlot(level) = tarObj;
        nowZoomState = zoomState(level);
        visibleBtn();
        // Opening level 1 shows the back panel of the current room; setFadeOutConf hides it when
        // code 1 closes the view.
        if (level == 1) visibleRoomBackPanel();
    } else if (zmStr == "ZOOM02_02" || zmStr == "ZOOM03_03") {
        // A reference to the slot, so the old view can be hidden and the new one stored in its
        // place; the zoom level stays as it is.
        GameObject*& slot = zoomSlot(zmStr == "ZOOM02_02" ? 2 : 3);
        showView(slot, false);
        slot = tarObj;
        isZoomUp = true;
        visibleBtn();
    } else if (zmStr == "ZOOM04_02") {
        showView(fadeInObj02, false);
        showView(fadeInObj03, false);
        // The new view takes slot 2, so the next zoomDown returns to level 1 and not through the
        // levels passed on the way.
        fadeInObj02 = tarObj;
        isZoomUp = true;
        nowZoomState = zoomState::ZOOM2;
        Log("hogehoge 000");
        visibleBtn();
    } else if (zmStr == "ZOOM05_02") {
        Log("fadeInObj03.name:" + name(fadeInObj03) + "fadeInObj02.name:" + name(fadeInObj02) +
            "fadeInObj01.name:" + name(fadeInObj01));
        showView(fadeInObj04, false);
        showView(fadeInObj03, false);
        showView(fadeInObj02, false);
        fadeInObj02 = tarObj;
        isZoomUp = true;
        nowZoomState = zoomState::ZOOM2;
        visibleBtn();
    } else if (zmStr == "DOOR00" || zmStr == "DOOR01" || zmStr == "DOOR02") {
        int left = zmStr[5] - '0' + 1;  // DOOR00 leaves room 1, DOOR01 room 2, DOOR02 room 3
        if (left < int(roomObjects.size()) && roomObjects[left]) roomObjects[left]->SetActive(false);
        showView(fadeInObj02, false);
        showView(fadeInObj01, false);
        // The room itself sits in slot 1, but the state is NORMAL, so zoomDown steps back by the
        // floor flags.
        fadeInObj01 = tarObj;
        isZoomUp = false;
        nowZoomState = zoomState::NORMAL;
        visibleBtn();
    } else if (zmStr.rfind("Movie_", 0) == 0) {
        CutInStep step = cutInStep(zmStr);
        if (step.op.empty()) LogError("fadeInModule00: '" + zmStr + "' is no cut-in frame");
        else Invoke(step.op, step.seconds);
    } else if (zmStr == "Btn_R00_End" || zmStr == "Btn_R00_Extra") {
        // The tag doubles as the name of the op that runs after 1.4 s.
        Invoke(zmStr, 1.4);
    } else if (zmStr == "Anime_Game00_00") {
        isZoomUp = true;
        fadeInObj02 = tarObj;
        nowZoomState = zoomState::ZOOM2;
        Invoke("R03_LightGame", 1.4);
    }
}

void PL00_GameObject::visibleRoomBackPanel() {
    if (RoomBackGroundPanel.empty()) return;
    Log("roomNum:" + std::to_string(roomNum));
    if (roomNum >= 0 && roomNum < int(RoomBackGroundPanel.size()) && RoomBackGroundPanel[roomNum])
        RoomBackGroundPanel[roomNum]->SetActive(true);
}

// Goes by the present roomNum, so it has to run before roomNum changes if the panel of the old
// room is to go, as enterRoom does.
void PL00_GameObject::invisibleRoomBackPanel() {
    if (RoomBackGroundPanel.empty()) return;
    Log("hogehoge:" + std::to_string(roomNum));
    if (roomNum >= 0 && roomNum < int(RoomBackGroundPanel.size()) && RoomBackGroundPanel[roomNum])
        RoomBackGroundPanel[roomNum]->SetActive(false);
}

void PL00_GameObject::visibleMoviePanel() {
    if (Movie_Panel) Movie_Panel->SetActive(true);
    if (FooterPanel) FooterPanel->SetActive(false);
    if (HeaderPanel) HeaderPanel->SetActive(false);
}

void PL00_GameObject::invisibleMoviePanel() {
    if (Movie_Panel) Movie_Panel->SetActive(false);
    if (FooterPanel) FooterPanel->SetActive(true);
    if (HeaderPanel) HeaderPanel->SetActive(true);
}

}  // namespace pelora
