#pragma once
// An object of a scene: name, tag, layer, its own active flag, a transform and components.
// It is active in the hierarchy when it and all its ancestors are active.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace citydrive {

class Component;
class Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // Path from the scene root, e.g. "/Canvas/Phone".
    std::string path() const;

    // Components. addComponent runs awake/onEnable at once when the object is active.
    template <class T>
    T* addComponent();
    // Takes ownership; the returned pointer is good as long as the entry stays in components_.
    Component* addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Matches the exact type name, so unlike the templates it does not find a component by its
    // base class. Null when there is none.
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Marked for destruction at the end of the frame (read by Destroy / the world).
    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class Transform;
    friend class World;
    friend struct WorldInternals;
    friend class Scene;
    friend class Component;
    friend class WorldIndex;
    void refreshActive(bool parentActive);
    void setSceneRecursive(Scene* scene);
    static void setDeclaredSteps(Component& c, unsigned char steps);
    // Called whenever the object is put last among its siblings (or the scene's roots):
    // children are only ever added at the end, so the order in which siblings were placed is
    // their order in the hierarchy, and the world's lookups read it from here.
    void placedLast();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // true only once placed in a live scene
    bool pendingDestroy_ = false;
    Scene* scene_ = nullptr;
    std::uint64_t placed_ = 0; // when it was put last among its siblings (see placedLast)
    int nameSlot_ = -1;        // places in the world's name and tag indexes while active
    int tagSlot_ = -1;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::addComponent() {
    auto c = object_pool::make<T>(); // among the others of its class
    setDeclaredSteps(*c, T::template declaredSteps<T>());
    return static_cast<T*>(addComponent(std::move(c)));
}

template <class T>
T* GameObject::getComponent() const {
    // First match in the order of components_; a T that is a base class matches its derived
    // components too.
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search for its whole subtree, itself included.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    // Depth first: the first child's whole subtree is searched before the second child.
    for (std::size_t i = 0; i < transform_.childCount(); ++i)
        if (auto* t = transform_.child(i)->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
    // Starts at this object itself and ignores the active flags.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (std::size_t i = 0; i < transform_.childCount(); ++i) {
        // The child's matches cover its own subtree and are appended in child order, so an
        // object's components come before those of its descendants.
        auto sub = transform_.child(i)->gameObject().getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

} // namespace citydrive
