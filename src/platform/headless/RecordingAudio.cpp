/*
 * Models audio channels as bookkeeping on a clock and logs the commands they receive. A channel
 * exists from open to close; a command on another id logs an error and leaves the history
 * untouched. Whether a clip is still playing is not stored but worked out on demand from the start
 * and pause times.
 */
#include "platform/headless/RecordingAudio.h"

#include <algorithm>

#include "platform/Log.h"

namespace pelora {

int RecordingAudio::open(const std::string& channelName) {
    // Ids count up and are not reused, so a stale id cannot reach a newer channel.
    int id = nextId_++;
    channels_[id].name = channelName;
    return id;
}

void RecordingAudio::close(int channel) { channels_.erase(channel); }

RecordingAudio::Channel* RecordingAudio::find(int channel, const char* what) {
    auto it = channels_.find(channel);
    if (it != channels_.end()) return &it->second;
    LogError(std::string("audio: ") + what + " on channel " + std::to_string(channel) + ", which is not open");
    return nullptr;
}

void RecordingAudio::record(AudioEvent::Kind kind, int id, const Channel& c) {
    // Copies the names and volume, so an entry stays as it was after the channel changes or
    // closes.
    history_.push_back({kind, id, c.name, c.clip ? c.clip->name : std::string(), c.volume, now()});
}

void RecordingAudio::play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
    Channel* c = find(channel, "play");
    if (!c) return;
    c->clip = clip;
    c->loop = loop;
    c->volume = std::clamp(volume, 0.0f, 1.0f);
    // A null clip is recorded but does not start the channel, so isPlaying never reads the length
    // of a missing clip.
    c->started = clip != nullptr;
    c->paused = false;
    c->startedAt = now();
    c->pausedFor = 0;
    record(AudioEvent::Kind::Play, channel, *c);
}

void RecordingAudio::stop(int channel) {
    Channel* c = find(channel, "stop");
    if (!c) return;
    c->started = c->paused = false;
    record(AudioEvent::Kind::Stop, channel, *c);
}

void RecordingAudio::pause(int channel) {
    Channel* c = find(channel, "pause");
    if (!c) return;
    // A second pause must not move pausedAt, or the time already spent paused would count as
    // played. The event is recorded either way.
    if (c->started && !c->paused) {
        c->paused = true;
        c->pausedAt = now();
    }
    record(AudioEvent::Kind::Pause, channel, *c);
}

void RecordingAudio::resume(int channel) {
    Channel* c = find(channel, "resume");
    if (!c) return;
    if (c->paused) {
        c->paused = false;
        c->pausedFor += now() - c->pausedAt;
    }
    record(AudioEvent::Kind::Resume, channel, *c);
}

void RecordingAudio::setVolume(int channel, float volume) {
    Channel* c = find(channel, "volume");
    if (!c) return;
    c->volume = std::clamp(volume, 0.0f, 1.0f);
    record(AudioEvent::Kind::Volume, channel, *c);
}

bool RecordingAudio::isPlaying(int channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return false;
    const Channel& c = it->second;
    if (!c.started || c.paused) return false;
    // A 5 second clip started at 10 and paused from 12 to 15 has pausedFor 3: at 17 it has played
    // 4 seconds, and it ends at 18.
    return c.loop || now() - c.startedAt - c.pausedFor < c.clip->length;
}

}  // namespace pelora
