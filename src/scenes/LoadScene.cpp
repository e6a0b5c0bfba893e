#include "scenes/LoadScene.h"

namespace pelora {

void LoadScene::describe(ClassBuilder<LoadScene>& c) { c.field("slider", &LoadScene::slider); }
PELORA_REGISTER(LoadScene);

void LoadScene::Start() { StartCoroutine(LoadData()); }

Routine LoadScene::LoadData() {
    async = engine().LoadSceneAsync("Scenes/ZV_GameScene");
    // An unknown scene gives no operation (the engine has logged why); the bar stays where it is.
    while (async && !async->isDone) {
        if (slider) slider->setValue(async->progress);
        co_await NextFrame{};
    }
}

}  // namespace pelora
