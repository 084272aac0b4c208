/*
 * Joins one scale punch to one vibration per request, and keeps a shared pointer through which
 * callers reach the latest instance.
 */
#include "game/props/ScaleTiles.h"

#include "engine/TypeBuilder.h"
#include "packages/vibration/Vibration.h"

namespace citydrive {
namespace {
constexpr float kPunchSeconds = 0.1f;
constexpr int kBuzzMilliseconds = 30;
} // namespace

void ScaleTiles::start() { sT = this; }

void ScaleTiles::onDestroy() {
    // If tile A starts and then tile B, destroying A leaves `sT` at B.
    if (sT.get() == this) sT = nullptr;
}

void ScaleTiles::DoPunch() {
    startPunchRoutine(amplitude_A, kPunchSeconds);
    Vibration::vibrate(kBuzzMilliseconds);
}

void ScaleTiles::describe(TypeBuilder<ScaleTiles>& t) {
    t.field("startScale", static_cast<Vec3 ScaleTiles::*>(&ScaleTiles::startScale))
        .field("amplitude_A", static_cast<float ScaleTiles::*>(&ScaleTiles::amplitude_A))
        .op("DoPunch", &ScaleTiles::DoPunch);
}

} // namespace citydrive
