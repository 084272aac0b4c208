/*
 * Carries forces, velocities and poses from game code to the Bullet body behind proxy_. Vectors
 * and rotations passed in are checked first, then simulated() looks up the body, and calls that
 * need one return quietly when there is none. Impulses and velocities act on the body at once,
 * while forces and kinematic moves wait in the proxy for the physics step. Bullet's pose sits at
 * the centre of mass, so comOffset converts between it and the object's pose in both directions.
 */
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/Log.h"
#include "engine/WorldBounds.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace citydrive {

using namespace physics_detail;

namespace {
// Null without a proxy, and callers also allow for a proxy with no body behind it. A non-null
// result means proxy_ is set, which is why callers then dereference it unchecked. Look the body up
// afresh in each call: a setter's flush rebuilds it.
btRigidBody* simulated(const Rigidbody& rb) {
    if (!rb.proxy()) return nullptr;
    return Physics::world().impl().bodyOf(const_cast<Rigidbody&>(rb));
}

// Numbers the world cannot hold never reach the simulation: the call is refused and logged.
bool accepted(const Rigidbody& rb, const Vec3& v, const char* what) {
    if (WorldBounds::representable(v)) return true;
    Log::warning(fmt::format("{}: {} refused: {}", rb.gameObject().path(), what, WorldBounds::refusal(v)));
    return false;
}
bool accepted(const Rigidbody& rb, const Quat& q) {
    if (WorldBounds::representable(q)) return true;
    Log::warning(fmt::format("{}: rotation refused: not a rotation", rb.gameObject().path()));
    return false;
}
} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (proxy_) Physics::world().remove(*this);
}

void Rigidbody::onEnable() { Physics::world().add(*this); }
void Rigidbody::onDisable() { Physics::world().remove(*this); }

// Settings: stored, then the body is built again right away.
#define CITYDRIVE_BODY_SETTER(fn, type, member)        \
    void Rigidbody::fn(type v) {                        \
        member = v;                                     \
        if (proxy_) {                                   \
            Physics::world().markDirty(*this);          \
            Physics::world().impl().flush();            \
        }                                               \
    }
// With no proxy the macro only stores the value. With one, markDirty has to precede flush so that
// the rebuild includes this body.
CITYDRIVE_BODY_SETTER(setMass, float, mass)
CITYDRIVE_BODY_SETTER(setDrag, float, drag)
CITYDRIVE_BODY_SETTER(setAngularDrag, float, angularDrag)
CITYDRIVE_BODY_SETTER(setUseGravity, bool, useGravity)
CITYDRIVE_BODY_SETTER(setConstraints, int, constraints)
CITYDRIVE_BODY_SETTER(setCenterOfMass, const Vec3&, centerOfMass)
CITYDRIVE_BODY_SETTER(setCollisionDetection, CollisionDetectionMode, collisionDetection)
#undef CITYDRIVE_BODY_SETTER

void Rigidbody::setKinematic(bool on) {
    // Runs only on the change to kinematic. Pending and live velocities are both cleared, so no
    // old motion is left to resume when the body turns dynamic again.
    if (on && !isKinematic) {
        pendingVelocity_ = pendingAngularVelocity_ = Vec3(0);
        if (btRigidBody* b = simulated(*this)) {
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    isKinematic = on;
    if (proxy_) {
        Physics::world().markDirty(*this);
        Physics::world().impl().flush();
    }
}

// Three cases: a live body reports Bullet's value, a proxy without a body reports zero, and no
// proxy at all reports the velocity stored for later.
Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = simulated(*this)) return fromBt(b->getLinearVelocity());
    return proxy_ ? Vec3(0) : pendingVelocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (!accepted(*this, v, "velocity")) return;
    if (!proxy_) {
        if (!isKinematic) pendingVelocity_ = v;
        return;
    }
    btRigidBody* b = simulated(*this);
    if (!b || isKinematic) return;
    // The factor works per axis: with (1, 0, 1), a request for (3, 4, 5) becomes (3, 0, 5).
    b->setLinearVelocity(toBt(v) * b->getLinearFactor());
    // Bullet does not wake a sleeping body when its velocity is set, so without this the new
    // velocity would have no effect until something else woke it.
    b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = simulated(*this)) return fromBt(b->getAngularVelocity());
    return proxy_ ? Vec3(0) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!accepted(*this, w, "angular velocity")) return;
    if (!proxy_) {
        if (!isKinematic) pendingAngularVelocity_ = w;
        return;
    }
    btRigidBody* b = simulated(*this);
    if (!b || isKinematic) return;
    b->setAngularVelocity(toBt(w) * b->getAngularFactor());
    b->activate(true);
}

