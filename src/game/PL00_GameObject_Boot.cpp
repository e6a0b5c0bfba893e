// GameBoot: starts the game scene straight from the content pack, standing in for the loading
// scene that comes later. It fetches the content into the surviving asset bundle manager and
// then loads the scene it names. The manager's address is the deployment's content URL unless
// the boot design gives one.
#include "content/StartAssetBundleManager.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

class GameBoot : public Behaviour {
    PELORA_BEHAVIOUR(GameBoot)
public:
    std::string scene = "PL00_GameScene";

    void Start() override { StartCoroutine(run()); }

private:
    Routine run() {
        // The manager starts in the same frame; its Start sets the address a run begins from.
        co_await NextFrame{};
        StartAssetBundleManager* m = StartAssetBundleManager::Instance();
        if (!m) co_return;
        if (m->baseContentUrl.empty()) m->baseContentUrl = m->targetPath = engine().settings().contentUrl;
        co_await m->StartCoroutine(m->LoadData());
        if (!m->isSpriteLoad || !m->isSoundLoad) {
            LogError("GameBoot: the content at " + m->baseContentUrl + " did not load; " + scene + " is not started");
            co_return;
        }
        engine().LoadScene(scene);
    }
};

void GameBoot::describe(ClassBuilder<GameBoot>& c) { c.field("scene", &GameBoot::scene); }
PELORA_REGISTER(GameBoot);

}  // namespace pelora
