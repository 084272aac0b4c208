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
    const bool straightAway = !(impactDirManipulator > 0);
    mesh->forEachVertexIn(qlo, qhi, [&](std::size_t i) {
        const Vec3 p = mesh->position(i);
        const Vec3 w = at + place * p;
        const Vec3 d = w - origin;
        const float d2 = glm::dot(d, d);
        if (!(d2 < sqrDemRange)) return;
        const float a = push * (1 - std::min(1.0f, d2 * inverseRange));
        Vec3 dir;
        if (straightAway && d2 > kTiny * kTiny) {
            dir = d / std::sqrt(d2); // the plain push, most hits' case: no turning to do
        } else if (!pushDirection(d, Vec3(centre.x - w.x, 0, centre.z - w.z), impactDirManipulator, dir)) {
            return;
        }
        mesh->setPosition(i, p + toLocalPush * (dir * a));
    });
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