// Bullet's body origin is the centre of mass itself; without a body the centerOfMass field is
// taken through the object's transform instead.
Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = simulated(*this)) return fromBt(b->getCenterOfMassPosition());
    return transform().transformPoint(centerOfMass);
}

Vec3 Rigidbody::getPointVelocity(const Vec3& worldPoint) const {
    btRigidBody* b = simulated(*this);
    if (!b) return Vec3(0);
    if (isKinematic) {
        const BodyProxy* p = proxy_;
        // A kinematic body with no move under way counts as still, whatever velocity Bullet holds
        // for it.
        if (!p->moving) return Vec3(0);
    }
    // Bullet wants the offset from the centre of mass, not a world point, and adds spin x offset.
    // Moving at (0, 0, 10) and turning at (0, 2, 0), a point 1 m along x gives (0, 0, 8).
    return fromBt(b->getVelocityInLocalPoint(toBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!accepted(*this, force, "force")) return;
    btRigidBody* b = simulated(*this);
    if (!b || isKinematic) return;
    BodyProxy& p = *proxy_;
    // An inverse mass of 0 is Bullet's infinite mass; m becomes 0 then, so the two modes that
    // ignore mass add nothing instead of dividing by zero.
    const float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
    switch (mode) {
    case ForceMode::Force: p.force += force, p.hasForces = true; break;
    // Multiplying by mass cancels the later division: 2 m/s^2 on 1200 kg is stored as 2400 N.
    // Calls add up until the stored force is consumed.
    case ForceMode::Acceleration: p.force += force * m, p.hasForces = true; break;
    case ForceMode::Impulse: b->applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(toBt(force * m)); break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    // Turned by the transform's rotation, not the simulated one; addForce checks the result.
    addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!accepted(*this, force, "force") || !accepted(*this, worldPoint, "force point")) return;
    btRigidBody* b = simulated(*this);
    if (!b || isKinematic) return;
    BodyProxy& p = *proxy_;
    const float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
    // Lever arm from the centre of mass, in world axes, used for the torque and by applyImpulse.
    const Vec3 r = worldPoint - fromBt(b->getCenterOfMassPosition());
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
        const Vec3 f = mode == ForceMode::Force ? force : force * m;
        p.force += f;
        // A push off the centre also turns the body: (0, 0, 100) N at r = (1, 0, 0) adds a torque
        // of (0, -100, 0).
        p.torque += glm::cross(r, f);
        p.hasForces = true;
        break;
    }
    case ForceMode::Impulse: b->applyImpulse(toBt(force), toBt(r)); break;
    case ForceMode::VelocityChange: b->applyImpulse(toBt(force * m), toBt(r)); break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!accepted(*this, torque, "torque")) return;
    btRigidBody* b = simulated(*this);
    if (!b || isKinematic) return;
    BodyProxy& p = *proxy_;
    switch (mode) {
    case ForceMode::Force: p.torque += torque, p.hasForces = true; break;
    // Kept apart from torque because turning it into one would need the inertia tensor, not a
    // single mass factor.
    case ForceMode::Acceleration: p.angularAcceleration += torque, p.hasForces = true; break;
    case ForceMode::Impulse: b->applyTorqueImpulse(toBt(torque)); break;
    case ForceMode::VelocityChange:
        // Added straight to the spin, so inertia plays no part; the angular factor removes locked
        // axes from the added part.
        b->setAngularVelocity(b->getAngularVelocity() + toBt(torque) * b->getAngularFactor());
        break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    addTorque(transform().rotation() * localTorque, mode);
}

