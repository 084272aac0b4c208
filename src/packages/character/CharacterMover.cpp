/*
 * Moves a character capsule by setting its rigid body's velocity once per physics step. The step
 * counts down the hold after a jump, probes the ground, steers and tries a step-up when standing
 * or adds extra gravity when not, and finally limits the fall. The horizontal velocity was stored
 * earlier, by the animator callback or by move(), and stays in force until replaced. The ground
 * probe has to come before the steering, since its result picks the branch.
 */
#include "packages/character/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace citydrive {

namespace {
// Probes start this far above the feet, inside the capsule.
constexpr float kProbeLift = 0.1f;
// In seconds. Without it the probe, which reaches below the feet, would find the ground again in
// the first steps of a jump and cancel the airborne state.
constexpr float kJumpGroundHold = 0.15f;
} // namespace

void CharacterMover::awake() {
    // Or-ed in, so constraints already set on the body stay.
    if (Rigidbody* rb = body()) rb->setConstraints(rb->constraints | RigidbodyConstraints::FreezeRotation);
    if (!animator) animator = getComponent<Animator>();
}

Rigidbody* CharacterMover::body() const { return getComponent<Rigidbody>(); }
CapsuleCollider* CharacterMover::capsule() const { return getComponent<CapsuleCollider>(); }

// A capsule with centre y 1 and height 2 puts the feet at the object's origin, which is also the
// answer without a capsule.
Vec3 CharacterMover::feet() const {
    const CapsuleCollider* c = capsule();
    const Vec3 local = c ? c->center - Vec3(0, c->height * 0.5f, 0) : Vec3(0);
    return transform().transformPoint(local);
}

// Gives the first hit that is not the character's own; point and normal are written only when it
// returns true.
bool CharacterMover::groundRay(const Vec3& origin, float length, Vec3& point, Vec3& normal) const {
    const Rigidbody* own = body();
    // Its own capsule is passed through untested (the probes start inside it).
    for (const RaycastHit& hit : Physics::raycastAll(origin, Vec3(0, -1, 0), length, layers::kDefaultRaycastLayers,
                                                     QueryTriggerInteraction::Ignore, own)) {
        if (own && hit.rigidbody == own) continue;
        if (hit.gameObject() == &gameObject()) continue;
        point = hit.point;
        normal = hit.normal;
        return true;
    }
    return false;
}

void CharacterMover::checkGround() {
    grounded_ = false;
    groundNormal_ = Vec3(0, 1, 0);
    // During the hold the character counts as airborne, with the normal already reset to straight
    // up.
    if (airborneHold_ > 0) return;
    const CapsuleCollider* c = capsule();
    const float r = c ? c->radius * 0.7f : 0.2f;
    const Vec3 base = feet() + Vec3(0, kProbeLift, 0);
    const Vec3 offsets[] = {{0, 0, 0}, {r, 0, 0}, {-r, 0, 0}, {0, 0, r}, {0, 0, -r}};
    // The y of a unit normal is the cosine of the slope: at 50 degrees the limit is about 0.64, so
    // a normal with y 0.7 carries and one with 0.6 does not. The clamp keeps the limit above 0,
    // which rules out walls.
    const float minUp = std::cos(std::clamp(maxSlopeAngle, 0.0f, 89.0f) * math::kDeg2Rad);
    float best = -1e9f;
    for (const Vec3& o : offsets) {
        // Compares addresses, so the loop has to go by reference; a copied offset would never
        // match.
        const bool middle = &o == &offsets[0];
        Vec3 p, n;
        if (!groundRay(base + o, kProbeLift + groundCheckDistance, p, n) || n.y < minUp) continue;
        // The highest ground under the capsule carries it.
        if (p.y > best) {
            best = p.y;
            groundNormal_ = n;
            grounded_ = true;
        }
        // Ground under the middle is enough to stand on: the other probes are for standing on
        // an edge (the middle over a drop), and higher ground beside is the step-up's to find.
        if (middle) return;
    }
}

bool CharacterMover::movingByRootMotion() const {
    return useRootMotion && animator && animator->isActiveAndEnabled();
}

// May run at another rate than physics, so the velocity is only stored for fixedUpdate(), while
// the turn goes straight to the transform. A frame without time keeps the last velocity.
void CharacterMover::onAnimatorMove(Animator& a) {
    const float dt = a.frameDeltaTime();
    if (!movingByRootMotion() || dt <= 0) return;
    rootVelocity_ = a.velocity() * moveSpeedMultiplier;
    if (grounded_ && a.angularSpeed() != 0)
        transform().setRotation(glm::normalize(a.deltaRotation() * transform().rotation()));
}

