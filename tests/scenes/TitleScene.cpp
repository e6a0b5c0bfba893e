/*
 * Prepares the options for a World that opens on the title scene, headless. titleScene fixes the
 * platform, language, build list and deployment settings at once, but the scene folder needs a
 * temporary directory that does not exist yet, so it is left to a prepare hook. When the hook
 * runs, sceneFolder fills the directory and the engine settings are pointed at it.
 */
#include "scenes/TitleScene.h"

#include <filesystem>
#include <stdexcept>

namespace pelora::test {
namespace fs = std::filesystem;
namespace {

const std::string kScenes = std::string(PELORA_SOURCE_DIR) + "/data/scenes";

// Scenes the title can lead to that belong to other parts of the game.
const char* const kStandIns[] = {"NowLoadingScene"};

std::string sceneFolder(const TempDir& d) {
    std::string out = d.file("scenes");
    fs::create_directories(out);
    for (auto& e : fs::directory_iterator(kScenes)) fs::create_symlink(e.path(), out + "/" + e.path().filename().string());
    for (const char* name : kStandIns)
        if (!fs::exists(out + "/" + name + ".json"))
            d.write(std::string("scenes/") + name + ".json",
                    std::string(R"({"scene": ")") + name + R"(", "objects": [{"name": "StandIn"}]})");
    return out;
}

}  // namespace

Deployment titleDeployment() {
    Deployment d;
    d.set("shareText", "脱出ゲーム【テスト】Android版 https://example.com/t #脱出ゲーム #escape #脱出");
    d.set("reviewUrlIos", "https://example.com/ios-review");
    d.set("reviewUrlAndroid", "https://example.com/android-review");
    d.set("otherGamesUrl", "https://example.com/other-games");
    d.set("lineUrl", "https://example.com/line");
    d.set("privacyPolicyUrl", "https://example.com/privacy");
    return d;
}

WorldOptions titleScene(SystemLanguage language, Platform platform) {
    WorldOptions o;
    o.platform = platform;
    o.language = language;
    o.buildList = {"PL00_TitleScene", "LoadPeloraScene", "PL00_GameScene"};
    // Nothing listens here: the loading scene, once reached, fails quietly.
    o.contentUrl = "http://127.0.0.1:9/";
    o.deployment = titleDeployment();
    // The hook captures nothing, so it stays valid after this function has returned.
    o.prepare = [](const TempDir& dir, Engine::Settings& s) { s.sceneDir = sceneFolder(dir); };
    return o;
}

}  // namespace pelora::test
