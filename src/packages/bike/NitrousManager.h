#pragma once
// Nitrous for a bike: `numberOfTanks` tanks (the current one included) of `fullTankBurnTime`
// seconds each. While the key is held (or `useNitrous` is set by code or a control) and the
// bike is on the ground and not crashed, the current tank burns down (`burnTimeLeft`) and the
// bike is pushed forwards at `boostAcceleration` up to `maxBoostSpeed`. An empty tank is
// dropped and the next one starts full; with the last one empty nothing burns.
// `effect` is shown and `audioSource` plays while it burns.
#include "engine/Component.h"
#include "engine/KeyCode.h"
#include "engine/audio/AudioSource.h"

namespace citydrive {

class BikeController;

class NitrousManager : public Component {
public:
    CITYDRIVE_COMPONENT(NitrousManager);
    Ref<BikeController> controller;  // empty: the one on the same object
    int numberOfTanks = 3;
    float fullTankBurnTime = 4;      // seconds
    float burnTimeLeft = -1;         // of the current tank; below 0 at start: a full tank
    float boostAcceleration = 8;     // m/s^2
    float maxBoostSpeed = 50;        // m/s
    KeyCode nitrousKey = KeyCode::LeftAlt;
    bool useNitrous = false;
    Ref<GameObject> effect;
    Ref<AudioSource> audioSource;

    bool burning() const { return burning_; }
    void AddTank() { ++numberOfTanks; if (burnTimeLeft <= 0) burnTimeLeft = fullTankBurnTime; }
    void StartNitrous() { useNitrous = true; }
    void StopNitrous() { useNitrous = false; }

    static void describe(TypeBuilder<NitrousManager>& t);

protected:
    void awake() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    void setBurning(bool on);
    bool burning_ = false;
};

} // namespace citydrive
