#include "hints/PL00_HintImageManger.h"

#include <algorithm>
#include <array>

#include "ads/AdMobReward.h"
#include "ads/AdUnitIdManager.h"
#include "ads/RewardScene.h"
#include "audio/PL00_SoundManager.h"
#include "content/StartAssetBundleManager.h"
#include "names/HintTableNames.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {
namespace {

constexpr Color kLocked{0.5f, 0.5f, 0.5f, 1};
constexpr Color kAvailable{0.4f, 0.8f, 1, 1};
constexpr Color kUnlocked{1, 0.65f, 0, 1};

// What the detail panel keeps when it throws its picture buttons away.
constexpr std::array<const char*, 4> kKeptInDetail = {"CSVButton (Legacy)", "CloseBtn", "animatedPanel", "csvText"};

bool keptInDetail(const std::string& name) {
    return std::any_of(kKeptInDetail.begin(), kKeptInDetail.end(), [&](const char* k) { return name == k; });
}

Text* firstText(GameObject& o) {
    if (o.text()) return o.text();
    for (auto& c : o.children())
        if (Text* t = firstText(*c)) return t;
    return nullptr;
}

// 16-bit text units of UTF-8 text: where each unit starts (a character beyond the basic plane
// is two units, both at its first byte).
std::vector<size_t> unitStarts(const std::string& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > s.size()) len = s.size() - i;
        starts.push_back(i);
        if (len == 4) starts.push_back(i);  // a surrogate pair
        i += len;
    }
    return starts;
}

}  // namespace

void PL00_HintImageManger::describe(ClassBuilder<PL00_HintImageManger>& c) {
    c.field("hintButtonPrefab", &PL00_HintImageManger::hintButtonPrefab)
        .field("hintButtonParent", &PL00_HintImageManger::hintButtonParent)
        .field("HintImageCSVBackPanel", &PL00_HintImageManger::HintImageCSVBackPanel)
        .field("csvButtonPrefab", &PL00_HintImageManger::csvButtonPrefab)
        .field("csvButtonParent", &PL00_HintImageManger::csvButtonParent)
        .field("closeButton", &PL00_HintImageManger::closeButton)
        .field("animatedPanel", &PL00_HintImageManger::animatedPanel)
        .field("animatedImage", &PL00_HintImageManger::animatedImage)
        .field("animatedCloseButton", &PL00_HintImageManger::animatedCloseButton)
        .field("nowLoadingPanel", &PL00_HintImageManger::nowLoadingPanel)
        .field("HintImageInterneNG", &PL00_HintImageManger::HintImageInterneNG)
        .field("Color_NGCloseBtn", &PL00_HintImageManger::Color_NGCloseBtn)
        .field("HintImageBonusBackPanel", &PL00_HintImageManger::HintImageBonusBackPanel)
        .field("previousHintCt", &PL00_HintImageManger::previousHintCt)
        .op("InitializeFirstEvent", &PL00_HintImageManger::InitializeFirstEvent)
        .op("ClearHintButtons", &PL00_HintImageManger::ClearHintButtons)
        .op("CloseHintImageCSVBackPanel", &PL00_HintImageManger::CloseHintImageCSVBackPanel)
        .op("OnCSVButtonClicked", &PL00_HintImageManger::OnCSVButtonClicked)
        .op("CloseanimatedPanel", &PL00_HintImageManger::CloseanimatedPanel)
        .op("HideLoadingPanel", &PL00_HintImageManger::HideLoadingPanel)
        .op("ShowHintImageInterneNG", &PL00_HintImageManger::ShowHintImageInterneNG)
        .op("CloseHintImageInterneNG", &PL00_HintImageManger::CloseHintImageInterneNG)
        .op("ShowPanelPlayMovie", &PL00_HintImageManger::ShowPanelPlayMovie)
        .op("HidePanelPlayMovie", &PL00_HintImageManger::HidePanelPlayMovie)
        .op("LoadRewardedAd", &PL00_HintImageManger::LoadRewardedAd);
}
PELORA_REGISTER(PL00_HintImageManger);

