// The physics world's joints: Bullet constraints between the bodies of registered joints.
// A constraint points at two Bullet bodies, and a body is rebuilt (a new Bullet object) when
// its settings change, so a joint is taken out before either body goes and built again, from
// the frames it first took, once both are back.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace citydrive {

using namespace physics_detail;

namespace {
btTransform poseOf(const Transform& t) { return toBt(t.position(), t.rotation()); }

Vec3 unitOr(const Vec3& v, const Vec3& fallback) {
    const float l = glm::length(v);
    return l > 1e-6f && std::isfinite(l) ? v / l : fallback;
}

// The joint frame in world space. Cone-twist and fixed joints twist about the frame's X axis,
// hinges turn about its Z axis: `axis` becomes that axis, `secondaryAxis` the next one.
btTransform jointFrame(const Joint& j, bool hinge) {
    const Transform& t = j.transform();
    const Quat r = t.rotation();
    const Vec3 a = unitOr(r * j.axis, Vec3(1, 0, 0));
    Vec3 s = r * j.secondaryAxis;
    s -= a * glm::dot(s, a);
    s = unitOr(s, std::abs(a.y) < 0.9f ? glm::normalize(glm::cross(a, Vec3(0, 1, 0))) : Vec3(1, 0, 0));
    const Vec3 c = glm::cross(a, s);
    btMatrix3x3 basis;
    if (hinge) // columns X = s, Y = axis x s, Z = axis
        basis.setValue(s.x, c.x, a.x, s.y, c.y, a.y, s.z, c.z, a.z);
    else // columns X = axis, Y = s, Z = axis x s
        basis.setValue(a.x, s.x, c.x, a.y, s.y, c.y, a.z, s.z, c.z);
    return btTransform(basis, toBt(t.transformPoint(j.anchor)));
}

btScalar rad(float degrees) { return static_cast<btScalar>(degrees * math::kDeg2Rad); }
} // namespace

void PhysicsWorld::Impl::removeConstraint(JointProxy& j) {
    if (j.constraint && world) world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.builtA = j.builtB = nullptr;
}

void PhysicsWorld::Impl::dropJointsOf(const btRigidBody* body) {
    for (auto& j : joints)
        if (j->constraint && (j->builtA == body || j->builtB == body)) {
            removeConstraint(*j);
            j->dirty = jointsDirty = true;
        }
}

void PhysicsWorld::Impl::buildJoint(JointProxy& j) {
    removeConstraint(j);
    Joint& joint = *j.joint;
    j.dirty = false;
    if (joint.broken()) return;
    Rigidbody* rbA = joint.body();
    Rigidbody* rbB = joint.connectedBody.get();
    BodyProxy* a = rbA ? rbA->proxy() : nullptr;
    BodyProxy* b = rbB ? rbB->proxy() : nullptr;
    // Waits (dirty) until its bodies are in the world; they mark it again when they come.
    if (!a || !a->body || (rbB && (!b || !b->body))) {
        j.dirty = true;
        return;
    }
    if (a == b) {
        Log::warning("joint on " + joint.gameObject().path() + " connects its body to itself; it does nothing");
        return;
    }
    const JointLimits limits = joint.limits();
    const bool hinge = limits.kind == JointLimits::Kind::Hinge;
    const btTransform world0 = jointFrame(joint, hinge);
    if (!j.hasConnectedFrame) {
        j.connectedFrame = rbB ? poseOf(rbB->transform()).inverse() * world0 : world0;
        j.hasConnectedFrame = true;
        j.toBody = rbB != nullptr;
    }
    // The connected body is gone (destroyed): the joint holds nothing rather than pin its body
    // to the world at a frame that was the other body's.
    if (j.toBody && !rbB) return;
    // Between two posed (kinematic) bodies, or a posed one and the world, a joint has nothing to
    // do: it waits until one of them is simulated (that body's rebuild marks it again).
    if (a->kinematic() && (!b || b->kinematic())) {
        j.dirty = true;
        return;
    }
    // A posed body's Bullet pose is only kept up to date when read.
    if (a->posed) refreshPosed(*a);
    if (b && b->posed) refreshPosed(*b);
    btRigidBody& bodyA = *a->body;
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    const btTransform frameA = bodyA.getWorldTransform().inverse() * world0;
    const btTransform frameB = b ? b->comOffset.inverse() * j.connectedFrame : j.connectedFrame;

    std::unique_ptr<btTypedConstraint> c;
    switch (limits.kind) {
    case JointLimits::Kind::Hinge: {
        auto h = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB);
        if (limits.useLimits)
            h->setLimit(rad(std::min(limits.minAngle, limits.maxAngle)),
                        rad(std::max(limits.minAngle, limits.maxAngle)));
        c = std::move(h);
        break;
    }
    case JointLimits::Kind::ConeTwist: {
        auto ct = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
        ct->setLimit(rad(std::max(0.0f, limits.swingSpan1)), rad(std::max(0.0f, limits.swingSpan2)),
                     rad(std::max(0.0f, limits.twistSpan)));
        c = std::move(ct);
        break;
    }
    case JointLimits::Kind::Fixed:
        c = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
        break;
    }
    if (joint.breakForce > 0 && std::isfinite(joint.breakForce)) {
        // Bullet compares the impulse of one sub-step.
        const float h = Time::kFixedStep / static_cast<float>(PhysicsWorld::kSubSteps);
        c->setBreakingImpulseThreshold(joint.breakForce * h);
    }
    world->addConstraint(c.get(), !joint.enableCollision);
    bodyA.activate(true);
    if (b) bodyB.activate(true);
    j.builtA = &bodyA;
    j.builtB = b ? &bodyB : nullptr;
    j.constraint = std::move(c);
}

