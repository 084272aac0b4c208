#pragma once
namespace citydrive {
// Registers the physics components (rigid body, colliders, wheel collider).
void registerPhysicsTypes();
} // namespace citydrive