// ---- the tables ----

HintRows PL00_HintImageManger::LoadHintFromCSV(const std::string& text) {
    Log("Loading hint from CSV: " + text);
    try {
        return readHintRows(text);
    } catch (const std::exception& e) {
        // Only memory can run out here; what was read stays out of reach, so nothing is kept.
        Log(std::string("Failed to load hint from CSV: ") + e.what());
        return {};
    }
}

int PL00_HintImageManger::CheckSkipCondition(int currentHintCt) {
    Log("currentHintCt:" + std::to_string(currentHintCt));
    for (const HintRow& row : skipHints)
        Log("hint[0]:" + row[skip_column::kMilestone] + "  hint[1]:" +
            (row.size() > size_t(skip_column::kRule) ? row[skip_column::kRule] : std::string()));
    return openingRuleFor(skipHints, currentHintCt);
}

std::string PL00_HintImageManger::watchedKey(const std::string& fileName, int milestone) {
    return std::string(kWatchedKeyPrefix) + fileName + "_" + std::to_string(milestone);
}

bool PL00_HintImageManger::isUnlocked(const std::string& fileName, int milestone) const {
    auto it = adWatched.find(fileName + "_" + std::to_string(milestone));
    return it != adWatched.end() && it->second;
}

int PL00_HintImageManger::milestone() const { return engine().store().GetInt(kMilestoneKey, 0); }

bool PL00_HintImageManger::japanese() const { return engine().os().systemLanguage() == SystemLanguage::Japanese; }

void PL00_HintImageManger::playDecision() {
    if (auto* sound = PL00_SoundManager::Instance()) sound->PlayDecisionAudio();
}

// ---- lifecycle ----

void PL00_HintImageManger::OnEnable() {
    Log("HintImagePanel enabled.");
    int m = milestone();
    if (m == previousHintCt) {
        Log("Progress has not changed. No need to reload buttons.");
        return;
    }
    Log("Progress has changed. Reloading buttons.");
    // The first activation comes here before the start-up has read the tables; the start-up
    // builds the row then. The bonus stage never gets a row.
    if (tablesLoaded_ && hintManager) InitializeFirstEvent();
    previousHintCt = m;
}

void PL00_HintImageManger::Start() {
    StartAssetBundleManager* content = StartAssetBundleManager::Instance();
    // A table the pack lacks counts as one without rows: no button from it, rule 0 everywhere
    // when it is the opening-rule table. The content store names what it missed.
    auto table = [&](HintTableRole role) {
        return LoadHintFromCSV(content ? content->GetCsvContent(std::string(hintTable(role).name)) : std::string());
    };
    hintFromCSV00 = table(HintTableRole::Step1);
    hintFromCSV01 = table(HintTableRole::Step2);
    hintFromCSV02 = table(HintTableRole::Step3);
    skipHints = table(HintTableRole::OpeningRule);
    tablesLoaded_ = true;

    if (engine().store().GetInt(kBonusKey, 0) == 1) {
        if (HintImageBonusBackPanel) HintImageBonusBackPanel->SetActive(true);
        return;
    }
    mobileads::MobileAds::Initialize(nullptr);
    hintManager = std::make_unique<HintManager>(csvButtonParent, csvButtonPrefab);
    StartCoroutine(preload());
    if (closeButton) closeButton->AddListener([this] { CloseHintImageCSVBackPanel(); });
    if (Color_NGCloseBtn) Color_NGCloseBtn->AddListener([this] { CloseHintImageInterneNG(); });
    if (HintImageCSVBackPanel) HintImageCSVBackPanel->SetActive(false);
    if (nowLoadingPanel) nowLoadingPanel->SetActive(false);
    InitializeFirstEvent();
}

