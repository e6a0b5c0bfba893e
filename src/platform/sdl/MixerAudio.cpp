/*
 * Plays clips through SDL_mixer and passes the same channel calls to a recorder, which answers
 * alone when no device opened. open() takes its id from the recorder and ties it to a mixer
 * channel, and later calls look that id up. play() first offers a clip to the single music stream,
 * then falls back to a cached chunk decoded whole. A channel's sound may therefore sit in either
 * place, so stopping, pausing, resuming and volume changes address both.
 */
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace pelora {

MixerAudio::MixerAudio() {
    // Real time until the program hands over the engine's clock, so that recorded clips still end.
    recorder_.setClock([start = SDL_GetPerformanceCounter(), hz = double(SDL_GetPerformanceFrequency())] {
        return double(SDL_GetPerformanceCounter() - start) / hz;
    });
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0) {
            device_ = true;
            allocated_ = Mix_AllocateChannels(16);
        } else {
            // Read before the clean-up, since later SDL calls may replace the error text. The
            // clean-up belongs here because the destructor returns at once without a device.
            why = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!device_) LogWarning("audio: no sound device (" + why + "); sounds are recorded, not played");
}

MixerAudio::~MixerAudio() {
    if (!device_) return;
    // Playback ends first, then the music and chunks are freed while the mixer is still open, and
    // the device closes last.
    Mix_HaltChannel(-1);
    stopStream();
    for (auto& [bytes, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::open(const std::string& channelName) {
    int id = recorder_.open(channelName);
    if (!device_) return id;
    int m;
    if (!freeMixer_.empty()) {
        m = freeMixer_.back();
        freeMixer_.pop_back();
    } else {
        // Channels given back are reused first, so used_ grows only when none is free. With 16
        // allocated, the first m of 16 asks for 32.
        m = used_++;
        if (m >= allocated_) allocated_ = Mix_AllocateChannels(std::max(16, allocated_ * 2));
    }
    mixer_[id] = m;
    return id;
}

void MixerAudio::close(int channel) {
    recorder_.close(channel);
    if (channel == streamChannel_) stopStream();
    auto it = mixer_.find(channel);
    if (it == mixer_.end()) return;
    // Halted before it goes on the free list, so the next channel to get it does not inherit this
    // sound.
    Mix_HaltChannel(it->second);
    freeMixer_.push_back(it->second);
    mixer_.erase(it);
}

// Gives -1 for an id with no mixer channel, as for every id without a device. Callers must test
// for it, because SDL_mixer takes -1 to mean all channels.
int MixerAudio::mixerChannel(int channel) const {
    auto it = mixer_.find(channel);
    return it == mixer_.end() ? -1 : it->second;
}

Mix_Chunk* MixerAudio::chunkFor(const AudioClip& clip) {
    const ContentFile* key = clip.mp3.get();
    // A null chunk from an earlier failure is returned too, so a bad clip is not read again.
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
    Chunk c{clip.mp3, nullptr};
    // A bundle's sound is read from the bundle now; once decoded, its file is let go.
    std::string why;
    std::shared_ptr<const Bytes> file = clip.mp3->bytes(why);
    SDL_RWops* rw = !file || file->empty() ? nullptr : SDL_RWFromConstMem(file->data(), int(file->size()));
    if (rw) c.chunk = Mix_LoadWAV_RW(rw, 1);
    if (!c.chunk)
        LogError("audio: clip '" + clip.name + "' cannot be decoded: " +
                 (rw ? std::string(Mix_GetError()) : file ? std::string("no bytes") : why));
    return chunks_.emplace(key, std::move(c)).first->second.chunk;
}

// Out-of-range volumes are clamped: with a maximum of 128, 0.5 gives 64 and 1.7 gives 128.
static int mixerVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

void MixerAudio::stopStream() {
    if (music_) {
        Mix_HaltMusic();
        // Freed before musicBytes_ is released, because the music still reads from those bytes.
        Mix_FreeMusic(music_);
    }
    music_ = nullptr;
    musicBytes_.reset();
    streamChannel_ = -1;
}

bool MixerAudio::stream(int channel, const AudioClip& clip, bool loop, float volume) {
    // One stream in the mixer: a second long clip on another channel is decoded whole instead.
    if (clip.mp3->size() <= kStreamBytes || (streamChannel_ >= 0 && streamChannel_ != channel)) return false;
    // Reached only when the stream is idle or already this channel's, so a refusal above leaves
    // another channel's music running.
    stopStream();
    std::string why;
    std::shared_ptr<const Bytes> file = clip.mp3->bytes(why);
    if (!file) return false;  // decoding it whole says why
    SDL_RWops* rw = SDL_RWFromConstMem(file->data(), int(file->size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) {
        LogWarning("audio: clip '" + clip.name + "' cannot be streamed (" + Mix_GetError() + "); decoding it whole");
        return false;
    }
    music_ = music;
    musicBytes_ = std::move(file);  // the stream reads them while it plays
    streamChannel_ = channel;
    Mix_VolumeMusic(mixerVolume(volume));
    // Here 1 means play once, whereas Mix_PlayChannel counts repeats and takes 0 for that; -1
    // loops in both.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) < 0) LogWarning("audio: cannot play '" + clip.name + "': " + Mix_GetError());
    return true;
}

void MixerAudio::play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
    recorder_.play(channel, clip, loop, volume);
    int m = mixerChannel(channel);
    if (m < 0) return;
    // Halted even if the new clip is streamed, or the channel's previous short clip would sound on
    // under the music.
    Mix_HaltChannel(m);
    if (clip && clip->mp3 && stream(channel, *clip, loop, volume)) return;
    if (channel == streamChannel_) stopStream();  // a short clip replaces the channel's music
    Mix_Chunk* chunk = clip && clip->mp3 ? chunkFor(*clip) : nullptr;
    if (!chunk) {
        Mix_HaltChannel(m);  // whatever played before is replaced, by silence this time
        return;
    }
    // Set before the start, so the clip does not begin at the channel's previous volume.
    Mix_Volume(m, mixerVolume(volume));
    if (Mix_PlayChannel(m, chunk, loop ? -1 : 0) < 0)
        LogWarning("audio: cannot play '" + clip->name + "': " + Mix_GetError());
}

void MixerAudio::stop(int channel) {
    recorder_.stop(channel);
    if (channel == streamChannel_) stopStream();
    if (int m = mixerChannel(channel); m >= 0) Mix_HaltChannel(m);
}

void MixerAudio::pause(int channel) {
    recorder_.pause(channel);
    if (streaming(channel)) Mix_PauseMusic();
    if (int m = mixerChannel(channel); m >= 0) Mix_Pause(m);
}

void MixerAudio::resume(int channel) {
    recorder_.resume(channel);
    if (streaming(channel)) Mix_ResumeMusic();
    if (int m = mixerChannel(channel); m >= 0) Mix_Resume(m);
}

void MixerAudio::setVolume(int channel, float volume) {
    recorder_.setVolume(channel, volume);
    if (streaming(channel)) Mix_VolumeMusic(mixerVolume(volume));
    if (int m = mixerChannel(channel); m >= 0) Mix_Volume(m, mixerVolume(volume));
}

bool MixerAudio::isPlaying(int channel) const {
    if (!device_) return recorder_.isPlaying(channel);
    // The mixer counts a paused channel as playing; the game does not.
    if (streaming(channel)) return Mix_PlayingMusic() && !Mix_PausedMusic();
    int m = mixerChannel(channel);
    return m >= 0 && Mix_Playing(m) && !Mix_Paused(m);
}

}  // namespace pelora
