/*
 * Moves the hero between walking and the vehicles by switching scene objects and components in
 * fixed sequences. No variable names the current way of moving: inCar(), onMotorbike(),
 * onBicycle() and onFoot() read it back from the flags those sequences set, so a step left out of
 * one can mislead the others. Each exit undoes the main switches of its entry and uses
 * placeBeside() to position the hero. The one delayed part is CameraHandBack(), whose handle is
 * kept so that a new ride can cancel it. update() polls the exit key and the motorbike unlock.
 */
#include "game/vehicles/CarSittingSystem.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/ads/AdMobManager.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/characters/ThirdPersonUserControl.h"
#include "game/state/SavedKeys.h"
#include "game/vehicles/BikeCamera.h"
#include "game/vehicles/CarRotation.h"
#include "game/vehicles/Input_Manager.h"
#include "packages/bike/AutoLeveller.h"
#include "packages/bike/BikeController.h"
#include "packages/car/VehicleCameraFollow.h"
#include "packages/car/VehicleController.h"
#include "packages/car/VehicleEngineAudio.h"
#include "packages/car/VehicleStandardInput.h"
#include "packages/input/TouchInput.h"

namespace citydrive {
namespace {

// An unset reference skips just its own step, so the long switch lists below need no null checks.
void setActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->setActive(active);
}

// Accepts null, so the result of a component lookup can be passed straight in.
template <class C>
void enable(C* c, bool on) {
    if (c) c->setEnabled(on);
}

// Gives null both for an unset object and for one without the component; enable() then does
// nothing.
template <class C>
C* componentOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<C>() : nullptr;
}

// The hero stands this far from the vehicle's side, and is looked for in a sphere this big
// about his middle: enough for his capsule (radius 0.3) with room to spare.
constexpr float kClearance = 0.45f;
// Height of the search sphere's centre. With radius 0.45 the sphere spans 0.5 to 1.4 above the
// base, so flat ground and low kerbs do not count as obstacles.
constexpr float kHeroMiddle = 0.95f;

} // namespace

void CarSittingSystem::start() {
    setActive(gamePlayUi, false);
    // Every City starts on foot: a gate left open by a scene left while driving would have
    // every parked car answer the on-foot controls.
    VehicleStandardInput::carDrive = false;
    // With no list, `myCar` keeps the value it already had, as it does when the selected slot is
    // empty. The check also keeps a car count of zero away from selectedCar().
    if (vehicles.empty()) return;
    const int index = SavedProgress::selectedCar(static_cast<int>(vehicles.size()));
    if (GameObject* car = vehicles[static_cast<std::size_t>(index)].get()) myCar = car;
}

// SitBikeButton() is called every frame and returns at once unless the unlock is raised; that is
// how a waiting ride starts once the hero is free.
void CarSittingSystem::update() {
    if (TouchInput::getKeyDown(KeyCode::O) && !onMotorbike() && !onBicycle()) SitOutButton();
    SitBikeButton();
}

// `carDrive` is static, one gate for all cars, so this says that a car is being driven, not which
// one.
bool CarSittingSystem::inCar() const { return VehicleStandardInput::carDrive; }
// The enabled state of the motorbike's Input_Manager is the riding flag: SitBikeButton() sets it
// and OutBikeButton() clears it.
bool CarSittingSystem::onMotorbike() const { return bikeController && bikeController->enabled(); }
bool CarSittingSystem::onBicycle() const { return bicycleController && bicycleController->enabled(); }
bool CarSittingSystem::onFoot() const { return myPlayer && myPlayer->activeSelf(); }

// Goes down three levels from the rig, taking the first child each time, and gives null if a level
// is missing. Reordering the rig's children or adding a level makes it find another object.
Transform* CarSittingSystem::playerCameraTransform() const {
    GameObject* rig = myPlayerCamera.get();
    Transform* t = rig ? &rig->transform() : nullptr;
    for (int i = 0; i < 3 && t; ++i) t = t->child(0);
    return t;
}

// Switches the Camera component and not its object, so the rig can be active while showing no
// picture. SitOutButton() depends on that.
void CarSittingSystem::setPlayerCameraEnabled(bool enabled) {
    Transform* t = playerCameraTransform();
    if (Camera* c = t ? t->gameObject().getComponent<Camera>() : nullptr) c->setEnabled(enabled);
}

