#pragma once
// The base of walking characters: a capsule collider on a rigid body whose rotation is frozen,
// that stands on the ground, walks up kerbs of up to `stepOffset`, and lands without sinking.
// It moves from the Animator's root motion (with `useRootMotion` and an animator on the object,
// scaled by `moveSpeedMultiplier`) or from the velocity given to move(); either way only while
// grounded, keeping the vertical speed. In the air it adds (`gravityMultiplier` - 1) x gravity.
//
// Ground: rays down from 0.1 above the feet (the bottom of the capsule), `groundCheckDistance`
// below them, through the centre, and when there is no ground under the centre four points
// around it (standing on an edge), passing through its own colliders; the ground counts when
// its slope is at most `maxSlopeAngle`.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/animation/Animator.h"

namespace citydrive {

class CapsuleCollider;
class Rigidbody;

class CharacterMover : public Component, public AnimatorMoveReceiver {
public:
    CITYDRIVE_COMPONENT(CharacterMover);
    float groundCheckDistance = 0.1f;
    float stepOffset = 0.2f;
    float maxSlopeAngle = 50;
    float gravityMultiplier = 1;
    float moveSpeedMultiplier = 1;
    bool useRootMotion = true;
    Ref<Animator> animator;  // empty: the one on the same object (if any)

    // Desired velocity over the ground (m/s, world space; its vertical part is ignored).
    void move(const Vec3& velocity) { desired_ = Vec3(velocity.x, 0, velocity.z); }
    // Leaves the ground upwards at `upSpeed` (m/s) when grounded; false otherwise.
    bool jump(float upSpeed);

    bool isGrounded() const { return grounded_; }
    Vec3 groundNormal() const { return groundNormal_; }
    // The lowest point of the capsule, world space.
    Vec3 feet() const;
    Rigidbody* body() const;
    CapsuleCollider* capsule() const;
    // Probes the ground now (the physics step does it before moving).
    void checkGround();

    void onAnimatorMove(Animator& a) override;

    static void describe(TypeBuilder<CharacterMover>& t);

protected:
    void awake() override;
    void fixedUpdate() override;

private:
    bool groundRay(const Vec3& origin, float length, Vec3& point, Vec3& normal) const;
    void stepUp(Rigidbody& rb, const Vec3& direction);
    void land(Rigidbody& rb, float dt);
    bool movingByRootMotion() const;

    Vec3 desired_{0, 0, 0};
    Vec3 rootVelocity_{0, 0, 0};
    bool grounded_ = false;
    Vec3 groundNormal_{0, 1, 0};
    float airborneHold_ = 0;  // seconds after a jump before the ground is looked for again
};

} // namespace citydrive
