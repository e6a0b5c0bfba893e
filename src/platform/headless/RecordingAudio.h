#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace pelora {

// Plays nothing and remembers everything: what was played, stopped, paused and at what volume.
// A clip counts as playing for its length on the given clock (the engine's unscaled time), not
// counting the time it spent paused; a looping clip plays until it is stopped.
class RecordingAudio : public AudioBackend {
public:
    explicit RecordingAudio(std::function<double()> clock = {}) : clock_(std::move(clock)) {}
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    int open(const std::string& channelName) override;
    void close(int channel) override;
    void play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
    void stop(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void setVolume(int channel, float volume) override;
    bool isPlaying(int channel) const override;
    const std::vector<AudioEvent>& history() const override { return history_; }
    void clearHistory() override { history_.clear(); }

private:
    struct Channel {
        std::string name;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false, started = false, paused = false;
        float volume = 1;
        double startedAt = 0, pausedAt = 0, pausedFor = 0;
    };
    double now() const { return clock_ ? clock_() : 0; }
    Channel* find(int channel, const char* what);
    void record(AudioEvent::Kind kind, int id, const Channel& c);

    std::function<double()> clock_;
    std::map<int, Channel> channels_;
    int nextId_ = 1;
    std::vector<AudioEvent> history_;
};

}  // namespace pelora
