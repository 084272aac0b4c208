#pragma once
// The live objects of the game: the active scene, the objects that survive scene loads, the
// components' step lists, routines and the deferred destroys. Static, process-wide; reset()
// empties it (tests start from it).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* findObjectOfType();
    template <class T>
    static std::vector<T*> findObjectsOfType();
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
    static void registerRoutine(RoutineFrame& frame);
    static void dropRoutines(Component& c);
    static void queueInvoke(Component& c, std::string op, float delay);
};

template <class T>
T* World::findObjectOfType() {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy())
            if (auto* c = o.getComponent<T>(); c && c->enabled()) found = c;
    });
    return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType() {
    std::vector<T*> out;
    forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
}

} // namespace citydrive
