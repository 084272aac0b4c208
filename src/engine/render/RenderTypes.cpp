/*
 * Hands the rendering component classes to TypeRegistry in a single call; a new one joins by
 * having its header included here and its own add line below.
 */
#include "engine/EngineTypes.h"
#include "engine/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Turntable.h"

namespace citydrive {
void registerRenderTypes() {
    TypeRegistry::add<MeshRenderer>();
    TypeRegistry::add<Light>();
    TypeRegistry::add<Camera>();
    TypeRegistry::add<ParticleSystem>();
    TypeRegistry::add<TrailRenderer>();
    TypeRegistry::add<Turntable>();
}
} // namespace citydrive
