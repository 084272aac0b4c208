#include "packages/bike/BikeTypes.h"

#include "packages/bike/AutoLeveller.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/BikeEngineAudio.h"
#include "packages/bike/BikeInput.h"
#include "packages/bike/IKChain.h"
#include "packages/bike/NitrousManager.h"
#include "packages/bike/ThirdPersonCamera.h"

namespace citydrive {
void registerBikeTypes() {
    TypeRegistry::add<BikeInput>("BikeInput");
    TypeRegistry::add<BikeController>("BikeController");
    TypeRegistry::add<AutoLeveller>("AutoLeveller");
    TypeRegistry::add<IKChain>("IKChain");
    TypeRegistry::add<NitrousManager>("NitrousManager");
    TypeRegistry::add<ThirdPersonCamera>("ThirdPersonCamera");
    TypeRegistry::add<BikeEngineAudio>("BikeEngineAudio");
}
} // namespace citydrive
