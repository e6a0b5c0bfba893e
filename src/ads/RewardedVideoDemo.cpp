/*
 * Runs a small panel around the rewarded videos of two networks. watch() starts a video and sets
 * watching_; Update() then polls the flags of both wrappers, counts the reward and ends the try
 * when a flag reports a close or a failure. reload() asks both networks for a video at the start,
 * after each try and when none is ready.
 */
#include "ads/RewardedVideoDemo.h"

#include "ads/AdMobReward.h"
#include "ads/AdMusic.h"
#include "ads/RewardScene.h"
#include "audio/PL00_SoundManager.h"
#include "platform/Log.h"

namespace pelora {

namespace {
// A missing object or one without a text is skipped. The text is written only when it differs,
// since Update calls this every frame.
void say(GameObject* o, const std::string& s) {
    if (Text* t = o ? o->text() : nullptr; t && t->text != s) t->text = s;
}
bool musicPlaying() {
    PL00_SoundManager* s = PL00_SoundManager::Instance();
    return s && s->music().isPlaying();
}
}  // namespace

void RewardedVideoDemo::describe(ClassBuilder<RewardedVideoDemo>& c) {
    c.field("status", &RewardedVideoDemo::status)
        .field("note", &RewardedVideoDemo::note)
        .field("rewards", &RewardedVideoDemo::rewards)
        .op("watch", &RewardedVideoDemo::watch);
}
PELORA_REGISTER(RewardedVideoDemo);

void RewardedVideoDemo::Start() {
    if (PL00_SoundManager* s = PL00_SoundManager::Instance()) s->PlayBgm();
    reload();
}

void RewardedVideoDemo::reload() {
    if (AdMobReward* a = AdMobReward::Instance()) a->LoadRewardedAd();
    if (RewardScene* r = RewardScene::Instance()) r->Load();
}

void RewardedVideoDemo::watch() {
    AdMobReward* a = AdMobReward::Instance();
    RewardScene* r = RewardScene::Instance();
    // A second press during a video is ignored. Both wrappers must exist, because Update does
    // nothing without either and could not end the try.
    if (watching_ || !a || !r) return;
    rewardedThisTime_ = false;
    say(note, "");
    if (a->isRwardLoaded()) {
        pauseMusicForAd();
        a->ShowRewardedCameraAd();
    } else if (r->isRewardLoaded) {
        r->CameraShow();  // pauses the music itself
        // CameraShow leaves the flag false when nothing was prepared; returning before watching_
        // is set keeps the button usable.
        if (!r->isCameraAdClose) return say(note, "No video yet. Try again in a moment.");
    } else {
        reload();
        return say(note, "No video yet. Try again in a moment.");
    }
    watching_ = true;
    Log(std::string("demo: music ") + (musicPlaying() ? "still playing" : "paused"));
}

void RewardedVideoDemo::Update() {
    AdMobReward* a = AdMobReward::Instance();
    RewardScene* r = RewardScene::Instance();
    if (!a || !r) return;
    // The paid event and the reward both raise the flag: one video, one reward.
    if (a->isCameraAdClose || r->isCameraAdClose) {
        a->isCameraAdClose = r->isCameraAdClose = false;
        // With 0 rewards so far, the first raised flag makes it 1; a second one in the same try is
        // cleared above but leaves it at 1.
        if (watching_ && !rewardedThisTime_) {
            rewardedThisTime_ = true;
            say(rewards, "Rewards: " + std::to_string(++rewarded_));
            Log("demo: reward " + std::to_string(rewarded_));
        }
    }
    // Comes after the reward check, so a reward flagged in the same frame as the close still
    // counts and the note thanks the player.
    if (watching_ && (a->isRewardAfter || r->isHintAdClose || a->isRewardFail || r->isRewardFail)) {
        // The second network's wrapper has resumed the music itself when its video closed.
        if (!r->isHintAdClose) resumeMusicAfterAd();
        r->isHintAdClose = a->isRewardFail = r->isRewardFail = false;
        watching_ = false;
        say(note, rewardedThisTime_ ? "Thank you! The reward is yours." : "The video did not play.");
        Log(std::string("demo: music ") + (musicPlaying() ? "playing again" : "silent"));
        reload();
    }
    say(status, watching_                                 ? "Watching..."
                : a->isRwardLoaded() || r->isRewardLoaded ? "A video is ready."
                                                          : "Loading a video...");
}

}  // namespace pelora
