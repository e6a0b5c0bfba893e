#pragma once
// A test panel for the rewarded videos: music plays; "Watch a video" pauses it and shows the
// primary network's video (the second network's when the primary has none), counts the
// reward, and lets the music go on when the video has closed. It follows the flags the way
// the camera album does.
#include "platform/Behaviour.h"

namespace pelora {

class RewardedVideoDemo : public Behaviour {
    PELORA_BEHAVIOUR(RewardedVideoDemo)
public:
    GameObject* status = nullptr;   // texts: ready, loading or watching
    GameObject* note = nullptr;     // how the last try went
    GameObject* rewards = nullptr;  // rewards so far

    void Start() override;
    void Update() override;
    void watch();

private:
    void reload();
    bool watching_ = false;
    bool rewardedThisTime_ = false;
    int rewarded_ = 0;
};

}  // namespace pelora
