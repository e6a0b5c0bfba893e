#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"

namespace pelora::test {

// A fresh temporary folder, removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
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

// A headless engine with its own data folder and store: load a design, step frames, tap.
class World {
public:
    World();
    ~World();

    // Writes the design to a file and builds it as the running scene.
    Scene& load(const std::string& designJson, const std::string& fileName = "scene.json");
    void step(int frames = 1);
    // Lets the clock run for that many seconds of unscaled time, frame by frame.
    void advance(double seconds);
    // Taps the centre of an object through the input queue (and runs the frame).
    void tap(const std::string& name);
    void tapAt(Vec2 canvas);
    GameObject& get(const std::string& name);
    template <class T> T& behaviour(const std::string& objectName) {
        T* b = get(objectName).GetComponent<T>();
        if (!b) throw std::runtime_error("no behaviour on " + objectName);
        return *b;
    }

    TempDir dir;
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;
};

}  // namespace pelora::test
