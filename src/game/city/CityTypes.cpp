/*
 * Adds the city's component types to the TypeRegistry in one plain run of calls; a further type
 * takes its include above and one more line here.
 */
#include "game/city/CityTypes.h"

#include "engine/TypeBuilder.h"
#include "game/city/CameraShake.h"
#include "game/city/ImpactFeedback.h"
#include "game/city/StingOnShow.h"
#include "game/city/Traffic.h"
#include "game/city/TrafficCar.h"
#include "game/city/TrafficLight.h"

namespace citydrive {

void registerCityTypes() {
    TypeRegistry::add<Traffic>();
    TypeRegistry::add<TrafficCar>();
    TypeRegistry::add<TrafficLight>();
    TypeRegistry::add<CameraShake>();
    TypeRegistry::add<ImpactFeedback>();
    TypeRegistry::add<StingOnShow>();
}

} // namespace citydrive
