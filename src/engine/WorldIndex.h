#pragma once
// Inside the engine: the world's live indexes of what is active in the hierarchy, by object
// name, by tag and by the class of each component, kept as objects wake, hide and go, so that
// finding something costs the number of things found, never a walk of the whole world. The
// answers come in the order a walk of the hierarchy gives (the active scene's roots, then the
// persistent scene's, depth first, children in order; an object's components in order).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace citydrive {

class Component;
class GameObject;
class Scene;

class WorldIndex {
public:
    using IsA = bool (*)(const Component&);

    // The object became active in the hierarchy (or stopped being): it and its components
    // join (or leave) the indexes, before any of their handlers run.
    void setIndexed(GameObject& o, bool indexed);
    // Before the name or tag of an object changes (it may be indexed or not).
    void beforeRename(GameObject& o);
    void afterRename(GameObject& o);
    void beforeRetag(GameObject& o);
    void afterRetag(GameObject& o);
    // A component added to, or taken from, an object that may be indexed.
    void componentAdded(Component& c);
    void componentRemoved(Component& c);
    // An object was put last among its siblings: answers may come in another order.
    void reordered() { ++version_; }

    GameObject* firstNamed(std::string_view name) const;
    GameObject* firstTagged(std::string_view tag) const;
    std::vector<GameObject*> tagged(std::string_view tag) const;
    // The indexed components whose class `isA` accepts (the classes whose objects are a T),
    // `type` naming the question (T) so that each class is asked about once.
    std::vector<Component*> ofType(const std::type_info& type, IsA isA);

    // Rises whenever an answer could change: something joined or left an index, was renamed,
    // retagged or moved among its siblings. Keep what was found while it stays the same.
    std::uint64_t version() const { return version_; }
    // The scene whose objects come after the active scene's (the persistent one).
    void setLaterScene(const Scene* scene) { laterScene_ = scene; }

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using ObjectBuckets = std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;
    struct TypeBucket {
        std::vector<Component*> members;
    };
    // What one question (a T of findObjectsOfType<T>) knows of the classes seen so far.
    struct TypeQuestion {
        std::vector<TypeBucket*> yes;
        std::vector<TypeBucket*> undecided; // no member yet to ask
        std::size_t bucketsSeen = 0;
    };

    static void add(ObjectBuckets& buckets, const std::string& key, GameObject& o, int& slot);
    static void remove(ObjectBuckets& buckets, const std::string& key, GameObject& o, int& slot, bool tag);
    void addComponent(Component& c);
    void removeComponent(Component& c);
    TypeBucket& bucketOf(Component& c);
    // Appends the object's place in the hierarchy walk (scene, then each ancestor's placing).
    void appendOrderKey(const GameObject& o, std::vector<std::uint64_t>& key) const;
    GameObject* first(const std::vector<GameObject*>& candidates) const;
    std::vector<GameObject*> inOrder(const std::vector<GameObject*>& candidates) const;

    ObjectBuckets names_;
    ObjectBuckets tags_;
    std::unordered_map<std::type_index, std::unique_ptr<TypeBucket>> types_;
    std::vector<TypeBucket*> typeOrder_; // as first seen
    std::unordered_map<std::type_index, TypeQuestion> questions_;
    const Scene* laterScene_ = nullptr;
    std::uint64_t version_ = 1;
};

} // namespace citydrive
