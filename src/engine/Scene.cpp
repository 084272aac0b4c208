/*
 * Holds a scene's root objects and moves ownership of them in and out. An object enters through
 * adopt, which links it, gives it its scene and then settles its active state; release hands a
 * root back to the caller. The live flag is the active state that roots inherit, and setLive
 * passes a change of it down to them.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Json.h"

namespace citydrive {

Scene::Scene(std::string name) : name_(std::move(name)), settings_(std::make_unique<Json>(Json::object())) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* Scene::adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* raw = object.get();
    raw->placedLast();
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        raw->transform_.parent_ = nullptr;
        roots_.push_back(std::move(object));
    }
    raw->setSceneRecursive(this);
    // Comes after linking and the scene change. A root takes the scene's live flag, a child its
    // parent's state.
    raw->refreshActive(parent ? parent->gameObject().activeInHierarchy() : live_);
    return raw;
}

std::unique_ptr<GameObject> Scene::release(GameObject& root) {
    // A scene is torn down newest first: search from the back.
    auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](auto& p) { return p.get() == &root; });
    if (it == roots_.rend()) return nullptr;
    auto out = std::move(*it);
    // A reverse iterator's base() is one past its element, hence the step: for the last of three
    // roots, std::next(it).base() is index 2.
    roots_.erase(std::next(it).base());
    return out;
}

GameObject* Scene::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // A root that lacks the rest of the path doesn't end the search; a later root of the same
        // name may have it.
        if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::setLive(bool live) {
    if (live_ == live) return;
    live_ = live;
    // Snapshot: handlers may add or remove roots while the scene wakes up.
    std::vector<Ref<GameObject>> snapshot;
    for (const auto& r : roots_) snapshot.emplace_back(r.get());
    for (auto& r : snapshot)
        if (GameObject* g = r.get()) g->refreshActive(live);
}

} // namespace citydrive
