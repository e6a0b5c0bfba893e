/*
 * Keeps a scene's tree of objects and its name index in step. createObject links a new object to
 * its parent or the roots and files it in the index, while adoptRoot and releaseRoot move only the
 * ownership of a tree and leave the index to a separate indexTree call. The index holds raw
 * pointers, so an entry has to go before its object is freed, and under the name it was added
 * with.
 */
#include "platform/Scene.h"

#include <algorithm>

namespace pelora {

Scene::~Scene() {
    // Objects are torn down by the engine (OnDisable / OnDestroy) before the scene goes.
    roots_.clear();
}

GameObject& Scene::createObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(name);
    GameObject& ref = *obj;
    ref.scene_ = this;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    indexAdd(&ref);
    return ref;
}

void Scene::adoptRoot(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::releaseRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

GameObject* Scene::find(const std::string& name) const {
    auto it = index_.find(name);
    if (it == index_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->destroyed && o->activeInHierarchy()) return o;
    return nullptr;
}

const std::vector<GameObject*>& Scene::all(const std::string& name) const {
    // A shared empty list lets a miss return a reference too.
    static const std::vector<GameObject*> none;
    auto it = index_.find(name);
    return it == index_.end() ? none : it->second;
}

void Scene::indexAdd(GameObject* o) {
    index_[o->name()].push_back(o);
    ++count_;
}

void Scene::indexRemove(GameObject* o) {
    auto it = index_.find(o->name());
    if (it == index_.end()) return;
    auto& v = it->second;
    auto pos = std::find(v.begin(), v.end(), o);
    if (pos == v.end()) return;
    // erase keeps the order of the rest, which find relies on.
    v.erase(pos);
    --count_;
    if (v.empty()) index_.erase(it);
}

void Scene::indexTree(GameObject* o, bool add) {
    if (add) indexAdd(o);
    else indexRemove(o);
    for (auto& c : o->children()) indexTree(c.get(), add);
}

}  // namespace pelora
