/*
 * Turns a scene's JSON settings into render settings and lays the live sun over them. Reading
 * starts from the defaults and replaces keys one at a time, so a bad key adds a problem line
 * without stopping the rest. The live sun is applied to a copy, leaving the loaded values intact.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/FieldCodec.h"
#include "engine/Json.h"
#include "engine/GameObject.h"
#include "engine/render/Light.h"

namespace citydrive {
namespace {
// Reads one key with the scene loader's own codecs; a fault becomes a problem line.
template <class T>
void readKey(const nlohmann::json& s, const char* key, T& out, std::vector<std::string>& problems) {
    if (!s.contains(key)) return;
    LoadContext ctx;
    ctx.file = "settings";
    ctx.field = key;
    try {
        // Reading into a copy keeps out unchanged if the codec throws partway.
        T v = out;
        FieldCodec<T>::read(v, s[key], ctx);
        out = v;
    } catch (const SceneError& e) {
        problems.push_back(std::string("settings.") + key + ": " + e.what());
    }
}
} // namespace

RenderSettings RenderSettings::fromJson(const nlohmann::json& s, std::vector<std::string>& problems) {
    RenderSettings r;
    if (!s.is_object()) {
        // Null counts as no settings and is not reported.
        if (!s.is_null()) problems.push_back("settings: expected an object of keys");
        return r;
    }
    Vec3 dir = r.sunDirection;
    readKey(s, "sunDirection", dir, problems);
    // A direction of [0, -2, 0] is stored as [0, -1, 0]; [0, 0, 0] cannot be normalised, so the
    // default stays.
    if (glm::length(dir) > 1e-6f) r.sunDirection = glm::normalize(dir);
    else problems.push_back("settings.sunDirection: the direction has no length");
    readKey(s, "sunColor", r.sunColor, problems);
    readKey(s, "sunIntensity", r.sunIntensity, problems);
    readKey(s, "ambient", r.ambient, problems);
    if (s.contains("sky")) {
        const auto& sky = s["sky"];
        if (sky.is_object()) {
            readKey(sky, "top", r.skyTop, problems);
            readKey(sky, "horizon", r.skyHorizon, problems);
            readKey(sky, "ground", r.skyGround, problems);
            // Fog follows the horizon by default; an explicit fogColor still wins because it is
            // read after the sky.
            r.fogColor = r.skyHorizon;
        } else {
            Color c = r.skyTop;
            readKey(s, "sky", c, problems);
            r.skyTop = r.skyHorizon = r.fogColor = c;
        }
    }
    readKey(s, "fogColor", r.fogColor, problems);
    readKey(s, "fogDensity", r.fogDensity, problems);
    readKey(s, "shadows", r.shadows, problems);
    readKey(s, "shadowDistance", r.shadowDistance, problems);
    if (r.fogDensity < 0) r.fogDensity = 0;
    return r;
}

RenderSettings RenderSettings::withLiveSun() const {
    RenderSettings r = *this;
    if (Light* sun = Light::sun()) {
        r.sunDirection = glm::normalize(sun->transform().forward());
        r.sunColor = sun->color;
        r.sunIntensity = sun->drawnIntensity();
        // Shadows need both the scene's setting and the light's own.
        r.shadows = r.shadows && sun->shadows;
    }
    return r;
}

} // namespace citydrive
