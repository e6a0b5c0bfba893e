#pragma once
// A component that needs a one-time set-up before it is first used (through its Instance, say),
// whichever comes first: the first user or the scene.
#include "platform/Behaviour.h"

namespace pelora {

class ComponentWithInit : public Behaviour {
public:
    virtual void Init() {}
    void InitIfNeeded() {
        if (_isInitialized) return;
        Init();
        _isInitialized = true;
    }
    bool isInitialized() const { return _isInitialized; }

protected:
    bool _isInitialized = false;
};

}  // namespace pelora
