/*
 * Runs an endless routine from start that keeps launching shrink-and-grow punches, each left to
 * run beside the earlier ones.
 */
#include "game/props/ScalTiles.h"

#include "engine/TypeBuilder.h"

namespace citydrive {
namespace {
constexpr float kPunchSeconds = 0.2f;
constexpr float kRepeatWait = 0.002f;
} // namespace

void ScalTiles::start() {
    sT = this;
    startRoutine(startPunch());
}

void ScalTiles::onDestroy() {
    // A later instance may have taken `sT` over; only its current holder clears it, so the newer
    // one stays reachable.
    if (sT.get() == this) sT = nullptr;
}

void ScalTiles::DoPunch() { startPunchRoutine(amplitude_A, kPunchSeconds); }

Routine ScalTiles::startPunch() {
    for (;;) {
        co_await waitSeconds(kRepeatWait);
        DoPunch();
    }
}

void ScalTiles::describe(TypeBuilder<ScalTiles>& t) {
    t.field("startScale", static_cast<Vec3 ScalTiles::*>(&ScalTiles::startScale))
        .field("amplitude_A", static_cast<float ScalTiles::*>(&ScalTiles::amplitude_A))
        .op("DoPunch", &ScalTiles::DoPunch);
}

} // namespace citydrive
