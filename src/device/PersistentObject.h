#pragma once
// Keeps its (root) object alive across scene changes. The scene that made the first one brings
// a copy each time it is entered again; the copy goes at once.
#include "platform/Behaviour.h"

namespace pelora {

class PersistentObject : public Behaviour {
    PELORA_BEHAVIOUR(PersistentObject)
public:
    static PersistentObject* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

private:
    inline static PersistentObject* instance_ = nullptr;
};

}  // namespace pelora
