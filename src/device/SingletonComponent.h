#pragma once
// The single-instance base of the device components: T::Instance() is the remembered T while it
// lives, else the first live T of the loaded scenes (initialised on first use). A second T says
// so in the log when it wakes but is left alone: which one the scene meant is the scene's
// business.
#include <string>

#include "device/ComponentWithInit.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

template <class T> class SingletonComponent : public ComponentWithInit {
public:
    static T* Instance() {
        Engine* e = Engine::current();
        if (remembered_ && e && e->alive(remembered_) && !remembered_->gameObject().destroyed) return remembered_;
        remembered_ = e ? e->template FindObjectOfType<T>() : nullptr;
        if (!remembered_) {
            LogError(std::string(T::kTypeName) + " is nothing");
            return nullptr;
        }
        remembered_->InitIfNeeded();
        return remembered_;
    }

    void Awake() override {
        if (Instance() != this) LogError(std::string(T::kTypeName) + " is duplicated");
    }
    void OnDestroy() override {
        // Another behaviour may later live at this address; the lookup must not take it for us.
        if (remembered_ == this) remembered_ = nullptr;
    }

private:
    inline static T* remembered_ = nullptr;
};

}  // namespace pelora
