/*
 * Reads player input and passes it on to a character, and shows or hides sit buttons on contact.
 * Key presses are caught in update, while the move is built and handed over in fixedUpdate; m_Jump
 * carries a jump press from one to the other. Shooting runs directly from update and does not wait
 * for a physics step. The character's object name decides whether it may shoot or show buttons, so
 * renaming the hero turns both off.
 */
#include "game/characters/ThirdPersonUserControl.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/props/GunBullets.h"
#include "game/props/ScaleTiles.h"
#include "packages/input/TouchInput.h"

namespace citydrive {
namespace {
void show(const Ref<GameObject>& button, bool shown) {
    if (GameObject* b = button.get()) b->setActive(shown);
}

// A unit vector, or zero for a vector too short to have a direction (never NaN).
Vec3 normalizedOrZero(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-6f && std::isfinite(len) ? v / len : Vec3(0);
}
} // namespace

bool ThirdPersonUserControl::isHero() const { return gameObject().name() == ThirdPersonCharacter::kHeroName; }

void ThirdPersonUserControl::start() {
    // A character set in the scene wins; otherwise the one on the same object is used.
    if (!m_Character) m_Character = getComponent<ThirdPersonCharacter>();
    if (Camera* c = Camera::main()) m_Cam = &c->gameObject();
    else Log::warning("Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for camera-relative controls.");
}

GameObject* ThirdPersonUserControl::camera() {
    // The main camera changes with the rig that is shown (on foot, car, bikes): the live one.
    if (Camera* c = Camera::main(mainCamera_)) {
        m_Cam = &c->gameObject();
        return m_Cam.get();
    }
    // With no main camera at the moment, the last one found still gives the move its direction.
    return m_Cam.get();
}

void ThirdPersonUserControl::update() {
    // Several frames may pass between two physics steps. Asking only while m_Jump is false keeps a
    // later frame from wiping out a press that has not been used yet.
    if (!m_Jump) m_Jump = TouchInput::getButtonDown("Jump");
    if (isHero() && TouchInput::getKeyDown(KeyCode::M)) Shoot();
}

void ThirdPersonUserControl::Shoot() {
    const Camera* cam = Camera::main(mainCamera_);
    const Vec2 screen = Canvas::screenSize();
    // Rounded down to a whole pixel: a 1281 x 721 screen gives (640, 360).
    const Vec2 centre(std::floor(screen.x / 2), std::floor(screen.y / 2));
    GunBullets* magazine = GunBullets::gunBullet.get();
    // Without a magazine display there is no shot at all: no animation, ray or tile punch.
    if (!magazine) return;
    magazine->RemainBullets();
    ThirdPersonCharacter* character = m_Character.get();
    if (character && character->m_Animator) character->m_Animator->setTrigger("Shoot");
    if (cam) {
        const Ray ray = cam->screenPointToRay(centre, screen);
        RaycastHit hit;
        if (Physics::raycast(ray.origin, ray.direction, Physics::kInfinity, layers::kDefaultRaycastLayers, hit)) {
            GameObject* target = hit.gameObject();
            // Only objects carrying Shootabble are pushed; the nearest hit on something else stops
            // the ray without effect.
            if (target && target->getComponent<Shootabble>()) {
                Rigidbody* rb = target->getComponent<Rigidbody>();
                if (!rb) return;
                // Along the hit point's own direction from the world origin; a hit at the
                // origin has none and pushes nothing.
                rb->addForceAtPosition(normalizedOrZero(hit.point) * kShotForce, hit.point);
            }
        }
    }
    if (ScaleTiles* tiles = ScaleTiles::sT.get()) tiles->DoPunch();
}

void ThirdPersonUserControl::fixedUpdate() {
    const float h = TouchInput::getAxis("Horizontal");
    const float v = TouchInput::getAxis("Vertical");
    const bool crouch = TouchInput::getKey(KeyCode::C);
    if (const GameObject* cam = camera()) {
        const Transform& t = cam->transform();
        // Straight down a camera has no forward on the ground: its up vector shows the way.
        Vec3 flat = normalizedOrZero(t.forward() * Vec3(1, 0, 1));
        // For a camera looking along (0, -1, 0) with up (0, 0, 1), the flattened forward is zero
        // and the move goes along (0, 0, 1).
        if (flat == Vec3(0)) flat = normalizedOrZero(t.up() * Vec3(1, 0, 1));
        m_CamForward = flat;
        m_Move = v * m_CamForward + h * t.right();
    } else {
        m_Move = v * Vec3(0, 0, 1) + h * Vec3(1, 0, 0);
    }
    // Halved before Move caps the length at 1: straight ahead, 1 becomes 0.5, while a full
    // diagonal of about 1.41 becomes 0.71.
    if (TouchInput::getKey(KeyCode::LeftShift)) m_Move *= 0.5f;
    if (ThirdPersonCharacter* c = m_Character.get()) c->Move(m_Move, crouch, m_Jump);
    // Cleared even if the character could not jump, so a press in mid-air is not saved for the
    // landing.
    m_Jump = false;
}

// Enter and exit share this path, so the log line is written at both ends of a touch; only `shown`
// differs.
void ThirdPersonUserControl::solidContact(const Collision& c, bool shown) {
    // The body's object comes first, so touching a collider on a child part is judged by the tag
    // of the whole vehicle.
    const GameObject* other = c.rigidbody ? &c.rigidbody->gameObject() : c.gameObject;
    if (!other) return;
    if (other->compareTag("car")) {
        Log::info("This Is cAR");
        if (isHero()) show(playerSitButton, shown);
    }
    if (other->compareTag("Bike")) {
        Log::info("This Is Bike");
        if (isHero()) show(playerSitButton, shown);
    }
}

// Here the tag is read from the trigger collider itself, not from a body it belongs to, so the
// trigger needs its own tag.
void ThirdPersonUserControl::triggerContact(const Collider& other, bool shown) {
    if (other.compareTag("Bike")) {
        Log::info("This Is Bike");
        if (isHero()) show(playerSitBikeButton, shown);
    }
    if (other.compareTag("bicycle")) {
        Log::info("This Is bicyle");
        if (isHero()) show(playerSitBiCycleButton, shown);
    }
}

void ThirdPersonUserControl::onCollisionEnter(const Collision& c) { solidContact(c, true); }
void ThirdPersonUserControl::onCollisionExit(const Collision& c) { solidContact(c, false); }
void ThirdPersonUserControl::onTriggerEnter(Collider& other) { triggerContact(other, true); }
void ThirdPersonUserControl::onTriggerExit(Collider& other) { triggerContact(other, false); }

void ThirdPersonUserControl::describe(TypeBuilder<ThirdPersonUserControl>& t) {
    using T = ThirdPersonUserControl;
    // The working values m_CamForward, m_Move and m_Jump are registered too, although fixedUpdate
    // rewrites m_Move and m_Jump on each step.
    t.field("m_Character", &T::m_Character)
        .field("m_Cam", &T::m_Cam)
        .field("m_CamForward", &T::m_CamForward)
        .field("m_Move", &T::m_Move)
        .field("m_Jump", &T::m_Jump)
        .field("playerSitButton", &T::playerSitButton)
        .field("playerSitBikeButton", &T::playerSitBikeButton)
        .field("playerSitBiCycleButton", &T::playerSitBiCycleButton);
}

} // namespace citydrive