// Closed while a video flow runs: the wait for the second network stops with the panel, so the
// cover must not be found still up when the panel opens again. A primary-network reward that
// comes later still opens its step.
void PL00_HintImageManger::OnDisable() {
    if (!unlocking_) return;
    unlocking_ = false;
    if (nowLoadingPanel) {
        engine().tweens().killTarget(nowLoadingPanel);
        Vec3 p = nowLoadingPanel->rect().localPosition();
        p.y = kCoverHiddenY;
        nowLoadingPanel->rect().setLocalPosition(p);
        nowLoadingPanel->SetActive(false);
    }
}

void PL00_HintImageManger::OnDestroy() {
    guard_.reset();
    for (auto& ad : rewardedAds)
        if (ad) ad->Destroy();
}

Routine PL00_HintImageManger::preload() {
    LoadRewardedAd(0);
    co_await WaitSeconds{0.5};
    LoadRewardedAd(1);
    co_await WaitSeconds{0.5};
    LoadRewardedAd(2);
    co_await WaitSeconds{0.5};
}

// ---- the row ----

void PL00_HintImageManger::InitializeFirstEvent() {
    int m = milestone();
    ClearHintButtons();
    struct Step {
        const HintRows& rows;
        float x;
        HintTableRole role;
    };
    const Step row[] = {{hintFromCSV00, -200, HintTableRole::Step1},
                        {hintFromCSV01, 0, HintTableRole::Step2},
                        {hintFromCSV02, 200, HintTableRole::Step3}};
    for (int i = 0; i < 3; ++i)
        CreateHintButton(row[i].rows, m, row[i].x, 0, std::string(hintTable(row[i].role).keyFileName), i);
    settleStates(CheckSkipCondition(m), m);
}

void PL00_HintImageManger::ClearHintButtons() {
    for (GameObject* b : hintButtons) {
        // Gone at the end of the frame; out of sight and out of every lookup by name at once.
        b->SetActive(false);
        engine().Destroy(b);
    }
    hintButtons.clear();
    steps_.clear();
}

void PL00_HintImageManger::CreateHintButton(const HintRows& rows, int m, float x, float y, const std::string& fileName,
                                            int stepIndex) {
    if (rows.empty()) return;
    if (int(csvFileNames.size()) < stepIndex + 1) csvFileNames.push_back(fileName);
    const HintRow* row = hintRowFor(rows, m);
    if (!row || !hintButtonPrefab || !hintButtonParent) return;

    GameObject& b = copyTemplate(*hintButtonPrefab, *hintButtonParent, "HintButton_" + std::to_string(stepIndex));
    if (Text* label = firstText(b)) {
        // The button names its step. The row's text is the hint itself: on the button it would
        // give the step away before its video, so it waits for the detail panel.
        label->text = japanese() ? InsertLineBreaks(GetDefaultButtonText(stepIndex), 4) : englishButtonText(stepIndex);
        label->color = Color::white();
    }
    b.rect().anchoredPosition = {x, y};
    b.SetActive(true);
    if (b.button()) b.button()->interactable = false;
    hintButtons.push_back(&b);
    steps_.push_back({&b, stepIndex, fileName, *row});

    std::string key = watchedKey(fileName, m);
    Log("PlayerPrefs GetInt:" + key);
    bool watched = engine().store().GetInt(key, 0) == 1;
    adWatched[fileName + "_" + std::to_string(m)] = watched;

    if (b.button()) b.button()->AddListener([this, button = &b] { onStepTapped(button); });
    if (watched) {
        if (b.button()) b.button()->interactable = true;
        if (b.image()) b.image()->color = kAvailable;
    } else {
        HidePanelPlayMovie(&b);
        if (b.image()) b.image()->color = kLocked;
    }
    if (stepIndex == 0) {
        ShowPanelPlayMovie(&b);
        if (b.button()) b.button()->interactable = true;
        if (b.image()) b.image()->color = kAvailable;
    }
}

