/*
 * Runtime access to behaviours by name: a registry maps class names to their ClassInfo, whose
 * tables of operations and fields let text-driven callers run an operation or read and write a
 * field. An operation call and a field write both look the name up first and report failure when
 * it is unknown. Timed calls and coroutines are handed to the engine with the behaviour as their
 * owner, so they need a behaviour that is attached to an object.
 */
#include "platform/Behaviour.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object";
    }
    return "?";
}

const Operation* ClassInfo::findOp(const std::string& n) const {
    auto it = ops.find(n);
    return it == ops.end() ? nullptr : &it->second;
}

const Field* ClassInfo::findField(const std::string& n) const {
    auto it = fields.find(n);
    return it == fields.end() ? nullptr : &it->second;
}

BehaviourRegistry& BehaviourRegistry::instance() {
    static BehaviourRegistry r;
    return r;
}

// Keeps the pointer, not a copy, so the ClassInfo must outlive its use through the registry. A
// second class of the same name replaces the first.
void BehaviourRegistry::add(const ClassInfo* info) { classes_[info->name] = info; }

const ClassInfo* BehaviourRegistry::find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

std::vector<std::string> BehaviourRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, i] : classes_) out.push_back(n);
    return out;
}

Json FieldCodec<Color>::get(const Color& m) {
    // Adding 0.5 rounds to the nearest step: 0.5 gives 127.5, then 128, written as "80". Channels
    // must lie within 0 to 1 to give two digits each.
    auto b = [](float v) { return int(v * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(m.r), b(m.g), b(m.b), b(m.a));
    return std::string(buf);
}

Behaviour::~Behaviour() = default;

Engine& Behaviour::engine() const { return *object_->engine(); }

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // On an inactive object only the flag changes; no hook runs here.
    if (!object_ || !object_->activeInHierarchy()) return;
    if (e && !enabledCalled_) {
        // Set before the hook runs, so a nested setEnabled sees the current state and OnEnable and
        // OnDisable stay paired.
        enabledCalled_ = true;
        OnEnable();
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Behaviour::Invoke(const std::string& op, double seconds) { engine().invoke(*this, op, seconds); }
void Behaviour::CancelInvoke() { engine().cancelInvoke(*this, nullptr); }
void Behaviour::CancelInvoke(const std::string& op) { engine().cancelInvoke(*this, &op); }
bool Behaviour::IsInvoking(const std::string& op) const { return engine().isInvoking(*this, op); }

RoutineRef Behaviour::StartCoroutine(Routine r) { return engine().routines().start(this, std::move(r)); }
void Behaviour::StopAllCoroutines() { engine().routines().stopAll(this); }

bool Behaviour::call(const std::string& op, const Arg& arg) {
    const Operation* o = classInfo().findOp(op);
    std::string where = classInfo().name + " on '" + object_->name() + "'";
    if (!o) {
        LogError("no operation '" + op + "' in " + where);
        return false;
    }
    // The index of the alternative held is cast to ArgKind, so both must keep the same order.
    // Nothing is converted: an integer given to an operation that takes a number is refused.
    ArgKind given = ArgKind(arg.index());
    if (given != o->kind) {
        LogError("operation '" + op + "' of " + where + " takes " + argKindName(o->kind) + ", was given " +
                 argKindName(given));
        return false;
    }
    o->call(*this, arg);
    return true;
}

Json Behaviour::getField(const std::string& name) const {
    const Field* f = classInfo().findField(name);
    // An unknown name gives a default Json without an error, unlike setField.
    return f ? f->get(*this) : Json();
}

namespace {
// Object names are looked up among the active objects of the running scene.
class LiveContext : public FieldContext {
public:
    explicit LiveContext(Engine& e) : e_(e) {}
    GameObject* object(const std::string& name, std::string& error) override {
        GameObject* o = e_.Find(name);
        if (!o) error = "no active object '" + name + "'";
        return o;
    }
    std::shared_ptr<const Sprite> sprite(const std::string& ref, std::string& error) override {
        auto s = Sprite::fromFile(ref, error);
        return s;
    }

private:
    Engine& e_;
};
}  // namespace

bool Behaviour::setField(const std::string& name, const Json& value, std::string& error) {
    const Field* f = classInfo().findField(name);
    if (!f) {
        error = "no field '" + name + "' in " + classInfo().name;
        return false;
    }
    // Lets the field's setter turn object names and sprite references into live ones; it lasts
    // only for this call.
    LiveContext ctx(engine());
    return f->set(*this, value, ctx, error);
}

}  // namespace pelora
