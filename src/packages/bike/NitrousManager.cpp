/*
 * Burns nitrous tanks in the physics step. Each step first decides whether the boost may run,
 * passes that to setBurning, which switches effect and sound, and only then uses up burn time and
 * pushes the bike. Disabling the component ends the burn by the same route.
 */
#include "packages/bike/NitrousManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "packages/bike/BikeController.h"
#include "packages/input/TouchInput.h"

namespace citydrive {

void NitrousManager::awake() {
    if (!controller) controller = getComponent<BikeController>();
    numberOfTanks = std::max(0, numberOfTanks);
    // A negative time means "not set"; zero or more is kept as given.
    if (burnTimeLeft < 0) burnTimeLeft = numberOfTanks > 0 ? fullTankBurnTime : 0.0f;
    // Hidden directly, since setBurning(false) would return early while burning_ is still false.
    if (effect) effect->setActive(false);
}

void NitrousManager::onDisable() { setBurning(false); }

void NitrousManager::setBurning(bool on) {
    // Called every physics step, so only a change may go further; otherwise the sound would be
    // started again each time.
    if (on == burning_) return;
    burning_ = on;
    if (effect) effect->setActive(on);
    if (audioSource) {
        if (on) audioSource->play();
        else audioSource->stop();
    }
}

void NitrousManager::fixedUpdate() {
    BikeController* bike = controller.get();
    Rigidbody* rb = getComponent<Rigidbody>();
    const bool wanted = useNitrous || TouchInput::getKey(nitrousKey);
    const bool riding = bike && bike->isActiveAndEnabled() && !bike->crashed && bike->isGrounded();
    const bool can = wanted && riding && rb && numberOfTanks > 0 && burnTimeLeft > 0;
    // Must come before the return, so that effect and sound stop in the first step a condition
    // fails.
    setBurning(can);
    if (!can) return;

    const float dt = Time::fixedDeltaTime();
    burnTimeLeft -= dt;
    // Overshoot is not carried over: 0.01 s left and a 0.02 s step still start the next tank at
    // its full time. The step that empties the last tank still pushes.
    if (burnTimeLeft <= 0) {
        numberOfTanks = std::max(0, numberOfTanks - 1);
        burnTimeLeft = numberOfTanks > 0 ? fullTankBurnTime : 0.0f;
    }
    const Vec3 fwd = transform().forward();
    // Only speed along the bike's nose counts against the limit. At 8 m/s^2 a 0.02 s step adds
    // 0.16 m/s, and burn time runs down even when the limit holds the push back.
    if (glm::dot(rb->velocity(), fwd) < maxBoostSpeed) rb->addForce(fwd * (boostAcceleration * dt), ForceMode::VelocityChange);
}

void NitrousManager::describe(TypeBuilder<NitrousManager>& t) {
    t.field("controller", &NitrousManager::controller)
        .field("numberOfTanks", &NitrousManager::numberOfTanks)
        .field("fullTankBurnTime", &NitrousManager::fullTankBurnTime)
        .field("burnTimeLeft", &NitrousManager::burnTimeLeft)
        .field("boostAcceleration", &NitrousManager::boostAcceleration)
        .field("maxBoostSpeed", &NitrousManager::maxBoostSpeed)
        .field("nitrousKey", &NitrousManager::nitrousKey)
        .field("useNitrous", &NitrousManager::useNitrous)
        .field("effect", &NitrousManager::effect)
        .field("audioSource", &NitrousManager::audioSource)
        .op("AddTank", &NitrousManager::AddTank)
        .op("StartNitrous", &NitrousManager::StartNitrous)
        .op("StopNitrous", &NitrousManager::StopNitrous);
}

} // namespace citydrive
