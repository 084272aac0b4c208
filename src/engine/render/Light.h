#pragma once
// A light: the directional sun (shining along the object's forward, +Z) or a point light
// with a range. The first live directional light is the scene's sun and replaces the sun of
// the scene settings.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    CITYDRIVE_COMPONENT(Light);
    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    bool shadows = true; // directional only

    static const std::vector<Light*>& all();
    // The first live directional light, or nullptr.
    static Light* sun();

    static void describe(TypeBuilder<Light>& t);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace citydrive
