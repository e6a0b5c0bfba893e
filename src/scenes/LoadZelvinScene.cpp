/*
 * Keeps the player occupied while content loads, then moves on or offers a way back. Start sets a
 * picture floating and, a second later, StartDelay runs Sample, which waits for the content
 * manager and reads its two flags. Both set means a fade to SceneName; otherwise NGPanel appears,
 * and backEscapegames leads to the title. The fades run on the FadeManager, which outlives the
 * scene being left.
 */
#include "scenes/LoadZelvinScene.h"

#include <random>

#include "content/StartAssetBundleManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "scenes/FadeManager.h"

namespace pelora {

namespace {

// One generator for the process, seeded on first use.
std::mt19937& dice() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

// Somewhere the turning leaf (240 x 240, so it sweeps a circle of 170) stays whole on the screen
// and above the loading text and bar at the bottom.
Vec3 somewhereOnScreen() {
    // With its radius of 170 the leaf reaches from -370 to 370 across and from -320 to 665 in
    // height.
    std::uniform_real_distribution<float> x(-200, 200), y(-150, 495);
    return {x(dice()), y(dice()), 0};
}

}  // namespace

void LoadZelvinScene::describe(ClassBuilder<LoadZelvinScene>& c) {
    c.field("SceneName", &LoadZelvinScene::SceneName)
        .field("ImgLoad00", &LoadZelvinScene::ImgLoad00)
        .field("NGPanel", &LoadZelvinScene::NGPanel)
        .field("SliderObject", &LoadZelvinScene::SliderObject)
        .field("TitleSceneName", &LoadZelvinScene::TitleSceneName)
        .op("StartDelay", &LoadZelvinScene::StartDelay)
        .op("backEscapegames", &LoadZelvinScene::backEscapegames);
}
PELORA_REGISTER(LoadZelvinScene);

void LoadZelvinScene::Start() {
    if (NGPanel) NGPanel->SetActive(false);
    startFloating();
    Invoke("StartDelay", 1);
}

void LoadZelvinScene::startFloating() {
    // An empty list would give the draw below an upper bound of -1, under its lower bound of 0.
    if (ImgLoad00.empty()) return;
    floating_ = std::uniform_int_distribution<int>(0, int(ImgLoad00.size()) - 1)(dice());
    GameObject* picture = ImgLoad00[size_t(floating_)];
    if (!picture) return;
    picture->SetActive(true);
    picture->rect().setLocalPosition(somewhereOnScreen());
    // A full turn every 1.6 s, each loop going on from where the last one ended.
    tween::RotateZ(*picture, picture->rect().rotationZ - 360, 1.6, RotateMode::FastBeyond360)
        ->SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // Ten moves of 4 s, one after another, last 40 s; the turning has no end.
    auto wander = tween::MakeSequence(engine());
    for (int i = 0; i < 10; ++i) wander->Append(tween::LocalMove(*picture, somewhereOnScreen(), 4));
}

void LoadZelvinScene::StartDelay() { StartCoroutine(Sample()); }

Routine LoadZelvinScene::Sample() {
    StartAssetBundleManager* m = StartAssetBundleManager::Instance();
    if (!m) {
        if (NGPanel) NGPanel->SetActive(true);
        co_return;
    }
    // Resumes when the load has finished, so the flags below hold its result.
    co_await m->StartCoroutine(m->LoadData());
    if (m->isSoundLoad && m->isSpriteLoad) {
        if (FadeManager* f = FadeManager::Instance()) f->StartCoroutine(f->TransScene(SceneName, 1.2f));
    } else {
        Log("LoadZelvinScene: the pictures or the sounds did not load; the way back to the title is shown");
        if (NGPanel) NGPanel->SetActive(true);
    }
}

void LoadZelvinScene::backEscapegames() {
    if (StartAssetBundleManager* m = StartAssetBundleManager::Instance()) m->UnloadAssetBundle();
    if (FadeManager* f = FadeManager::Instance()) f->StartCoroutine(f->TransScene(TitleSceneName, 1.2f));
}

}  // namespace pelora
