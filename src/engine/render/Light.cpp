#include "engine/render/Light.h"

#include "engine/render/LiveList.h"

namespace citydrive {

const std::vector<Light*>& Light::all() { return LiveList<Light>::items(); }
void Light::onEnable() { LiveList<Light>::add(this); }
void Light::onDisable() { LiveList<Light>::remove(this); }

Light* Light::sun() {
    for (Light* l : all())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

} // namespace citydrive
