/*
 * Adds the seven component types of the bike package to the type registry in one call. A further
 * component needs its header included here and its own line in the function.
 */
#include "packages/bike/BikeTypes.h"

#include "engine/TypeBuilder.h"
#include "packages/bike/AutoLeveller.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/BikeEngineAudio.h"
#include "packages/bike/BikeInput.h"
#include "packages/bike/IKChain.h"
#include "packages/bike/NitrousManager.h"
#include "packages/bike/ThirdPersonCamera.h"

namespace citydrive {
void registerBikeTypes() {
    TypeRegistry::add<BikeInput>();
    TypeRegistry::add<BikeController>();
    TypeRegistry::add<AutoLeveller>();
    TypeRegistry::add<IKChain>();
    TypeRegistry::add<NitrousManager>();
    TypeRegistry::add<ThirdPersonCamera>();
    TypeRegistry::add<BikeEngineAudio>();
}
} // namespace citydrive
