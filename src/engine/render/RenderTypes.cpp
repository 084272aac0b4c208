#include "engine/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Turntable.h"

namespace citydrive {
void registerRenderTypes() {
    TypeRegistry::add<MeshRenderer>("MeshRenderer");
    TypeRegistry::add<Light>("Light");
    TypeRegistry::add<Camera>("Camera");
    TypeRegistry::add<ParticleSystem>("ParticleSystem");
    TypeRegistry::add<TrailRenderer>("TrailRenderer");
    TypeRegistry::add<Turntable>("Turntable");
}
} // namespace citydrive
