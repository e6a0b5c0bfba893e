#pragma once
// A scene behaviour and its lifecycle. Its class table is in platform/ClassInfo.h and is written
// with platform/ClassBuilder.h, which this header brings along for the behaviours' headers.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/ClassInfo.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace pelora {

class Gui;

// A scene behaviour: the engine calls its lifecycle; its class table names its operations
// (reachable by buttons, delayed calls and scripts) and its fields (bound by the scene design).
class Behaviour {
public:
    virtual ~Behaviour();
    virtual const ClassInfo& classInfo() const = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnGUI(Gui&) {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

    // Calls the operation of this class's table after `seconds` of game time.
    void Invoke(const std::string& op, double seconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& op);
    bool IsInvoking(const std::string& op) const;

    RoutineRef StartCoroutine(Routine r);
    void StopCoroutine(RoutineRef& r) { r.stop(); }
    void StopAllCoroutines();

    // Calls an operation of the class table; logs an error and returns false if it does not
    // exist or takes another kind of argument.
    bool call(const std::string& op, const Arg& arg = {});
    // Reads or writes a field by its name, as JSON (objects as their names).
    Json getField(const std::string& name) const;
    bool setField(const std::string& name, const Json& value, std::string& error);

private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run and OnDisable not since
};

// A behaviour, or one of the object's own parts (an image, a text, a button, a slider, a canvas
// group, an audio source: one of each, so adding one that is there returns it).
template <class T, class... A> T& GameObject::AddComponent(A&&... args) {
    constexpr bool part = std::is_same_v<T, Image> || std::is_same_v<T, Text> || std::is_same_v<T, Button> ||
                          std::is_same_v<T, Slider> || std::is_same_v<T, CanvasGroup> || std::is_same_v<T, AudioSource>;
    static_assert(!part || sizeof...(A) == 0, "a part is added without arguments");
    if constexpr (std::is_same_v<T, Image>) return addImage();
    else if constexpr (std::is_same_v<T, Text>) return addText();
    else if constexpr (std::is_same_v<T, Button>) return addButton();
    else if constexpr (std::is_same_v<T, Slider>) return addSlider();
    else if constexpr (std::is_same_v<T, CanvasGroup>) return addCanvasGroup();
    else if constexpr (std::is_same_v<T, AudioSource>) return addAudio();
    else return static_cast<T&>(addBehaviour(std::make_unique<T>(std::forward<A>(args)...)));
}

}  // namespace pelora

#include "platform/ClassBuilder.h"
