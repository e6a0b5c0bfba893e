/*
 * Sets up a complete game world for a test and drives it frame by frame. The constructor turns the
 * options into settings for the operating system and the engine, using a temporary folder where no
 * other is named, then adds the ad simulation if asked and opens the store. A test loads or starts
 * a scene, moves time on through step(), sends taps as queued pointer events, and looks up objects
 * by name. Time passes in frames of 1/24 second, whatever the real clock says.
 */
#include "support/World.h"

#include <algorithm>
#include <unistd.h>

#include "content/SpriteManager.h"

namespace pelora::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pelora-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so the string it is given must be writable.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports a failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
}

OperatingSystem::Settings osSettingsFor(const std::string& dataDir, Platform platform, SystemLanguage language) {
    OperatingSystem::Settings s;
    s.language = language;
    s.platform = platform;
    s.dataPath = dataDir;
    s.cachePath = dataDir + "/cache";
    return s;
}

Engine::Settings engineSettingsFor(const std::string& folder) {
    Engine::Settings s;
    s.sceneDir = folder;
    s.resourceDir = folder;
    return s;
}

ads::AdSettings instantAds(double showSeconds) {
    ads::AdSettings s;
    std::string error;
    ads::AdSettings::forMode("fill", false, s, error);
    // Set after forMode() has had the settings, so these values stand whatever it wrote.
    s.showSeconds = showSeconds;
    // The worker answers while the test goes on (each frame waits for it first), so that the
    // thread sanitizer sees the hand-over as it happens on a phone.
    s.handOverBeforeReturning = false;
    return s;
}

WorldOptions withAds(ads::AdSettings settings, Platform platform) {
    WorldOptions o;
    o.platform = platform;
    return withAds(std::move(o), std::move(settings));
}

WorldOptions withAds(WorldOptions options, ads::AdSettings settings) {
    options.ads = std::move(settings);
    return options;
}

namespace {

// Null means that resources share the world's main folder, which engineSettings() then falls back
// to.
std::unique_ptr<TempDir> resourceFolder(const WorldOptions& o) {
    return o.separateResources ? std::make_unique<TempDir>() : nullptr;
}

Engine::Settings engineSettings(const TempDir& dir, const TempDir* resources, WorldOptions& o) {
    Engine::Settings s;
    s.sceneDir = o.sceneDir.empty() ? dir.path() : o.sceneDir;
    // A folder named in the options comes first, then the separate temporary one, then the main
    // folder.
    s.resourceDir = !o.resourceDir.empty() ? o.resourceDir : resources ? resources->path() : dir.path();
    s.buildList = o.buildList;
    s.contentUrl = o.contentUrl;
    s.deployment = o.deployment;
    // Comes last, so the hook gets the settings already filled in, and before the engine is
    // constructed from them.
    if (o.prepare) o.prepare(dir, s);
    return s;
}

}  // namespace

// Members are built in the order the class declares them, and this list relies on it: resources
// reads the options before they are moved into options_, dataDir_ reads options_, and os needs
// dataDir_.
World::World(WorldOptions options)
    : resources(resourceFolder(options)),
      options_(std::move(options)),
      dataDir_(options_.dataDir.empty() ? dir.path() : options_.dataDir),
      os(osSettingsFor(dataDir_, options_.platform, options_.language), backend),
      engine(engineSettings(dir, resources.get(), options_), backend, store, os) {
    if (options_.ads) ads = std::make_unique<ads::AdSimulation>(engine, *options_.ads);
    store.open(dataDir_ + "/store.sqlite");
    // Audio time follows the engine's frames rather than the wall clock. The lambda holds this, so
    // the world must stay where it is.
    backend.setAudioClock([this] { return engine.time().unscaledTime; });
    if (options_.gameContent) SpriteManager::resetForTesting();
}

World::~World() {
    // The simulation was built on the engine, so it goes while the engine still exists.
    ads.reset();
    if (options_.gameContent) SpriteManager::resetForTesting();
}

