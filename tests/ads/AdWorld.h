#pragma once
// A headless engine on a chosen platform, with the simulated ad networks answering at once:
// ask, then step frames until the answer is there. Each frame first lets the networks' worker
// hand over what it was asked, so the frame in which an answer arrives does not depend on the
// machine's speed.
#include <functional>
#include <string>

#include "platform/Log.h"
#include "platform/ads/AdSimulation.h"
#include "support/World.h"

namespace pelora::test {

class AdWorld {
public:
    // Every request fills, no latency, full-screen ads run for showSeconds.
    static ads::AdSettings instant(double showSeconds = 5);

    explicit AdWorld(ads::AdSettings settings = instant(), Platform platform = Platform::Android);
    explicit AdWorld(Platform platform) : AdWorld(instant(), platform) {}

    Scene& load(const std::string& designJson);
    void frame();
    void frames(int n);
    // Lets the clock run for that many seconds of game time, frame by frame.
    void run(double seconds);
    // Frames until the condition holds; false if it still does not after maxFrames.
    bool until(const std::function<bool()>& condition, int maxFrames = 24 * 120);
    double now() const { return engine.time().time; }
    void tap(const std::string& name);
    GameObject& get(const std::string& name);
    template <class T>
    T& behaviour(const std::string& objectName) {
        T* b = get(objectName).GetComponent<T>();
        if (!b) throw std::runtime_error("no behaviour on " + objectName);
        return *b;
    }

    void set(ads::Network n, ads::Format f, const ads::FormatSettings& s) { ads.set(n, f, s); }
    int requests(ads::Network n, ads::Format f) const { return ads.requests(n, f); }
    bool overlayShown() const { return ads.overlay() != nullptr; }
    // Taps the close button of the full-screen ad on the screen.
    void closeOverlay();
    // Events of the audio channel of that object.
    int audioEvents(const std::string& channel, AudioEvent::Kind kind);

    TempDir dir;
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;
    ads::AdSimulation ads;  // after the engine: it goes first
    LogCapture log;
};

}  // namespace pelora::test