// Tries left, right, behind and ahead of `near`, in that order, and takes the first spot free of
// colliders; if all four are blocked, the left one is used. The vehicle's reach is measured from
// its own position but applied from `near`, which may differ, as for the motorbike's rider.
void CarSittingSystem::placeBeside(const GameObject& vehicle, const Vec3& near) {
    GameObject* hero = myPlayer.get();
    if (!hero) return;
    const Transform& v = vehicle.transform();
    // Dropping the height keeps both axes level when a bike leans or a car is tilted. An axis
    // pointing almost straight up has no usable length left to normalise, so a world axis takes
    // its place.
    Vec3 side = v.right() * Vec3(1, 0, 1);
    Vec3 ahead = v.forward() * Vec3(1, 0, 1);
    side = glm::length(side) > 1e-4f ? glm::normalize(side) : Vec3(1, 0, 0);
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    // How far the vehicle reaches to each side and to the front and back, from its colliders.
    float halfWidth = 0.4f, halfLength = 0.8f;
    // Triggers have no solid surface to keep clear of. The starting values of 0.4 and 0.8 remain
    // as the least reach, even for a vehicle without solid colliders.
    for (const Collider* c : vehicle.getComponentsInChildren<Collider>()) {
        if (c->isTrigger) continue;
        const Bounds b = c->bounds();
        // The four corners have mixed heights, which does not matter because `side` and `ahead`
        // are level. The box lies along the world axes, so a turned vehicle is overestimated: a 2
        // by 4 box at 45 degrees gives a half width of 3 instead of 1. The error puts the hero
        // further out, not inside.
        for (const Vec3& corner : {b.min, b.max, Vec3(b.min.x, 0, b.max.z), Vec3(b.max.x, 0, b.min.z)}) {
            const Vec3 d = corner - v.position();
            halfWidth = std::max(halfWidth, std::abs(glm::dot(d, side)));
            halfLength = std::max(halfLength, std::abs(glm::dot(d, ahead)));
        }
    }
    const Vec3 base = near;
    // `side` points right, so the first spot is on the left: with a half width of 1 it lies 1.45
    // from `near`.
    const Vec3 candidates[] = {base - side * (halfWidth + kClearance), base + side * (halfWidth + kClearance),
                               base - ahead * (halfLength + kClearance), base + ahead * (halfLength + kClearance)};
    const Rigidbody* own = hero->getComponent<Rigidbody>();
    Vec3 chosen = candidates[0];
    for (const Vec3& c : candidates) {
        bool clear = true;
        for (const Collider* hit : Physics::overlapSphere(Vec3(c.x, base.y + kHeroMiddle, c.z), kClearance)) {
            // The hero's own body must not block his spot. The test on `own` matters when he has
            // no body: colliders without a body would then compare equal, null to null, and be
            // ignored as if they were his.
            if (hit->attachedRigidbody() == own && own) continue;
            clear = false;
            break;
        }
        if (clear) {
            chosen = c;
            break;
        }
    }
    // Stand on whatever is under that spot.
    RaycastHit ground;
    Vec3 feet(chosen.x, base.y, chosen.z);
    // The ray starts 2 above the base and is 6 long, so it finds ground from 2 above to 4 below.
    // Without a hit the feet stay at base height. The extra 0.02 keeps them from starting inside
    // the surface.
    if (Physics::raycast(Vec3(chosen.x, base.y + 2, chosen.z), Vec3(0, -1, 0), 6, layers::kDefaultRaycastLayers, ground))
        feet.y = ground.point.y + 0.02f;
    Rigidbody* rb = hero->getComponent<Rigidbody>();
    // Both branches are needed: the car exit calls this while the hero is still inactive, so his
    // transform is set, while the bike exits activate him first, so his body is teleported and
    // loses any speed it had.
    if (rb && rb->isActiveAndEnabled()) {
        rb->teleport(feet, hero->transform().rotation());
        rb->setVelocity(Vec3(0));
    } else {
        hero->transform().setPosition(feet);
    }
}

