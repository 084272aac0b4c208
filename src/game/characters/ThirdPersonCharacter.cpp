/*
 * Turns a world-space move into heading, jump, crouch and animator state. Move reads the mover's
 * ground probe, turns the body and takes the grounded or the airborne branch; capsule and animator
 * come last, so they see a jump begun in the same call. The m_ fields hold both settings and
 * results, and fixedUpdate hands the current probe length and speed multiplier to the mover. start
 * has to run before Move, since it saves the standing capsule size and the falling probe length
 * that later steps restore.
 */
#include "game/characters/ThirdPersonCharacter.h"

#include <charconv>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace citydrive {
namespace {
constexpr float kHalf = 0.5f;
constexpr float kDampTime = 0.1f;
// The probe while rising after a jump: just off the feet, so the take-off does not count as
// landing.
constexpr float kRisingProbe = 0.01f;
constexpr float kJumpProbe = 0.1f;
constexpr const char* kGroundedState = "Grounded";

// "Jump" followed by the speed in the shortest form that reads back the same.
std::string jumpLine(float v) {
    // The shortest form of a float fits easily in 32 characters; 11.5 gives "Jump11.5". On an
    // error the number is left out.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return "Jump" + std::string(buf, ec == std::errc() ? end : buf);
}

// Dividing by the squared length lets n be of any length: v (0, 0, 1) with n (0, 1, 1) gives (0,
// -0.5, 0.5). A zero or NaN normal leaves v as it is.
Vec3 projectOnPlane(const Vec3& v, const Vec3& n) {
    const float len2 = glm::dot(n, n);
    if (!(len2 > 0)) return v;
    return v - n * (glm::dot(v, n) / len2);
}
} // namespace

void ThirdPersonCharacter::start() {
    // The mover reads its own fields; the character's are the ones the scene sets.
    groundCheckDistance = m_GroundCheckDistance;
    gravityMultiplier = 1;  // extra gravity is added here, in airborneMovement
    moveSpeedMultiplier = m_MoveSpeedMultiplier;
    if (m_Animator) animator = m_Animator.get();
    // Jumping and airborne steps overwrite m_GroundCheckDistance, so the scene's value is kept
    // here for the fall.
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
    // Added to the constraints already set, so physics cannot tip the character over; turn()
    // changes the heading through the transform instead.
    if (Rigidbody* rb = body()) rb->setConstraints(rb->constraints | RigidbodyConstraints::FreezeRotation);
    m_Rigidbody = body();
    m_Capsule = capsule();
    if (const CapsuleCollider* c = capsule()) {
        // The standing size has to be read before any crouch halves it, because standing up writes
        // these values back.
        m_CapsuleHeight = c->height;
        m_CapsuleCenter = c->center;
    }
}

void ThirdPersonCharacter::fixedUpdate() {
    // Copied every step because Move changes the probe length during a jump; the mover must have
    // it before its own step runs.
    groundCheckDistance = m_GroundCheckDistance;
    moveSpeedMultiplier = m_MoveSpeedMultiplier;
    CharacterMover::fixedUpdate();
}

void ThirdPersonCharacter::Move(Vec3 move, bool crouch, bool jump) {
    const float len = glm::length(move);
    if (len > 1) move /= len;
    // Checked after the division, which turns an infinite component into NaN. One bad input then
    // means no move instead of a broken rotation.
    if (!std::isfinite(move.x) || !std::isfinite(move.y) || !std::isfinite(move.z)) move = Vec3(0);
    Vec3 local = transform().inverseTransformDirection(move);
    // The mover probed the ground at the start of this physics step.
    m_IsGrounded = isGrounded();
    m_GroundNormal = groundNormal();
    local = projectOnPlane(local, m_GroundNormal);
    // Radians, 0 straight ahead and positive towards local +x: (1, 0, 1) gives about 0.785. The
    // zero case is explicit because atan2(0, -0) is pi, which would turn a standing character
    // around.
    m_TurnAmount = (local.x == 0 && local.z == 0) ? 0.0f : std::atan2(local.x, local.z);
    m_ForwardAmount = local.z;
    turn();
    if (m_IsGrounded) groundedMovement(crouch, jump);
    else airborneMovement();
    // The cached sweep is valid for one Move only, as the body may have moved since the last one.
    headroomChecked_ = false;
    scaleCapsuleForCrouching(crouch);
    preventStandingInLowHeadroom();
    updateAnimator(move);
}

