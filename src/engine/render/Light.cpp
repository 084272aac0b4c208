#include "engine/render/Light.h"

#include "engine/TypeBuilder.h"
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

void Light::describe(TypeBuilder<Light>& t) {
    // Scene files write the kind as "lightType" (0 directional, 1 point): their "type"
    // key names the component.
    t.field("type", &Light::type)
        .field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("shadows", &Light::shadows);
}

} // namespace citydrive
