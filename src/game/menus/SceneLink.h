#pragma once
// A button target that loads a scene by name (screens that have no manager of their own).
#include <string>

#include "engine/Component.h"
#include "engine/SceneManager.h"

namespace citydrive {

class SceneLink : public Component {
public:
    CITYDRIVE_COMPONENT(SceneLink);
    void Load(const std::string& name) { SceneManager::loadScene(name); }

    static void describe(TypeBuilder<SceneLink>& t);
};

} // namespace citydrive
