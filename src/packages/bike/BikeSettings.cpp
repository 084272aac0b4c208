/*
 * Builds one of four ready-made bikes by starting from the member defaults and overwriting what
 * differs, so a changed default also reaches each preset that does not set that field.
 */
#include "packages/bike/BikeSettings.h"

#include <algorithm>

namespace citydrive {

BikeSettings BikeSettings::preset(int index) {
    BikeSettings s; // Motocross
    // Out-of-range numbers give the nearest preset: -1 the first, 7 the bicycle.
    switch (std::clamp(index, 0, 3)) {
    case 1:
        s.name = "Moped";
        s.mass = 150;
        s.engineTorque = 190;
        s.numberOfGears = 1;
        // The only gear is first and last at once, so a factor of 1 leaves it the full torque.
        s.topGearTorqueFactor = 1;
        s.maxSpeed = 16.7f; // 60 km/h
        s.maxRpm = 7500;
        s.rearBrakeTorque = 450;
        s.frontBrakeTorque = 650;
        s.airDrag = 0.28f;
        s.maxSteerAngle = 35;
        s.wheelBase = 1.25f;
        break;
    case 2:
        s.name = "Chopper";
        s.mass = 300;
        s.engineTorque = 760;
        s.numberOfGears = 5;
        s.maxSpeed = 44; // 158 km/h
        s.maxRpm = 6000;
        s.rearBrakeTorque = 1100;
        s.frontBrakeTorque = 1500;
        s.airDrag = 0.38f;
        s.maxSteerAngle = 26;
        s.wheelBase = 1.7f;
        s.maxLeanAngle = 38;
        break;
    case 3:
        s.name = "Bicycle";
        s.mass = 95;
        s.usePedalPower = true;
        s.numberOfGears = 7;
        s.maxSpeed = 15; // 54 km/h downhill at most; power sets the pace on the flat
        s.idleRpm = 0;
        s.maxRpm = 120;   // pedal cadence
        s.reverseTorque = 0;
        s.rearBrakeTorque = 260;
        s.frontBrakeTorque = 380;
        s.airDrag = 0.25f;
        s.maxSteerAngle = 35;
        s.wheelBase = 1.1f;
        s.wheelieStrength = 2;
        break;
    // Index 0 changes nothing, as the defaults already are this bike.
    default: break;
    }
    return s;
}

} // namespace citydrive