void CarSittingSystem::SitButton() {
    // Back in before the last exit's hand-back ran: that hand-back would take the camera away.
    if (handBack_.running()) stopRoutine(handBack_);
    setActive(myPlayerCamera, false);
    setActive(gamePlayUi, true);
    setActive(myCarCamera, true);
    enable(componentOf<VehicleCameraFollow>(myCarCamera), true);
    if (!myCar) {
        Log::warning("CarSittingSystem: no car to sit in (myCar)");
        return;
    }
    enable(componentOf<VehicleController>(myCar), true);
    // Opens the input gate, and from here on inCar() is true, which makes SitBikeButton() leave
    // the car first.
    VehicleStandardInput::carDrive = true;
    enable(componentOf<VehicleEngineAudio>(myCar), true);
    // Searched for below the car because a CarRotation may sit on a child of it.
    enable(myCar->getComponentInChildren<CarRotation>(true), true);
    setActive(myPlayerControllerUi, false);
    setActive(myCarControllerUi, true);
    // Hiding the hero is also what makes onFoot() false.
    setActive(myPlayer, false);
    setActive(screenIndicaterHome, true);
    setActive(screenIndicaterCar, false);
}

void CarSittingSystem::SitOutButton() {
    setActive(gamePlayUi, false);
    enable(componentOf<VehicleEngineAudio>(myCar), false);
    setActive(myPlayerControllerUi, true);
    setActive(myCarControllerUi, false);
    setActive(playerSitButton, false);
    // The VehicleController stays enabled after an exit, so closing this gate is what keeps the
    // parked car from answering the controls.
    VehicleStandardInput::carDrive = false;
    // Runs before the hero is activated further down, so he appears already beside the car.
    if (GameObject* car = myCar.get()) placeBeside(*car, car->transform().position());
    setActive(screenIndicaterHome, false);
    setActive(screenIndicaterCar, true);
    setActive(myPlayerCamera, true);
    // The rig is active but shows nothing yet; the car camera keeps the picture until the
    // hand-back.
    setPlayerCameraEnabled(false);
    setActive(myPlayer, true);
    // The handle lets SitButton() and SitBikeButton() stop the hand-back before it switches
    // cameras under a new ride.
    handBack_ = startRoutine(CameraHandBack());
}

// Stops the car camera's follow script before the wait, so the script no longer moves the view
// during that second. Objects are looked up again after the wait, because the scene may have
// changed meanwhile.
Routine CarSittingSystem::CameraHandBack() {
    enable(componentOf<VehicleCameraFollow>(myCarCamera), false);
    co_await waitSeconds(kHandBackSeconds);
    setPlayerCameraEnabled(true);
    // The dog may have been taken in the meantime: its own camera is on, not the hero's.
    const GameObject* hero = myPlayer.get();
    // A missing hero or control component counts as the hero being in charge, so the rig is shown.
    // It stays as it is only when the control exists and is disabled.
    const auto* control = hero ? hero->getComponent<ThirdPersonUserControl>() : nullptr;
    if (!control || control->enabled()) setActive(myPlayerCamera, true);
    setActive(myCarCamera, false);
}

void CarSittingSystem::SitBikeButton() {
    // The three early returns leave the unlock as it is, so a raised one is tried again next
    // frame.
    if (!AdMobManager::bikeController) return;
    // Already riding: a second paid ride waits for this one to end (each payout is one ride).
    if (onMotorbike()) return;
    // A ride paid for while on the bicycle waits until the hero is off it.
    if (onBicycle()) return;
    if (inCar()) {
        // Out of the car first, with its cameras put away at once (not a second later, over
        // the motorbike's camera).
        SitOutButton();
        // Does at once what the cancelled hand-back would have done: the on-foot Camera is enabled
        // again for later, and the car camera goes off.
        if (handBack_.running()) stopRoutine(handBack_);
        setPlayerCameraEnabled(true);
        setActive(myCarCamera, false);
    }
    setActive(myPlayerCamera, false);
    enable(bikeRb_Controller.get(), true);
    enable(bikeAudioSource.get(), true);
    // A parked motorbike is kinematic and ignores forces, so it has to become dynamic before it
    // can be ridden.
    if (Rigidbody* rb = bikeRB.get()) rb->setKinematic(false);
    setActive(bikeCamera, true);
    enable(componentOf<BikeCamera>(bikeCamera), true);
    enable(bikeController.get(), true);
    setActive(myPlayerControllerUi, false);
    setActive(bikeUI, true);
    setActive(myPlayer, false);
    setActive(bikeRider, true);
    setActive(screenIndicaterHome, true);
    setActive(screenIndicaterCar, false);
    // Spends the unlock. Left raised, it would put the hero back on the motorbike in the next
    // update() after he got off.
    AdMobManager::bikeController = false;
    setActive(BikeBuyPanel, false);
}

