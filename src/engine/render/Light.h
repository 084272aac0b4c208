#pragma once
// A light: the directional sun (shining along the object's forward, +Z) or a point light
// with a range. The first live directional light is the scene's sun and replaces the sun of
// the scene settings.
//
// The intensity may be set to any number: effects run it below zero (a flashing light's wave
// dips under 0 half the time). What is drawn is drawnIntensity(): a light at or below zero
// (or not a number) gives no light at all, never a darkening one.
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

    // The intensity the light is drawn with: `intensity`, or 0 when that is not above 0.
    float drawnIntensity() const { return intensity > 0 ? intensity : 0.0f; }

    static const std::vector<Light*>& all();
    // The first live directional light, or nullptr.
    static Light* sun();

    static void describe(TypeBuilder<Light>& t);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace citydrive