bool CharacterMover::jump(float upSpeed) {
    Rigidbody* rb = body();
    if (!rb || !grounded_) return false;
    Vec3 v = rb->velocity();
    v.y = upSpeed;
    rb->setVelocity(v);
    // Cleared at once, so a second call before the next step returns false.
    grounded_ = false;
    airborneHold_ = kJumpGroundHold;
    return true;
}

// Expects a horizontal unit direction. With radius 0.3 and stepOffset 0.2, a ray 0.25 above the
// feet must be clear for 0.45 ahead; then a ray down, 0.35 ahead, looks for the step. Ground found
// 0.15 up lifts the body by 0.16.
void CharacterMover::stepUp(Rigidbody& rb, const Vec3& direction) {
    const CapsuleCollider* c = capsule();
    const float radius = c ? c->radius : 0.3f;
    const Vec3 foot = feet();
    const Vec3 over = foot + Vec3(0, stepOffset + 0.05f, 0);
    // Room above the step for the body to move on.
    for (const RaycastHit& h : Physics::raycastAll(over, direction, radius + 0.15f, layers::kDefaultRaycastLayers,
                                                   QueryTriggerInteraction::Ignore, &rb))
        if (h.rigidbody != &rb && h.gameObject() != &gameObject()) return;
    Vec3 p, n;
    if (!groundRay(over + direction * (radius + 0.05f), stepOffset + 0.05f, p, n)) return;
    const float rise = p.y - foot.y;
    const float minUp = std::cos(std::clamp(maxSlopeAngle, 0.0f, 89.0f) * math::kDeg2Rad);
    // Rises up to 0.02 are left alone, so level ground does not lift the body at every step.
    if (rise <= 0.02f || rise > stepOffset || n.y < minUp) return;
    transform().setPosition(transform().position() + Vec3(0, rise + 0.01f, 0));
    Vec3 v = rb.velocity();
    v.y = std::max(0.0f, v.y);
    rb.setVelocity(v);
}

void CharacterMover::fixedUpdate() {
    Rigidbody* rb = body();
    if (!rb) return;
    const float dt = Time::fixedDeltaTime();
    airborneHold_ = std::max(0.0f, airborneHold_ - dt);
    checkGround();
    if (grounded_) {
        Vec3 wanted = movingByRootMotion() ? rootVelocity_ : desired_;
        wanted.y = 0;
        rb->setVelocity(Vec3(wanted.x, rb->velocity().y, wanted.z));
        const float speed = glm::length(wanted);
        // The speed threshold also keeps the division away from zero.
        if (speed > 0.05f && !rb->isKinematic) stepUp(*rb, wanted / speed);
    } else if (gravityMultiplier != 1) {
        // Only the difference from normal gravity is added: a multiplier of 2 adds one more
        // gravity, one below 1 pushes upwards.
        rb->addForce(Physics::gravity() * ((gravityMultiplier - 1) * dt), ForceMode::VelocityChange);
    }
    land(*rb, dt);
}

void CharacterMover::land(Rigidbody& rb, float dt) {
    // Falling fast, the capsule would sink into the ground for a step before the contact
    // pushes it out: arrive on the ground instead.
    Vec3 v = rb.velocity();
    if (v.y >= 0) return;
    const float travel = -v.y * dt;
    Vec3 p, n;
    if (!groundRay(feet() + Vec3(0, kProbeLift, 0), kProbeLift + travel, p, n)) return;
    const float gap = std::max(0.0f, feet().y - p.y);
    // Also returns when dt is 0, since travel is then 0, so the division below is not reached.
    if (gap >= travel) return;
    // Falling at 10 m/s with a step of 0.02 s covers 0.2; with ground 0.05 below, the speed
    // becomes 2.5 m/s, which covers just that gap.
    v.y = -gap / dt;
    rb.setVelocity(v);
}

void CharacterMover::describe(TypeBuilder<CharacterMover>& t) {
    t.field("groundCheckDistance", &CharacterMover::groundCheckDistance)
        .field("stepOffset", &CharacterMover::stepOffset)
        .field("maxSlopeAngle", &CharacterMover::maxSlopeAngle)
        .field("gravityMultiplier", &CharacterMover::gravityMultiplier)
        .field("moveSpeedMultiplier", &CharacterMover::moveSpeedMultiplier)
        .field("useRootMotion", &CharacterMover::useRootMotion)
        .field("animator", &CharacterMover::animator);
}

} // namespace citydrive
