#include "game/props/Damage.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshEdits.h"

#include <algorithm>
#include <cmath>

namespace citydrive {
namespace {
constexpr float kTiny = 1e-6f;
constexpr float kParallel = 0.99995f;

// The squared distance from a point to a box (0 inside).
float squaredDistanceToBox(const Vec3& p, const Vec3& lo, const Vec3& hi) {
    const Vec3 q = glm::clamp(p, lo, hi);
    return glm::dot(p - q, p - q);
}
} // namespace

void Damage::start() {
    meshfilters.clear();
    for (const auto& m : optionalMeshList)
        if (m) meshfilters.push_back(m);
    if (optionalMeshList.empty())
        for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>()) meshfilters.emplace_back(r);
    sqrDemRange = demolutionRange * demolutionRange;
}

float Damage::hitForce(const Collision& c) const {
    if (c.contacts.empty()) return 0;
    Vec3 v = c.relativeVelocity;
    v.y *= YforceDamp;
    const ContactPoint& cp = c.contacts.front();
    const Vec3 toCentre = transform().position() - cp.point;
    const float len = glm::length(toCentre);
    const float nl = glm::length(cp.normal);
    if (len < kTiny || nl < kTiny || maxCollisionStrength <= 0) return 0;
    const float strength = glm::length(v) * std::abs(glm::dot(cp.normal / nl, toCentre / len));
    return std::clamp(strength / maxCollisionStrength, 0.0f, 1.0f);
}

void Damage::onCollisionEnter(const Collision& c) {
    if (c.contacts.empty()) return;
    OnMeshForce(c.contacts.front().point, hitForce(c));
}

void Damage::OnMeshForce(const Vec4& originPosAndForce) { OnMeshForce(Vec3(originPosAndForce), originPosAndForce.w); }

