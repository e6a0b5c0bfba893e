#pragma once
// The one world of the tests: a headless engine with its own temporary folder, backend,
// operating system and store. Its options choose the rest: the platform and language, the scene
// folder and build list, the resources, the content server, the deployment settings, a data
// folder to reuse, the simulated ad networks, the game's content pack (support/GamePack.h).
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdSimulation.h"
#include "platform/headless/HeadlessBackend.h"

namespace pelora {
class PL00_GameObject;
class PL00_ItemManager;
}

namespace pelora::test {

// A fresh temporary folder, removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

// The operating system of a test: its data folder (with the bundle cache inside) and platform.
OperatingSystem::Settings osSettingsFor(const std::string& dataDir, Platform platform = Platform::Android,
                                        SystemLanguage language = SystemLanguage::English);

// An engine of a test whose scene designs and resources are the files of one folder.
Engine::Settings engineSettingsFor(const std::string& folder);

// The simulated ad networks answering at once: every request fills, no latency, full-screen ads
// run for showSeconds.
ads::AdSettings instantAds(double showSeconds = 5);

struct WorldOptions {
    Platform platform = Platform::Android;
    SystemLanguage language = SystemLanguage::English;
    std::vector<std::string> buildList;
    std::string sceneDir;     // empty: the world's folder (write the designs with writeScene or load)
    std::string resourceDir;  // empty: the world's folder, or `resources` with separateResources
    bool separateResources = false;
    std::string contentUrl;
    Deployment deployment;
    std::string dataDir;  // reuse the data folder (and its store) of an earlier world; empty: the world's folder
    // The simulated ad networks; each frame first lets their worker hand over what it was asked,
    // so the frame in which an answer arrives does not depend on the machine's speed.
    std::optional<ads::AdSettings> ads;
    bool gameContent = false;  // the game's content pack: loadContent, startGame (support/GamePack.h)
    // Last words on the engine's settings, given the world's folder (a scene folder of links, say).
    std::function<void(const TempDir&, Engine::Settings&)> prepare;
};

// A world with the simulated ad networks of these settings.
WorldOptions withAds(ads::AdSettings settings = instantAds(), Platform platform = Platform::Android);
inline WorldOptions withAds(Platform platform) { return withAds(instantAds(), platform); }
// These options (the game scene's, say) with the simulated ad networks of these settings.
WorldOptions withAds(WorldOptions options, ads::AdSettings settings);

class World {
public:
    World() : World(WorldOptions{}) {}
    explicit World(WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Writes the design to a file of the world's folder and builds it as the running scene.
    Scene& load(const std::string& designJson, const std::string& fileName = "scene.json");
    void writeScene(const std::string& name, const std::string& designJson) const;
    // Builds the first scene of the build list and runs its first frame.
    void start();

    void step(int frames = 1);
    // Lets the clock run for that many seconds of unscaled time, frame by frame.
    void advance(double seconds);
    // Steps until the condition holds; false when it has not after `limit` seconds of the clock.
    bool stepUntil(const std::function<bool()>& done, double limit = 120);
    double now() const { return engine.time().unscaledTime; }
    std::string sceneName() const;

    // Taps the centre of the object and runs the frame; false (and no tap) when the object is
    // missing or hidden, or something else would take the tap there.
    bool tap(const std::string& name);
    void tapAt(Vec2 canvas);
    // Shown: active in the hierarchy and not faded out by an opacity group.
    bool shown(const std::string& name) const;
    GameObject& get(const std::string& name);
    // The first object of that name in the scene, shown or not.
    GameObject& any(const std::string& name);
    template <class T> T& behaviour(const std::string& objectName) {
        T* b = get(objectName).GetComponent<T>();
        if (!b) throw std::runtime_error("no behaviour on " + objectName);
        return *b;
    }

    // The simulated ad networks of WorldOptions::ads.
    ads::AdSimulation& adNetworks();
    // A full-screen ad of the simulated networks is on the screen.
    bool adOverlayShown() const { return ads && ads->overlay(); }
    // Events of the audio channel of that object.
    int audioEvents(const std::string& channel, AudioEvent::Kind kind);

    // With WorldOptions::gameContent: the content pack in a persistent asset bundle manager, as
    // the loading scene leaves it (once), then the game scene up to its first frame's Start.
    void loadContent();
    void startGame();
    PL00_GameObject& game();
    PL00_ItemManager& items();
    // Opens a view (or room, or frame) through the game's controller with that tag and lets the
    // change complete in the next frame.
    void openView(const std::string& view, const std::string& tag);

    const std::string& dataDir() const { return dataDir_; }
    std::string cacheDir() const { return dataDir_ + "/cache"; }

    TempDir dir;
    LogCapture log;
    std::unique_ptr<TempDir> resources;  // WorldOptions::separateResources

private:
    WorldOptions options_;
    std::string dataDir_;
    bool contentLoaded_ = false;

public:
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;
    std::unique_ptr<ads::AdSimulation> ads;  // after the engine: it goes first
};

}  // namespace pelora::test