Scene& World::load(const std::string& designJson, const std::string& fileName) {
    dir.write(fileName, designJson);
    return engine.loadSceneFile(dir.file(fileName));
}

// Goes to the world's own temporary folder, even when the options name another sceneDir.
void World::writeScene(const std::string& name, const std::string& designJson) const {
    dir.write(name + ".json", designJson);
}

// Opens the first scene of the build list and runs one frame of it.
void World::start() {
    if (engine.settings().buildList.empty()) throw std::runtime_error("the world's build list is empty");
    engine.startScene(engine.settings().buildList.front());
    step();
}

void World::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Lets the ad worker finish before each frame, so that its answer does not depend on how
        // fast the threads happen to run.
        if (ads) ads->waitIdle();
        engine.step(1.0 / 24);
    }
}

void World::advance(double seconds) {
    // The tiny allowance absorbs rounding. If now() gains 1/24 a step, advance(0.5) takes 12 steps
    // even when their sum falls a hair short of 0.5, and advance(0.51) takes 13.
    double until = now() + seconds - 1e-9;
    while (now() < until) step();
}

// The condition is tested before the first frame and again after each one, ahead of the limit: one
// that already holds costs no frame, and one met by the last frame still counts.
bool World::stepUntil(const std::function<bool()>& done, double limit) {
    double until = now() + limit;
    while (!done()) {
        if (now() > until) return false;
        step();
    }
    return true;
}

std::string World::sceneName() const { return engine.activeScene() ? engine.activeScene()->name() : std::string(); }

// False when the object is missing, not visible or covered at its centre; otherwise the tap is
// delivered and one frame has run.
bool World::tap(const std::string& name) {
    GameObject* o = engine.Find(name);
    if (!o || !o->visible()) return false;
    if (!engine.tapCentre(*o)) {
        // Not a button of its own: the object may still catch the tap (a handler of its own, or
        // of a child), unless something outside it lies on top.
        Vec2 centre = o->rect().worldMatrix().apply(o->rect().rect().center());
        // Climbs from the topmost object at the centre towards the root. Meeting o means that o or
        // a descendant was hit; running out of parents means that something else was.
        GameObject* hit = engine.raycast(centre);
        while (hit && hit != o) hit = hit->parent();
        if (!hit) return false;
        engine.queueInput({InputEvent::Kind::PointerDown, centre});
        engine.queueInput({InputEvent::Kind::PointerUp, centre});
    }
    step();
    return true;
}

// Sends the press and release without looking at what lies there, and one frame takes both.
void World::tapAt(Vec2 p) {
    engine.queueInput({InputEvent::Kind::PointerDown, p});
    engine.queueInput({InputEvent::Kind::PointerUp, p});
    step();
}

bool World::shown(const std::string& name) const {
    GameObject* o = engine.Find(name);
    return o && o->visible();
}

// Takes what engine.Find() gives, while any() below takes the first entry of that name in the
// scene's own list.
GameObject& World::get(const std::string& name) {
    GameObject* o = engine.Find(name);
    if (!o) throw std::runtime_error("no active object " + name);
    return *o;
}

GameObject& World::any(const std::string& name) {
    // Needs an active scene, so load or start one first.
    auto& all = engine.activeScene()->all(name);
    if (all.empty()) throw std::runtime_error("no object " + name);
    return *all.front();
}

ads::AdSimulation& World::adNetworks() {
    if (!ads) throw std::runtime_error("this world has no ad networks (WorldOptions::ads)");
    return *ads;
}

// Counts over the whole history the backend holds; to judge a single action, compare the counts
// before and after it.
int World::audioEvents(const std::string& channel, AudioEvent::Kind kind) {
    auto& h = backend.audio().history();
    return int(std::count_if(h.begin(), h.end(),
                             [&](const AudioEvent& e) { return e.channelName == channel && e.kind == kind; }));
}

}  // namespace pelora::test
