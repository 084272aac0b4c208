#pragma once
// The on-foot locomotion of the hero and the dog, on the character mover: Move() takes a
// world-space move (length up to 1), turns the character towards it (from
// `m_StationaryTurnSpeed` standing to `m_MovingTurnSpeed` moving, degrees a second), sets the
// animator's "Forward", "Turn" (damped over 0.1 s), "Crouch", "OnGround", "Jump" (airborne:
// the vertical speed, also logged as "Jump<speed>"), "JumpLeg" (the leg that leads the next
// jump, from the run cycle) and "Punch" (key L), and lets the animator's root motion move the
// body while grounded (the mover's step).
//
// A jump starts only when asked for, not crouching, grounded and with the animator's base
// layer in "Grounded": the body leaves at `m_JumpPower` upwards and the character's own jump
// sound plays (the hero's CorvanSound on "ThirdPersonControllerOwn", the dog's PeskoDogSound
// on "ThirdPersonControllerDog"). In the air the ground probe is 0.01 long while rising and
// `m_OrigGroundCheckDistance` while falling, and gravity is `m_GravityMultiplier` times.
//
// Crouching halves the capsule's height and centre once; standing up first sweeps a sphere of
// half the capsule radius upwards over the standing height and stays crouched under low
// headroom.
#include "game/characters/CharacterSounds.h"
#include "packages/character/CharacterMover.h"

namespace citydrive {

class CapsuleCollider;
class Rigidbody;

class ThirdPersonCharacter : public CharacterMover {
public:
    CITYDRIVE_COMPONENT(ThirdPersonCharacter);
    float m_MovingTurnSpeed = 360;
    float m_StationaryTurnSpeed = 180;
    float m_JumpPower = 12;
    float m_GravityMultiplier = 2;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1;
    float m_AnimSpeedMultiplier = 1;
    float m_GroundCheckDistance = 0.1f;
    Ref<Animator> m_Animator;
    Ref<CorvanSound> mTS;
    Ref<PeskoDogSound> peskoDogSound;
    Ref<GameObject> dogHead;
    Ref<Rigidbody> m_Rigidbody;        // its own, taken at scene start
    Ref<CapsuleCollider> m_Capsule;    // its own, taken at scene start

    // The state the last Move() left (read by tests and the scene's tools).
    bool m_IsGrounded = false;
    float m_OrigGroundCheckDistance = 0.1f;
    float m_TurnAmount = 0;
    float m_ForwardAmount = 0;
    Vec3 m_GroundNormal{0, 1, 0};
    float m_CapsuleHeight = 2;
    Vec3 m_CapsuleCenter{0, 1, 0};
    bool m_Crouching = false;

    static constexpr const char* kHeroName = "ThirdPersonControllerOwn";
    static constexpr const char* kDogName = "ThirdPersonControllerDog";

    void Move(Vec3 move, bool crouch, bool jump);

    void CharacterPunch();
    void CharacterPunchOff();
    void CharacterShoot();
    void CharacterShootOff();

    static void describe(TypeBuilder<ThirdPersonCharacter>& t);

protected:
    void start() override;
    void fixedUpdate() override;

private:
    void turn();
    void groundedMovement(bool crouch, bool jump);
    void airborneMovement();
    void scaleCapsuleForCrouching(bool crouch);
    void preventStandingInLowHeadroom();
    bool headroomBlocked();
    void updateAnimator(const Vec3& move);
    void playJumpSound();

    bool headroomChecked_ = false;
    bool headroomBlocked_ = false;
};

} // namespace citydrive
