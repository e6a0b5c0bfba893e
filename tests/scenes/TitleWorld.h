#pragma once
// The title scene as it ships (data/scenes/PL00_TitleScene.json), headless, with the deployment
// settings, language and platform a test chooses. The scene folder is a copy made of links to
// data/scenes, plus a stand-in for any scene the title leads to that is not written yet, so that
// a fade to it has somewhere to go.
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/World.h"

namespace pelora::test {

class TitleWorld {
public:
    struct Options {
        SystemLanguage language = SystemLanguage::English;
        Platform platform = Platform::Editor;
    };
    TitleWorld() : TitleWorld(Options{}) {}
    explicit TitleWorld(Options o);

    // Builds the title as the program's first scene and runs its first frame.
    void start();
    void step(int frames = 1);
    void advance(double seconds);
    double now() const { return engine.time().unscaledTime; }
    std::string sceneName() const;
    bool shown(const std::string& name) const;
    // Taps the centre of the object through the input path; false when it cannot take the tap.
    bool tap(const std::string& name);
    GameObject& get(const std::string& name);
    // The first object of that name in the scene, shown or not.
    GameObject& any(const std::string& name);
    std::string cacheDir() const { return dir.file("cache"); }

    static Deployment deployment();

    TempDir dir;
    LogCapture log;
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;
};

}  // namespace pelora::test
