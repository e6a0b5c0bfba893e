/*
 * Lets the first live instance survive scene changes and destroys the object of a later one in
 * Awake.
 */
#include "device/PersistentObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void PersistentObject::describe(ClassBuilder<PersistentObject>&) {}
PELORA_REGISTER(PersistentObject);

void PersistentObject::Awake() {
    if (instance_ && instance_ != this && engine().alive(instance_) && !instance_->gameObject().destroyed) {
        engine().Destroy(&gameObject());
        return;
    }
    instance_ = this;
    Log("PersistentObject Instance: " + gameObject().name());
    engine().DontDestroyOnLoad(gameObject());
}

void PersistentObject::OnDestroy() {
    // A copy being destroyed must not clear the pointer to the survivor.
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace pelora
