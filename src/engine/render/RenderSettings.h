#pragma once
// The look of a scene as its file's "settings" give it (all keys optional):
//   "sunDirection": [x, y, z]    direction the sunlight travels (towards the ground)
//   "sunColor": "#fff4e0", "sunIntensity": 1.1
//   "ambient": "#8090a0"         light from every side
//   "sky": {"top": "#..", "horizon": "#..", "ground": "#.."} or one colour "#.."
//   "fogColor": "#..", "fogDensity": 0.004   (exponential squared fog; 0 = none)
//   "shadows": true, "shadowDistance": 80     sun shadows and how far from the camera
// A live directional Light replaces the sun's direction, colour and intensity.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace citydrive {

struct RenderSettings {
    Vec3 sunDirection = glm::normalize(Vec3(-0.4f, -1.0f, 0.6f));
    Color sunColor{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 1.0f;
    Color ambient{0.42f, 0.46f, 0.52f, 1};
    Color skyTop{0.30f, 0.52f, 0.85f, 1};
    Color skyHorizon{0.72f, 0.82f, 0.92f, 1};
    Color skyGround{0.45f, 0.46f, 0.45f, 1};
    Color fogColor{0.72f, 0.82f, 0.92f, 1};
    float fogDensity = 0.0f;
    bool shadows = true;
    float shadowDistance = 80;

    // Reads a scene's settings; every problem (a key of the wrong kind) is appended to
    // `problems` as "settings.key: what is wrong" and the default is kept.
    static RenderSettings fromJson(const nlohmann::json& settings, std::vector<std::string>& problems);
    // These settings with the live directional light (if any) as the sun.
    RenderSettings withLiveSun() const;
};

} // namespace citydrive
