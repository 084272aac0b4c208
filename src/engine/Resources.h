#pragma once
// Templates and other resources loaded by name ("Waypoint Arrow", "Waypoint"). A template is
// built once from assets/templates/<name>.json and kept as an inactive prototype; copies of
// it are made with World::instantiate.
#include <string_view>

#include "engine/GameObject.h"

namespace citydrive {

class Resources {
public:
    // The prototype of a template, or nullptr (with a log line) when there is none or its
    // file is broken.
    static const GameObject* loadTemplate(std::string_view name);
    // Makes a copy of a template in the active scene; nullptr when the template is missing.
    static GameObject* instantiate(std::string_view name);
    static void clearCache();
};

} // namespace citydrive
