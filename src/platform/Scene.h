#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.h"

namespace pelora {

class Engine;

// A loaded scene: its root objects (owned) and the name index. Finding by name is a hash
// lookup; among objects of one name, the first in design order that is active wins.
class Scene {
public:
    Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex = -1;
    std::string designPath;  // where it was built from, for messages

    // Makes a new active object under parent (null: a root of this scene).
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    void adoptRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> releaseRoot(GameObject* root);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    GameObject* find(const std::string& name) const;
    const std::vector<GameObject*>& all(const std::string& name) const;
    size_t objectCount() const { return count_; }
    Engine& engine() const { return engine_; }

private:
    friend class GameObject;
    friend class Engine;
    void indexAdd(GameObject* o);
    void indexRemove(GameObject* o);
    void indexTree(GameObject* o, bool add);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::unordered_map<std::string, std::vector<GameObject*>> index_;
    size_t count_ = 0;
};

}  // namespace pelora
