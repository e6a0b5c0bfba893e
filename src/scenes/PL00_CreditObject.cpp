/*
 * Stages the ending in timed steps. Start places the pictures, picks the normal or bonus ending
 * from the store, makes the fading objects transparent and queues two delayed calls. DelayMethod
 * starts the music and the fade's clock, from which Update works out the opacity on each frame;
 * btnVisibleBack brings up the buttons.
 */
#include "scenes/PL00_CreditObject.h"

#include <algorithm>

#include "audio/PL00_SoundManager.h"
#include "content/StartAssetBundleManager.h"
#include "device/ReviewManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "names/ScenePictures.h"

namespace pelora {

namespace {

constexpr const char* kScene = "PL00_CreditScene";

// The images the content table names, by their field.
struct PictureField {
    const char* field;
    // A pointer to member, so one constant table serves any instance; setEndingPictures joins it
    // to the object with this->*.
    Image* PL00_CreditObject::*member;
};
// The names are compared with the field column of scenePictures(); a row for this scene with a
// name not listed here is logged as an error and skipped.
constexpr PictureField kPictureFields[] = {
    {"NomalEnd", &PL00_CreditObject::NomalEnd},
    {"BonusEnd", &PL00_CreditObject::BonusEnd},
};

void setOpacity(Color& c, float a) { c.a = a; }

}  // namespace

void PL00_CreditObject::describe(ClassBuilder<PL00_CreditObject>& c) {
    c.field("startTime", &PL00_CreditObject::startTime)
        .field("fadeTime", &PL00_CreditObject::fadeTime)
        .field("alpha", &PL00_CreditObject::alpha)
        .field("fadeStart", &PL00_CreditObject::fadeStart)
        .field("fadeInObj", &PL00_CreditObject::fadeInObj)
        .field("NomalEndObj", &PL00_CreditObject::NomalEndObj)
        .field("BonusEndObj", &PL00_CreditObject::BonusEndObj)
        .field("NomalEnd", &PL00_CreditObject::NomalEnd)
        .field("BonusEnd", &PL00_CreditObject::BonusEnd)
        .field("BackPanel00", &PL00_CreditObject::BackPanel00)
        .field("isFadIn", &PL00_CreditObject::isFadIn)
        .field("backPanelDelay", &PL00_CreditObject::backPanelDelay)
        .field("BounsMovie", &PL00_CreditObject::BounsMovie)
        .field("videoToPlay", &PL00_CreditObject::videoToPlay)
        .field("renderTexture", &PL00_CreditObject::renderTexture)
        .field("CreditText", &PL00_CreditObject::CreditText)
        .field("EndingPanel", &PL00_CreditObject::EndingPanel)
        .field("isReview", &PL00_CreditObject::isReview)
        .op("DelayMethod", &PL00_CreditObject::DelayMethod)
        .op("btnVisibleBack", &PL00_CreditObject::btnVisibleBack);
}
PELORA_REGISTER(PL00_CreditObject);

void PL00_CreditObject::Start() {
    setEndingPictures();
    if (PL00_SoundManager* s = PL00_SoundManager::Instance()) s->setCreditAudio();

    Store& store = engine().store();
    bool bonus = store.GetInt("PL00_BonusEnd", 0) == 1;
    if (NomalEndObj) NomalEndObj->SetActive(!bonus);
    if (BonusEndObj) BonusEndObj->SetActive(bonus);
    if (bonus) {
        // 2 is the value for which CheckStatus shows its ClearPanel. The normal ending leaves the
        // stored status as it was.
        store.SetInt("isPeloraStatus", 2);
        store.Save();
    }

    fadeStart = "FadeIn";
    // Both values are registered fields, so the scene may bring others. Update needs "FadeIn" and
    // isFadIn together; clearing the flag keeps the objects transparent until DelayMethod.
    applyAlpha(0);
    isFadIn = false;
    // With the default times the fade starts at 2 s, is complete at 6 s (fadeTime 4) and the
    // buttons follow at 7 s.
    Invoke("DelayMethod", 2);
    if (backPanelDelay > 0) Invoke("btnVisibleBack", backPanelDelay);
}

void PL00_CreditObject::setEndingPictures() {
    // Without the content (a scene started on its own) the pictures stay as the design drew them.
    StartAssetBundleManager* content = StartAssetBundleManager::Instance();
    for (const ScenePictureEntry& e : scenePictures()) {
        if (e.scene != kScene) continue;
        auto f = std::find_if(std::begin(kPictureFields), std::end(kPictureFields),
                              [&](const PictureField& p) { return e.field == p.field; });
        if (f == std::end(kPictureFields)) {
            LogError(std::string("PL00_CreditObject: the credits have no picture field ") + std::string(e.field));
            continue;
        }
        Image* image = this->*(f->member);
        // Checked after the field lookup, so a wrong name in the table is reported even when no
        // content is loaded.
        if (!image || !content) continue;
        // Decided: a picture the content lacks leaves the design's own in place; the content
        // store has named the missing one, this says what it means here.
        if (auto sprite = content->GetCreditAudio(std::string(e.picture))) image->sprite = sprite;
        else LogWarning("PL00_CreditObject: no picture " + std::string(e.picture) + "; " + f->field +
                        " keeps the scene's own");
    }
}

void PL00_CreditObject::DelayMethod() {
    // Update measures from this moment, so it is set before the flag lets Update through. A second
    // call would start the fade again from 0.
    startTime = float(engine().time().time);
    isFadIn = true;
    if (PL00_SoundManager* s = PL00_SoundManager::Instance()) s->PlayBgm();
}

void PL00_CreditObject::Update() {
    if (!isFadIn || fadeStart != "FadeIn") return;
    // Not clamped and never stopped: past fadeTime the value keeps rising and the objects stay
    // opaque. A fade time of 0 is opaque at once.
    float a = fadeTime > 0 ? (float(engine().time().time) - startTime) / float(fadeTime) : 1.f;
    // With fadeTime 4, 3 s after startTime gives 0.75; 8 s gives 2, which alpha keeps while the
    // colours get 1.
    applyAlpha(a);
}

void PL00_CreditObject::applyAlpha(float a) {
    alpha.a = a;
    float shown = std::clamp(a, 0.f, 1.f);  // what a colour can hold
    for (GameObject* o : fadeInObj) {
        if (!o) continue;
        // An object without a picture still has its children's texts faded.
        if (Image* img = o->image()) setOpacity(img->color, shown);
        for (auto& child : o->children())
            if (Text* t = child->text()) setOpacity(t->color, shown);
    }
}

void PL00_CreditObject::btnVisibleBack() {
    // Elsewhere the review request is skipped, but the panel opens on any platform.
    if (engine().os().platform() == Platform::IPhonePlayer)
        if (ReviewManager* review = ReviewManager::Instance()) review->RequestReview();
    if (BackPanel00) BackPanel00->SetActive(true);
}

}  // namespace pelora