bool Damage::pushDirection(const Vec3& d, const Vec3& h, float towardsCentre, Vec3& out) {
    const float t = std::clamp(towardsCentre, 0.0f, 1.0f);
    const float dl = glm::length(d), hl = glm::length(h);
    if (dl < kTiny && hl < kTiny) return false;
    if (dl < kTiny || t >= 1) {
        if (hl < kTiny) {
            out = d / dl;
            return true;
        }
        out = h / hl;
        return true;
    }
    const Vec3 a = d / dl;
    if (hl < kTiny || t <= 0) {
        out = a;
        return true;
    }
    const Vec3 b = h / hl;
    const float c = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    if (c > kParallel) {
        out = glm::normalize(a + (b - a) * t);
        return true;
    }
    if (c < -kParallel) {
        // Opposite ways: turn about the vertical (h is level, so both are square to it).
        out = glm::normalize(glm::angleAxis(3.14159265f * t, Vec3(0, 1, 0)) * a);
        return true;
    }
    const float theta = std::acos(c);
    const float s = std::sin(theta);
    out = glm::normalize(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
    return true;
}

void Damage::OnMeshForce(const Vec3& origin, float force) {
    force = std::clamp(force, 0.0f, 1.0f);
    if (!(force > 0) || !(sqrDemRange > 0)) return;
    for (const auto& ref : meshfilters)
        if (MeshRenderer* m = ref.get()) dent(*m, origin, force);
}

void Damage::dent(MeshRenderer& m, const Vec3& origin, float force) {
    const Vec3 s = transform().localScale();
    const Vec3 centre = transform().position();
    const glm::mat3 toLocalPush = glm::mat3_cast(glm::inverse(transform().rotation()));
    const glm::mat3 rot = glm::mat3_cast(m.transform().rotation());
    const Vec3 at = m.transform().position();
    // The contact in the mesh's frame before scaling: q = rot^-1 (origin - at); a vertex is in
    // reach when |p * s - q| < range.
    const Vec3 q = glm::transpose(rot) * (origin - at);
    const float range = std::sqrt(sqrDemRange);

    // Before making a copy: is any of the model in reach at all?
    const MeshData* model = m.ownMeshIfAny() ? &m.ownMeshIfAny()->data() : m.meshData().get();
    if (!model || model->positions.empty()) return;
    const Vec3 lo = glm::min(model->boundsMin * s, model->boundsMax * s),
               hi = glm::max(model->boundsMin * s, model->boundsMax * s);
    if (squaredDistanceToBox(q, lo, hi) >= sqrDemRange) return;

    EditableMesh* mesh = m.ownMesh();
    if (!mesh) return;
    // The box of object-space points that can be in reach (an axis with no scale reaches all).
    Vec3 qlo, qhi;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(s[k]) < kTiny) {
            qlo[k] = -1e30f, qhi[k] = 1e30f;
            continue;
        }
        const float a = (q[k] - range) / s[k], b = (q[k] + range) / s[k];
        qlo[k] = std::min(a, b), qhi[k] = std::max(a, b);
    }
    const glm::mat3 place = rot * glm::mat3(glm::scale(Mat4(1), s));
    const float push = maxMoveDelta * force;
    const float inverseRange = 1 / sqrDemRange;
    const float reach = sqrDemRange;
    if (!(impactDirManipulator > 0)) {
        // The plain push, most hits' case: straight away from the contact. The rotation back
        // into the mesh keeps lengths, so the offset is worked out in the mesh's own frame at
        // once (d = inverse(rotation) (w - origin) = toMesh p + offset) and the vertex moves
        // along it. A vertex at the contact itself (d of no length) is pushed level towards the
        // centre instead: w is the contact there, so that direction is the same for all of them.
        const glm::mat3 toMesh = toLocalPush * place;
        const Vec3 offset = toLocalPush * (at - origin);
        const Vec3 level(centre.x - origin.x, 0, centre.z - origin.z);
        const bool hasLevel = glm::dot(level, level) >= kTiny * kTiny;
        const Vec3 towardsCentre = hasLevel ? toLocalPush * glm::normalize(level) : Vec3(0);
        // Written without branches, so that over a whole mesh the compiler vectorises it.
        mesh->moveVerticesIn(qlo, qhi, [&](const Vec3& p) CITYDRIVE_INLINE_IN_LOOP {
            const Vec3 d = toMesh * p + offset;
            const float d2 = glm::dot(d, d);
            const bool atContact = !(d2 > kTiny * kTiny);
            // Chosen component by component: plain selects the compiler can vectorise.
            const float ax = atContact ? towardsCentre.x : d.x, ay = atContact ? towardsCentre.y : d.y,
                        az = atContact ? towardsCentre.z : d.z;
            const float len = atContact ? 1 : std::sqrt(d2);
            const bool moves = (d2 < reach) & (hasLevel | !atContact);
            // Worked out for every vertex and chosen before (a choice around arithmetic that may
            // trap is a branch to the compiler).
            const float k = (moves ? push * (1 - std::min(1.0f, d2 * inverseRange)) : 0) / len;
            return Vec3(p.x + ax * k, p.y + ay * k, p.z + az * k);
        });
    } else {
        mesh->moveVerticesIn(qlo, qhi, [&](const Vec3& p) {
            const Vec3 w = at + place * p;
            const Vec3 d = w - origin;
            const float d2 = glm::dot(d, d);
            Vec3 dir;
            if (!(d2 < reach) || !pushDirection(d, Vec3(centre.x - w.x, 0, centre.z - w.z), impactDirManipulator, dir))
                return p;
            return p + toLocalPush * (dir * (push * (1 - std::min(1.0f, d2 * inverseRange))));
        });
    }
    if (mesh->pending()) MeshEdits::changed(m);
}

void Damage::describe(TypeBuilder<Damage>& t) {
    t.field("maxMoveDelta", &Damage::maxMoveDelta)
        .field("maxCollisionStrength", &Damage::maxCollisionStrength)
        .field("YforceDamp", &Damage::YforceDamp)
        .field("demolutionRange", &Damage::demolutionRange)
        .field("impactDirManipulator", &Damage::impactDirManipulator)
        .field("optionalMeshList", &Damage::optionalMeshList)
        .field("meshfilters", &Damage::meshfilters)
        .field("sqrDemRange", &Damage::sqrDemRange);
}

} // namespace citydrive