void CarSittingSystem::OutBikeButton() {
    // This audio source serves both bikes; the bicycle's methods switch the same one.
    enable(bikeAudioSource.get(), false);
    setActive(myPlayerCamera, true);
    setActive(bikeinbUTTON, false);
    setActive(bikeCamera, false);
    // Stood up before it is parked: a bike left leaning would stay frozen in its lean.
    if (BikeController* c = bikeRb_Controller.get()) c->resetBike(0.02f);
    if (Rigidbody* rb = bikeRB.get()) rb->setKinematic(true);
    enable(bikeRb_Controller.get(), false);
    enable(componentOf<BikeCamera>(bikeCamera), false);
    enable(bikeController.get(), false);
    setActive(myPlayerControllerUi, true);
    setActive(bikeUI, false);
    setActive(screenIndicaterHome, false);
    setActive(screenIndicaterCar, true);
    setActive(myPlayerCamera, true);
    setActive(myPlayer, true);
    // The object that carries the body is preferred, and `bike` is used when no body is set. With
    // neither there is nothing to stand beside.
    GameObject* motorbike = bikeRB ? &bikeRB->gameObject() : bike.get();
    if (!motorbike) return;
    // Beside where the rider sat, on the motorbike's ground.
    Vec3 near = motorbike->transform().position();
    if (const GameObject* rider = bikeRider.get()) {
        near.x = rider->transform().position().x;
        near.z = rider->transform().position().z;
    }
    placeBeside(*motorbike, near);
    setActive(bikeRider, false);
}

// Needs no unlock, unlike the motorbike. `bicycleCoillder` is off for the whole ride and comes
// back in OutBiCycleButton().
void CarSittingSystem::SitBiCycleButton() {
    setActive(bicycleCoillder, false);
    setActive(myPlayerCamera, false);
    enable(bicycleRb_Controller.get(), true);
    enable(bikeAudioSource.get(), true);
    // The leveller runs only during the ride; the exit disables it again.
    enable(bicycle_AutoLeveling.get(), true);
    if (Rigidbody* rb = bicycleRB.get()) rb->setKinematic(false);
    setActive(bicycleCamera, true);
    enable(componentOf<BikeCamera>(bicycleCamera), true);
    enable(bicycleController.get(), true);
    setActive(myPlayerControllerUi, false);
    // Both bikes share this panel, which is why its get-off button needs GetOffBike() to tell them
    // apart.
    setActive(bikeUI, true);
    setActive(myPlayer, false);
    setActive(bicycleRider, true);
    setActive(screenIndicaterHome, true);
    setActive(screenIndicaterCar, false);
}

void CarSittingSystem::OutBiCycleButton() {
    enable(bikeAudioSource.get(), false);
    setActive(myPlayerCamera, true);
    setActive(bicycleSitButton, false);
    setActive(bicycleCamera, false);
    // Same order as for the motorbike: upright first, then kinematic, or the lean would be frozen
    // in.
    if (BikeController* c = bicycleRb_Controller.get()) c->resetBike(0.02f);
    if (Rigidbody* rb = bicycleRB.get()) rb->setKinematic(true);
    enable(bicycleRb_Controller.get(), false);
    enable(componentOf<BikeCamera>(bicycleCamera), false);
    enable(bicycleController.get(), false);
    enable(bicycle_AutoLeveling.get(), false);
    setActive(myPlayerControllerUi, true);
    setActive(bikeUI, false);
    setActive(screenIndicaterHome, false);
    setActive(screenIndicaterCar, true);
    setActive(myPlayer, true);
    // Without a bicycle body the hero is not moved and reappears where he was hidden.
    if (GameObject* bicycle = bicycleRB ? &bicycleRB->gameObject() : nullptr) placeBeside(*bicycle, bicycle->transform().position());
    // Comes back after the hero has been placed, so its colliders take no part in the search for a
    // free spot.
    setActive(bicycleCoillder, true);
    setActive(bicycleRider, false);
}

// On foot or in the car neither test holds and the call does nothing.
void CarSittingSystem::GetOffBike() {
    if (onMotorbike()) OutBikeButton();
    else if (onBicycle()) OutBiCycleButton();
}

void CarSittingSystem::OpenBikePanel() { setActive(BikeBuyPanel, true); }

