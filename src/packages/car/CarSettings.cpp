/*
 * Builds the settings of the garage cars, converts presets to and from names and JSON, and derives
 * physics values from the raw numbers. A preset starts as a default CarSettings and overwrites
 * only what sets that car apart. The text and JSON conversions share one name table, indexed by
 * the enum's value. The spring, damper and speed methods compute afresh from the current fields
 * and store nothing, so they follow edits to the settings at once.
 */
#include "packages/car/CarSettings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Json.h"

namespace citydrive {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kGravity = 9.81f;
// The order must match the CarPreset values, because the code casts between position and enum both
// ways. The error texts in readCarPreset repeat these names and the range by hand.
constexpr std::array<std::string_view, CarSettings::kPresetCount> kNames{"Compact", "Coupe", "Sedan", "Muscle",
                                                                         "Super"};

// The five garage cars. The compact is the default CarSettings; the others change what makes
// them feel different: weight, engine, gearing, tyres and which wheels are driven.
CarSettings makePreset(int index) {
    // Fields a case leaves alone keep the Compact value. The Sedan is front-driven only because
    // that is the default, so changing a default in the header also changes other presets.
    CarSettings s;
    s.name = std::string(kNames[static_cast<std::size_t>(index)]);
    switch (index) {
    case 1: // Coupe: light, rear-driven, revs high, sharp handling.
        s.mass = 1300;
        s.drive = DriveType::RearWheels;
        s.maxEngineTorque = 330;
        s.peakTorqueRpm = 4800;
        s.maxRpm = 7000;
        s.shiftUpRpm = 6600;
        s.shiftDownRpm = 2900;
        s.finalDrive = 3.7f;
        s.topSpeed = 225;
        s.grip = 1.1f;
        s.maxSteerAngle = 38;
        s.centerOfMassHeight = 0.42f;
        s.suspensionFrequency = 1.9f;
        break;
    case 2: // Sedan: heavy, front-driven, soft and steady.
        s.mass = 1500;
        s.maxEngineTorque = 370;
        s.finalDrive = 3.6f;
        s.topSpeed = 200;
        s.grip = 1.0f;
        s.maxSteerAngle = 34;
        s.steerSpeed = 3.5f;
        s.centerOfMassHeight = 0.48f;
        s.suspensionFrequency = 1.5f;
        s.suspensionDamping = 0.5f;
        break;
    case 3: // Muscle: heavy, lots of low-down torque on the rear wheels, tail-happy.
        s.mass = 1650;
        s.drive = DriveType::RearWheels;
        s.maxEngineTorque = 460;
        s.peakTorqueRpm = 3800;
        s.maxRpm = 6000;
        s.shiftUpRpm = 5600;
        s.shiftDownRpm = 2300;
        s.finalDrive = 3.3f;
        s.topSpeed = 235;
        s.grip = 1.05f;
        s.brakeTorque = 3200;
        s.wheelRadius = 0.35f;
        s.centerOfMassHeight = 0.47f;
        s.rollInfluence = 0.2f;
        break;
    case 4: // Super: all-wheel drive, six gears, most grip and downforce.
        s.mass = 1400;
        s.drive = DriveType::AllWheels;
        s.maxEngineTorque = 380;
        s.peakTorqueRpm = 5500;
        s.maxRpm = 8000;
        s.shiftUpRpm = 7600;
        s.shiftDownRpm = 3400;
        // At 285 km/h sixth gear turns the engine at about 6400 rpm; fifth would need about 7840,
        // past the shift point of 7600.
        s.gearRatios = {3.2f, 2.1f, 1.55f, 1.2f, 0.98f, 0.8f};
        s.finalDrive = 3.6f;
        s.shiftTime = 0.1f;
        s.topSpeed = 285;
        s.grip = 1.15f;
        s.brakeTorque = 3400;
        s.highSpeedSteerAngle = 7;
        s.wheelRadius = 0.34f;
        s.centerOfMassHeight = 0.38f;
        s.downforce = 2.4f;
        s.dragCoefficient = 0.3f;
        s.suspensionFrequency = 2.1f;
        s.suspensionDamping = 0.5f;
        s.rollInfluence = 0.1f;
        break;
    default: // Compact: the defaults.
        break;
    }
    return s;
}

} // namespace

