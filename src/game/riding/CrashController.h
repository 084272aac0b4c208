#pragma once
// On a bike: declares it crashed (the bike controller's crashed flag) when it loses speed too
// fast or touches something with one of its crash tags. Every frame the speed is sampled at
// the start of a window (`rbSpeed`) and again once the window has lasted kWindowSeconds
// (`lateRbSpeed`); a loss of more than `decelerationSpeedForCrash` m/s between the two
// crashes the bike (roughly 100 m/s^2 with the defaults). Speeding up never does. While the
// bike is parked (its body kinematic) no window runs: getting off at speed is no crash.
// A trigger contact with an object carrying one of `crashTag` crashes it too; only solid
// colliders count (a coin or a checkpoint the bike rides through never crashes it).
#include "engine/Component.h"

#include <string>
#include <vector>

namespace citydrive {

class BikeController;
class Rigidbody;

class CrashController : public Component {
public:
    CITYDRIVE_COMPONENT(CrashController);
    Ref<BikeController> rbScript;
    bool isCrashed = false; // kept for scenes; the crash is the bike controller's flag
    std::vector<std::string> crashTag;
    Ref<Rigidbody> rb;
    float rbSpeed = 0;
    float lateRbSpeed = 0;
    float counter = 0;
    float decelerationSpeedForCrash = 5;

    static constexpr float kWindowSeconds = 0.05f;

    // Both speed samples and the window back to zero (after a recovery).
    void clearSamples();

    static void describe(TypeBuilder<CrashController>& t);

protected:
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    float speed() const;
};

} // namespace citydrive
