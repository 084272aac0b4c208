/*
 * A two-state switch driven by trigger entries: onTriggerEnter filters by tag, reads oneTime to
 * pick a direction, then inverts it. The collision handler only logs and leaves that state alone.
 */
#include "game/missions/LevelsWAP.h"

#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/missions/MissionObjects.h"

namespace citydrive {

void LevelsWAP::describe(TypeBuilder<LevelsWAP>& t) {
    t.field("airport", &LevelsWAP::airport).field("city", &LevelsWAP::city).field("oneTime", &LevelsWAP::oneTime);
}

void LevelsWAP::onTriggerEnter(Collider& other) {
    // Vehicles only: the car, the motorbike and the bicycle; nobody on foot.
    if (!missions::hasTag(other, "car") && !missions::hasTag(other, "Bike") && !missions::hasTag(other, "bicycle"))
        return;
    // With oneTime initially false, the first entry takes the else branch and the second takes
    // this one. The flag flips even if an area reference is empty, because setShown only warns.
    if (oneTime) {
        missions::setShown(airport, false, *this, "airport");
        missions::setShown(city, true, *this, "city");
        oneTime = false;
    } else {
        missions::setShown(airport, true, *this, "airport");
        missions::setShown(city, false, *this, "city");
        oneTime = true;
    }
}

void LevelsWAP::onCollisionEnter(const Collision& collision) {
    if (collision.gameObject && (collision.gameObject->compareTag("car") || collision.gameObject->compareTag("Bike")))
        Log::info("This IS lOG1");
}

} // namespace citydrive
