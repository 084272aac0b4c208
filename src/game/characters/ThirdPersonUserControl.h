#pragma once
// The player's on-foot control of a character (the hero or the dog): every physics step it
// turns the touch-input axes "Horizontal" and "Vertical" into a move relative to the main
// camera (flattened to the ground; along the world axes without a camera), halved while Left
// Shift is held, with crouch on key C and the jump the "Jump" button asked for since the last
// step, and hands it to the character's Move.
//
// The hero ("ThirdPersonControllerOwn") also shoots on key M: one shot on the magazine
// display, the animator trigger "Shoot", a ray from the main camera through the screen centre
// that pushes a hit `Shootabble`'s body with 500 N along the hit point's direction from the
// world origin, and a punch of the shot tile, whether or not the ray hit.
//
// Sit buttons: touching a body tagged "car" or "Bike" shows the car sit button and ending the
// touch hides it; entering a trigger tagged "Bike" shows the motorbike sit button, one tagged
// "bicycle" the bicycle's, and leaving hides them. The log lines are written for the dog too;
// only the hero shows buttons.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"

namespace citydrive {

class ThirdPersonCharacter;

class ThirdPersonUserControl : public Component {
public:
    CITYDRIVE_COMPONENT(ThirdPersonUserControl);
    Ref<ThirdPersonCharacter> m_Character;
    Ref<GameObject> m_Cam;
    Vec3 m_CamForward{0, 0, 1};
    Vec3 m_Move{0, 0, 0};
    bool m_Jump = false;
    Ref<GameObject> playerSitButton;
    Ref<GameObject> playerSitBikeButton;
    Ref<GameObject> playerSitBiCycleButton;

    static constexpr float kShotForce = 500;

    // One shot of the hero, as key M fires it.
    void Shoot();

    void onCollisionEnter(const Collision& collision) override;
    void onCollisionExit(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(TypeBuilder<ThirdPersonUserControl>& t);

protected:
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    bool isHero() const;
    void solidContact(const Collision& c, bool shown);
    void triggerContact(const Collider& other, bool shown);
    GameObject* camera();

    Ref<Camera> mainCamera_;
};

} // namespace citydrive