// Makes the hero passive while his object stays active, unlike the Sit methods, which hide him
// whole. Gravity goes off together with the capsule: a body with gravity but no collider would
// fall through the ground.
void CarSittingSystem::CharacterSitProperty() {
    GameObject* hero = myPlayer.get();
    if (!hero) return;
    enable(hero->getComponent<ThirdPersonCharacter>(), false);
    if (Rigidbody* rb = hero->getComponent<Rigidbody>()) rb->setUseGravity(false);
    enable(hero->getComponent<CapsuleCollider>(), false);
    enable(hero->getComponent<ThirdPersonUserControl>(), false);
    enable(hero->getComponent<CorvanSound>(), false);
    if (Animator* a = hero->getComponent<Animator>()) a->setBool("CarSitting", true);
    if (Transform* first = hero->transform().child(0)) first->gameObject().setActive(false);
}

// Gives back the components, gravity and first child that CharacterSitProperty() took away.
void CarSittingSystem::CharacterOutProperty() {
    GameObject* hero = myPlayer.get();
    if (!hero) return;
    if (Rigidbody* rb = hero->getComponent<Rigidbody>()) rb->setUseGravity(true);
    enable(hero->getComponent<ThirdPersonCharacter>(), true);
    enable(hero->getComponent<ThirdPersonUserControl>(), true);
    enable(hero->getComponent<CapsuleCollider>(), true);
    enable(hero->getComponent<CorvanSound>(), true);
    // A yaw of 360 is the same as 0: the hero ends upright, facing along world +z, whatever the
    // vehicle's heading.
    hero->transform().setEulerAngles(Vec3(0, 360, 0));
    if (Animator* a = hero->getComponent<Animator>()) a->setBool("CarJump", true);
    if (Transform* first = hero->transform().child(0)) first->gameObject().setActive(true);
}

// Fields and ops are registered under these strings, odd spellings included, so changing one
// breaks any lookup by the old name.
void CarSittingSystem::describe(TypeBuilder<CarSittingSystem>& t) {
    using T = CarSittingSystem;
    t.field("myPlayerCamera", &T::myPlayerCamera)
        .field("myCarCamera", &T::myCarCamera)
        .field("myCar", &T::myCar)
        .field("myPlayer", &T::myPlayer)
        .field("myPlayerControllerUi", &T::myPlayerControllerUi)
        .field("myCarControllerUi", &T::myCarControllerUi)
        .field("playerSitButton", &T::playerSitButton)
        .field("screenIndicaterHome", &T::screenIndicaterHome)
        .field("screenIndicaterCar", &T::screenIndicaterCar)
        .field("gamePlayUi", &T::gamePlayUi)
        .field("vehicles", &T::vehicles)
        .field("bikeController", &T::bikeController)
        .field("bike", &T::bike)
        .field("bikeCamera", &T::bikeCamera)
        .field("bikeUI", &T::bikeUI)
        .field("bikeRider", &T::bikeRider)
        .field("bikeinbUTTON", &T::bikeinbUTTON)
        .field("bikeRb_Controller", &T::bikeRb_Controller)
        .field("BikeBuyPanel", &T::BikeBuyPanel)
        .field("bikeAudioSource", &T::bikeAudioSource)
        .field("bikeRB", &T::bikeRB)
        .field("bicycleCamera", &T::bicycleCamera)
        .field("bicycleCoillder", &T::bicycleCoillder)
        .field("bicycleController", &T::bicycleController)
        .field("bicycleRB", &T::bicycleRB)
        .field("bicycleRb_Controller", &T::bicycleRb_Controller)
        .field("bicycle_AutoLeveling", &T::bicycle_AutoLeveling)
        .field("bicycleSitButton", &T::bicycleSitButton)
        .field("bicycleRider", &T::bicycleRider)
        .op("SitButton", &T::SitButton)
        .op("SitOutButton", &T::SitOutButton)
        .op("SitBikeButton", &T::SitBikeButton)
        .op("OutBikeButton", &T::OutBikeButton)
        .op("SitBiCycleButton", &T::SitBiCycleButton)
        .op("OutBiCycleButton", &T::OutBiCycleButton)
        .op("GetOffBike", &T::GetOffBike)
        .op("OpenBikePanel", &T::OpenBikePanel)
        .op("CharacterSitProperty", &T::CharacterSitProperty)
        .op("CharacterOutProperty", &T::CharacterOutProperty);
}

} // namespace citydrive
