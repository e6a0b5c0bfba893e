#include "game/PL00_GameObject_Endings.h"

#include "ads/GoogleMobileAdsBanner.h"
#include "audio/PL00_SoundManager.h"
#include "game/PL00_GameObject.h"
#include "names/ViewTable.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "puzzles/Catalogue.h"
#include "scenes/FadeManager.h"

namespace pelora {
namespace {

constexpr const char* kCreditScene = "PL00_CreditScene";
constexpr float kCreditFade = 1.2f;

// The picture of extra item k lying in its room: one of the lying pictures, after the pick-ups.
GameObject* extraPicture(PL00_GameObject& g, int k) {
    std::string name = lyingItemPictureName(extraItems()[k].item);
    auto lying = lyingItemPictures();
    for (size_t n = 0; n < lying.size(); ++n)
        if (lying[n] == name) return g.lyingObjects[n];
    return nullptr;
}

void showExtra(PL00_GameObject& g, int k, bool shown) {
    if (GameObject* b = g.extraItemButtons[k]) b->SetActive(shown);
    if (GameObject* p = extraPicture(g, k)) p->SetActive(shown);
    if (GameObject* r = g.extraRoomImages[size_t(k)]) r->SetActive(shown);  // and on its room picture
}

std::string extraKey(int k) { return "PL00_" + std::string(extraItems()[k].item); }

GameObject* cutInFrame(PL00_GameObject& g, std::string_view name) {
    auto frames = cutInFrames();
    for (size_t n = 0; n < frames.size(); ++n)
        if (frames[n] == name) return g.cutInObjects[n];
    return nullptr;
}

}  // namespace

PL00_GameObject& Endings::game() { return static_cast<PL00_GameObject&>(*this); }
const PL00_GameObject& Endings::game() const { return static_cast<const PL00_GameObject&>(*this); }

// ---- the bonus stage ----

void Endings::setBonusStageLoad() {
    PL00_GameObject& g = game();
    g.delItem("Item_LastKey00_00");
    // Every key, with the start-up's other writes in the frame's one commit.
    for (const std::string& key : solvedHouseKeys()) g.setBoolCheck(key, 1);
    for (int k = 0; k < int(extraItems().size()); ++k) showExtra(g, k, true);
    for (int k = 0; k < int(extraItems().size()); ++k)
        if (g.getBoolCheck(extraKey(k))) showExtra(g, k, false);
}

void Endings::getExtraItem(int k) {
    PL00_GameObject& g = game();
    const std::string item(extraItems()[k].item);
    // A hat is always taken, even with the bar full. Hats are never used and nothing can be
    // dropped, so a hat refused here would lie there for good and the bonus ending with it. One
    // without a slot is still found: its key is what the ending counts.
    if (g.freeSlots() == 0) Log(item + " found with the item bar full; it is kept without a slot");
    showExtra(g, k, false);
    g.getItem(item);
    endCheck();
}

void Endings::endCheck() {
    PL00_GameObject& g = game();
    for (int k = 0; k < int(extraItems().size()); ++k)
        if (!g.getBoolCheck(extraKey(k))) return;
    g.setBoolCheck("PL00_isExtraEnd", 1);
}

// ---- the endings ----

void Endings::removeBannersThenCredits(bool normalEnding) {
    PL00_GameObject& g = game();
    if (!g.inEditor()) {
        if (auto* banner = GoogleMobileAdsBanner::Instance()) {
            if (normalEnding) {
                banner->BannaerInvisible();
                banner->BannaerInvisibleBottom();
                banner->BannaerInvisible();
            } else {
                banner->BannaerInvisibleBottom();
                banner->BannaerInvisible();
            }
        }
    }
    if (auto* fade = FadeManager::Instance()) fade->LoadScene(kCreditScene, kCreditFade);
}

void Endings::Btn_R00_End() { removeBannersThenCredits(true); }

void Endings::Btn_R00_Extra() {
    removeBannersThenCredits(false);
    // Not saved here: the credits scene reads it from memory when it starts and saves with its
    // own status write.
    game().engine().store().SetInt("PL00_BonusEnd", 1);
}

// ---- the leftovers ----

void Endings::soundMovie_LastKeyDoor00_00() { game().Invoke("nextDoor", 1); }

void Endings::nextDoor() {
    PL00_GameObject& g = game();
    if (GameObject* frame = cutInFrame(g, "Movie_Door00_00")) {
        CanvasGroup& group = frame->canvasGroup() ? *frame->canvasGroup() : frame->AddComponent<CanvasGroup>();
        group.alpha = 0;
        group.interactable = false;
        group.blocksRaycasts = false;
    }
    if (g.Movie_Panel) g.Movie_Panel->SetActive(false);
    if (auto* sound = PL00_SoundManager::Instance()) sound->PlayOpenDoorAudio();
}

void Endings::Script_Btn_R02_RecordPlayer00_03() {
    game().fadeInModule00(game().view("R02_RecordPlayer00_03"), "ZOOM02_02");
}

void describeEndings(ClassBuilder<PL00_GameObject>& c, ClassInfo& info) {
    c.op("setBonusStageLoad", &Endings::setBonusStageLoad)
        .op("endCheck", &Endings::endCheck)
        .op("Btn_R00_End", &Endings::Btn_R00_End)
        .op("Btn_R00_Extra", &Endings::Btn_R00_Extra)
        .op("Script_Btn_R00_Door00_00", &Endings::Script_Btn_R00_Door00_00)
        .op("delayelevatordoor", &Endings::delayelevatordoor)
        .op("Btn_R06_Game00_00", &Endings::Btn_R06_Game00_00)
        .op("soundMovie_LastKeyDoor00_00", &Endings::soundMovie_LastKeyDoor00_00)
        .op("nextDoor", &Endings::nextDoor)
        .op("Script_Btn_R02_RecordPlayer00_03", &Endings::Script_Btn_R02_RecordPlayer00_03);
    auto extras = extraItems();
    for (int k = 0; k < int(extras.size()); ++k)
        info.ops[std::string(extras[k].handler)] = {
            ArgKind::None, [k](Behaviour& b, const Arg&) { static_cast<PL00_GameObject&>(b).getExtraItem(k); }};
}

}  // namespace pelora
