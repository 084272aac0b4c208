#pragma once
// A joint ties the rigid body of its object (the nearest one on the object or above it) to
// `connectedBody`, or to a fixed point in the world when that is empty. Base of the joint
// kinds: HingeJoint (one axis, an angle range), ConeTwistJoint (a swing cone and a twist range,
// the shoulder and hip of a figure) and FixedJoint (no motion at all).
//
// Frames: `anchor` and `axis` are in the joint's own object space (before scale). Where the
// anchor sits on the connected body is taken the first time the joint is built, from where the
// two bodies are then, and kept from then on: a joint rebuilt later (a body turned kinematic
// and back, a collider added) holds the bodies in the pose they had when they were first
// joined, not the pose they happen to be in.
//
// Breaking: a joint whose constraint force passes `breakForce` (newtons; 0, the default, never)
// in a sub-step breaks for good: `broken()` turns true, it stops acting and logs one line. Disabling the
// component takes the joint out of the world; enabling it puts it back (not a broken one).
// `enableCollision` off (the default) lets the two joined bodies pass through each other, as
// the parts of a figure that overlap at their joints must.
//
// A joint between two kinematic bodies (a posed figure), or a kinematic body and the world, is
// built only once one of them is simulated: until then it has nothing to hold.
#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

class Rigidbody;

namespace physics_detail {
struct JointProxy;
}

// What the physics world builds a joint from (all angles in degrees).
struct JointLimits {
    enum class Kind { Hinge, ConeTwist, Fixed };
    Kind kind = Kind::Hinge;
    bool useLimits = false; // hinge
    float minAngle = 0;     // hinge, about `axis`
    float maxAngle = 0;
    float swingSpan1 = 0; // cone-twist: swing limits about the two axes across `axis`
    float swingSpan2 = 0;
    float twistSpan = 0; // cone-twist: twist limit either way about `axis`
};

class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody; // empty: joined to the world
    Vec3 anchor{0, 0, 0};
    Vec3 axis{1, 0, 0};
    Vec3 secondaryAxis{0, 1, 0}; // fixes the joint frame's turn about `axis`
    float breakForce = 0;        // N; 0: unbreakable
    bool enableCollision = false;

    ~Joint() override;

    bool broken() const { return broken_; }
    // The rigid body this joint moves (the nearest one on its object or above).
    Rigidbody* body() const;
    // World-space anchor on this body and on the connected one (equal while the joint holds).
    Vec3 worldAnchor() const;
    Vec3 connectedWorldAnchor() const;
    // The joint's current angle about `axis` (hinge), degrees; 0 elsewhere.
    float angle() const;

    virtual JointLimits limits() const = 0;

    // Module plumbing.
    physics_detail::JointProxy* proxy() const { return proxy_; }
    void setProxy(physics_detail::JointProxy* p) { proxy_ = p; }
    void markBroken() { broken_ = true; }

    template <class T> static void describeBase(TypeBuilder<T>& t) {
        t.field("connectedBody", static_cast<Ref<Rigidbody> T::*>(&Joint::connectedBody))
            .field("anchor", static_cast<Vec3 T::*>(&Joint::anchor))
            .field("axis", static_cast<Vec3 T::*>(&Joint::axis))
            .field("secondaryAxis", static_cast<Vec3 T::*>(&Joint::secondaryAxis))
            .field("breakForce", static_cast<float T::*>(&Joint::breakForce))
            .field("enableCollision", static_cast<bool T::*>(&Joint::enableCollision));
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    physics_detail::JointProxy* proxy_ = nullptr;
    bool broken_ = false;
};

class HingeJoint : public Joint {
public:
    CITYDRIVE_COMPONENT(HingeJoint);
    bool useLimits = false;
    float minAngle = -45; // degrees about `axis`
    float maxAngle = 45;

    JointLimits limits() const override;
    static void describe(TypeBuilder<HingeJoint>& t);
};

class ConeTwistJoint : public Joint {
public:
    CITYDRIVE_COMPONENT(ConeTwistJoint);
    float swingSpan1 = 45; // degrees, about the axis across `axis` and `secondaryAxis`
    float swingSpan2 = 45; // degrees, about `secondaryAxis`
    float twistSpan = 20;  // degrees either way about `axis`

    JointLimits limits() const override;
    static void describe(TypeBuilder<ConeTwistJoint>& t);
};

class FixedJoint : public Joint {
public:
    CITYDRIVE_COMPONENT(FixedJoint);
    JointLimits limits() const override { return JointLimits{JointLimits::Kind::Fixed}; }
    static void describe(TypeBuilder<FixedJoint>& t) { describeBase(t); }
};

} // namespace citydrive
