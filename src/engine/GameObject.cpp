#include "engine/GameObject.h"

#include <vector>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

namespace citydrive {
namespace {
std::uint64_t g_placings = 0;
}

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components (each component's token dies with it).
    transform_.children_.clear();
    // Objects leave the lookups when they stop being active; one freed while still active
    // (torn down without being switched off) leaves here.
    if (nameSlot_ >= 0 || tagSlot_ >= 0) World::indexObject(*this, false);
    components_.clear();
}

void GameObject::setName(std::string name) {
    World::renaming(*this, false);
    name_ = std::move(name);
    World::renaming(*this, true);
}

void GameObject::setTag(std::string tag) {
    World::retagging(*this, false);
    tag_ = std::move(tag);
    World::retagging(*this, true);
}

void GameObject::placedLast() {
    placed_ = ++g_placings;
    World::reordered();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy() : (scene_ && scene_->live()));
}

std::string GameObject::path() const {
    // Names from here up, then joined root first: linear in the depth (prepending to the
    // string at every level would copy it at every level).
    std::vector<const std::string*> names{&name_};
    // Each name counts one more for its slash: "/Canvas/Phone" needs 6 + 1 + 5 + 1 = 13.
    std::size_t size = name_.size() + 1;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) {
        names.push_back(&t->gameObject().name());
        size += names.back()->size() + 1;
    }
    std::string p;
    p.reserve(size);
    for (auto it = names.rbegin(); it != names.rend(); ++it) p.append("/").append(**it);
    return p;
}

void GameObject::setDeclaredSteps(Component& c, unsigned char steps) { c.steps_ = steps; }

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    if (!c->type_) TypeRegistry::attachType(*c);
    components_.push_back(std::move(component));
    World::componentJoined(*c);
    World::refreshLive(*c);
    return c;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeInfo() && c->typeInfo()->name == typeName) return c.get();
    return nullptr;
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : transform_.children_) c->setSceneRecursive(scene);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !pendingDestroy_ && scene_ && scene_->live();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Found (or not) from now on, before any handler of it or its components runs.
    World::indexObject(*this, now);
    // Handlers may change this object's components and children while we walk them.
    std::vector<Ref<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        if (!now) World::dropRoutines(*c);
        World::refreshLive(*c);
    }
    std::vector<Ref<GameObject>> kids;
    kids.reserve(transform_.children_.size());
    for (auto& k : transform_.children_) kids.emplace_back(k.get());
    for (auto& r : kids)
        if (GameObject* k = r.get(); k && k->transform_.parent_ == &transform_) k->refreshActive(activeInHierarchy_);
}

} // namespace citydrive
