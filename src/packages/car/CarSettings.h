#pragma once
// How a car drives: mass, engine, gearbox, tyres, brakes, steering and aerodynamics. Five
// presets give the garage cars their character (index = car index of the garage):
//   0 Compact  1 Coupe  2 Sedan  3 Muscle  4 Super
// Scene files name a preset by index or by name ("preset": "Muscle").
#include "engine/FieldCodec.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace citydrive {

enum class DriveType { RearWheels = 0, FrontWheels = 1, AllWheels = 2 };

enum class CarPreset { Compact = 0, Coupe = 1, Sedan = 2, Muscle = 3, Super = 4 };

// "Compact", "Coupe", ... by preset; nullopt for a name that is none of them.
std::string_view carPresetName(CarPreset preset);
std::optional<CarPreset> carPresetFromName(std::string_view name);

namespace codec {
void readCarPreset(CarPreset& v, const Json& j, LoadContext& ctx);
}

// A preset is written as its name or its index (0..4); anything else fails the load.
template <> struct FieldCodec<CarPreset> {
    static void read(CarPreset& v, const Json& j, LoadContext& ctx) { codec::readCarPreset(v, j, ctx); }
    static void copy(CarPreset& d, const CarPreset& s, const CloneContext&) { d = s; }
    static void write(const CarPreset& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

struct CarSettings {
    std::string name = "Compact";
    float mass = 1150; // kg
    DriveType drive = DriveType::FrontWheels;

    // Engine: a torque curve rising from `idleRpm` to its peak at `peakTorqueRpm`, falling
    // to 70 % at `maxRpm` (the limiter).
    float maxEngineTorque = 225; // N m
    float idleRpm = 900;
    float peakTorqueRpm = 4200;
    float maxRpm = 6500;
    // Automatic gearbox: forward ratios, final drive; shifts up at `shiftUpRpm`, down below
    // `shiftDownRpm`, with `shiftTime` seconds without drive.
    std::vector<float> gearRatios{3.5f, 2.1f, 1.45f, 1.1f, 0.88f};
    float reverseRatio = 3.4f;
    float finalDrive = 3.9f;
    float shiftUpRpm = 6000;
    float shiftDownRpm = 2500;
    float shiftTime = 0.15f;
    float topSpeed = 170;       // km/h; no drive above it
    float reverseTopSpeed = 30; // km/h

    // Tyres: friction coefficient of the tyres on the road (1 = dry asphalt).
    float grip = 1.05f;
    float brakeTorque = 2600;      // N m per wheel at full brake
    float handbrakeTorque = 3500;  // N m per rear wheel
    float maxSteerAngle = 36;      // degrees at walking speed
    float highSpeedSteerAngle = 9; // degrees at `highSpeed`
    float highSpeed = 160;         // km/h
    float steerSpeed = 4;          // full lock per second (input is followed at this rate)

    // Body: centre of mass height above the ground at rest; lower is more stable.
    float centerOfMassHeight = 0.45f;
    float dragCoefficient = 0.34f; // F = c * v^2 (N at m/s)
    float downforce = 1.2f;        // F = c * v^2 (N at m/s), pressing down
    float antiRoll = 9000;         // N per m of compression difference across an axle
    // How much of the tyres' side force rolls the body (0 none, 1 all).
    float rollInfluence = 0.15f;

    // Chassis and wheels.
    float wheelRadius = 0.33f;
    float wheelMass = 18;
    float suspensionDistance = 0.2f;
    float suspensionFrequency = 1.6f; // Hz of the sprung mass on its springs
    float suspensionDamping = 0.45f;  // of critical

    // The five garage presets (index clamped to 0..4).
    static CarSettings preset(int index);
    static CarSettings preset(CarPreset p) { return preset(static_cast<int>(p)); }
    static constexpr int kPresetCount = 5;

    // Forward speed (m/s) at which the engine reaches `rpm` in `gear` (1-based).
    float speedAtRpm(int gear, float rpm) const;
    // Suspension spring (N/m) and damper (N s/m) of one corner, from the frequency and
    // damping ratio and a quarter of the mass.
    float cornerSpring() const;
    float cornerDamper() const;
    // How far a corner's spring is compressed by the car's weight at rest (m).
    float restCompression() const;

    static void describe(StructBuilder<CarSettings>& s) {
        s.field("name", &CarSettings::name)
            .field("mass", &CarSettings::mass)
            .field("drive", &CarSettings::drive)
            .field("maxEngineTorque", &CarSettings::maxEngineTorque)
            .field("idleRpm", &CarSettings::idleRpm)
            .field("peakTorqueRpm", &CarSettings::peakTorqueRpm)
            .field("maxRpm", &CarSettings::maxRpm)
            .field("gearRatios", &CarSettings::gearRatios)
            .field("reverseRatio", &CarSettings::reverseRatio)
            .field("finalDrive", &CarSettings::finalDrive)
            .field("shiftUpRpm", &CarSettings::shiftUpRpm)
            .field("shiftDownRpm", &CarSettings::shiftDownRpm)
            .field("shiftTime", &CarSettings::shiftTime)
            .field("topSpeed", &CarSettings::topSpeed)
            .field("reverseTopSpeed", &CarSettings::reverseTopSpeed)
            .field("grip", &CarSettings::grip)
            .field("brakeTorque", &CarSettings::brakeTorque)
            .field("handbrakeTorque", &CarSettings::handbrakeTorque)
            .field("maxSteerAngle", &CarSettings::maxSteerAngle)
            .field("highSpeedSteerAngle", &CarSettings::highSpeedSteerAngle)
            .field("highSpeed", &CarSettings::highSpeed)
            .field("steerSpeed", &CarSettings::steerSpeed)
            .field("centerOfMassHeight", &CarSettings::centerOfMassHeight)
            .field("dragCoefficient", &CarSettings::dragCoefficient)
            .field("downforce", &CarSettings::downforce)
            .field("antiRoll", &CarSettings::antiRoll)
            .field("rollInfluence", &CarSettings::rollInfluence)
            .field("wheelRadius", &CarSettings::wheelRadius)
            .field("wheelMass", &CarSettings::wheelMass)
            .field("suspensionDistance", &CarSettings::suspensionDistance)
            .field("suspensionFrequency", &CarSettings::suspensionFrequency)
            .field("suspensionDamping", &CarSettings::suspensionDamping);
    }
};

} // namespace citydrive
