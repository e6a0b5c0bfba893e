#pragma once
#include <memory>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Scene.h"

namespace pelora {

class Engine;

// Builds a scene from its design (JSON): objects, their parts, behaviours with their fields
// bound, buttons wired to operations. Nothing is awoken yet. Any error throws SceneDesignError
// whose message names the file, the object and the problem.
std::unique_ptr<Scene> buildScene(Engine& engine, const std::string& path, const std::string& sceneName);
std::unique_ptr<Scene> buildSceneFromText(Engine& engine, const std::string& text, const std::string& label,
                                          const std::string& baseDir, const std::string& sceneName);

}  // namespace pelora
