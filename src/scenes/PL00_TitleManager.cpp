/*
 * Runs the title screen from its intro to the fade into another scene. Start settles what depends
 * on earlier launches, hides the two main buttons and invokes the operation named by introStart.
 * The blur path goes from StartFAdeinPanel through blurdonw and movie_title to visibleButton;
 * FadeinTitle reaches visibleButton directly. Starting, continuing and starting over differ in
 * what they write to the store and then fade to the same loading scene. The store is the state
 * shared with other scenes, so its values are written before a fade is requested.
 */
#include "scenes/PL00_TitleManager.h"

#include "ads/AdMobReward.h"
#include "audio/PL00_SoundManager.h"
#include "content/StartAssetBundleManager.h"
#include "names/ViewTable.h"
#include "platform/BundleCache.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "scenes/FadeManager.h"

namespace pelora {

namespace {

// Where startBtn, selectBtn and cofirmStartBtn lead.
constexpr const char* kLoadingScene = "LoadPeloraScene";
constexpr int kBlurStep = 15;
constexpr double kBlurInterval = 0.1;
// The hint tables have milestones 0 to 46; the flags are deleted up to 47 all the same.
constexpr int kHintFlagLast = 47;

}  // namespace

// blurdonw and visiblePanel are also passed to Invoke as strings below, so renaming either means
// changing those calls too. introStart and the two onButtonsShown lists hold operation names as
// data.
void PL00_TitleManager::describe(ClassBuilder<PL00_TitleManager>& c) {
    c.field("startbtn", &PL00_TitleManager::startbtn)
        .field("loadbtn", &PL00_TitleManager::loadbtn)
        .field("ConfirmCanvas", &PL00_TitleManager::ConfirmCanvas)
        .field("volumeCanvas", &PL00_TitleManager::volumeCanvas)
        .field("GDPR_Popup", &PL00_TitleManager::GDPR_Popup)
        .field("InitPanel", &PL00_TitleManager::InitPanel)
        .field("InitImage", &PL00_TitleManager::InitImage)
        .field("PopupCanvas", &PL00_TitleManager::PopupCanvas)
        .field("TitleImage", &PL00_TitleManager::TitleImage)
        .field("StartFadeinPanel", &PL00_TitleManager::StartFadeinPanel)
        .field("bokashiImage", &PL00_TitleManager::bokashiImage)
        .field("blurCt", &PL00_TitleManager::blurCt)
        .field("ContinueBtn", &PL00_TitleManager::ContinueBtn)
        .field("EndingSelectButton", &PL00_TitleManager::EndingSelectButton)
        .field("background", &PL00_TitleManager::background)
        .field("TitlePanel", &PL00_TitleManager::TitlePanel)
        .field("BtnPanel", &PL00_TitleManager::BtnPanel)
        .field("Bokashipanel", &PL00_TitleManager::Bokashipanel)
        .field("introStart", &PL00_TitleManager::introStart)
        .field("introDelay", &PL00_TitleManager::introDelay)
        .field("onButtonsShown", &PL00_TitleManager::onButtonsShown)
        .field("onButtonsShownIPhone", &PL00_TitleManager::onButtonsShownIPhone)
        .op("startBtn", &PL00_TitleManager::startBtn)
        .op("selectBtn", &PL00_TitleManager::selectBtn)
        .op("cofirmStartBtn", &PL00_TitleManager::cofirmStartBtn)
        .op("NoBtn", &PL00_TitleManager::NoBtn)
        .op("openVolCanvas", &PL00_TitleManager::openVolCanvas)
        .op("closeVolCanvas", &PL00_TitleManager::closeVolCanvas)
        .op("goOtherApp", &PL00_TitleManager::goOtherApp)
        .op("LINEBtn", &PL00_TitleManager::LINEBtn)
        .op("OnUserClickPrivacyPolicy", &PL00_TitleManager::OnUserClickPrivacyPolicy)
        .op("CheckForGDPR", &PL00_TitleManager::CheckForGDPR)
        .op("OnUserClickAccept", &PL00_TitleManager::OnUserClickAccept)
        .op("OnUserClickCancel", &PL00_TitleManager::OnUserClickCancel)
        .op("CheckForPopup", &PL00_TitleManager::CheckForPopup)
        .op("hogehoge", &PL00_TitleManager::hogehoge)
        .op("visiblePanel", &PL00_TitleManager::visiblePanel)
        .op("CloseInitPanel", &PL00_TitleManager::CloseInitPanel)
        .op("vokasiinvisible", &PL00_TitleManager::vokasiinvisible)
        .op("StartFAdeinPanel", &PL00_TitleManager::StartFAdeinPanel)
        .op("blurdonw", &PL00_TitleManager::blurdonw)
        .op("movie_title", &PL00_TitleManager::movie_title)
        .op("visibleButton", &PL00_TitleManager::visibleButton)
        .op("FadeinTitle", &PL00_TitleManager::FadeinTitle)
        .op("BackScene", &PL00_TitleManager::BackScene)
        .op("NextScene", &PL00_TitleManager::NextScene)
        .op("DeletePrefas", &PL00_TitleManager::DeletePrefas)
        .op("SaveDataInitialize", &PL00_TitleManager::SaveDataInitialize)
        .op("ApptrackingHoge", &PL00_TitleManager::ApptrackingHoge);
}
PELORA_REGISTER(PL00_TitleManager);

// ---- start ----

void PL00_TitleManager::Start() {
    storeDeploymentTexts();
    Time& t = engine().time();
    // These are engine settings, not the scene's; the methods here do not set them back when the
    // title is left.
    t.vSyncCount = 0;
    t.targetFrameRate = 24;
    engine().UnloadUnusedAssets();
    firstLaunch();
    clearCacheOnce();
    // Back from the game the content is still in memory and the buttons can click; on the
    // first start there is nothing downloaded yet and they stay silent.
    if (engine().FindObjectOfType<StartAssetBundleManager>())
        if (PL00_SoundManager* sound = engine().FindObjectOfType<PL00_SoundManager>()) sound->setTitleAudio();
    // Hidden until visibleButton. With an empty introStart nothing here leads there, so the scene
    // has to call an intro operation itself.
    show(startbtn, false);
    show(loadbtn, false);
    if (!introStart.empty()) Invoke(introStart, introDelay);
}

// Written at each start of the title, so a changed deployment setting replaces the text stored by
// an earlier run.
void PL00_TitleManager::storeDeploymentTexts() {
    Store& store = engine().store();
    const Deployment& d = engine().settings().deployment;
    store.SetString("TwitterText", d.get("shareText"));
    store.Save();
    store.SetString("iOS_Review", d.get("reviewUrlIos"));
    store.Save();
    store.SetString("Android_Review", d.get("reviewUrlAndroid"));
    store.Save();
}

// Two keys, tested for presence and not for value, tell the starts of the title apart. With a
// Japanese system the first start sets StartInit and shows the notice, the second sets
// StartInitATT and prepares the advertisement, and from the third on nothing happens. In other
// languages the first start prepares the advertisement at once, unless one of the ATT keys is
// there already.
void PL00_TitleManager::firstLaunch() {
    Store& store = engine().store();
    Log("hogehoge00");
    if (store.HasKey("StartInit")) {
        if (store.HasKey("StartInitATT")) {
            Log("hogehoge98");
            return;
        }
        Log("hogehoge03_1");
        // Marks the one later start that prepares the advertisement; the next one finds the key
        // and returns above.
        store.SetInt("StartInitATT", 1);
        store.Save();
        prepareFirstAd();
        return;
    }
    store.SetInt("StartInit", 1);
    // Saved at once: a kill during the notice must not show it again as a first launch.
    store.Save();
    Log("hogehoge01");
    if (engine().os().systemLanguage() == SystemLanguage::Japanese) {
        // The advertisement waits for the player to close the notice (CloseInitPanel).
        Invoke("visiblePanel", 0.08);
        show(InitImage, true);
        Log("hogehoge02");
        if (InitImage) {
            // Grows to 1.2 in 0.4 s and settles back to 1 in 0.3 s, so the pop takes 0.7 s.
            auto pop = tween::MakeSequence(engine());
            pop->Append(tween::Scale(*InitImage, Vec3{1.2f, 1.2f, 0}, 0.4));
            pop->Append(tween::Scale(*InitImage, Vec3{1, 1, 0}, 0.3));
        }
        return;
    }
    if (store.HasKey("StartInitATT")) {
        Log("hogehoge99");
        return;
    }
    if (!store.HasKey("StartInitATT00")) prepareFirstAd();
}

void PL00_TitleManager::clearCacheOnce() {
    Store& store = engine().store();
    if (store.HasKey("CachDel00")) return;
    // Stored before the clearing, so there is one attempt per store, even if the cache is not
    // enabled or the clearing fails. Starting over does not delete this key.
    store.SetInt("CachDel00", 1);
    store.Save();
    clearContentCache();
}

// ---- intro ----

void PL00_TitleManager::vokasiinvisible() { StartFAdeinPanel(); }

void PL00_TitleManager::StartFAdeinPanel() {
    if (!StartFadeinPanel) {
        LogWarning("PL00_TitleManager: the scene gives no StartFadeinPanel; the blur starts at once");
        return blurdonw();
    }
    // Fades to opacity 0 in 1 s; the blur starts from the completion call, so the picture sharpens
    // after the panel has gone.
    tween::Fade(*StartFadeinPanel, 0, 1)->OnComplete([this] { blurdonw(); });
}

// Takes one step off the blur and invokes itself again until nothing is left. From a blurCt of 40
// it sets 25 and 10, then reaches -5, sets 0 and goes on to movie_title, 0.2 s after the first
// step.
void PL00_TitleManager::blurdonw() {
    blurCt -= kBlurStep;
    if (blurCt > 0) {
        setBlur(blurCt);
        Invoke("blurdonw", kBlurInterval);
        return;
    }
    // Set to exactly 0, since blurCt itself may have gone below it.
    setBlur(0);
    movie_title();
}

void PL00_TitleManager::setBlur(int strength) {
    // A missing picture or a material without _Blur skips the effect but not the countdown, so the
    // buttons still appear.
    if (!bokashiImage || !bokashiImage->image()) return;
    Material& m = bokashiImage->image()->material;
    if (m.HasProperty("_Blur")) m.setInt("_Blur", strength);
}

void PL00_TitleManager::movie_title() {
    Log("movie_title");
    visibleButton();
}

// The end of both intro paths. An iPhone runs its own list first and the common list after it;
// other platforms run the common list alone.
void PL00_TitleManager::visibleButton() {
    show(startbtn, true);
    show(loadbtn, true);
    if (engine().os().platform() == Platform::IPhonePlayer)
        for (const std::string& op : onButtonsShownIPhone) call(op);
    for (const std::string& op : onButtonsShown) call(op);
}

void PL00_TitleManager::FadeinTitle() {
    if (!TitleImage) return visibleButton();
    // Fades to full opacity in 2 s before the buttons come; without a title picture they come at
    // once.
    tween::Fade(*TitleImage, 1, 2)->OnComplete([this] { visibleButton(); });
}

// ---- new game, continue, starting over ----

void PL00_TitleManager::startBtn() {
    decisionSound();
    engine().UnloadUnusedAssets();
    Store& store = engine().store();
    // A value other than 0 means a game was begun before. Nothing is written then: the panel asks,
    // cofirmStartBtn starts over and NoBtn only closes it.
    if (store.GetInt("PL00_start") != 0) {
        show(ConfirmCanvas, true);
        return;
    }
    store.SetInt("PL00_start", 1);
    // 1 is the value for which CheckStatus shows its NowPlayingPanel.
    store.SetInt("isPeloraStatus", 1);
    // The two lists start out with the new game and are among the keys DeletePrefas removes.
    store.SetString("PL00_zoomList", zoomListText());
    store.SetString("PL00_zoomNGList", zoomNGListText());
    store.Save();
    fadeTo(kLoadingScene, 0.5f);
}

void PL00_TitleManager::selectBtn() {
    decisionSound();
    engine().UnloadUnusedAssets();
    Store& store = engine().store();
    // 0 marks a continued game, where cofirmStartBtn writes 1. The progress keys stay as they are.
    store.SetInt("PL00_saveDestroy", 0);
    // A status of 2 left by the bonus ending goes back to 1 here.
    store.SetInt("isPeloraStatus", 1);
    store.Save();
    clearContentCache();
    fadeTo(kLoadingScene, 0.5f);
}

void PL00_TitleManager::cofirmStartBtn() {
    decisionSound();
    engine().UnloadUnusedAssets();
    // Has to come before the writes below: PL00_saveDestroy is one of the deleted keys, so
    // deleting later would remove the 1 just set.
    DeletePrefas();
    Store& store = engine().store();
    store.SetInt("PL00_saveDestroy", 1);
    store.SetInt("isPeloraStatus", 1);
    store.Save();
    show(ConfirmCanvas, false);
    clearContentCache();
    fadeTo(kLoadingScene, 0.5f);
}

void PL00_TitleManager::NoBtn() {
    decisionSound();
    show(ConfirmCanvas, false);
}

// The list of what starting over forgets, built on the first call and then shared. A new progress
// key has to be added here, or it survives into the next game. StartInit, CachDel00, npa and
// isPeloraStatus are not in it, so first-launch state, consent and status are kept.
const std::vector<std::string>& PL00_TitleManager::savedGameKeys() {
    static const std::vector<std::string> keys = {
        "PL00_BonusGame", "PL00_saveDestroy", "PL00_start", "PL00_HintCt",
        // items gained
        "PL00_Item_Scissors00_00", "PL00_Item_Umbrella00_00", "PL00_Item_Knob00_00", "PL00_Item_Cookie00_00",
        "PL00_Item_Handle00_00", "PL00_Item_Battery00_00", "PL00_Item_PeloraPlate00_00",
        "PL00_Item_FountainPen00_00", "PL00_Item_FountainPen01_00", "PL00_Item_Paper00_00", "PL00_Item_Paper01_00",
        "PL00_Item_SmallFork00_00", "PL00_Item_PeloraPlate01_00", "PL00_Item_InkConverter00_00",
        "PL00_Item_InkFountainPen00_00", "PL00_Item_BookMatch00_00", "PL00_Item_CoffeeBeans00_00",
        "PL00_Item_CoffeePowder00_00", "PL00_Item_IcedCoffee00_00", "PL00_Item_SmallKey00_00",
        "PL00_Item_BigFork00_00", "PL00_Item_PeloraPlate02_00", "PL00_Item_Cookie01_00", "PL00_Item_Driver00_00",
        "PL00_Item_NameTag00_00", "PL00_Item_NameTag01_00", "PL00_Item_PeloraPlate03_00",
        "PL00_Item_Envelope00_00", "PL00_Item_Record00_00", "PL00_Item_Pudding00_00", "PL00_Item_LastKey00_00",
        // items used and locks solved
        "PL00_Set_Item_Scissors00_00", "PL00_Set_Item_Umbrella00_00", "PL00_Set_Item_Knob00_00",
        "PL00_CheckMailbox00", "PL00_Set_Item_Cookie00_00", "PL00_Set_Item_Cookie01_00",
        "PL00_Set_Item_Handle00_00", "PL00_CheckBox01", "PL00_Set_Item_Battery00_00", "PL00_CheckClock00Button",
        "PL00_Set_Item_PeloraPlate00_00", "PL00_CheckShelf00", "PL00_Set_Item_Paper00_00",
        "PL00_Set_Item_Paper01_00", "PL00_CheckBox00", "PL00_Set_Item_SmallFork00_00",
        "PL00_CheckRoom04Door00Button", "PL00_isBox02OK", "PL00_Set_Item_PeloraPlate01_00", "PL00_CheckShelf01",
        "PL00_Set_Item_InkConverter00_00", "PL00_Set_Item_InkFountainPen00_00", "PL00_CheckNote00",
        "PL00_Set_Item_BookMatch00_00", "PL00_Set_Item_CoffeeBeans00_00", "PL00_Set_Item_CoffeePowder00_00",
        "PL00_Set_Item_IcedCoffee00_00", "PL00_Set_Item_SmallKey00_00", "PL00_Set_Item_BigFork00_00",
        "PL00_CheckRoom05Door00", "PL00_Set_Item_Umbrella01_00", "PL00_CheckBox03",
        "PL00_Set_Item_PeloraPlate02_00", "PL00_CheckShelf02", "PL00_Set_Item_Driver00_00", "PL00_CheckSign00",
        "PL00_Set_Item_NameTag01_00", "PL00_Set_Item_PeloraPlate03_00", "PL00_CheckShelf03Regi",
        "PL00_Set_Item_Envelope00_00", "PL00_Set_Item_Record00_00", "PL00_CheckRecordPlayer00",
        "PL00_Set_Item_Pudding00_00", "PL00_Set_Item_LastKey00_00",
        // the bonus stage's items
        "PL00_Item_ExtraItem00_00", "PL00_Item_ExtraItem01_00", "PL00_Item_ExtraItem02_00",
        "PL00_Item_ExtraItem03_00", "PL00_Item_ExtraItem04_00",
        // the item bar
        "PL00_item0", "PL00_item1", "PL00_item2", "PL00_item3", "PL00_item4",
        // the camera album and the view lists
        "PL00_isCameraOK", "PL00_HintCameraPart", "PL00_CameraMenuOpenCt", "PL00_CameraSpriteStr",
        "PL00_zoomList", "PL00_zoomNGList", "PL00_intCameraList", "PL00_RowCt", "PL00_isCameraList",
        // completion and counters
        "PL00_First_Complete", "PL00_showOpenCt", "PL00_menuOpenCt", "PL00_isSetLastKey", "PL00_BonusEnd",
        "PL00_isExtraEnd",
    };
    return keys;
}

// DeletePrefas completes each prefix with a number from 0 to kHintFlagLast; the trailing
// underscore is part of the key.
const std::vector<std::string>& PL00_TitleManager::hintFlagPrefixes() {
    static const std::vector<std::string> prefixes = {
        "PL00_HintAdWatched_PL00_Hints00.csv_",
        "PL00_HintAdWatched_PL00_Hints01.csv_",
        "PL00_HintAdWatched_PL00_Hints02.csv_",
    };
    return prefixes;
}

void PL00_TitleManager::DeletePrefas() {
    Log("delete");
    Store& store = engine().store();
    // This loop does not save by itself; the Save at the end of DeletePlayerPrefsWithSuffix writes
    // these deletions along with the hint flags.
    for (const std::string& key : savedGameKeys()) store.DeleteKey(key);
    // Three prefixes with 48 numbers each make 144 keys.
    for (const std::string& prefix : hintFlagPrefixes()) DeletePlayerPrefsWithSuffix(prefix, kHintFlagLast);
}

// times is the last number, not a count: 47 deletes the keys ending in 0 to 47. A negative value
// deletes nothing but still saves.
void PL00_TitleManager::DeletePlayerPrefsWithSuffix(const std::string& baseKey, int times) {
    Store& store = engine().store();
    for (int i = 0; i <= times; ++i) {
        std::string key = baseKey + std::to_string(i);
        store.DeleteKey(key);
        Log("Deleted PlayerPrefs key: " + key);
    }
    store.Save();
}

// Sets the key firstLaunch looks for, so the next start of the title counts as a later one and
// shows no notice.
void PL00_TitleManager::SaveDataInitialize() { engine().store().SetInt("StartInit", 1); }

// ---- panels ----

void PL00_TitleManager::openVolCanvas() {
    decisionSound();
    show(volumeCanvas, true);
}

void PL00_TitleManager::closeVolCanvas() {
    decisionSound();
    show(volumeCanvas, false);
}

void PL00_TitleManager::CheckForGDPR() {
    Log("hoge check");
    // -1 means no answer yet, 0 accepted and 1 refused. Loading uses the same key and values, so a
    // question answered there is not asked again here.
    int npa = engine().store().GetInt("npa", -1);
    if (npa == -1) {
        // The title stands still until the player answers.
        show(GDPR_Popup, true);
        // Both answers set the scale back to 1. Any further way of closing this popup has to do
        // the same, or game time stays stopped.
        engine().setTimeScale(0);
    } else if (npa == 0) {
        prepareFirstAd();
    }
}

void PL00_TitleManager::OnUserClickAccept() {
    Store& store = engine().store();
    store.SetInt("npa", 0);
    // Saved before the popup closes and time runs on, so the answer outlasts a kill right
    // afterwards.
    store.Save();
    show(GDPR_Popup, false);
    engine().setTimeScale(1);
}

void PL00_TitleManager::OnUserClickCancel() {
    Store& store = engine().store();
    store.SetInt("npa", 1);
    store.Save();
    show(GDPR_Popup, false);
    engine().setTimeScale(1);
    prepareFirstAd();
}

void PL00_TitleManager::CheckForPopup() { show(PopupCanvas, true); }

void PL00_TitleManager::hogehoge() {
    show(PopupCanvas, false);
    // The popup closes in the editor too, but the system's prompt is not requested there.
    if (engine().os().platform() == Platform::Editor) return;
    // The callback captures nothing, so it does not depend on this object when the answer comes.
    engine().os().RequestTrackingAuthorization(
        [](bool authorized) { Log(std::string("tracking authorization: ") + (authorized ? "authorized" : "denied")); });
}

void PL00_TitleManager::visiblePanel() { show(InitPanel, true); }

// Closing the notice takes up the step firstLaunch put off on a Japanese system.
void PL00_TitleManager::CloseInitPanel() {
    show(InitPanel, false);
    prepareFirstAd();
}

void PL00_TitleManager::ApptrackingHoge() { prepareFirstAd(); }

// ---- other scenes and pages ----

void PL00_TitleManager::BackScene() {
    decisionSound();
    engine().UnloadUnusedAssets();
    // An optional hook, tested before the call because a platform may leave it unset.
    if (engine().os().collectMemory) engine().os().collectMemory();
    fadeTo("NowLoadingScene", 0.5f);
}

// Goes straight to the game scene, without the loading scene the start buttons use.
void PL00_TitleManager::NextScene() { fadeTo("PL00_GameScene", 1); }

void PL00_TitleManager::goOtherApp() {
    decisionSound();
    engine().UnloadUnusedAssets();
    Platform p = engine().os().platform();
    // On other platforms the press gives the sound and opens nothing.
    if (p == Platform::Android || p == Platform::IPhonePlayer) openAddress("otherGamesUrl");
}

void PL00_TitleManager::LINEBtn() { openAddress("lineUrl"); }

void PL00_TitleManager::OnUserClickPrivacyPolicy() { openAddress("privacyPolicyUrl"); }

// setting is a name in the deployment settings. An empty value is logged as a warning, and the
// button then has no effect.
void PL00_TitleManager::openAddress(const char* setting) {
    const std::string& url = engine().settings().deployment.get(setting);
    if (url.empty()) return LogWarning(std::string("PL00_TitleManager: the deployment sets no ") + setting);
    engine().os().OpenURL(url);
}

// ---- helpers ----

void PL00_TitleManager::prepareFirstAd() {
    if (AdMobReward* ads = AdMobReward::Instance()) ads->readAd();
}

void PL00_TitleManager::decisionSound() {
    if (PL00_SoundManager* sound = PL00_SoundManager::Instance()) sound->PlayDecisionAudio();
}

void PL00_TitleManager::clearContentCache() {
    // Opened from the cache path on each call, so no cache object is kept between calls.
    BundleCache cache(engine().os().cachePath());
    if (!cache.enabled()) return;
    if (cache.ClearCache()) Log("PL00_TitleManager: the content cache was cleared");
}

void PL00_TitleManager::fadeTo(const std::string& scene, float seconds) {
    // seconds is the length of each half, so 0.5 makes a change of about one second. FadeManager
    // ignores the request while another fade runs.
    if (FadeManager* fade = FadeManager::Instance()) fade->LoadScene(scene, seconds);
}

// Accepts null, so a scene may leave out a panel or button without the callers having to check.
void PL00_TitleManager::show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace pelora
