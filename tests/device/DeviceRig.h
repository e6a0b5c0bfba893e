#pragma once
// A headless engine for the device services and the menu's small cases: the platform, the
// deployment settings and the packaged resources are the test's to choose, and the data folder
// is apart from the resources (the share picture is copied from one to the other).
#include <string>

#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/World.h"

namespace pelora::test {

class DeviceRig {
public:
    explicit DeviceRig(Platform platform = Platform::Android, Deployment deployment = {})
        : os(test::osSettingsFor(data.path(), platform), backend), engine(engineSettings(std::move(deployment)), backend, store, os) {
        store.open(data.file("store.sqlite"));
    }

    Scene& load(const std::string& designJson) {
        data.write("scene.json", designJson);
        return engine.loadSceneFile(data.file("scene.json"));
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(1.0 / 24);
    }
    GameObject& get(const std::string& name) {
        GameObject* o = engine.Find(name);
        if (!o) throw std::runtime_error("no active object " + name);
        return *o;
    }
    template <class T> T& behaviour(const std::string& name) {
        T* b = get(name).GetComponent<T>();
        if (!b) throw std::runtime_error("no behaviour on " + name);
        return *b;
    }

    TempDir data, resources;
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;

private:
    Engine::Settings engineSettings(Deployment d) const {
        Engine::Settings s;
        s.sceneDir = data.path();
        s.resourceDir = resources.path();
        s.deployment = std::move(d);
        return s;
    }
};

}  // namespace pelora::test
