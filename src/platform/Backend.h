#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Math.h"
#include "platform/Media.h"
#include "platform/Render.h"

namespace pelora {

struct InputEvent {
    // ArrowLeft and ArrowRight: the arrow keys, and the mouse wheel turned one way or the other.
    enum class Kind { PointerDown, PointerMove, PointerUp, Escape, ArrowLeft, ArrowRight, Quit, Pause, Resume, Redraw, LowMemory };
    Kind kind;
    Vec2 canvas;  // for pointer events: canvas coordinates (lower-left origin, y up)
};

// What was played on a channel (the headless backend keeps these; tests read them).
struct AudioEvent {
    enum class Kind { Play, Stop, Pause, Resume, Volume };
    Kind kind;
    int channel;
    std::string channelName;
    std::string clip;
    float volume;
    double time;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int open(const std::string& channelName) = 0;
    virtual void close(int channel) = 0;
    virtual void play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
    virtual void stop(int channel) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;
    virtual bool isPlaying(int channel) const = 0;
    // What has been played so far (kept by the headless backend; the window backend keeps it too).
    virtual const std::vector<AudioEvent>& history() const = 0;
    virtual void clearHistory() = 0;
};

// The window or the lack of one: input, presenting frames, screenshots, audio, clipboard.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool hasWindow() const = 0;
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // Shows a frame (the window backend); the headless backend draws nothing.
    virtual void present(const DrawList& list) = 0;
    // Draws the list and writes it as PNG.
    virtual bool screenshot(const DrawList& list, const std::string& path, std::string& error) = 0;
    // Of the decoded pictures the list no longer shows, keeps the most recently drawn within
    // the texture cache's budget and drops the rest.
    virtual void releaseUnused(const DrawList& inUse) = 0;
    // Drops every decoded picture the list does not show, the cache included.
    virtual void releaseCache(const DrawList& inUse) = 0;
    virtual size_t decodedTextures() const = 0;
    // How many times picture bytes have been decoded (0 while nothing is drawn).
    virtual long long pictureDecodes() const = 0;
    virtual AudioBackend& audio() = 0;
    virtual Vec2 screenSize() const = 0;
    virtual void setClipboard(const std::string& text) = 0;
    virtual void setFullscreen(bool on) = 0;
    // Monotonic seconds, and sleeping until such a time (the headless backend never sleeps).
    virtual double now() const = 0;
    virtual void sleepUntil(double t) = 0;
    // The clock of one update: headless steps exactly one frame; the window uses real time.
    virtual bool realTime() const = 0;
};

}  // namespace pelora
