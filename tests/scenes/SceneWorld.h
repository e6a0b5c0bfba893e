#pragma once
// A headless engine whose scene folder and build list the test chooses: the scene changes of the
// fade manager and the loading components go by name or build index.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/World.h"

namespace pelora::test {

class SceneWorld {
public:
    // sceneDir empty: the test's own folder (write the designs with writeScene).
    SceneWorld(std::vector<std::string> buildList, std::string sceneDir = "", std::string contentUrl = "",
               std::string resourceDir = "", Platform platform = Platform::Editor);

    void writeScene(const std::string& name, const std::string& designJson) const;
    void step(int frames = 1);
    void advance(double seconds);
    // Steps until the condition holds; false when it has not after `limit` seconds of game clock.
    bool stepUntil(const std::function<bool()>& done, double limit);
    double now() const { return engine.time().unscaledTime; }
    std::string sceneName() const;
    bool shown(const std::string& name) const;
    // Taps the centre of the object; false when something else would take the tap.
    bool tap(const std::string& name);

    TempDir dir;
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;
};

}  // namespace pelora::test
