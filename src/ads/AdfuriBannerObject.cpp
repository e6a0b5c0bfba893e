/*
 * Loads, places and plays one banner through a utility component on a carrier object found by
 * name. reStart finds the carrier, subscribes to its events and loads; a finished load leads to
 * setupView, which sets the position and calls Show to play. A load error leads back to Load for a
 * limited number of times. Hide lets go of the utility, and the next Show begins again at reStart.
 */
#include "ads/AdfuriBannerObject.h"

#include "ads/RewardScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

using adfurikun::AdfurikunBannerUtility;
using adfurikun::AdnetworkErrors;

void AdfuriBannerObject::describe(ClassBuilder<AdfuriBannerObject>& c) {
    c.field("x", &AdfuriBannerObject::x)
        .field("y", &AdfuriBannerObject::y)
        .field("isFootter", &AdfuriBannerObject::isFootter)
        .field("HeaderPanel", &AdfuriBannerObject::HeaderPanel)
        .field("mLoadRetryCount", &AdfuriBannerObject::mLoadRetryCount)
        .op("Show", &AdfuriBannerObject::Show)
        .op("RestartShow", &AdfuriBannerObject::RestartShow)
        .op("reStart", &AdfuriBannerObject::reStart)
        .op("Load", &AdfuriBannerObject::Load)
        .op("Hide", &AdfuriBannerObject::Hide)
        .op("setupView", &AdfuriBannerObject::setupView);
}
PELORA_REGISTER(AdfuriBannerObject);

// The utility sits on the carrier and is not owned here; it can die first, so the raw pointer is
// checked with the engine before use.
bool AdfuriBannerObject::known() const { return bannerUtility && engine().alive(bannerUtility); }

void AdfuriBannerObject::OnDestroy() {
    // Unsubscribing reaches into the utility's events, so it needs a live one; otherwise the
    // records are just dropped.
    if (known())
        subscriptions_.unsubscribe();
    else
        subscriptions_.forget();
}

void AdfuriBannerObject::Show() {
    Log("adfuri ad Banner  05 ");
    if (known()) {
        Log("banner ad show start");
        bannerUtility->play();
    } else {
        Log("banner ad no show restart");
        reStart();
    }
}

void AdfuriBannerObject::RestartShow() {
    Log("banner ad no show restart");
    reStart();
}

void AdfuriBannerObject::reStart() {
    Log("adfuri ad Banner hogehoge");
    GameObject* carrier = engine().Find(isFootter ? kFooterCarrier : kHeaderCarrier);
    AdfurikunBannerUtility* u = carrier ? carrier->GetComponent<AdfurikunBannerUtility>() : nullptr;
    if (u) {
        Log("adfuri ad Banner hogehoge01");
        // Old handlers come off first, else a second reStart on the same utility would handle each
        // event twice.
        if (known()) subscriptions_.unsubscribe();
        subscriptions_.forget();
        bannerUtility = u;
        if (engine().os().platform() == Platform::Android) u->initializeBannerView();
        subscribe(*u);
    }
    // Runs even if no carrier was found: a utility kept from before is loaded again, and with none
    // Load does nothing.
    Load();
}

void AdfuriBannerObject::subscribe(AdfurikunBannerUtility& u) {
    subscriptions_.add(u.onLoadFinish, [this](const std::string&) {
        Log("adfuri ad Banner  00 広告準備完了");
        setupView();
    });
    subscriptions_.add(u.onPlayStart, [](const std::string&) { Log("adfuri ad Banner  01 動画再生開始"); });
    subscriptions_.add(u.onPlayFinish, [](const std::string&) { Log("adfuri ad Banner 02 動画再生完了"); });
    subscriptions_.add(u.onPlayError,
                       [](const std::string& appId, int code) { Log(appId + ": 再生失敗" + std::to_string(code)); });
    subscriptions_.add(u.onClick, [](const std::string&) { Log("adfuri ad Banner  03 広告クリック"); });
    subscriptions_.add(u.onLoadError, [this](const std::string& appId, int code, const std::string& message,
                                             const AdnetworkErrors& errors) {
        Log(appId + ": 準備失敗 " + std::to_string(code) + " " + message);
        logAdnetworkErrors(errors);
        // The test reads the count before it goes up: failures at counts 0 to 4 reload, the sixth
        // finds 5 and stops. A successful load does not reset the count.
        if (mLoadRetryCount <= kLastRetriedFailure) {
            Log("読込開始");
            Load();
        }
        ++mLoadRetryCount;
    });
}

void AdfuriBannerObject::Load() {
    if (known()) bannerUtility->load();
}

void AdfuriBannerObject::Hide() {
    if (!known()) return;
    Log("adfuri ad Banner hideBannerView");
    bannerUtility->hide();
    subscriptions_.unsubscribe();
    bannerUtility = nullptr;
}

void AdfuriBannerObject::setupView() {
    if (!known()) return;
    Vec2 screen = engine().os().screenSize();
    float w = bannerUtility->bannerWidth(), h = bannerUtility->bannerHeight();
    // Centres the banner: a 1080 pixel wide screen and a 320 pixel wide banner give x = 380.
    x = (screen.x - w) / 2;
    if (isFootter) {
        y = screen.y - h;
    } else if (engine().os().platform() == Platform::IPhonePlayer) {
        float panelY = HeaderPanel ? HeaderPanel->rect().localPosition().y : 0;
        float panelH = HeaderPanel ? HeaderPanel->rect().size().y : 0;
        y = panelY * 0.5f - panelH - h;
    } else {
        y = 0;
    }
    bannerUtility->setPosition(x, y);
    Log("adfuri ad Banner  04 ");
    Show();
}

}  // namespace pelora
