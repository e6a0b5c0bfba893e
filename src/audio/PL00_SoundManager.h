#pragma once
// Every sound of a scene, on two channels: short effects (one at a time, the next cuts the last
// off) and background music. The player's volumes come from two sliders and are kept in the
// store. The clips are fetched by name from the content's sound table when the scene starts.
//
// Channels: the scene design binds audioSource and bgmSource to objects with an audio part, so
// the scene sets their starting volumes (and the music's looping). A design that leaves one out
// gets a channel made here, on a child of the manager's object (volume 1; the music loops),
// with a warning.
#include <functional>
#include <memory>
#include <string>

#include "names/ClipTable.h"
#include "platform/Behaviour.h"

namespace pelora {

class PL00_SoundManager : public Behaviour {
    PELORA_BEHAVIOUR(PL00_SoundManager)
public:
    using ClipRef = std::shared_ptr<const AudioClip>;
    using ClipSource = std::function<ClipRef(const std::string& clipName)>;

    static constexpr const char* kSEVolKey = "SEVol";
    static constexpr const char* kBGMVolKey = "BGMVol";
    static constexpr const char* kSEMuteKey = "isSE";
    static constexpr const char* kBGMMuteKey = "isBGM";

    Slider* slider = nullptr;     // effects volume
    Slider* BgmSlider = nullptr;  // music volume
    float level = 0;              // effects volume last applied
    float bgmlevel = 0;           // music volume last applied
    AudioSource* audioSource = nullptr;
    AudioSource* bgmSource = nullptr;

#define PELORA_CLIP_FIELD(field, clip, op) ClipRef field;
    PELORA_EFFECT_CLIPS(PELORA_CLIP_FIELD)
#undef PELORA_CLIP_FIELD

    // Where the loading operations take clips from. Empty: the asset bundle manager's sound
    // table. Tests hand in their own clips here.
    ClipSource clipSource;

    // The live manager of the loaded scenes; none logs "SoundManager Instance Error".
    static PL00_SoundManager* Instance();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void initSoundVol();
    void loadSoundFile();
    void setCreditAudio();
    void setTitleAudio();
    void PlayBgm();
    void StopAudioSE();

#define PELORA_CLIP_PLAY(field, clip, op) \
    void op() { playEffect(field); }
    PELORA_EFFECT_CLIPS(PELORA_CLIP_PLAY)
#undef PELORA_CLIP_PLAY

    // The clip field of a clip table row, by the row's field name; null for an unknown name.
    ClipRef* clipField(const std::string& fieldName);

    // The two channels (made on first use when the design gave none).
    AudioSource& effects();
    AudioSource& music();

private:
    void playEffect(const ClipRef& clip);
    void applyStoredVolume(Slider* s, float& applied, AudioSource& channel, const char* volumeKey,
                           const char* muteKey);
    void followSlider(Slider* s, float& applied, AudioSource& channel, const char* volumeKey);
    ClipSource resolveSource();
    ClipRef fetch(const ClipSource& source, const std::string& clipName, const std::string& forWhat);
    AudioSource& ownChannel(AudioSource*& field, const char* fieldName, bool loop);

    static PL00_SoundManager* remembered_;
};

}  // namespace pelora
