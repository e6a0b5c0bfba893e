#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdWorker.h"

namespace pelora {
class Engine;
class GameObject;
}  // namespace pelora

namespace pelora::ads {

class AdOverlay;

// How a request ends.
enum class Outcome { Filled, NoFill, Failed, Off };

// The privacy flags the game gives the primary network's mediation partners.
struct PrivacyFlags {
    bool appLovinHasUserConsent = false;
    bool appLovinIsAgeRestrictedUser = false;
    bool appLovinDoNotSell = false;
    bool liftoffGdprConsent = false;
    std::string liftoffGdprConsentMessageVersion;
    bool liftoffCcpaConsent = false;
};

// A full-screen ad to put on the screen.
struct FullScreenShow {
    Network network = Network::AdMob;
    Format format = Format::Rewarded;
    // On the main loop, once: the player closed it (watchedToTheEnd false) or the countdown ran
    // out (true).
    std::function<void(bool watchedToTheEnd)> closed;
    // On the main loop: the player tapped the advertiser's picture.
    std::function<void()> clicked;
};

// The two simulated ad networks of one engine: their settings, what they were asked, the
// primary network's worker thread, and what they draw (full-screen overlays, banner strips).
//
// The primary network answers requests and raises its events on the worker thread, as its SDK
// does on the phones; from there every answer and event is posted to the engine (Engine::post),
// so the callbacks of ads, banners and native loaders always run on the main loop, at the
// start of a frame, and never touch the game from the worker. The second network works on the
// main loop throughout (its carrier components time their answers on the engine clock).
//
// Make it after its engine and let it go before the engine: it joins its worker thread when it
// goes, and drops what it drew. Without one, every ad call behaves as with `--ads off`.
class AdSimulation {
public:
    AdSimulation(Engine& engine, AdSettings settings);
    ~AdSimulation();
    AdSimulation(const AdSimulation&) = delete;
    AdSimulation& operator=(const AdSimulation&) = delete;

    // The simulation running now (the most recently made one that still lives), or null.
    static AdSimulation* current();
    static bool alive(const AdSimulation* s);

    Engine& engine() const { return engine_; }
    AdSettings settings() const;
    void setSettings(const AdSettings& s);
    void set(Network n, Format f, const FormatSettings& s);

    // Blocks until the worker has handed over everything asked of it so far (with a latency it
    // waits for it). The answers then run at the start of the next engine step.
    void waitIdle() { worker_.waitIdle(); }
    // Holds the primary network's answers back until released (tests).
    void holdAnswers(bool held) { worker_.hold(held); }

    // ---- what the networks were asked (main loop) ----
    int requests(Network n, Format f) const { return requests_.at(key(n, f)); }
    int shows(Network n, Format f) const { return shows_.at(key(n, f)); }
    bool initialized() const { return initialized_; }
    const PrivacyFlags& privacy() const { return privacy_; }

    // ---- for the simulated networks ----
    // A request of the primary network: counted and decided as it is made (so settings changed
    // later do not touch it), answered from the worker thread after the format's latency;
    // onMainLoop gets the outcome on the main loop.
    void requestOnWorker(Format f, std::function<void(Outcome)> onMainLoop);
    // An event of the primary network: raised from the worker thread, run on the main loop.
    void raiseFromWorker(std::function<void()> onMainLoop);
    // The second network decides on the main loop.
    void countRequest(Network n, Format f) { ++requests_[key(n, f)]; }
    void countShow(Network n, Format f) { ++shows_[key(n, f)]; }
    Outcome decide(Network n, Format f) const;
    bool showFails(Network n, Format f) const;
    double latency(Network n, Format f) const;
    double showSeconds() const;
    bool off() const;
    bool handOverBeforeReturning() const;
    void markInitialized() { initialized_ = true; }
    PrivacyFlags& privacyFlags() { return privacy_; }
    // The creative of the next ad (they take turns).
    int nextCreative() { return creative_++; }
    // The identifier of the next response.
    std::string nextResponseId(Format f);

    // ---- what is drawn (main loop) ----
    // Puts the overlay up; false when another full-screen ad is showing.
    bool showFullScreen(FullScreenShow show);
    GameObject* overlay() const;
    // A banner strip: a root object above the game (taps on it are the ad's clicks), showing a
    // house ad of the simulated advertisers with a "Test Ad" badge, as a network's test ads do.
    // The rectangle is in canvas units, lower-left origin.
    int addBanner(Rect canvasRect, std::function<void()> clicked);
    void setBannerShown(int id, bool shown);
    void moveBanner(int id, Rect canvasRect);
    void removeBanner(int id);
    GameObject* banner(int id) const;
    // The strips that are shown now.
    std::vector<GameObject*> shownBanners() const;

    // Screen pixels (top-left origin, as the second network places its banners) to canvas units
    // (lower-left origin), through the letterbox the canvas is fitted into.
    Rect screenToCanvas(Rect screenTopLeft) const;
    // Screen pixels per canvas unit.
    float screenScale() const;

private:
    friend class AdOverlay;
    static int key(Network n, Format f) { return int(n) * kFormats + int(f); }
    void overlayClosed(AdOverlay* o);

    Engine& engine_;
    mutable std::mutex settingsMutex_;  // tests may change them from any thread
    AdSettings settings_;
    std::map<int, int> requests_, shows_;
    PrivacyFlags privacy_;
    bool initialized_ = false;
    int creative_ = 0;
    int responses_ = 0;
    AdOverlay* overlay_ = nullptr;
    std::map<int, GameObject*> banners_;
    int lastBanner_ = 0;
    AdWorker worker_;  // last: it stops first, while everything it may use still lives
};

}  // namespace pelora::ads
