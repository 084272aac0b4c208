#pragma once
// A small flat test track for the car: a 400 m square of ground (top at y = 0), a 15 cm kerb
// five metres deep across the lane at x = -60, and a ramp rising 1 m over 6 m onto a plateau
// at x = 60. Cars are built with VehicleFactory and driven through their four inputs.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "packages/car/CarSettings.h"
#include "packages/car/VehicleController.h"
#include "support/TestWorld.h"

#include <functional>

namespace citydrive::test {

class CarTest : public WorldTest {
protected:
    static constexpr float kKerbX = -60, kKerbStartZ = 37, kKerbDepth = 5, kKerbHeight = 0.15f;
    static constexpr float kRampX = 60, kRampStartZ = 37, kRampLength = 6, kRampRise = 1;

    void SetUp() override;
    // Empties the world and lays the track again, with the simulation started afresh: a test
    // that drives a car several times from the same start gets the same run each time.
    static void freshTrack();

    // A car (no player input, no sound) standing at `position` facing `heading` degrees from +Z,
    // settled on its springs for `settleSeconds`.
    static VehicleController* spawn(CarPreset preset, const Vec3& position, float heading = 0, float settleSeconds = 1);
    // Runs frames until `done` holds or `maxSeconds` pass; returns the game time it took
    // (or a negative value when it never held).
    static double runUntil(const std::function<bool()>& done, double maxSeconds);
    // Full throttle until the car reaches `kmh`; returns the time taken (negative: never).
    static double accelerateTo(VehicleController& car, float kmh, double maxSeconds = 15);
    static float uprightness(const VehicleController& car); // up axis . world up

private:
    static void buildTrack();
};

} // namespace citydrive::test
