#pragma once
// Every switch between the four ways of moving in the City: on foot, in the car, on the
// motorbike and on the bicycle. A switch is a fixed list of steps that show and hide the
// scene's objects, enable and disable components, set two rigid-body settings and move the
// hero; which way of moving is current is simply which of those are on.
//
//   scene start   car HUD hidden, the driven car = vehicles["CarSelected"] (car 0 when the
//                 saved value is outside the list), and the car input gate closed: the City
//                 always starts on foot.
//   every frame   key O leaves the car (not while on a bike); a raised motorbike unlock mounts
//                 the motorbike (out of the car first; while on the bicycle, or already on
//                 the motorbike, it waits: two payouts give two rides).
//   SitButton / SitOutButton           into and out of the car (the camera hands back to the
//                                      on-foot rig one second after leaving; getting back in
//                                      before then cancels that hand-back, and a swap to the
//                                      dog before then keeps the dog's camera)
//   SitBikeButton / OutBikeButton      onto the motorbike (only with its unlock) and off
//   SitBiCycleButton / OutBiCycleButton  onto the bicycle and off
// Getting off any vehicle puts the hero beside it, clear of its colliders, never inside. A bike's
// rider figure (the hero riding) shows only while the bike is ridden.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/audio/AudioSource.h"

namespace citydrive {

class AutoLeveller;
class BikeController;
class Input_Manager;
class Rigidbody;

class CarSittingSystem : public Component {
public:
    CITYDRIVE_COMPONENT(CarSittingSystem);
    Ref<GameObject> myPlayerCamera;
    Ref<GameObject> myCarCamera;
    Ref<GameObject> myCar;
    Ref<GameObject> myPlayer;
    Ref<GameObject> myPlayerControllerUi;
    Ref<GameObject> myCarControllerUi;
    Ref<GameObject> playerSitButton;
    Ref<GameObject> screenIndicaterHome;
    Ref<GameObject> screenIndicaterCar;
    Ref<GameObject> gamePlayUi;
    std::vector<Ref<GameObject>> vehicles;
    Ref<Input_Manager> bikeController;
    Ref<GameObject> bike;
    Ref<GameObject> bikeCamera;
    Ref<GameObject> bikeUI;
    Ref<GameObject> bikeRider;
    Ref<GameObject> bikeinbUTTON;
    Ref<BikeController> bikeRb_Controller;
    Ref<GameObject> BikeBuyPanel;
    Ref<AudioSource> bikeAudioSource;
    Ref<Rigidbody> bikeRB;
    Ref<GameObject> bicycleCamera;
    Ref<GameObject> bicycleCoillder;
    Ref<Input_Manager> bicycleController;
    Ref<Rigidbody> bicycleRB;
    Ref<BikeController> bicycleRb_Controller;
    Ref<AutoLeveller> bicycle_AutoLeveling;
    // The bicycle's own sit button, hidden when the hero gets off it, and its rider figure.
    Ref<GameObject> bicycleSitButton;
    Ref<GameObject> bicycleRider;

    static constexpr float kHandBackSeconds = 1;

    void SitButton();
    void SitOutButton();
    void SitBikeButton();
    void OutBikeButton();
    void SitBiCycleButton();
    void OutBiCycleButton();
    // The shared bike controls' get-off button: off whichever bike the hero rides.
    void GetOffBike();
    void OpenBikePanel();
    void CharacterSitProperty();
    void CharacterOutProperty();

    // The camera hand-back after leaving the car, created bound to this component.
    Routine CameraHandBack();

    bool inCar() const;
    bool onMotorbike() const;
    bool onBicycle() const;
    bool onFoot() const;

    static void describe(TypeBuilder<CarSittingSystem>& t);

protected:
    void start() override;
    void update() override;

private:
    Transform* playerCameraTransform() const;
    void setPlayerCameraEnabled(bool enabled);
    // Puts the hero on the ground beside `vehicle`, clear of its colliders.
    void placeBeside(const GameObject& vehicle, const Vec3& near);

    RoutineHandle handBack_;
};

} // namespace citydrive
