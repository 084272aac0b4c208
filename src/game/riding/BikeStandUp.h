#pragma once
// A ridden bike put back on its wheels, as the F key's recovery does it: at `at`, upright
// facing `upright`, at rest; the crash controller's speed samples cleared (the sudden stop is
// no new crash), the crashed flag cleared and the rider figure asked to sit up posed again
// (RagdollManager::resetRider, done on its next update). A bike without a body is moved by its
// transform; parts a bike lacks are skipped.
#include "engine/Math.h"

namespace citydrive {

class BikeController;
class CrashController;
class GameObject;
class RagdollManager;
class Rigidbody;
class Transform;

struct BikeParts {
    Rigidbody* body = nullptr;
    BikeController* controller = nullptr;
    CrashController* crash = nullptr;
    RagdollManager* rider = nullptr;

    // The parts on the bike's object (the rider figure anywhere below it, shown or not).
    static BikeParts of(GameObject& bike);
};

void standBikeUp(const BikeParts& parts, Transform& bike, const Vec3& at, const Quat& upright);

} // namespace citydrive