void ThirdPersonCharacter::turn() {
    // Halfway forward (0.5) with the default speeds gives 270. That is multiplied by the angle in
    // radians, so the turn slows as the character comes to face its move.
    const float speed = math::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    const float degrees = m_TurnAmount * speed * Time::deltaTime();
    // Normalising stops rounding errors from building up over many small turns.
    if (degrees != 0) transform().setRotation(glm::normalize(math::angleAxis(degrees, Vec3(0, 1, 0)) * transform().rotation()));
}

// Without an animator there is no jump, as the state test cannot pass.
void ThirdPersonCharacter::groundedMovement(bool crouch, bool jump) {
    const Animator* a = m_Animator.get();
    if (!jump || crouch || !a || !a->isInState(kGroundedState)) return;
    // If the mover refuses the jump, neither the sound plays nor the grounded state changes.
    if (!CharacterMover::jump(m_JumpPower)) return;
    playJumpSound();
    // Cleared at once so that updateAnimator reports the take-off in this same Move.
    m_IsGrounded = false;
    m_GroundCheckDistance = kJumpProbe;
}

// The object's name picks the sound; under another name the jump is silent.
void ThirdPersonCharacter::playJumpSound() {
    const std::string& n = gameObject().name();
    if (n == kHeroName) {
        if (CorvanSound* s = mTS.get()) s->PlayJumpSound();
    } else if (n == kDogName) {
        if (PeskoDogSound* s = peskoDogSound.get()) s->PlayJumpSound();
    }
}

void ThirdPersonCharacter::airborneMovement() {
    if (Rigidbody* rb = body()) {
        // The body's own gravity already counts once, so only the rest is added: a multiplier of 2
        // adds one more gravity. Bodies that are kinematic or without gravity get nothing.
        if (!rb->isKinematic && rb->useGravity)
            rb->addForce(Physics::gravity() * (m_GravityMultiplier - 1), ForceMode::Acceleration);
        // A vertical speed of exactly 0, at the top of the jump, still uses the short probe.
        m_GroundCheckDistance = rb->velocity().y < 0 ? m_OrigGroundCheckDistance : kRisingProbe;
    }
}

bool ThirdPersonCharacter::headroomBlocked() {
    // Standing up and staying crouched under a low ceiling ask the same question in one step,
    // from the same place: the sweep is made once.
    if (headroomChecked_) return headroomBlocked_;
    headroomChecked_ = true;
    headroomBlocked_ = false;
    const CapsuleCollider* c = capsule();
    const Rigidbody* rb = body();
    if (!c || !rb) return false;
    // For a capsule of radius 0.3 and height 1.6, r is 0.15: the sphere's centre starts 0.15 above
    // the body's position and travels 1.45, ending at 1.6. Triggers and the character's own body
    // are ignored.
    const float r = c->radius * kHalf;
    RaycastHit hit;
    headroomBlocked_ = Physics::sphereCast(rb->position() + Vec3(0, r, 0), r, Vec3(0, 1, 0), m_CapsuleHeight - r,
                                           layers::kAllLayers, hit, QueryTriggerInteraction::Ignore, rb);
    return headroomBlocked_;
}

void ThirdPersonCharacter::scaleCapsuleForCrouching(bool crouch) {
    CapsuleCollider* c = capsule();
    if (!c) return;
    if (m_IsGrounded && crouch) {
        // Without this return, holding crouch would halve the capsule again on each step.
        if (m_Crouching) return;
        c->setHeight(c->height / 2);
        c->setCenter(c->center / 2.0f);
        m_Crouching = true;
        return;
    }
    if (headroomBlocked()) {
        m_Crouching = true;
        return;
    }
    c->setHeight(m_CapsuleHeight);
    c->setCenter(m_CapsuleCenter);
    m_Crouching = false;
}

void ThirdPersonCharacter::preventStandingInLowHeadroom() {
    // Reuses the sweep made while scaling the capsule, if there was one in this Move.
    if (!m_Crouching && headroomBlocked()) m_Crouching = true;
}

