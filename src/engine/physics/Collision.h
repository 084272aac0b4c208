#pragma once
// What a contact step receives: the other side of a touch (collider, rigid body, object), the
// contact points and how fast the two were moving towards each other.
#include <vector>

#include "engine/Math.h"

namespace citydrive {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    // Points from the other collider towards this one (away from the surface that was hit).
    Vec3 normal{0, 1, 0};
    // Negative while the two overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Handed to onCollisionEnter / Stay / Exit of the components of one side; everything in it
// describes the OTHER side. Pointers are valid for the duration of the call only.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its rigid body, or nullptr for scenery
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // Empty on exit.
    std::vector<ContactPoint> contacts;
    // Velocity of the other body minus this one's, just before they touched (m/s).
    Vec3 relativeVelocity{0, 0, 0};
    // Total impulse the contact applied to this side during the step (N s).
    Vec3 impulse{0, 0, 0};

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

} // namespace citydrive
