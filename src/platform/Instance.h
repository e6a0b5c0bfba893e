#pragma once
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

// The game's single-instance lookup: the remembered object if it still lives, else the first
// live active object of its type in the loaded scenes; none logs the given error text.
template <class T> T* findInstance(T*& remembered, const std::string& errorText) {
    Engine* e = Engine::current();
    if (remembered && e && e->alive(remembered)) return remembered;
    remembered = e ? e->FindObjectOfType<T>() : nullptr;
    if (!remembered) LogError(errorText);
    return remembered;
}

}  // namespace pelora
