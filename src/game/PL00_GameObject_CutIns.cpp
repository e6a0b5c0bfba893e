#include "game/PL00_GameObject_CutIns.h"

#include "audio/PL00_SoundManager.h"
#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "puzzles/CutInTable.h"
#include "puzzles/ItemUseTable.h"
#include "puzzles/PL00_ItemManager.h"

namespace pelora {
namespace {

// "Movie_Dog00_01" belongs to the cut-in whose frames begin "Movie_Dog00_".
bool sameCutIn(std::string_view frame, std::string_view first) {
    return frame.size() == first.size() && frame.substr(0, frame.size() - 2) == first.substr(0, first.size() - 2);
}

template <class Rows> void addSteps(ClassInfo& info, Rows rows, void (CutIns::*walk)(int)) {
    for (size_t k = 0; k < rows.size(); ++k)
        info.ops[std::string(rows[k].op)] = {
            ArgKind::None, [k, walk](Behaviour& b, const Arg&) { (static_cast<PL00_GameObject&>(b).*walk)(int(k)); }};
}

}  // namespace

PL00_GameObject& CutIns::game() { return static_cast<PL00_GameObject&>(*this); }
const PL00_GameObject& CutIns::game() const { return static_cast<const PL00_GameObject&>(*this); }

void describeCutIns(ClassBuilder<PL00_GameObject>& c, ClassInfo& info) {
    c.op("startCutIn", &CutIns::startCutIn).op("grantInterruptedRewards", &CutIns::grantInterruptedRewards);
    addSteps(info, frameStepRows(), &CutIns::frameStep);
    addSteps(info, soundStepRows(), &CutIns::soundStep);
    auto ends = cutInRows();
    for (size_t k = 0; k < ends.size(); ++k)
        info.ops["end_" + std::string(ends[k].first)] = {
            ArgKind::None, [k](Behaviour& b, const Arg&) { static_cast<PL00_GameObject&>(b).endStep(int(k)); }};
}

// ---- shared helpers ----

void CutIns::playSound(std::string_view op) {
    if (op.empty()) return;
    if (auto* sound = PL00_SoundManager::Instance()) sound->call(std::string(op));
}

int CutIns::freeSlots() const {
    const PL00_ItemManager* items = game().itemManager;
    if (!items) return PL00_ItemManager::kSlotCount;
    int n = 0;
    for (int s = 0; s < PL00_ItemManager::kSlotCount; ++s)
        if (items->itemInSlot(s).empty()) ++n;
    return n;
}

// A knock that says "not now": nothing is taken, nothing is stored.
void CutIns::refuseFullBar(std::string_view item) {
    LogWarning("The item bar is full: " + std::string(item) + " has no slot; nothing was taken or stored");
    playSound("PlayDoNotOpenAudio");
}

void CutIns::applyRoomChange(const UseRoomChange& change) {
    PL00_GameObject& g = game();
    auto pictures = changedRoomPictures();
    GameObject* room = change.room < int(g.roomObjects.size()) ? g.roomObjects[change.room] : nullptr;
    for (size_t k = 0; k < pictures.size() && k < g.sp_Room.size(); ++k)
        if (pictures[k] == change.picture && room) {
            Image& img = room->image() ? *room->image() : room->AddComponent<Image>();
            img.sprite = g.sp_Room[k];
        }
    GameObject* wall = g.view(change.wall);
    GameObject* sibling = g.view(change.sibling);
    if (wall && sibling && sibling->image()) {
        Image& img = wall->image() ? *wall->image() : wall->AddComponent<Image>();
        img.sprite = sibling->image()->sprite;
    }
}

GameObject* CutIns::cutInFrame(std::string_view name) const {
    auto frames = cutInFrames();
    for (size_t k = 0; k < frames.size(); ++k)
        if (frames[k] == name) return game().cutInObjects[k];
    return nullptr;
}

void CutIns::showFrame(GameObject* frame, bool shown) {
    if (!frame) return;
    CanvasGroup& g = frame->canvasGroup() ? *frame->canvasGroup() : frame->AddComponent<CanvasGroup>();
    g.alpha = shown ? 1.f : 0.f;
    g.interactable = shown;
    g.blocksRaycasts = shown;
}

// The cranks lie on the panel above every frame; they show only while they turn.
void CutIns::restCranks() {
    for (GameObject* crank : game().crankObjects)
        if (crank) crank->SetActive(false);
}

// ---- the steps ----

void CutIns::startCutIn(const std::string& firstFrame) {
    PL00_GameObject& g = game();
    GameObject* frame = cutInFrame(firstFrame);
    if (!frame || !findCutIn(firstFrame)) {
        LogError("startCutIn: '" + firstFrame + "' is not the first frame of a cut-in");
        return;
    }
    restCranks();
    if (g.Movie_Panel) g.Movie_Panel->SetActive(true);
    g.fadeInModule00(frame, firstFrame);
}

void CutIns::frameStep(int row) {
    const FrameStepRow& s = frameStepRows()[row];
    if (s.stopSound)
        if (auto* sound = PL00_SoundManager::Instance()) sound->StopAudioSE();
    playSound(s.sound);
    if (!s.hide.empty()) {
        // The cut paper replaces the sheet: the sheet goes at once, without a fade.
        if (GameObject* gone = cutInFrame(s.hide))
            if (gone->canvasGroup()) gone->canvasGroup()->alpha = 0;
    }
    game().fadeInModule00(cutInFrame(s.frame), std::string(s.frame));
}

void CutIns::soundStep(int row) {
    const SoundStepRow& s = soundStepRows()[row];
    playSound(s.sound);
    if (s.crank >= 0) turnCrank(s.crank, std::string(s.next));
    else game().Invoke(std::string(s.next), game().float_movieT01);
}

void CutIns::turnCrank(int crank, const std::string& next) {
    PL00_GameObject& g = game();
    GameObject* o = crank < int(g.crankObjects.size()) ? g.crankObjects[crank] : nullptr;
    if (!o) {
        // Without its crank the cut-in still goes on, so the reward is not lost.
        LogError("The cut-in's crank " + std::string(cutInCranks()[crank]) + " is missing");
        g.call(next);
        return;
    }
    o->SetActive(true);
    Engine* e = &g.engine();
    Behaviour* self = &g;
    tween::RotateZ(*o, kCrankAngle, kCrankSeconds, RotateMode::FastBeyond360)->SetEase(Ease::Linear).OnComplete([e, self, next] {
        if (e->alive(self)) self->call(next);
    });
}

void CutIns::endStep(int row) {
    PL00_GameObject& g = game();
    const CutInRow& c = cutInRows()[row];
    if (c.stopSound)
        if (auto* sound = PL00_SoundManager::Instance()) sound->StopAudioSE();
    auto frames = cutInFrames();
    for (size_t k = 0; k < frames.size(); ++k)
        if (sameCutIn(frames[k], c.first)) showFrame(g.cutInObjects[k], false);
    restCranks();
    if (g.Movie_Panel) g.Movie_Panel->SetActive(false);
    g.visibleBtn();
    if (c.hint >= 0) g.setHintCt(c.hint);
    if (!c.reward.empty()) {
        if (freeSlots() > 0) {
            g.getItem(std::string(c.reward));
            // A cut-in that followed a lock rather than an item (the record player's) may find
            // an item still selected: it is let go, so the bar's frame never marks one item
            // while the close-up shows another.
            if (g.itemManager) {
                g.itemManager->closeItemPanel();
                g.itemManager->visibleItemPanel(std::string(c.reward));
            }
        } else {
            // Only a cut-in that takes nothing from the bar can end here (the record player's):
            // the reward waits, unflagged, for the next start to hand it over.
            refuseFullBar(c.reward);
        }
    }
    playSound(c.endSound);
    if (!c.view.empty()) g.fadeInModule00(g.view(c.view), std::string(c.tag));
}

// ---- what a kill cut short ----

void CutIns::grantInterruptedRewards() {
    restCranks();
    PL00_GameObject& g = game();
    Store& store = g.engine().store();
    for (const CutInRow& c : cutInRows()) {
        if (!g.getBoolCheck(std::string(c.startKey))) continue;
        bool owed = false;
        if (!c.reward.empty() && !g.getBoolCheck("PL00_" + std::string(c.reward))) {
            if (freeSlots() == 0) {
                LogWarning("The item bar is full: " + std::string(c.reward) + " stays owed until a slot is free");
                continue;
            }
            if (g.itemManager) g.itemManager->setItemList(std::string(c.reward));
            store.SetInt("PL00_" + std::string(c.reward), 1);
            store.Save();
            owed = true;
            Log("Handed over " + std::string(c.reward) + ", the reward of " + std::string(c.first) + ", cut short earlier");
        }
        // A cut-in that gives only a hint step owes it while the stored step is still below it.
        bool hintOnly = c.reward.empty() && c.hint >= 0 && g.getHintCt() < c.hint;
        if (c.hint >= 0 && (owed || hintOnly) && g.getHintCt() < c.hint) g.setHintCt(c.hint);
    }
}

}  // namespace pelora