bool PL00_HintImageManger::prerequisitesMet(int rule, int stepIndex, int m) const {
    auto open = [&](int step) {
        return isUnlocked(std::string(hintTable(static_cast<HintTableRole>(step)).keyFileName), m);
    };
    switch (stepIndex) {
        case 0: return true;
        case 1: return rule == 2 || open(0);
        case 2: return rule == 1 ? open(0) : open(0) && open(1);
        default: return false;
    }
}

// The check the unlock flow makes again once the cover is up, by the places of csvFileNames.
bool PL00_HintImageManger::recheckPasses(int rule, int stepIndex, int m) const {
    auto open = [&](size_t place) {
        return place < csvFileNames.size() && isUnlocked(csvFileNames[place], m);
    };
    if (stepIndex < 0 || stepIndex > 2) return false;
    if (rule == 2) return stepIndex < 2 || (open(0) && open(1));
    if (rule == 1) return true;
    return stepIndex == 0 || open(size_t(stepIndex - 1));
}

void PL00_HintImageManger::setState(StepButton& step, StepState state) {
    GameObject& b = *step.button;
    if (b.button()) b.button()->interactable = state != StepState::Locked;
    if (b.image()) b.image()->color = state == StepState::Locked ? kLocked : state == StepState::Available ? kAvailable : kUnlocked;
    if (state == StepState::Available) ShowPanelPlayMovie(&b);
    else HidePanelPlayMovie(&b);
}

void PL00_HintImageManger::settleStates(int rule, int m) {
    for (StepButton& step : steps_) {
        if (isUnlocked(step.fileName, m)) setState(step, StepState::Unlocked);
        else setState(step, prerequisitesMet(rule, step.stepIndex, m) ? StepState::Available : StepState::Locked);
    }
}

void PL00_HintImageManger::UpdateHintButtons(int rule, int unlockedStep, int m) { settleStates(rule, m); }

GameObject* PL00_HintImageManger::stepButton(int stepIndex) const {
    for (const StepButton& s : steps_)
        if (s.stepIndex == stepIndex) return s.button;
    return nullptr;
}

void PL00_HintImageManger::onStepTapped(GameObject* button) {
    auto it = std::find_if(steps_.begin(), steps_.end(), [&](const StepButton& s) { return s.button == button; });
    if (it == steps_.end()) return;
    int m = milestone();
    if (isUnlocked(it->fileName, m)) {
        ShowHintImageCSVBackPanel(it->row);
        return;
    }
    // A second tap while the cover slides in would start a second video.
    if (unlocking_) return;
    OnHintButtonClicked(it->row, button, it->fileName, it->stepIndex);
}

// ---- the unlock flow ----

void PL00_HintImageManger::OnHintButtonClicked(const HintRow& row, GameObject* button, const std::string& fileName,
                                               int stepIndex) {
    playDecision();
    unlocking_ = true;
    // Without ad networks there is no video to wait for: the step opens at once, under no cover.
    if (AdMobReward::rewardsWithoutVideos()) return unlockStep(fileName, stepIndex, false);
    ShowLoadingPanel([this, fileName, stepIndex] { unlockStep(fileName, stepIndex, true); });
}

void PL00_HintImageManger::unlockStep(const std::string& fileName, int stepIndex, bool byVideo) {
    int m = milestone();
    int rule = CheckSkipCondition(m);
    if (!recheckPasses(rule, stepIndex, m)) {
        // Consistent buttons never get here; the cover must not stay over the panel.
        Log("The hint step " + std::to_string(stepIndex) + " cannot be opened yet.");
        unlocking_ = false;
        HideLoadingPanel();
        return;
    }
    auto it = std::find_if(steps_.begin(), steps_.end(), [&](const StepButton& s) { return s.stepIndex == stepIndex; });
    if (it == steps_.end() || it->fileName != fileName) {
        unlocking_ = false;
        HideLoadingPanel();
        return;
    }
    if (byVideo) playFor(*it, m, rule);
    else grant(fileName, stepIndex, m, rule);
}