Vec3 Rigidbody::position() const {
    // Undoes comOffset to get from the centre of mass back to the object's origin. With an
    // unrotated offset of (0, -0.5, 0), a body at (0, 1, 0) gives (0, 1.5, 0).
    if (btRigidBody* b = simulated(*this)) return fromBt((b->getWorldTransform() * proxy_->comOffset.inverse()).getOrigin());
    return transform().position();
}

Quat Rigidbody::rotation() const {
    // Takes the body's rotation as the object's, which relies on comOffset being a pure
    // translation.
    if (btRigidBody* b = simulated(*this)) return glm::normalize(fromBt(b->getWorldTransform().getRotation()));
    return transform().rotation();
}

void Rigidbody::setPosition(const Vec3& p) { teleport(p, rotation()); }
void Rigidbody::setRotation(const Quat& q) { teleport(position(), q); }

void Rigidbody::teleport(const Vec3& p, const Quat& q) {
    // Both halves are checked before anything is written, so a refused rotation leaves the
    // position untouched too.
    if (!accepted(*this, p, "position") || !accepted(*this, q)) return;
    transform().setPositionAndRotation(p, q);
    btRigidBody* b = simulated(*this);
    if (!b) return;
    BodyProxy& bp = *proxy_;
    const btTransform pose = toBt(p, q) * bp.comOffset;
    b->setWorldTransform(pose);
    // Bullet works out in-between poses and kinematic velocity from this second transform; left at
    // the old pose, the jump would look like fast motion.
    b->setInterpolationWorldTransform(pose);
    // Drops a move still waiting for the step, which would otherwise pull the body away from here.
    bp.moving = false;
    if (!isKinematic) b->activate(true);
    // A body outside the collision world (a posed figure's part) has no broadphase entry.
    if (bp.inWorld) Physics::world().impl().world->updateSingleAabb(b);
    // The parts and wheels move with it; a transform sync picks up the version change.
}

void Rigidbody::movePosition(const Vec3& p) {
    if (!accepted(*this, p, "position")) return;
    btRigidBody* b = simulated(*this);
    if (!b || !isKinematic) {
        setPosition(p);
        return;
    }
    BodyProxy& bp = *proxy_;
    // Only the first move before a step records the start. Later calls adjust the same target, so
    // movePosition and moveRotation combine in either order.
    if (!bp.moving) {
        bp.moveFrom = b->getWorldTransform();
        bp.moveTo = b->getWorldTransform();
    }
    // The target's rotation decides where the centre of mass lies for object position p; only the
    // origin is replaced, keeping a rotation already asked for.
    bp.moveTo.setOrigin((toBt(p, fromBt(bp.moveTo.getRotation())) * bp.comOffset).getOrigin());
    bp.moving = bp.moveWritesBack = true;
}

void Rigidbody::moveRotation(const Quat& q) {
    if (!accepted(*this, q)) return;
    btRigidBody* b = simulated(*this);
    if (!b || !isKinematic) {
        setRotation(q);
        return;
    }
    BodyProxy& bp = *proxy_;
    if (!bp.moving) {
        bp.moveFrom = b->getWorldTransform();
        bp.moveTo = b->getWorldTransform();
    }
    // Recovers the object's target position first, so the turn is about the object's origin and
    // not its centre of mass.
    const Vec3 objectPos = fromBt((bp.moveTo * bp.comOffset.inverse()).getOrigin());
    bp.moveTo = toBt(objectPos, glm::normalize(q)) * bp.comOffset;
    bp.moving = bp.moveWritesBack = true;
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = simulated(*this);
    return b && !isKinematic && !b->isActive();
}

void Rigidbody::sleep() {
    btRigidBody* b = simulated(*this);
    if (!b || isKinematic) return;
    // Cleared before sleeping so that a later wake-up does not resume the old motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = simulated(*this); b && !isKinematic) b->activate(true);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    // Binds scene names directly to the fields, bypassing the setters and their immediate rebuild.
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .field("collisionDetection", &Rigidbody::collisionDetection)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .field("sleepThreshold", &Rigidbody::sleepThreshold)
        .op("WakeUp", &Rigidbody::wakeUp)
        .op("Sleep", &Rigidbody::sleep);
}

} // namespace citydrive
