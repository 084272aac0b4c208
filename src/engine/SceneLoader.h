#pragma once
// Builds scenes and templates from their JSON files.
//
// A file holds objects; an object is
//   {"name": "Canvas", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (degrees), "scale": [x, y, z],
//    "components": [ {"type": "ManiMenuManager", "enabled": true, "cars": "/Cars", ...} ],
//    "children": [ ...objects... ]}
// or an instance of a template, with overrides:
//   {"template": "Waypoint", "name": "Waypoint 3", "position": [...],
//    "set": {"Waypoint.waypointNumber": 3, "Mesh/MeshRenderer.color": "#ff0000"},
//    "children": [ ...extra objects... ]}
// References are paths from the scene root ("/Canvas/Phone"), paths relative to the object
// ("Panel/Button", "../Sibling", "." for the object itself), or component references
// ("/Home#LevelManager").
//
// Any fault stops the load with one SceneError naming the file, object, component and field.
//
// Limits, so that a file can only describe what can be built: objects nest at most
// kMaxNesting levels deep, counting the levels inside the templates they instance; an object
// carries at most kMaxComponents components; a template that contains itself, directly or
// through others, is an error naming the cycle. Loading is linear in objects and components.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Json.h"
#include "engine/TypeRegistry.h"

namespace citydrive {

class SceneBuild {
public:
    // Parses the scene file; throws SceneError.
    SceneBuild(std::string sceneName, std::string fileLabel, const std::string& text);
    SceneBuild(const SceneBuild&) = delete;

    // Builds top-level objects (each with its children) until about `maxObjects` objects are
    // built this step (at least one top-level object); returns true once all are built and
    // every reference is resolved. Throws SceneError.
    bool step(std::size_t maxObjects);
    float fraction() const; // 0..1 of the work done
    std::unique_ptr<Scene> take() { return std::move(scene_); }

private:
    std::string file_;
    Json doc_;
    std::unique_ptr<Scene> scene_;
    std::size_t next_ = 0;
    std::size_t total_ = 0;
    // Objects in each top-level entry's subtree, so that a scene made of a few big groups
    // (a city's roads, its buildings) still loads over several frames and its bar fills.
    std::vector<std::size_t> weights_;
    std::size_t builtWeight_ = 0;
    std::size_t totalWeight_ = 0;
    std::vector<std::function<void()>> deferred_;
    bool resolved_ = false;
};

class SceneLoader {
public:
    static constexpr int kMaxNesting = 256;
    static constexpr std::size_t kMaxComponents = 1024;

    // Loads a whole scene file now (not yet live). Throws SceneError.
    static std::unique_ptr<Scene> loadFile(const std::string& sceneName);
    static std::unique_ptr<Scene> loadText(const std::string& sceneName, const std::string& fileLabel,
                                           const std::string& text);

    // Builds one object (and its children) from JSON into `scene` under `parent`, recording
    // reference fix-ups in `deferred`. Throws SceneError.
    static GameObject* buildObject(const Json& j, Scene& scene, Transform* parent, const std::string& file,
                                   std::vector<std::function<void()>>& deferred);
    // Runs the recorded fix-ups (reference resolution).
    static void resolve(std::vector<std::function<void()>>& deferred);

private:
    static GameObject* buildObjectIn(const Json& j, Scene& scene, Transform* parent,
                                     std::vector<std::function<void()>>& deferred, LoadContext& ctx);
};

} // namespace citydrive
