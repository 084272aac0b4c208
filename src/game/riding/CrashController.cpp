/*
 * Detects crashes in two independent ways, both of which raise the bike controller's flag. The
 * update method compares the speeds at the two ends of a repeating time window, while trigger
 * contacts are checked by tag. Nothing here lowers the flag again: standBikeUp does that, and
 * calls clearSamples along with it.
 */
#include "game/riding/CrashController.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/bike/BikeController.h"

namespace citydrive {

void CrashController::start() {
    rbScript = getComponent<BikeController>();
    rb = getComponent<Rigidbody>();
}

float CrashController::speed() const {
    const Rigidbody* body = rb.get();
    return body ? glm::length(body->velocity()) : 0.0f;
}

void CrashController::clearSamples() { rbSpeed = lateRbSpeed = counter = 0; }

void CrashController::update() {
    // A parked bike (kinematic: stopped and held by code, as when the rider gets off) is not
    // being ridden: no window runs, so the stop that parked it never reads as a crash.
    if (const Rigidbody* body = rb.get(); body && body->isKinematic) {
        clearSamples();
        return;
    }
    // A counter of exactly 0 marks a new window. At 0.02 s a frame the window closes on the third
    // update, at 0.06 s; a drop from 20 to 14 m/s by then is a loss of 6, above the default 5, and
    // counts as a crash.
    if (counter == 0) rbSpeed = speed();
    counter += Time::deltaTime();
    if (counter < kWindowSeconds) return;
    lateRbSpeed = speed();
    if (rbSpeed - lateRbSpeed > decelerationSpeedForCrash)
        if (BikeController* bike = rbScript.get()) bike->crashed = true;
    counter = 0;
}

void CrashController::onTriggerEnter(Collider& other) {
    if (other.isTrigger) return;
    for (const std::string& tag : crashTag)
        if (other.gameObject().compareTag(tag))
            if (BikeController* bike = rbScript.get()) bike->crashed = true;
}

void CrashController::describe(TypeBuilder<CrashController>& t) {
    t.field("rbScript", &CrashController::rbScript)
        .field("isCrashed", &CrashController::isCrashed)
        .field("crashTag", &CrashController::crashTag)
        .field("rb", &CrashController::rb)
        .field("rbSpeed", &CrashController::rbSpeed)
        .field("lateRbSpeed", &CrashController::lateRbSpeed)
        .field("counter", &CrashController::counter)
        .field("decelerationSpeedForCrash", &CrashController::decelerationSpeedForCrash);
}

} // namespace citydrive