void PhysicsWorld::Impl::checkBrokenJoints() {
    for (auto& j : joints) {
        if (!j->constraint || j->constraint->isEnabled()) continue;
        Joint& joint = *j->joint;
        joint.markBroken();
        Log::info(fmt::format("joint on {} broke (break force {} N)", joint.gameObject().path(), joint.breakForce));
        removeConstraint(*j);
    }
}

void PhysicsWorld::add(Joint& joint) {
    if (joint.proxy()) return;
    impl_->rebuildIfEmpty();
    auto p = std::make_unique<JointProxy>();
    p->joint = &joint;
    p->serial = impl_->nextSerial++;
    joint.setProxy(p.get());
    impl_->joints.push_back(std::move(p));
    impl_->used = true;
    impl_->jointsDirty = true;
}

void PhysicsWorld::remove(Joint& joint) {
    JointProxy* p = joint.proxy();
    if (!p) return;
    joint.setProxy(nullptr);
    impl_->removeConstraint(*p);
    auto& v = impl_->joints;
    v.erase(std::remove_if(v.begin(), v.end(), [p](const auto& up) { return up.get() == p; }), v.end());
    impl_->rebuildIfEmpty();
}

// ---------------------------------------------------------------------------------------------
// The component

Joint::~Joint() {
    if (proxy_) Physics::world().remove(*this);
}

void Joint::onEnable() { Physics::world().add(*this); }
void Joint::onDisable() { Physics::world().remove(*this); }

Rigidbody* Joint::body() const { return gameObject().getComponentInParent<Rigidbody>(); }

Vec3 Joint::worldAnchor() const { return transform().transformPoint(anchor); }

Vec3 Joint::connectedWorldAnchor() const {
    if (!proxy_ || !proxy_->hasConnectedFrame) return worldAnchor();
    const Rigidbody* rb = connectedBody.get();
    const btTransform at = rb ? poseOf(rb->transform()) * proxy_->connectedFrame : proxy_->connectedFrame;
    return fromBt(at.getOrigin());
}

float Joint::angle() const {
    if (!proxy_ || !proxy_->constraint) return 0;
    if (auto* h = dynamic_cast<btHingeConstraint*>(proxy_->constraint.get()))
        return static_cast<float>(h->getHingeAngle()) * math::kRad2Deg;
    return 0;
}

JointLimits HingeJoint::limits() const {
    return {.kind = JointLimits::Kind::Hinge, .useLimits = useLimits, .minAngle = minAngle, .maxAngle = maxAngle};
}

void HingeJoint::describe(TypeBuilder<HingeJoint>& t) {
    describeBase(t);
    t.field("useLimits", &HingeJoint::useLimits)
        .field("minAngle", &HingeJoint::minAngle)
        .field("maxAngle", &HingeJoint::maxAngle);
}

JointLimits ConeTwistJoint::limits() const {
    return {.kind = JointLimits::Kind::ConeTwist, .swingSpan1 = swingSpan1, .swingSpan2 = swingSpan2,
            .twistSpan = twistSpan};
}

void ConeTwistJoint::describe(TypeBuilder<ConeTwistJoint>& t) {
    describeBase(t);
    t.field("swingSpan1", &ConeTwistJoint::swingSpan1)
        .field("swingSpan2", &ConeTwistJoint::swingSpan2)
        .field("twistSpan", &ConeTwistJoint::twistSpan);
}

} // namespace citydrive
