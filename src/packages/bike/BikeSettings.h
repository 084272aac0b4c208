#pragma once
// How a two-wheeler rides: drive (an engine through a gearbox, or pedal power), brakes,
// steering limited by speed, and the lean controller. Presets (index clamped to 0..3):
//   0 Motocross  1 Moped  2 Chopper  3 Bicycle (pedal power)
#include <string>

#include "engine/FieldCodec.h"

namespace citydrive {

struct BikeSettings {
    std::string name = "Motocross";
    float mass = 190;                 // kg, bike and rider

    // Engine drive: torque at the rear wheel in first gear, falling gear by gear to
    // `topGearTorqueFactor` of it in the last gear; no drive above `maxSpeed`.
    float engineTorque = 480;         // N m
    int numberOfGears = 6;
    float topGearTorqueFactor = 0.45f;
    float maxSpeed = 38;              // m/s (137 km/h)
    float idleRpm = 1200;
    float maxRpm = 9500;
    float reverseTorque = 120;        // N m, below 1 m/s with the throttle held back
    float maxReverseSpeed = 2;        // m/s

    // Pedal power (bicycles): the rider's force is power / speed, at most `maxPedalForce`.
    bool usePedalPower = false;
    float pedalPower = 450;           // W
    float maxPedalForce = 420;        // N at the contact patch

    float rearBrakeTorque = 700;      // N m at full brake
    float frontBrakeTorque = 1100;    // N m at full front brake
    float airDrag = 0.3f;             // F = airDrag * v^2 (N at m/s)

    // Steering: `maxSteerAngle` at walking pace, falling linearly to `highSpeedSteerAngle` at
    // `highSpeed`, and never more than the lean limit allows at the current speed.
    float maxSteerAngle = 32;         // degrees
    float highSpeedSteerAngle = 5;    // degrees
    float highSpeed = 35;             // m/s
    float steerSpeed = 90;            // degrees a second the bars turn
    float wheelBase = 1.4f;           // m, rear to front contact

    // Lean controller: a spring-damper on the roll towards the lean the turn needs.
    float maxLeanAngle = 45;          // degrees
    float leanStiffness = 4000;        // 1/s^2: roll acceleration per radian off the target
    float leanDamping = 150;           // 1/s: of the roll rate
    float leanSpeed = 80;             // degrees a second the aimed lean may change
    float riderLeanAngle = 8;         // degrees of extra lean at full side lean input
    float wheelieStrength = 4;        // rad/s^2 of pitch at full wheelie input (on the ground)

    static BikeSettings preset(int index);

    static void describe(StructBuilder<BikeSettings>& s) {
        s.field("name", &BikeSettings::name)
            .field("mass", &BikeSettings::mass)
            .field("engineTorque", &BikeSettings::engineTorque)
            .field("numberOfGears", &BikeSettings::numberOfGears)
            .field("topGearTorqueFactor", &BikeSettings::topGearTorqueFactor)
            .field("maxSpeed", &BikeSettings::maxSpeed)
            .field("idleRpm", &BikeSettings::idleRpm)
            .field("maxRpm", &BikeSettings::maxRpm)
            .field("reverseTorque", &BikeSettings::reverseTorque)
            .field("maxReverseSpeed", &BikeSettings::maxReverseSpeed)
            .field("usePedalPower", &BikeSettings::usePedalPower)
            .field("pedalPower", &BikeSettings::pedalPower)
            .field("maxPedalForce", &BikeSettings::maxPedalForce)
            .field("rearBrakeTorque", &BikeSettings::rearBrakeTorque)
            .field("frontBrakeTorque", &BikeSettings::frontBrakeTorque)
            .field("airDrag", &BikeSettings::airDrag)
            .field("maxSteerAngle", &BikeSettings::maxSteerAngle)
            .field("highSpeedSteerAngle", &BikeSettings::highSpeedSteerAngle)
            .field("highSpeed", &BikeSettings::highSpeed)
            .field("steerSpeed", &BikeSettings::steerSpeed)
            .field("wheelBase", &BikeSettings::wheelBase)
            .field("maxLeanAngle", &BikeSettings::maxLeanAngle)
            .field("leanStiffness", &BikeSettings::leanStiffness)
            .field("leanDamping", &BikeSettings::leanDamping)
            .field("leanSpeed", &BikeSettings::leanSpeed)
            .field("riderLeanAngle", &BikeSettings::riderLeanAngle)
            .field("wheelieStrength", &BikeSettings::wheelieStrength);
    }
};

} // namespace citydrive
