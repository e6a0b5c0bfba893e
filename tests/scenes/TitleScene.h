#pragma once
// The title scene as it ships (data/scenes/PL00_TitleScene.json), headless, with the deployment
// settings, language and platform a test chooses. The scene folder is a copy made of links to
// data/scenes, plus a stand-in for any scene the title leads to that is not written yet, so that
// a fade to it has somewhere to go. World::start builds the title and runs its first frame.
#include "support/World.h"

namespace pelora::test {

WorldOptions titleScene(SystemLanguage language = SystemLanguage::English, Platform platform = Platform::Editor);

// The deployment settings of the title's world.
Deployment titleDeployment();

}  // namespace pelora::test
