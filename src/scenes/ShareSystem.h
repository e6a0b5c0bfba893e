#pragma once
#include <functional>
#include <string>

#include "platform/Behaviour.h"

namespace pelora {

// The ending's share button: a screenshot of the ending without its panel, a shutter panel
// that sweeps over the screen meanwhile, then the share sheet with the clear message.
class ShareSystem : public Behaviour {
    PELORA_BEHAVIOUR(ShareSystem)
public:
    static constexpr const char* kPictureName = "clear_quenra.png";

    GameObject* EndingPanel = nullptr;
    GameObject* CapBindPanel = nullptr;
    // The game's title in the message; empty takes the deployment's "shareTitle".
    std::string nowPlayTitle;
    std::string text, url, texture_url;  // the last share

    // Writes the screenshot; empty: the engine's screenshot of the current frame. Tests hand in
    // one that writes nothing.
    std::function<bool(const std::string& path, std::string& error)> capture;

    void Start() override;
    void OnPushShare();
    void nextSocialCone();

    // Whether a share routine is under way.
    bool sharing() const { return share_.valid() && !share_.done(); }

private:
    Routine shareRoutine();
    RoutineRef share_;
};

}  // namespace pelora
