#pragma once
// Freezes a rigid body and restores it as it was (the car's pause). `key` going down flips
// `pause`; the change takes effect at the next physics step:
//   entering: saves velocity and angular velocity, m_pausedState = true, body kinematic,
//             onPauseEntered(), then (with a vehicle controller) the controller and every
//             WheelCollider below the object disabled
//   leaving:  body not kinematic, onPauseLeft(), then (with a vehicle controller) the wheels
//             and the controller enabled, the saved velocities added back as velocity changes,
//             m_pausedState = false
// The body and controller are taken from the object when the component is enabled; without a
// body nothing is frozen. Games add their windows and ads in the two hooks.
#include "engine/Component.h"
#include "engine/KeyCode.h"
#include "engine/physics/Rigidbody.h"
#include "packages/car/VehicleController.h"

namespace citydrive {

class VehiclePause : public Component {
public:
    CITYDRIVE_COMPONENT(VehiclePause);
    bool pause = false;
    KeyCode key = KeyCode::P;
    bool m_pausedState = false;
    Vec3 m_velocity{0, 0, 0};
    Vec3 m_angularVelocity{0, 0, 0};

    Rigidbody* body() const { return body_.get(); }
    VehicleController* vehicle() const { return vehicle_.get(); }
    // The pause button's operation, as the key: ignored while the component does not run (its
    // car hidden or the pause switched off), so that a button reaching every car of a scene
    // flips only the one in play.
    void togglePause() {
        if (isActiveAndEnabled()) pause = !pause;
    }

    static void describe(TypeBuilder<VehiclePause>& t);

protected:
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

    virtual void onPauseEntered() {}
    virtual void onPauseLeft() {}

    // The two transitions, callable by games that reorder the step.
    void enterPause();
    void leavePause();

private:
    Ref<Rigidbody> body_;
    Ref<VehicleController> vehicle_;
};

} // namespace citydrive
