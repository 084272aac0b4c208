// Basic shapes: box, plane, sphere, cylinder, capsule, wheel.
#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace citydrive::meshgen {
namespace {
constexpr float kPi = 3.14159265358979f;

// Keeps lathe and disc from dividing by zero and closes at least a triangle: 0 gives 3, 500 gives
// 128.
int segmentsOf(const MeshParams& p) { return std::clamp(p.segments, 3, 128); }

// A lathe around the Y axis through the given profile (radius, y) points, from bottom to top;
// `smooth` profiles get normals from the neighbouring points.
void lathe(MeshBuilder& b, const std::vector<Vec2>& profile, int seg, float vScale = 1) {
    const std::size_t n = profile.size();
    std::vector<std::uint32_t> idx;
    for (std::size_t i = 0; i < n; ++i) {
        // At either end the missing neighbour is the point itself, so the tangent is one-sided
        // there. A straight two-point wall gets tangent (0, 1) at both points, hence normal (1,
        // 0).
        const Vec2 prev = profile[i == 0 ? 0 : i - 1], next = profile[i + 1 < n ? i + 1 : n - 1];
        const Vec2 tangent = next - prev;
        Vec2 nrm(tangent.y, -tangent.x); // outward for a bottom-to-top profile
        // Coinciding points leave no tangent, as in the caps of a capsule with size.x 0;
        // normalising a zero vector would give NaN.
        if (glm::length(nrm) > 0) nrm = glm::normalize(nrm);
        // The last column repeats the first one's position so that u can reach 1 instead of
        // falling back to 0 within the last segment.
        for (int s = 0; s <= seg; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(seg);
            const float c = std::cos(a), sn = std::sin(a);
            idx.push_back(b.vertex({profile[i].x * c, profile[i].y, profile[i].x * sn}, {nrm.x * c, nrm.y, nrm.x * sn},
                                   {static_cast<float>(s) / static_cast<float>(seg), profile[i].y * vScale}));
        }
    }
    const auto row = static_cast<std::uint32_t>(seg + 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (int s = 0; s < seg; ++s) {
            // Each profile point owns seg + 1 entries: with seg 8, ring 2 and segment 3 start at 2
            // * 9 + 3 = 21.
            const std::uint32_t a = idx[i * row + s], bb = idx[i * row + s + 1];
            const std::uint32_t c = idx[(i + 1) * row + s + 1], d = idx[(i + 1) * row + s];
            const float am = 2 * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(seg);
            const Vec2 mid = (profile[i] + profile[i + 1]) * 0.5f;
            Vec2 t = profile[i + 1] - profile[i];
            const Vec3 out(t.y * std::cos(am), -t.x, t.y * std::sin(am));
            // Two equal profile points have no slope to take a direction from. A capsule no taller
            // than it is wide has such a pair at its equator.
            const Vec3 outward = glm::length(out) > 1e-6f ? out : Vec3(std::cos(am), mid.y, std::sin(am));
            // A ring on the axis is a single point, so the triangle with its edge there would have
            // no area and is left out.
            if (profile[i].x > 0) b.triangle(a, bb, c, outward);
            if (profile[i + 1].x > 0) b.triangle(a, c, d, outward);
        }
}

// The cap has its own vertices instead of sharing the wall's, so the two normals never blend and
// the rim stays a hard edge.
void disc(MeshBuilder& b, float radius, float y, int seg, const Vec3& normal) {
    const auto centre = b.vertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> ring;
    for (int s = 0; s <= seg; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(seg);
        ring.push_back(b.vertex({radius * std::cos(a), y, radius * std::sin(a)}, normal,
                                {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
    }
    for (int s = 0; s < seg; ++s) b.triangle(centre, ring[s], ring[s + 1], normal);
}
} // namespace

MeshData box(const MeshParams& p) {
    MeshBuilder b;
    b.box(-p.size * 0.5f, p.size * 0.5f);
    return b.finish();
}

MeshData plane(const MeshParams& p) {
    MeshBuilder b;
    const float x = p.size.x * 0.5f, z = p.size.z * 0.5f;
    b.quad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    return b.finish();
}

MeshData sphere(const MeshParams& p) {
    MeshBuilder b;
    const int seg = segmentsOf(p);
    // At seg 3 the division gives 1, which would join pole to pole with no radius between; 2 keeps
    // the equator point.
    const int rings = std::max(2, seg / 2);
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    // The cosine of a rounded quarter turn is near 0 but not exactly 0, and lathe drops pole
    // triangles only at exactly 0.
    profile.front().x = 0;
    profile.back().x = 0;
    lathe(b, profile, seg);
    MeshData m = b.finish();
    // The shape is built with diameter 1 and stretched here; the bounds need the same scaling to
    // keep matching it.
    for (auto& v : m.positions) v *= p.size;
    m.boundsMin *= p.size;
    m.boundsMax *= p.size;
    return m;
}

MeshData cylinder(const MeshParams& p) {
    MeshBuilder b;
    const int seg = segmentsOf(p);
    lathe(b, {{0.5f, -0.5f}, {0.5f, 0.5f}}, seg);
    disc(b, 0.5f, 0.5f, seg, {0, 1, 0});
    disc(b, 0.5f, -0.5f, seg, {0, -1, 0});
    MeshData m = b.finish();
    for (auto& v : m.positions) v *= p.size;
    m.boundsMin *= p.size;
    m.boundsMax *= p.size;
    return m;
}

MeshData capsule(const MeshParams& p) {
    MeshBuilder b;
    const int seg = segmentsOf(p);
    const float r = std::max(0.0f, p.size.x * 0.5f);
    // The full height includes the caps: size.x 1 and size.y 2 give r 0.5 and half 0.5. If size.y
    // is below size.x, half is 0 and a sphere of diameter size.x remains.
    const float half = std::max(0.0f, p.size.y * 0.5f - r);
    const int cap = std::max(2, seg / 4);
    std::vector<Vec2> profile;
    for (int i = 0; i <= cap; ++i) {
        const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(cap);
        profile.push_back({r * std::cos(a), -half + r * std::sin(a)});
    }
    // Both loops include the equator, at -half and at +half; the band lathe makes between those
    // two points is the straight wall.
    for (int i = 0; i <= cap; ++i) {
        const float a = (kPi / 2) * static_cast<float>(i) / static_cast<float>(cap);
        profile.push_back({r * std::cos(a), half + r * std::sin(a)});
    }
    profile.front().x = 0;
    profile.back().x = 0;
    lathe(b, profile, seg);
    return b.finish();
}

MeshData wheel(const MeshParams& p) {
    // A tyre around the X axis with a lighter hub on both faces.
    MeshBuilder b;
    const int seg = segmentsOf(p);
    const float w = p.size.x, r = p.size.y * 0.5f;
    b.color = {0.08f, 0.08f, 0.09f, 0};
    lathe(b, {{r, -w * 0.5f}, {r, w * 0.5f}}, seg);
    disc(b, r, w * 0.5f, seg, {0, 1, 0});
    disc(b, r, -w * 0.5f, seg, {0, -1, 0});
    b.color = {0.75f, 0.75f, 0.78f, 1};
    // The hub sits 0.005 outside the tyre's face, as two discs in one plane would flicker against
    // each other.
    disc(b, r * 0.55f, w * 0.5f + 0.005f, seg, {0, 1, 0});
    disc(b, r * 0.55f, -w * 0.5f - 0.005f, seg, {0, -1, 0});
    MeshData m = b.finish();
    // The lathe's axis is Y: turn it onto X.
    auto turn = [](const Vec3& v) { return Vec3(v.y, -v.x, v.z); };
    // This is a rotation and not a mirror, so the triangles keep their winding.
    for (auto& v : m.positions) v = turn(v);
    for (auto& n : m.normals) n = turn(n);
    const Vec3 a = turn(m.boundsMin), c = turn(m.boundsMax);
    // The turn negates one axis: x of -0.3 and 0.3 become y of 0.3 and -0.3, so the corners must
    // be sorted again per component.
    m.boundsMin = glm::min(a, c);
    m.boundsMax = glm::max(a, c);
    return m;
}

} // namespace citydrive::meshgen

namespace citydrive::meshgen {

MeshData chevron(const MeshParams& p) {
    // An arrowhead pointing +Z, size.x wide, size.z long, size.y thick: two arms meeting at the
    // tip, its top in the full colour and its sides a shade darker so it reads from any side.
    MeshBuilder b;
    const float w = p.size.x * 0.5f, h = std::max(0.01f, p.size.y) * 0.5f, l = p.size.z * 0.5f;
    // With size.z 2, l is 1: the tip is at z 1, the outer corners at -0.1, the arm ends at -1 and
    // the notch at -0.595.
    const Vec2 tip{0, l}, outerR{w, -l * 0.1f}, endR{w, -l}, notch{0, -l * 0.1f - (l * 0.9f) * 0.55f};
    const Vec2 outerL{-w, outerR.y}, endL{-w, -l};
    // The outline, round the top face (two convex arms).
    const Vec2 arms[2][4] = {{tip, outerR, endR, notch}, {tip, notch, endL, outerL}};
    for (const auto& arm : arms) {
        b.color = {1, 1, 1, 1};
        b.quad({arm[0].x, h, arm[0].y}, {arm[1].x, h, arm[1].y}, {arm[2].x, h, arm[2].y}, {arm[3].x, h, arm[3].y}, {0, 1, 0});
        b.color = {0.55f, 0.55f, 0.55f, 1};
        b.quad({arm[0].x, -h, arm[0].y}, {arm[1].x, -h, arm[1].y}, {arm[2].x, -h, arm[2].y}, {arm[3].x, -h, arm[3].y},
               {0, -1, 0});
    }
    // The tip-to-notch edge shared by the arms lies inside the shape, so it is not in this list
    // and gets no wall.
    const Vec2 rim[6] = {tip, outerR, endR, notch, endL, outerL};
    b.color = {0.75f, 0.75f, 0.75f, 1};
    for (int i = 0; i < 6; ++i) {
        const Vec2 a = rim[i], c = rim[(i + 1) % 6];
        const Vec2 edge = c - a;
        // Outward for an outline that runs clockwise seen from above (+Y).
        const Vec2 out = glm::normalize(Vec2(-edge.y, edge.x));
        b.quad({a.x, -h, a.y}, {c.x, -h, c.y}, {c.x, h, c.y}, {a.x, h, a.y}, {out.x, 0, out.y});
    }
    return b.finish();
}

} // namespace citydrive::meshgen
