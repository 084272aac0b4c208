/*
 * Enters the physics component classes in TypeRegistry with one explicit call per concrete type,
 * so a new collider or joint needs its own line here and its header above.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace citydrive {
// Registration happens when this is called, not during static initialisation, so call it before
// looking these types up in the registry.
void registerPhysicsTypes() {
    TypeRegistry::add<Rigidbody>();
    TypeRegistry::add<BoxCollider>();
    TypeRegistry::add<SphereCollider>();
    TypeRegistry::add<CapsuleCollider>();
    TypeRegistry::add<MeshCollider>();
    TypeRegistry::add<WheelCollider>();
    TypeRegistry::add<HingeJoint>();
    TypeRegistry::add<ConeTwistJoint>();
    TypeRegistry::add<FixedJoint>();
}
} // namespace citydrive
