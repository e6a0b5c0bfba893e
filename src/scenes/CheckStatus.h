#pragma once
#include <string>

#include "platform/Behaviour.h"

namespace pelora {

// Shows how far a game has come: the integer key named by isTargetStatus picks one of three
// panels when the scene starts (2 cleared, 1 playing, anything else or nothing: not played).
class CheckStatus : public Behaviour {
    PELORA_BEHAVIOUR(CheckStatus)
public:
    std::string isTargetStatus;
    GameObject* ClearPanel = nullptr;
    GameObject* NowPlayingPanel = nullptr;
    GameObject* UnplayedPanel = nullptr;

    void Start() override;
};

}  // namespace pelora