std::string_view carPresetName(CarPreset preset) {
    // A value outside the enum gives the nearest end of the table instead of reading beyond it.
    const int i = std::clamp(static_cast<int>(preset), 0, CarSettings::kPresetCount - 1);
    return kNames[static_cast<std::size_t>(i)];
}

std::optional<CarPreset> carPresetFromName(std::string_view name) {
    // The match is exact, including case: "Muscle" is found, "muscle" is not.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<CarPreset>(i);
    return std::nullopt;
}

namespace codec {
void readCarPreset(CarPreset& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        const auto p = carPresetFromName(j.get<std::string>());
        // The next line reads *p, so this relies on fail not returning.
        if (!p) ctx.fail("no car preset named \"" + j.get<std::string>() + "\" (Compact, Coupe, Sedan, Muscle, Super)");
        v = *p;
        return;
    }
    if (!j.is_number_integer()) wrongType(j, "a car preset name or index", ctx);
    // The range is checked on the wide integer, before the cast, so a huge index cannot wrap into
    // a valid preset.
    const auto i = j.get<long long>();
    if (i < 0 || i >= CarSettings::kPresetCount) ctx.fail("car preset index out of range (0 to 4)");
    v = static_cast<CarPreset>(i);
}
} // namespace codec

void FieldCodec<CarPreset>::write(const CarPreset& v, JsonWriter& out) { out.value(carPresetName(v)); }

// Written by name; an index (0 to 4) reads too.
void FieldCodec<CarPreset>::kind(JsonWriter& out) {
    const std::vector<std::string> names(kNames.begin(), kNames.end());
    codec::writeKind(out, "enum", &names);
}

CarSettings CarSettings::preset(int index) { return makePreset(std::clamp(index, 0, kPresetCount - 1)); }

float CarSettings::speedAtRpm(int gear, float rpm) const {
    if (gearRatios.empty()) return 0;
    // Gears count from 1 and are clamped to the existing ones, so reverse and neutral give the
    // speed of first gear.
    const auto g = static_cast<std::size_t>(std::clamp(gear, 1, static_cast<int>(gearRatios.size())) - 1);
    const float ratio = gearRatios[g] * finalDrive;
    // Compact in first at 6000 rpm: the ratio is 3.5 * 3.9 = 13.65, the wheel turns at 440 rpm or
    // 46 rad/s, and a radius of 0.33 m gives 15.2 m/s.
    return ratio > 0 ? rpm / ratio * kTwoPi / 60.0f * wheelRadius : 0;
}

float CarSettings::cornerSpring() const {
    const float w = kTwoPi * std::max(0.1f, suspensionFrequency);
    // k = m * w^2 for a quarter of the car. Compact: w = 10.05 rad/s and 287.5 kg give about
    // 29,000 N/m.
    return 0.25f * mass * w * w;
}

float CarSettings::cornerDamper() const {
    // Critical damping is 2 * sqrt(k * m), scaled by the damping ratio. The Compact gets about
    // 2600 N s/m.
    return 2.0f * std::max(0.0f, suspensionDamping) * std::sqrt(cornerSpring() * 0.25f * mass);
}

float CarSettings::restCompression() const {
    const float w = kTwoPi * std::max(0.1f, suspensionFrequency);
    // Mass cancels out of m * g / k, leaving g / w^2: 0.097 m for the Compact. Soft springs, below
    // about 1.1 Hz at 0.2 m of travel, are capped at the full travel.
    return std::min(suspensionDistance, kGravity / (w * w));
}

} // namespace citydrive