void ThirdPersonCharacter::updateAnimator(const Vec3& move) {
    Animator* a = m_Animator.get();
    if (!a) return;
    const float dt = Time::deltaTime();
    a->setFloat("Forward", m_ForwardAmount, kDampTime, dt);
    a->setFloat("Turn", m_TurnAmount, kDampTime, dt);
    a->setBool("Crouch", m_Crouching);
    a->setBool("OnGround", m_IsGrounded);
    if (!m_IsGrounded) {
        const float up = body() ? body()->velocity().y : 0.0f;
        a->setFloat("Jump", up);
        Log::info(jumpLine(up));
    }
    if (Input::getKeyDown(KeyCode::L)) a->setBool("Punch", true);
    if (m_IsGrounded) {
        // Only the fraction of the run cycle counts: time 2.5 plus offset 0.2 leaves 0.7, in the
        // second half, so a forward amount of 0.8 gives -0.8.
        const float t = a->currentState(0).normalizedTime + m_RunCycleLegOffset;
        const float runCycle = static_cast<float>(t - std::floor(t));
        a->setFloat("JumpLeg", (runCycle < kHalf ? 1.0f : -1.0f) * m_ForwardAmount);
    }
    // The multiplier applies only while walking; standing and airborne animations play at normal
    // speed.
    a->speed = (m_IsGrounded && glm::length(move) > 0) ? m_AnimSpeedMultiplier : 1.0f;
}

// "Punch" is a bool, so it stays set until CharacterPunchOff clears it.
void ThirdPersonCharacter::CharacterPunch() {
    if (Animator* a = m_Animator.get()) a->setBool("Punch", true);
}
void ThirdPersonCharacter::CharacterPunchOff() {
    if (Animator* a = m_Animator.get()) a->setBool("Punch", false);
}
void ThirdPersonCharacter::CharacterShoot() {
    if (Animator* a = m_Animator.get()) a->setTrigger("Shoot");
}
// Fires a second trigger, "ShootB"; it does not reset "Shoot".
void ThirdPersonCharacter::CharacterShootOff() {
    if (Animator* a = m_Animator.get()) a->setTrigger("ShootB");
}

void ThirdPersonCharacter::describe(TypeBuilder<ThirdPersonCharacter>& t) {
    using T = ThirdPersonCharacter;
    // Results of Move are registered beside the settings. The casts on stepOffset and
    // maxSlopeAngle turn pointers to the mover's members into pointers to members of this class.
    t.field("m_MovingTurnSpeed", &T::m_MovingTurnSpeed)
        .field("m_StationaryTurnSpeed", &T::m_StationaryTurnSpeed)
        .field("m_JumpPower", &T::m_JumpPower)
        .field("m_GravityMultiplier", &T::m_GravityMultiplier)
        .field("m_RunCycleLegOffset", &T::m_RunCycleLegOffset)
        .field("m_MoveSpeedMultiplier", &T::m_MoveSpeedMultiplier)
        .field("m_AnimSpeedMultiplier", &T::m_AnimSpeedMultiplier)
        .field("m_GroundCheckDistance", &T::m_GroundCheckDistance)
        .field("m_Animator", &T::m_Animator)
        .field("mTS", &T::mTS)
        .field("peskoDogSound", &T::peskoDogSound)
        .field("dogHead", &T::dogHead)
        .field("m_Rigidbody", &T::m_Rigidbody)
        .field("m_Capsule", &T::m_Capsule)
        .field("m_IsGrounded", &T::m_IsGrounded)
        .field("m_OrigGroundCheckDistance", &T::m_OrigGroundCheckDistance)
        .field("m_TurnAmount", &T::m_TurnAmount)
        .field("m_ForwardAmount", &T::m_ForwardAmount)
        .field("m_GroundNormal", &T::m_GroundNormal)
        .field("m_CapsuleHeight", &T::m_CapsuleHeight)
        .field("m_CapsuleCenter", &T::m_CapsuleCenter)
        .field("m_Crouching", &T::m_Crouching)
        .field("stepOffset", static_cast<float T::*>(&CharacterMover::stepOffset))
        .field("maxSlopeAngle", static_cast<float T::*>(&CharacterMover::maxSlopeAngle))
        .op("CharacterPunch", &T::CharacterPunch)
        .op("CharacterPunchOff", &T::CharacterPunchOff)
        .op("CharacterShoot", &T::CharacterShoot)
        .op("CharacterShootOff", &T::CharacterShootOff);
}

} // namespace citydrive
