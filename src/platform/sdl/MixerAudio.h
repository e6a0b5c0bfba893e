#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/headless/RecordingAudio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace pelora {

// Sound through SDL_mixer: one mixer channel per open channel, short clips decoded on first play
// and kept. A long clip (the music) is decoded while it plays, on the mixer's one music stream:
// decoded whole, a minute of music would hold some 10 MB. Every call is recorded as well; without
// a sound device (a CI machine) only that remains.
class MixerAudio : public AudioBackend {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void setClock(std::function<double()> clock) { recorder_.setClock(std::move(clock)); }
    bool hasDevice() const { return device_; }

    int open(const std::string& channelName) override;
    void close(int channel) override;
    void play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
    void stop(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void setVolume(int channel, float volume) override;
    bool isPlaying(int channel) const override;
    const std::vector<AudioEvent>& history() const override { return recorder_.history(); }
    void clearHistory() override { recorder_.clearHistory(); }

private:
    struct Chunk {
        std::shared_ptr<const ContentFile> mp3;  // held so that its address cannot name another clip
        Mix_Chunk* chunk = nullptr;        // null: it did not decode (logged once)
    };
    int mixerChannel(int channel) const;
    Mix_Chunk* chunkFor(const AudioClip& clip);
    // Plays the clip on the music stream for `channel`; false when it cannot be streamed.
    bool stream(int channel, const AudioClip& clip, bool loop, float volume);
    void stopStream();
    bool streaming(int channel) const { return channel == streamChannel_ && music_; }

    RecordingAudio recorder_;
    bool device_ = false;
    std::map<int, int> mixer_;  // our channel -> mixer channel
    std::vector<int> freeMixer_;
    int allocated_ = 0, used_ = 0;
    std::unordered_map<const ContentFile*, Chunk> chunks_;
    // The clip on the music stream and the channel it plays for (-1: none).
    Mix_Music* music_ = nullptr;
    std::shared_ptr<const Bytes> musicBytes_;
    int streamChannel_ = -1;

public:
    // Clips of more MP3 bytes than this are streamed (about 8 s at the pack's bit rate).
    static constexpr size_t kStreamBytes = 128 * 1024;
};

}  // namespace pelora