void PL00_HintImageManger::playFor(const StepButton& step, int m, int rule) {
    int i = step.stepIndex;
    std::string fileName = step.fileName;
    if (size_t(i) < rewardedAds.size() && rewardedAds[size_t(i)] && rewardedAds[size_t(i)]->CanShowAd()) {
        auto ad = rewardedAds[size_t(i)];
        // The network may call back from its own thread: everything goes through the main loop,
        // and nothing reaches a panel that has gone.
        Engine* engine = &this->engine();
        // The handlers are guarded here, on the main loop; from the network's thread they are
        // only posted, in the order they came (the reward before the close).
        auto rewarded = std::make_shared<bool>(false);
        auto closed = guard_([this, rewarded, i] {
            if (!*rewarded) giveUpUnlock(i);
        });
        auto failed = guard_([this, i](const std::string& message) {
            Log("The hint video failed to open: " + message);
            giveUpUnlock(i);
        });
        auto paid = guard_([this, rewarded, fileName, i, m, rule] {
            *rewarded = true;
            grant(fileName, i, m, rule);
        });
        ad->OnAdFullScreenContentClosed += [engine, closed] { engine->post(closed); };
        ad->OnAdFullScreenContentFailed += [engine, failed](const mobileads::AdError& e) {
            engine->post([failed, message = e.GetMessage()]() mutable { failed(message); });
        };
        ad->Show([engine, paid](mobileads::Reward) { engine->post(paid); });
        return;
    }
    RewardScene* second = engine().FindObjectOfType<RewardScene>() ? RewardScene::Instance() : nullptr;
    if (second && second->isRewardLoaded) {
        second->isHintAdClose = false;
        second->isRewardFail = false;
        if (second->Show()) {
            secondNetworkWait_ = StartCoroutine(waitForSecondNetwork(fileName, i, m, rule));
            return;
        }
        // Ready by its flag but without a prepared video: no close will come.
    }
    Log("AdMobもAdfurikunも再生できません。NG画面を表示します。");
    LoadRewardedAd(i);
    ShowHintImageInterneNG();
}

Routine PL00_HintImageManger::waitForSecondNetwork(std::string fileName, int stepIndex, int m, int rule) {
    for (;;) {
        RewardScene* second = engine().FindObjectOfType<RewardScene>();
        if (!second) break;
        if (second->isHintAdClose) {
            second->isHintAdClose = false;
            grant(fileName, stepIndex, m, rule);
            co_return;
        }
        // A video that failed to play never closes.
        if (second->isRewardFail) break;
        co_await NextFrame{};
    }
    giveUpUnlock(stepIndex);
}

void PL00_HintImageManger::grant(const std::string& fileName, int stepIndex, int m, int rule) {
    adWatched[fileName + "_" + std::to_string(m)] = true;
    engine().store().SetInt(watchedKey(fileName, m), 1);
    engine().store().Save();
    unlocking_ = false;
    HideLoadingPanel();
    for (StepButton& step : steps_)
        if (step.stepIndex == stepIndex && step.fileName == fileName) {
            GameObject& b = *step.button;
            HidePanelPlayMovie(&b);
            if (b.image()) b.image()->color = kUnlocked;
            if (b.button()) {
                b.button()->RemoveAllListeners();
                HintRow row = step.row;
                b.button()->AddListener([this, row] { ShowHintImageCSVBackPanel(row); });
            }
        }
    UpdateHintButtons(rule, stepIndex, m);
    LoadRewardedAd(stepIndex);
}

// The video did not pay (closed early, failed to open): the cover goes and the step stays as it
// was, ready for another try with a fresh video.
void PL00_HintImageManger::giveUpUnlock(int stepIndex) {
    unlocking_ = false;
    HideLoadingPanel();
    LoadRewardedAd(stepIndex);
}

