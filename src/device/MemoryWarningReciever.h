#pragma once
// Listens for the operating system's low-memory warning while its object is active, and gives
// back what it can: a memory collection, then every decoded picture that nothing shows. The
// content itself (the downloaded bytes) stays: the game cannot fetch it again mid-play.
#include <string>

#include "platform/Behaviour.h"

namespace pelora {

class MemoryWarningReciever : public Behaviour {
    PELORA_BEHAVIOUR(MemoryWarningReciever)
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called with the platform's message (also reachable by name, as the phones send it).
    void DidReceiveMemoryWarning(const std::string& message);

private:
    int listener_ = 0;
};

}  // namespace pelora
