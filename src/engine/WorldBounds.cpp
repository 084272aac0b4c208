/*
 * Tests numbers, positions and rotations against the world's limits, and keeps the one handler
 * told of bodies brought back. That handler sits in a function-local static which setRecovery
 * swaps and recovered calls.
 */
#include "engine/WorldBounds.h"

#include <cmath>
#include <fmt/format.h>

namespace citydrive {
namespace {
WorldBounds::Recovery& recovery() {
    static WorldBounds::Recovery r;
    return r;
}
} // namespace

bool WorldBounds::representable(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
bool WorldBounds::representable(const Vec3& v) {
    return representable(v.x) && representable(v.y) && representable(v.z);
}
bool WorldBounds::representable(const Quat& q) {
    // kMaxCoordinate isn't applied to rotations; besides non-finite parts only the all-zero
    // quaternion, which has no direction to normalise, is turned away.
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           (q.x != 0 || q.y != 0 || q.z != 0 || q.w != 0);
}

std::string WorldBounds::refusal(const Vec3& p) {
    if (representable(p)) return {};
    // Tested first, so a NaN or infinity isn't reported as being beyond the limit.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return fmt::format("({}, {}, {}) is not made of finite numbers", p.x, p.y, p.z);
    return fmt::format("({}, {}, {}) is beyond the world's {} m", p.x, p.y, p.z, kMaxCoordinate);
}

bool WorldBounds::inside(const Vec3& p) {
    // Limits are inclusive: y = -200 is still inside.
    return representable(p) && std::fabs(p.x) <= kHorizontalLimit && std::fabs(p.z) <= kHorizontalLimit &&
           p.y >= kFloor && p.y <= kCeiling;
}

WorldBounds::Recovery WorldBounds::setRecovery(Recovery r) {
    Recovery before = std::move(recovery());
    recovery() = std::move(r);
    return before;
}

void WorldBounds::recovered(GameObject& object, const Vec3& leftAt) {
    if (recovery()) recovery()(object, leftAt);
}

} // namespace citydrive
