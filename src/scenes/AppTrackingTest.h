#pragma once
#include "platform/Behaviour.h"

namespace pelora {

// The tracking-permission step on its own: the popup in front of the operating system's prompt.
class AppTrackingTest : public Behaviour {
    PELORA_BEHAVIOUR(AppTrackingTest)
public:
    GameObject* PopupCanvas = nullptr;

    // Hides the popup and asks the operating system's tracking prompt.
    void hogehoge();
};

}  // namespace pelora
