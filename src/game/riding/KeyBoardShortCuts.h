#pragma once
// The ridden bike's two keys. F puts a crashed bike and its rider back on the road: the bike
// at rest, upright with its heading kept, raised 1 m (from where the rider's figure is when it
// has a RagdollManager, from where the bike lies otherwise), the crash controller's speed
// samples cleared so the stop does not count as a crash, the crashed flag cleared and the
// rider asked to sit up again (`resetRider`). F while not crashed does nothing. R reloads the
// scene that was active at start.
//
// `currentBike` is the ridden bike (set by the scene, by VehicleSelect or by whoever mounts a
// bike); its parts are looked up again whenever it changes. The cursor is locked while a bike
// is ridden, unless on-screen controls are shown: their pointer must stay free.
#include "engine/Component.h"

#include <string>

namespace citydrive {

class BikeController;
class CrashController;
class RagdollManager;
class Rigidbody;

class KeyBoardShortCuts : public Component {
public:
    CITYDRIVE_COMPONENT(KeyBoardShortCuts);
    Ref<GameObject> currentBike;
    Ref<GameObject> bike; // kept for scenes; not read
    std::string sceneName;
    Ref<Rigidbody> bikeRB;
    Ref<CrashController> crashScript;
    Ref<BikeController> rbController;
    Ref<RagdollManager> ragdollManager;

    static constexpr float kLift = 1;

    // The F key's recovery, now (does nothing while the bike is not crashed).
    void Recover();
    void ReloadScene();

    static void describe(TypeBuilder<KeyBoardShortCuts>& t);

protected:
    void start() override;
    void update() override;

private:
    void findParts();
    GameObject* foundFor_ = nullptr; // the bike the parts were found on
};

} // namespace citydrive
