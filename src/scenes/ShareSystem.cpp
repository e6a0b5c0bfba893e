/*
 * Turns a tap on the share button into one coroutine that hides the ending panel, takes the
 * picture, moves the shutter panel down and up again and opens the share sheet. The routine fills
 * text, url and texture_url before the sheet opens, and nextSocialCone passes the same three on
 * again without a new picture.
 */
#include "scenes/ShareSystem.h"

#include <filesystem>

#include "ads/NativeAdHandler.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace pelora {

namespace {
constexpr float kShutterDown = -1250, kShutterUp = 1250;
constexpr double kShutterSeconds = 1.2;
constexpr double kPictureWait = 2;  // seconds of game time the screenshot gets to appear
}  // namespace

void ShareSystem::describe(ClassBuilder<ShareSystem>& c) {
    c.field("EndingPanel", &ShareSystem::EndingPanel)
        .field("CapBindPanel", &ShareSystem::CapBindPanel)
        .field("nowPlayTitle", &ShareSystem::nowPlayTitle)
        .field("text", &ShareSystem::text)
        .field("url", &ShareSystem::url)
        .field("texture_url", &ShareSystem::texture_url)
        .op("OnPushShare", &ShareSystem::OnPushShare)
        .op("nextSocialCone", &ShareSystem::nextSocialCone);
}
PELORA_REGISTER(ShareSystem);

void ShareSystem::Start() {
    if (nowPlayTitle.empty()) nowPlayTitle = engine().settings().deployment.get("shareTitle");
}

void ShareSystem::OnPushShare() {
    // A second tap while the shutter runs would take a picture of the shutter.
    if (sharing()) return;
    if (EndingPanel) EndingPanel->SetActive(false);
    share_ = StartCoroutine(shareRoutine());
}

void ShareSystem::nextSocialCone() { engine().os().Share(text, url, texture_url); }

Routine ShareSystem::shareRoutine() {
    // The panel was switched off just before this, so the capture waits until the frame has ended.
    co_await EndOfFrame{};

    namespace fs = std::filesystem;
    text = nowPlayTitle + " をクリア！ " + engine().store().GetString("TwitterText");
    std::string path = engine().os().persistentDataPath() + "/" + kPictureName;
    std::error_code ec;
    // An old picture left here would satisfy the exists check below before the new one is there.
    fs::remove(path, ec);
    if (ec) LogWarning("ShareSystem: the old " + path + " cannot be removed: " + ec.message());
    url = " ";
    std::string error;
    bool written = capture ? capture(path, error) : engine().screenshot(path, error);
    // A failed write does not end the routine: the wait below runs out after kPictureWait and the
    // sheet still opens with this path.
    if (!written) LogError("ShareSystem: the screenshot " + path + " was not written: " + error);
    texture_url = path;

    TweenPtr down = CapBindPanel ? tween::LocalMoveY(*CapBindPanel, kShutterDown, kShutterSeconds) : nullptr;
    // Comes back only after the capture, which keeps it out of the picture.
    if (EndingPanel) EndingPanel->SetActive(true);

    double since = engine().time().time;
    bool there = false;
    while (!(there = fs::exists(path, ec)) && engine().time().time - since < kPictureWait) co_await NextFrame{};
    if (there) Log("あるよ！");
    else LogWarning("待機時間が上限に達しました！正常にスクリーンショットが保存できていません！");
    // Our screenshot is on disk at once; sliding back now would undo the sweep before it shows.
    while (down && down->IsActive()) co_await NextFrame{};

    if (CapBindPanel) tween::LocalMoveY(*CapBindPanel, kShutterUp, kShutterSeconds);
    engine().os().Share(text, url, texture_url);
    if (engine().os().platform() != Platform::Editor)
        if (NativeAdHandler* ad = NativeAdHandler::Instance()) ad->visibleCanvas();
}

}  // namespace pelora
