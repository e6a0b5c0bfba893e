#include "scenes/FadeInManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void FadeInManager::describe(ClassBuilder<FadeInManager>& c) {
    c.field("FadeCanvas", &FadeInManager::FadeCanvas).field("fadeInTime", &FadeInManager::fadeInTime);
}
PELORA_REGISTER(FadeInManager);

void FadeInManager::Start() {
    GameObject* panel = gameObject().Find("FadeBackPanel");
    image = panel ? panel->image() : nullptr;
    if (!image) LogError("FadeInManager: '" + gameObject().name() + "' has no child FadeBackPanel with a picture");
    StartCoroutine(fadeAway());
}

Routine FadeInManager::fadeAway() {
    // Single precision on purpose: ten steps from 1.0 down to 0.1, and the last subtraction falls
    // just below zero, so a cover of opacity 0 is never drawn.
    float o = 1;
    do {
        if (image) image->color.a = o;
        co_await WaitSeconds{0.1};
        o -= 0.1f;
    } while (!(o < 0));
    Log("Sound Start");
    gameObject().SetActive(false);
}

}  // namespace pelora
