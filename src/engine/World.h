#pragma once
// The live objects of the game: the active scene, the objects that survive scene loads, the
// components' step lists, routines and the deferred destroys. Static, process-wide; reset()
// empties it (tests start from it).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace citydrive {

class World {
public:
    static Scene& activeScene();
    // Holds the objects marked to survive scene loads.
    static Scene& persistentScene();

    // Replaces the active scene with `scene` now: the old scene's objects are disabled and
    // destroyed, then the new scene's objects woken and enabled.
    static void replaceActiveScene(std::unique_ptr<Scene> scene);
    static void dontDestroyOnLoad(GameObject& object);

    // Creates an object in the active scene (or under `parent`).
    static GameObject* createObject(std::string name, Transform* parent = nullptr);

    // Copies an object tree (a template or a live object); the copy is placed in the active
    // scene or under `parent` and woken at once when active.
    static GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);

    // Copies into a given scene (e.g. one still being built), under `parent` when given.
    static GameObject* instantiateInto(const GameObject& original, Scene& scene, Transform* parent = nullptr);

    // Deferred to the end of the frame, or `delaySeconds` of game time later.
    static void destroy(GameObject* object, float delaySeconds = 0);
    static void destroy(Component* component, float delaySeconds = 0);
    // At once (authoring tools, scene teardown).
    static void destroyImmediate(GameObject* object);

    // Finds only objects active in the hierarchy. A name with '/' is a path from a root.
    // Found through live indexes (by name, tag and component class) kept as objects wake,
    // hide and go: the cost is that of what is found, whatever the size of the world. Where
    // several match, the first is the first in a walk of the hierarchy (the active scene's
    // roots, then the persistent scene's, depth first, children and components in order).
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* findObjectOfType();
    template <class T>
    static std::vector<T*> findObjectsOfType();
    // Rises whenever a find could answer otherwise (an object woke, hid, went, was renamed,
    // retagged or moved; a component came or went): what was found stays good while it is
    // the same.
    static std::uint64_t lookupVersion();
    // Visits every object of the active and persistent scenes (active or not), depth first.
    static void forEachObject(const std::function<void(GameObject&)>& visit);

    // Frame phases (called by the frame loop in this order).
    static void runPendingStarts();
    static void runFixedUpdates();
    static void runUpdates();
    static void runRoutines();
    static void runLateUpdates();
    static void runGui();
    static void runEndOfFrame();

    static std::size_t liveComponentCount();
    static std::size_t routineCount();
    static void reset();

    // Component lifecycle plumbing (used by GameObject, Component and Scene).
    static void refreshLive(Component& c);
    // The lookups' indexes: an object became active in the hierarchy (or stopped), a
    // component joined or left an object, a name or tag is about to change (done false) or
    // has changed (done true), an object was put last among its siblings.
    static void indexObject(GameObject& o, bool active);
    static void componentJoined(Component& c);
    static void componentLeft(Component& c);
    static void renaming(GameObject& o, bool done);
    static void retagging(GameObject& o, bool done);
    static void reordered();
    // The indexed components whose class `isA` accepts, in hierarchy order (the finds of a type).
    static std::vector<Component*> componentsOfType(const std::type_info& type, bool (*isA)(const Component&));
    static void registerRoutine(RoutineFrame& frame);
    static void dropRoutines(Component& c);
    static void queueInvoke(Component& c, std::string op, float delay);
};

namespace world_detail {
template <class T>
bool isA(const Component& c) {
    if constexpr (std::is_base_of_v<T, Component>) return true; // every component is one
    else return dynamic_cast<const T*>(&c) != nullptr;
}
} // namespace world_detail

template <class T>
T* World::findObjectOfType() {
    // The first object whose first T is enabled.
    for (Component* c : componentsOfType(typeid(T), &world_detail::isA<T>)) {
        if (!c->enabled()) continue;
        T* t = dynamic_cast<T*>(c);
        if (c->gameObject().template getComponent<T>() == t) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType() {
    std::vector<T*> out;
    for (Component* c : componentsOfType(typeid(T), &world_detail::isA<T>)) out.push_back(dynamic_cast<T*>(c));
    return out;
}

} // namespace citydrive