void PL00_HintImageManger::LoadRewardedAd(int buttonIndex) {
    Log("LoadRewardedAd: buttonIndex:" + std::to_string(buttonIndex));
    Engine* eng = &engine();
    // Made here, on the main loop; the network's thread only posts it.
    auto keep = guard_([this, buttonIndex](std::shared_ptr<mobileads::RewardedAd> ad, bool failed) {
        if (failed) {
            Log("AdMob のリワード広告ロード失敗。");
            return;
        }
        if (buttonIndex >= 0 && size_t(buttonIndex) < rewardedAds.size()) rewardedAds[size_t(buttonIndex)] = ad;
        else rewardedAds.push_back(ad);
    });
    mobileads::RewardedAd::Load(
        RewardedAdId(), mobileads::AdRequest{},
        [eng, keep](std::shared_ptr<mobileads::RewardedAd> ad, const mobileads::LoadAdError* error) mutable {
            bool failed = !ad || error;
            eng->post([keep, ad, failed]() mutable { keep(ad, failed); });
        });
    if (eng->FindObjectOfType<RewardScene>())
        if (RewardScene* second = RewardScene::Instance()) second->Load();
}

// ---- the panels ----

void PL00_HintImageManger::ShowHintImageCSVBackPanel(const HintRow& row) {
    playDecision();
    if (HintImageCSVBackPanel) HintImageCSVBackPanel->SetActive(true);
    Log("CSV Line: " + joinHintRow(row));
    if (row.size() > size_t(hint_column::kTextJapanese) && HintImageCSVBackPanel) {
        GameObject* csvText = HintImageCSVBackPanel->Find("csvText");
        Text* t = csvText ? csvText->text() : nullptr;
        if (t) {
            if (japanese()) t->text = row[hint_column::kTextJapanese];
            else if (row.size() > size_t(hint_column::kTextOther)) t->text = row[hint_column::kTextOther];
        }
    }
    removePictureButtons();
    if (!hintManager || !csvButtonParent) return;
    std::array<std::string, 3> names;
    for (int c = 0; c < hint_column::kPictureCount; ++c)
        if (size_t(hint_column::kFirstPicture + c) < row.size()) names[size_t(c)] = row[size_t(hint_column::kFirstPicture + c)];
    std::vector<GameObject*> made = hintManager->GenerateButtonsFromCSV(names);
    // Placed by the pictures that are there: a name the store lacks leaves no gap.
    static const std::vector<float> kPlaces[] = {{}, {0}, {-150, 150}, {-200, 0, 200}};
    const std::vector<float>& xs = kPlaces[std::min<size_t>(made.size(), 3)];
    size_t j = 0;
    for (auto& child : csvButtonParent->children()) {
        GameObject& c = *child;
        if (c.destroyed || keptInDetail(c.name()) || !c.button()) continue;
        GameObject* picture = &c;
        c.button()->AddListener([this, picture] { OnCSVButtonClicked(picture); });
        if (j < xs.size()) c.rect().setLocalPosition({xs[j], 0, 0});
        ++j;
    }
}

void PL00_HintImageManger::removePictureButtons() {
    if (!csvButtonParent) return;
    for (auto& child : csvButtonParent->children()) {
        GameObject& c = *child;
        if (c.destroyed || keptInDetail(c.name())) continue;
        c.SetActive(false);
        engine().Destroy(&c);
    }
}

void PL00_HintImageManger::CloseHintImageCSVBackPanel() {
    playDecision();
    if (HintImageCSVBackPanel) HintImageCSVBackPanel->SetActive(false);
    removePictureButtons();
}

