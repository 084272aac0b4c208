#pragma once
// A scene: a named set of root objects. Objects of a scene that is not live (a template's
// holder, a scene still loading in the background) are never active in the hierarchy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldContext.h"
#include "engine/GameObject.h"

namespace citydrive {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();

    const std::string& name() const { return name_; }
    bool live() const { return live_; }
    std::size_t rootCount() const { return roots_.size(); }
    GameObject* root(std::size_t i) const { return roots_[i].get(); }
    std::vector<GameObject*> roots() const;

    // Adds an object as a root (or under `parent`, which must belong to this scene).
    GameObject* adopt(std::unique_ptr<GameObject> object, Transform* parent = nullptr);
    // Takes a root out of the scene (ownership passes to the caller).
    std::unique_ptr<GameObject> release(GameObject& root);
    // Scene-wide settings from the file (sun, fog, ambient light...), read by the renderer.
    Json& settings() { return *settings_; }
    const Json& settings() const { return *settings_; }

    // "/Canvas/Phone" or "Canvas/Phone": by names from a root, active or not.
    GameObject* findPath(std::string_view path) const;

    // A live scene's objects are active in the hierarchy (by their own flags); engine use.
    void setLive(bool live);

private:
    friend class World;
    friend struct WorldInternals;
    friend class Transform;
    friend class GameObject;

    std::string name_;
    bool live_ = false;
    std::unique_ptr<Json> settings_; // a JSON object, empty unless the file has settings
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace citydrive
