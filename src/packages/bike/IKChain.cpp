/*
 * Poses a two-bone limb by the law of cosines. The two bone lengths and the distance to the target
 * form a triangle, whose corner is the place for the middle joint; the upper bone is turned
 * towards that corner first, then the lower bone towards the target.
 */
#include "packages/bike/IKChain.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

namespace {
Vec3 unit(const Vec3& v, const Vec3& fallback) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : fallback;
}

// Turns `bone` so that the direction from it to `from` points along `to`, by `weight`.
void aim(Transform& bone, const Vec3& from, const Vec3& to, float weight) {
    const Vec3 a = unit(from, Vec3(0, 0, 1)), b = unit(to, a);
    Quat q = glm::rotation(a, b);
    // A partial weight turns by that share of the angle: 0.5 makes a 40 degree correction 20.
    if (weight < 1) q = glm::slerp(math::identity(), q, weight);
    bone.setRotation(glm::normalize(q * bone.rotation()));
}
} // namespace

void IKChain::lateUpdate() { solve(); }

void IKChain::solve() {
    if (crashed || weight <= 0) return;
    Transform* u = upper ? upper.get() : &transform();
    if (!lower || !end || !target) return;
    const Vec3 a = u->position(), b = lower->position(), c = end->position(), t = target->position();
    const float l1 = glm::length(b - a), l2 = glm::length(c - b);
    if (l1 < 1e-5f || l2 < 1e-5f) return;
    const Vec3 toTarget = unit(t - a, unit(c - a, Vec3(0, -1, 0)));
    // Keeps the triangle possible and the divisor below above zero. Bones of 0.3 and 0.25 allow
    // 0.0501 to 0.5499, so a target out of reach leaves the limb almost straight.
    const float d = std::clamp(glm::length(t - a), std::abs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);

    // The plane of the bend: towards the pole, or the way the limb bends now.
    Vec3 bend = pole ? pole->position() - a : b - a;
    // Only the part square to the target line can bend the limb. If nothing is left, a cross
    // product supplies a direction, with a second axis for a target line along X.
    bend -= toTarget * glm::dot(bend, toTarget);
    if (glm::length(bend) < 1e-5f) {
        bend = glm::cross(toTarget, Vec3(1, 0, 0));
        if (glm::length(bend) < 1e-5f) bend = glm::cross(toTarget, Vec3(0, 0, 1));
    }
    bend = glm::normalize(bend);
    // With both bones and the distance at 0.3 the cosine is 0.5: the joint lies 0.15 along the
    // line and 0.26 out.
    const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
    const Vec3 joint = a + toTarget * (l1 * cosA) + bend * (l1 * std::sqrt(std::max(0.0f, 1 - cosA * cosA)));

    aim(*u, b - a, joint - a, weight);
    // Read again because turning the upper bone carries the joints below it along; b and c are out
    // of date by now.
    const Vec3 jointNow = lower->position();
    aim(*lower, end->position() - jointNow, t - jointNow, weight);
}

void IKChain::describe(TypeBuilder<IKChain>& t) {
    t.field("upper", &IKChain::upper)
        .field("lower", &IKChain::lower)
        .field("end", &IKChain::end)
        .field("target", &IKChain::target)
        .field("pole", &IKChain::pole)
        .field("weight", &IKChain::weight)
        .field("crashed", &IKChain::crashed);
}

} // namespace citydrive