void PL00_HintImageManger::OnCSVButtonClicked(GameObject* picture) {
    playDecision();
    if (!animatedPanel || !animatedImage) return;
    if (Image* big = animatedImage->image()) {
        big->sprite = picture && picture->image() ? picture->image()->sprite : nullptr;
        big->color = Color::white();
    }
    animatedPanel->SetAsLastSibling();
    animatedPanel->SetActive(true);
    // A second tap starts the bounce again rather than fighting the first.
    engine().tweens().killTarget(animatedImage);
    // A hint picture has the screen's shape: enlarged, it fills the detail's card, with its one
    // Close button below it, inside the card too.
    animatedImage->rect().setSize({100, 100});
    tween::SizeDelta(*animatedImage, kEnlargedSize, 1)->SetEase(Ease::OutBounce);
    tween::AnchorPos(*animatedImage, kEnlargedPosition, 1)->SetEase(Ease::OutBounce);
    if (animatedCloseButton) {
        engine().tweens().killTarget(animatedCloseButton);
        animatedCloseButton->rect().setSize({50, 15});
        tween::SizeDelta(*animatedCloseButton, {200, 60}, 1)->SetEase(Ease::OutBounce);
        tween::AnchorPos(*animatedCloseButton, kEnlargedClosePosition, 1)->SetEase(Ease::OutBounce);
    }
}

void PL00_HintImageManger::CloseanimatedPanel() {
    playDecision();
    if (animatedPanel) animatedPanel->SetActive(false);
}

void PL00_HintImageManger::ShowLoadingPanel(std::function<void()> whenInPlace) {
    if (!nowLoadingPanel) {
        if (whenInPlace) whenInPlace();
        return;
    }
    nowLoadingPanel->SetActive(true);
    engine().tweens().killTarget(nowLoadingPanel);
    auto t = tween::LocalMoveY(*nowLoadingPanel, 0, kCoverSeconds);
    if (whenInPlace) t->OnComplete(std::move(whenInPlace));
}

void PL00_HintImageManger::HideLoadingPanel() {
    if (!nowLoadingPanel) return;
    engine().tweens().killTarget(nowLoadingPanel);
    GameObject* cover = nowLoadingPanel;
    tween::LocalMoveY(*cover, kCoverHiddenY, kCoverSeconds)->OnComplete([cover] { cover->SetActive(false); });
}

void PL00_HintImageManger::ShowHintImageInterneNG() {
    if (HintImageInterneNG) {
        HintImageInterneNG->SetActive(true);
        // Over the cover, whatever order the scene gives them.
        HintImageInterneNG->SetAsLastSibling();
    }
}

void PL00_HintImageManger::CloseHintImageInterneNG() {
    if (HintImageInterneNG) HintImageInterneNG->SetActive(false);
    unlocking_ = false;
    HideLoadingPanel();
}

void PL00_HintImageManger::ShowPanelPlayMovie(GameObject* button) {
    if (GameObject* badge = button ? button->Find(kBadge) : nullptr) badge->SetActive(true);
}

void PL00_HintImageManger::HidePanelPlayMovie(GameObject* button) {
    if (GameObject* badge = button ? button->Find(kBadge) : nullptr) badge->SetActive(false);
}

// ---- labels ----

std::string PL00_HintImageManger::InsertLineBreaks(const std::string& text, int n) {
    if (n <= 0) return text;
    std::vector<size_t> starts = unitStarts(text);
    if (starts.size() <= size_t(n)) return text;
    // Break before unit n, then before every n further units of the original text (the line
    // feeds inserted before push the positions of the growing text by one each).
    std::string out;
    size_t from = 0;
    for (size_t unit = size_t(n); unit < starts.size(); unit += size_t(n)) {
        size_t at = starts[unit];
        if (unit > 0 && starts[unit - 1] == at) continue;  // never inside a surrogate pair
        out.append(text, from, at - from);
        out += '\n';
        from = at;
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string PL00_HintImageManger::englishButtonText(int stepIndex) {
    switch (stepIndex) {
        case 0: return "Hint 1";
        case 1: return "Where";
        case 2: return "Answer";
        default: return "Button";
    }
}

std::string PL00_HintImageManger::GetDefaultButtonText(int stepIndex) {
    switch (stepIndex) {
        case 0: return "ヒント1";
        case 1: return "解答箇所";
        case 2: return "解答";
        default: return "ボタン";
    }
}

}  // namespace pelora
