#include "scenes/FadeManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Instance.h"
#include "platform/Log.h"
#include "platform/Render.h"

namespace pelora {

FadeManager* FadeManager::remembered_ = nullptr;

namespace {
// How far a fade has come; a fade of no length is at its end at once.
float share(double t, double interval) { return interval > 0 ? float(std::clamp(t / interval, 0.0, 1.0)) : 1.f; }
}  // namespace

FadeManager::~FadeManager() {
    if (remembered_ == this) remembered_ = nullptr;
}

void FadeManager::describe(ClassBuilder<FadeManager>& c) {
    c.field("fadeColor", &FadeManager::fadeColor)
        .field("fadeAlpha", &FadeManager::fadeAlpha)
        .field("isFading", &FadeManager::isFading);
}
PELORA_REGISTER(FadeManager);

FadeManager* FadeManager::Instance() { return findInstance(remembered_, "FadeManager is nothing"); }

void FadeManager::Awake() {
    // Every scene that can be the first one brings a manager; the first one to wake keeps the job.
    if (remembered_ && remembered_ != this && engine().alive(remembered_) && !remembered_->gameObject().destroyed) {
        engine().Destroy(&gameObject());
        return;
    }
    remembered_ = this;
    engine().DontDestroyOnLoad(gameObject());
}

void FadeManager::OnGUI(Gui& gui) {
    if (!isFading) return;
    Color c = fadeColor;
    c.a = fadeAlpha;
    gui.DrawFullScreen(c);
}

void FadeManager::LoadScene(const std::string& scene, float interval) {
    if (isFading) {
        Log("FadeManager: a fade to " + fadingTo_ + " is running; the request for " + scene + " is ignored");
        return;
    }
    StartCoroutine(TransScene(scene, interval));
}

Routine FadeManager::TransScene(std::string scene, float interval) {
    isFading = true;
    fadingTo_ = scene;
    // The clock is read after each frame, so the cover is whole on the frame that reaches interval.
    double t = 0;
    while (t <= interval) {
        fadeAlpha = share(t, interval);
        t += engine().time().deltaTime;
        co_await NextFrame{};
    }
    fadeAlpha = 1;
    engine().LoadScene(scene);
    t = 0;
    while (t <= interval) {
        fadeAlpha = 1 - share(t, interval);
        t += engine().time().deltaTime;
        co_await NextFrame{};
    }
    isFading = false;
    fadingTo_.clear();
}

}  // namespace pelora
