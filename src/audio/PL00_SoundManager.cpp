/*
 * Plays a scene's effects and music on two channels, keeps their volumes in step with the sliders
 * and the store, and fills the clip fields from a sound table. Start and each loading operation
 * apply the stored volumes; from then on Update carries slider movements to the channel and the
 * store. The play methods start whatever their field holds, so a loading operation has to run
 * before an effect can be heard. effects() and music() hand out the channels and make a missing
 * one on first use.
 */
#include "audio/PL00_SoundManager.h"

#include <algorithm>
#include <cmath>

#include "content/StartAssetBundleManager.h"
#include "platform/Engine.h"
#include "platform/Instance.h"
#include "platform/Log.h"

namespace pelora {

PL00_SoundManager* PL00_SoundManager::remembered_ = nullptr;

void PL00_SoundManager::describe(ClassBuilder<PL00_SoundManager>& c) {
    c.field("slider", &PL00_SoundManager::slider)
        .field("BgmSlider", &PL00_SoundManager::BgmSlider)
        .field("level", &PL00_SoundManager::level)
        .field("bgmlevel", &PL00_SoundManager::bgmlevel)
        .field("audioSource", &PL00_SoundManager::audioSource)
        .field("bgmSource", &PL00_SoundManager::bgmSource)
        .op("initSoundVol", &PL00_SoundManager::initSoundVol)
        .op("loadSoundFile", &PL00_SoundManager::loadSoundFile)
        .op("setCreditAudio", &PL00_SoundManager::setCreditAudio)
        .op("setTitleAudio", &PL00_SoundManager::setTitleAudio)
        .op("PlayBgm", &PL00_SoundManager::PlayBgm)
        .op("StopAudioSE", &PL00_SoundManager::StopAudioSE);
// Registers one operation per row of the clip table, under the name of its play method. The
// fields, the play methods and kSlots come from the same table, so a new row needs no further edit
// here.
#define PELORA_CLIP_OP(field, clip, play) c.op(#play, &PL00_SoundManager::play);
    PELORA_EFFECT_CLIPS(PELORA_CLIP_OP)
#undef PELORA_CLIP_OP
}
PELORA_REGISTER(PL00_SoundManager);

namespace {

// The clip table's rows as members of the manager, in table order.
struct ClipSlot {
    // The member's own name, as clipField looks it up and the missing-clip warning prints it.
    const char* field;
    const char* clip;
    // A pointer to member, not to a clip: it is combined with this, so one static table serves any
    // manager.
    PL00_SoundManager::ClipRef PL00_SoundManager::*member;
};
#define PELORA_CLIP_SLOT(field, clip, op) {#field, clip, &PL00_SoundManager::field},
const ClipSlot kSlots[] = {PELORA_EFFECT_CLIPS(PELORA_CLIP_SLOT)};
#undef PELORA_CLIP_SLOT

// The member must belong to a table row: the search result is dereferenced without a test for the
// end.
const ClipSlot& slotOf(PL00_SoundManager::ClipRef PL00_SoundManager::*member) {
    return *std::find_if(std::begin(kSlots), std::end(kSlots), [&](const ClipSlot& s) { return s.member == member; });
}

}  // namespace

PL00_SoundManager* PL00_SoundManager::Instance() { return findInstance(remembered_, "SoundManager Instance Error"); }

void PL00_SoundManager::Start() { initSoundVol(); }

void PL00_SoundManager::OnDestroy() {
    // Another behaviour may later live at this address; the lookup must not mistake it for us.
    if (remembered_ == this) remembered_ = nullptr;
}

// ---- channels ----

AudioSource& PL00_SoundManager::ownChannel(AudioSource*& field, const char* fieldName, bool loop) {
    // The parameter refers to the member pointer itself, so a channel made below is found here
    // next time and the warning comes once.
    if (field) return *field;
    LogWarning("SoundManager on " + gameObject().name() + ": the scene gives no " + fieldName +
               "; a channel of volume 1 is made for it");
    // On an object named "Sound", a missing bgmSource gives a child named "Sound_bgmSource".
    GameObject& holder = engine().Instantiate(gameObject().name() + "_" + fieldName, &gameObject());
    field = &holder.AddComponent<AudioSource>();
    field->loop = loop;
    return *field;
}

AudioSource& PL00_SoundManager::effects() { return ownChannel(audioSource, "audioSource", false); }
AudioSource& PL00_SoundManager::music() { return ownChannel(bgmSource, "bgmSource", true); }

// ---- volumes ----

void PL00_SoundManager::applyStoredVolume(Slider* s, float& applied, AudioSource& channel, const char* volumeKey,
                                          const char* muteKey) {
    Store& store = engine().store();
    // Mute wins over the stored volume. The resulting 0 is also written under the volume key, so
    // the earlier level is no longer in the store.
    if (store.GetInt(muteKey, 0) != 0) {
        if (s) s->setValue(0);
        // Takes what the slider now holds, so followSlider sees no movement in the next Update.
        applied = s ? s->value() : 0;
        channel.setVolume(applied);
        store.SetFloat(volumeKey, applied);
        return;
    }
    // With nothing stored, the channel keeps the volume it has, which the scene may have set.
    float v = store.GetFloat(volumeKey, channel.volume());
    // Written as a negation because every comparison with NaN is false, so NaN lands here too. A
    // stored 1.5 becomes 1 and -0.2 becomes 0; NaN and infinity give the channel's own volume. The
    // store is not corrected here.
    if (!(v >= 0 && v <= 1)) {
        float fixed = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : channel.volume();
        LogWarning(std::string("SoundManager: the stored ") + volumeKey + " " + std::to_string(v) +
                   " is not a volume from 0 to 1; " + std::to_string(fixed) + " is used");
        v = fixed;
    }
    if (s) s->setValue(v);
    applied = v;
    channel.setVolume(v);
}

void PL00_SoundManager::initSoundVol() {
    applyStoredVolume(BgmSlider, bgmlevel, music(), kBGMVolKey, kBGMMuteKey);
    applyStoredVolume(slider, level, effects(), kSEVolKey, kSEMuteKey);
}

void PL00_SoundManager::followSlider(Slider* s, float& applied, AudioSource& channel, const char* volumeKey) {
    // The exact float comparison works because applied is a copy of the last value set, and it
    // keeps an idle slider from writing to the store each frame.
    if (!s || s->value() == applied) return;
    applied = s->value();
    channel.setVolume(applied);
    engine().store().SetFloat(volumeKey, applied);  // saved with the next save of anyone
}

void PL00_SoundManager::Update() {
    followSlider(slider, level, effects(), kSEVolKey);
    followSlider(BgmSlider, bgmlevel, music(), kBGMVolKey);
}

// ---- clips ----

PL00_SoundManager::ClipSource PL00_SoundManager::resolveSource() {
    // A source handed in from outside goes before the asset bundles.
    if (clipSource) return clipSource;
    StartAssetBundleManager* bundles = StartAssetBundleManager::Instance();  // logs when there is none
    if (!bundles) {
        LogError("SoundManager: no sound table to load from; the sounds stay empty");
        // An empty source makes fetch return null at once, so this one error stands in for a
        // warning per clip.
        return {};
    }
    // Holds a bare pointer to the bundle manager, so the loading operations keep the source only
    // in a local variable.
    return [bundles](const std::string& name) { return bundles->GetSoundAudio(name); };
}

PL00_SoundManager::ClipRef PL00_SoundManager::fetch(const ClipSource& source, const std::string& clipName,
                                                    const std::string& forWhat) {
    if (!source) return nullptr;
    ClipRef clip = source(clipName);
    // Decided: a missing clip leaves its field empty (it then plays nothing) and is said once per
    // loading, here, not at every play. The content store reports the missing name as an error
    // itself; this line says what goes silent.
    if (!clip) LogWarning("SoundManager: the sound table has no clip '" + clipName + "'; " + forWhat + " stays empty");
    return clip;
}

void PL00_SoundManager::loadSoundFile() {
    initSoundVol();
    ClipSource source = resolveSource();
    // Every field is assigned, also with null: a clip that is missing now replaces one from an
    // earlier loading.
    for (const ClipSlot& s : kSlots) this->*s.member = fetch(source, s.clip, s.field);
    music().clip = fetch(source, kGameMusic, "the music");
}

// Loads just the decision effect and the credits music; the other effect fields stay as they are.
void PL00_SoundManager::setCreditAudio() {
    initSoundVol();
    ClipSource source = resolveSource();
    const ClipSlot& decision = slotOf(&PL00_SoundManager::decisionAudio);
    decisionAudio = fetch(source, decision.clip, decision.field);
    music().clip = fetch(source, kCreditMusic, "the music");
}

// Like setCreditAudio, but leaves the music channel's clip alone.
void PL00_SoundManager::setTitleAudio() {
    initSoundVol();
    ClipSource source = resolveSource();
    const ClipSlot& decision = slotOf(&PL00_SoundManager::decisionAudio);
    decisionAudio = fetch(source, decision.clip, decision.field);
}

// The pointer leads into this manager, so it is valid only while the manager lives, and writing
// through it changes what the play method plays.
PL00_SoundManager::ClipRef* PL00_SoundManager::clipField(const std::string& fieldName) {
    for (const ClipSlot& s : kSlots)
        if (fieldName == s.field) return &(this->*s.member);
    return nullptr;
}

// ---- playing ----

void PL00_SoundManager::PlayBgm() { music().Play(); }

void PL00_SoundManager::StopAudioSE() { effects().Stop(); }

void PL00_SoundManager::playEffect(const ClipRef& clip) {
    // One effect at a time: the next one cuts off whatever still sounds. An empty field starts
    // the channel without a clip, which only silences it.
    AudioSource& channel = effects();
    channel.clip = clip;
    channel.Play();
}

}  // namespace pelora
