#pragma once
// The class tables the scene designs are bound through: a behaviour class's operations
// (reachable by buttons, delayed calls and scripts) and its fields (set from the design), and the
// registry of the classes a design may name. Written with ClassBuilder (platform/ClassBuilder.h).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace pelora {

class GameObject;
struct Sprite;
using Json = nlohmann::json;
class Behaviour;

// The argument a button wiring or a script passes to an operation.
using Arg = std::variant<std::monostate, int, float, std::string, GameObject*>;
enum class ArgKind { None, Int, Float, String, Object };
const char* argKindName(ArgKind k);

struct Operation {
    ArgKind kind = ArgKind::None;
    std::function<void(Behaviour&, const Arg&)> call;
};

// Resolves what a field binding names: objects by name, pictures by file. Errors are collected
// by the caller; resolve returns null and sets the error text when it cannot.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    virtual GameObject* object(const std::string& name, std::string& error) = 0;
    virtual std::shared_ptr<const Sprite> sprite(const std::string& ref, std::string& error) = 0;
};

struct Field {
    std::string type;
    // Returns false with an error text when the value does not fit the field.
    std::function<bool(Behaviour&, const Json&, FieldContext&, std::string&)> set;
    std::function<Json(const Behaviour&)> get;
};

struct ClassInfo {
    std::string name;
    std::map<std::string, Operation> ops;
    std::map<std::string, Field> fields;
    std::vector<std::string> required;  // objects the class finds by name when it starts
    std::function<std::unique_ptr<Behaviour>()> create;
    const Operation* findOp(const std::string& n) const;
    const Field* findField(const std::string& n) const;
};

// The behaviour classes a scene design may name.
class BehaviourRegistry {
public:
    static BehaviourRegistry& instance();
    void add(const ClassInfo* info);
    const ClassInfo* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, const ClassInfo*> classes_;
};

}  // namespace pelora
