#include "support/World.h"

#include <stdexcept>
#include <unistd.h>

namespace pelora::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pelora-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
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

World::World() : os(osSettingsFor(dir.path()), backend), engine(engineSettingsFor(dir.path()), backend, store, os) {
    store.open(dir.file("store.sqlite"));
    backend.setAudioClock([this] { return engine.time().unscaledTime; });
}

World::~World() = default;

Scene& World::load(const std::string& designJson, const std::string& fileName) {
    dir.write(fileName, designJson);
    return engine.loadSceneFile(dir.file(fileName));
}

void World::step(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(0);
}

void World::advance(double seconds) {
    double until = engine.time().unscaledTime + seconds - 1e-9;
    while (engine.time().unscaledTime < until) engine.step(0);
}

void World::tapAt(Vec2 p) {
    engine.queueInput({InputEvent::Kind::PointerDown, p});
    engine.queueInput({InputEvent::Kind::PointerUp, p});
    step();
}

void World::tap(const std::string& name) {
    GameObject& o = get(name);
    tapAt(o.rect().worldMatrix().apply(o.rect().rect().center()));
}

GameObject& World::get(const std::string& name) {
    GameObject* o = engine.Find(name);
    if (!o) throw std::runtime_error("no active object " + name);
    return *o;
}

}  // namespace pelora::test
