// Road pieces: a slab with its top at y = 0 (thick enough for fast wheels) and painted
// markings laid just above it.
#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace citydrive::meshgen {
namespace {
constexpr float kPi = 3.14159265358979f;
// Lifts paint 12 mm off the slab so the two surfaces do not compete for the same depth.
constexpr float kPaintY = 0.012f;
constexpr float kLine = 0.15f;
const Vec4 kAsphalt{0.24f, 0.24f, 0.26f, 1};
// Alpha 0 keeps the material colour from tinting the paint, whereas asphalt and kerb, with alpha
// 1, take it fully.
const Vec4 kWhitePaint{0.92f, 0.92f, 0.9f, 0};
const Vec4 kYellowPaint{0.95f, 0.78f, 0.15f, 0};
const Vec4 kKerb{0.62f, 0.62f, 0.6f, 1};

float thicknessOf(const MeshParams& p) { return std::max(0.05f, p.size.y); }

// Dashes along a straight centre line from z0 to z1.
void dashes(MeshBuilder& b, float x, float z0, float z1) {
    // Starting half a gap in lets pieces join evenly when their length is a multiple of 6: each
    // end leaves 1.5 m, together one full gap. A 12 m road from -6 to 6 gets dashes at -4.5 and
    // 1.5.
    const float dash = 3, gap = 3;
    for (float z = z0 + gap * 0.5f; z + dash <= z1; z += dash + gap) b.flatStrip({x, 0, z}, {x, 0, z + dash}, kLine, kPaintY);
}
} // namespace

MeshData roadStraight(const MeshParams& p) {
    // A straight between two crossings: a zebra crossing at each end, a stop line before it on
    // the side whose traffic drives into the crossing (traffic keeps right), and the centre and
    // edge lines between them. The crossings themselves stay plain asphalt.
    MeshBuilder b;
    const float w = p.size.x * 0.5f, l = p.size.z * 0.5f, t = thicknessOf(p);
    b.color = kAsphalt;
    b.box({-w, -t, -l}, {w, 0, l}, 0.1f);
    const float stripe = 0.5f, band = 2.5f, inset = 0.4f;
    const bool zebras = p.size.z > 2 * (band + inset + 3);
    const float painted = zebras ? l - inset - band - 1.2f : l; // where the lines between them end
    b.color = kWhitePaint;
    if (zebras) {
        for (float x = -w + 0.8f; x + stripe <= w - 0.8f; x += stripe * 2)
            for (float end : {1.0f, -1.0f})
                b.flatStrip({x + stripe * 0.5f, 0, end * (l - inset - band)}, {x + stripe * 0.5f, 0, end * (l - inset)},
                            stripe, kPaintY);
        // Stop lines: at the +z end for the lane driving +z (x > 0), at the -z end for the other.
        const float z = l - inset - band - 0.6f;
        b.flatStrip({0.2f, 0, z}, {w - 0.35f, 0, z}, 0.4f, kPaintY);
        b.flatStrip({-w + 0.35f, 0, -z}, {-0.2f, 0, -z}, 0.4f, kPaintY);
    }
    const float edge = w - 0.35f;
    if (edge > 0.5f) {
        b.flatStrip({-edge, 0, -painted}, {-edge, 0, painted}, kLine, kPaintY);
        b.flatStrip({edge, 0, -painted}, {edge, 0, painted}, kLine, kPaintY);
    }
    b.color = kYellowPaint;
    dashes(b, 0, -painted, painted);
    return b.finish();
}

MeshData roadCrossing(const MeshParams& p) {
    // Plain asphalt: the zebras and stop lines are painted on the straights that meet here.
    MeshBuilder b;
    const float w = p.size.x * 0.5f, l = p.size.z * 0.5f, t = thicknessOf(p);
    b.color = kAsphalt;
    b.box({-w, -t, -l}, {w, 0, l}, 0.1f);
    return b.finish();
}

MeshData roadCurve(const MeshParams& p) {
    MeshBuilder b;
    const float width = std::max(0.1f, p.size.x), t = thicknessOf(p);
    // Holding the radius above half the width keeps the inner edge from crossing the turning
    // centre and folding the surface over.
    const float R = std::max(width * 0.5f + 0.01f, p.radius);
    const float s = p.angle >= 0 ? 1.0f : -1.0f;
    const float total = std::min(std::abs(p.angle), 360.0f) * kPi / 180.0f;
    // p.segments counts slices per quarter turn, so 16 segments over 60 degrees give ceil(16 * 2 /
    // 3) = 11. At least four slices are made, even for a tiny angle.
    const int seg = std::max(4, static_cast<int>(std::ceil(static_cast<float>(std::max(p.segments, 4)) * total / (kPi / 2))));
    const Vec3 centre(s * R, 0, 0);
    // Point at arc angle a, `u` metres right of the centre line, at height y.
    auto at = [&](float a, float u, float y) {
        const Vec3 radial(-s * std::cos(a), 0, std::sin(a));
        // The sign s makes u mean right for both turns. With R = 10 and u = 2 at angle 0, a right
        // turn gives 10 - 8 = 2 and a left turn -10 + 12 = 2.
        return centre + radial * (R - s * u) + Vec3(0, y, 0);
    };
    auto radialOut = [&](float a) { return Vec3(-s * std::cos(a), 0, std::sin(a)); };
    b.color = kAsphalt;
    const float hw = width * 0.5f;
    for (int i = 0; i < seg; ++i) {
        const float a0 = total * static_cast<float>(i) / static_cast<float>(seg);
        const float a1 = total * static_cast<float>(i + 1) / static_cast<float>(seg);
        // v follows the centre-line length at 0.1 per metre, matching the scale of the straight
        // pieces.
        const float v0 = a0 * R * 0.1f, v1 = a1 * R * 0.1f;
        b.quad(at(a0, -hw, 0), at(a0, hw, 0), at(a1, hw, 0), at(a1, -hw, 0), {0, 1, 0}, {0, v0}, {width * 0.1f, v0},
               {width * 0.1f, v1}, {0, v1});
        b.quad(at(a0, -hw, -t), at(a0, hw, -t), at(a1, hw, -t), at(a1, -hw, -t), {0, -1, 0});
        // Outer and inner walls (outer is the side away from the centre).
        const Vec3 outDir = radialOut((a0 + a1) * 0.5f);
        // In a right turn the centre lies to the right, so the outer wall is at negative u; a left
        // turn swaps the two.
        const float outerU = s > 0 ? -hw : hw, innerU = -outerU;
        b.quad(at(a0, outerU, -t), at(a1, outerU, -t), at(a1, outerU, 0), at(a0, outerU, 0), outDir);
        b.quad(at(a0, innerU, -t), at(a1, innerU, -t), at(a1, innerU, 0), at(a0, innerU, 0), -outDir);
    }
    // End caps.
    b.quad(at(0, -hw, -t), at(0, hw, -t), at(0, hw, 0), at(0, -hw, 0), {0, 0, -1});
    // The heading at the end of the arc, which the end cap faces: a right turn of 90 degrees gives
    // +X, and an angle of 0 gives +Z.
    const Vec3 endDir(s * std::sin(total), 0, std::cos(total));
    b.quad(at(total, -hw, -t), at(total, hw, -t), at(total, hw, 0), at(total, -hw, 0), endDir);
    // Centre dashes and edge lines along the arc.
    const float arcLen = total * R;
    // Markings are cut into straight pieces of roughly 1 m, independent of the slab's slices.
    // Rounding down makes them slightly longer: an arc of 15.7 m becomes 15 pieces of about 1.05
    // m.
    const int pieces = std::max(1, static_cast<int>(arcLen / 1.0f));
    for (int i = 0; i < pieces; ++i) {
        const float a0 = total * static_cast<float>(i) / static_cast<float>(pieces);
        const float a1 = total * static_cast<float>(i + 1) / static_cast<float>(pieces);
        const float edge = hw - 0.35f;
        b.color = kWhitePaint;
        if (edge > 0.5f) {
            b.flatStrip(at(a0, -edge, 0), at(a1, -edge, 0), kLine, kPaintY);
            b.flatStrip(at(a0, edge, 0), at(a1, edge, 0), kLine, kPaintY);
        }
        // Dash pattern: 3 m on, 3 m off along the centre line.
        const float mid = (static_cast<float>(i) + 0.5f) * arcLen / static_cast<float>(pieces);
        // A piece is painted or skipped whole, judged by its midpoint. At 1.05 m each, pieces 0 to
        // 2 have midpoints up to 2.6 and are painted, while 3 to 5 fall between 3 and 6 and are
        // skipped.
        if (std::fmod(mid, 6.0f) < 3.0f) {
            b.color = kYellowPaint;
            b.flatStrip(at(a0, 0, 0), at(a1, 0, 0), kLine, kPaintY);
        }
    }
    return b.finish();
}

MeshData roadRamp(const MeshParams& p) {
    MeshBuilder b;
    const float w = p.size.x * 0.5f, h = std::max(0.01f, p.size.y), l = p.size.z * 0.5f;
    b.color = kAsphalt;
    // Perpendicular to the slope direction (0, h, 2l), since 2l * h - h * 2l = 0. A ramp 4 long
    // and 3 high gives (0, 0.8, -0.6).
    const Vec3 up = glm::normalize(Vec3(0, 2 * l, -h));
    b.quad({-w, 0, -l}, {w, 0, -l}, {w, h, l}, {-w, h, l}, up, {0, 0}, {p.size.x * 0.1f, 0},
           {p.size.x * 0.1f, p.size.z * 0.1f}, {0, p.size.z * 0.1f});
    b.quad({-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l}, {0, -1, 0});
    // Only the high end needs a wall; at the low end the slope meets the bottom.
    b.quad({-w, 0, l}, {w, 0, l}, {w, h, l}, {-w, h, l}, {0, 0, 1});
    b.color = kKerb;
    for (float x : {-w, w}) {
        const Vec3 n(x > 0 ? 1.0f : -1.0f, 0, 0);
        const auto a = b.vertex({x, 0, -l}, n, {0, 0}), c = b.vertex({x, 0, l}, n, {1, 0}), d = b.vertex({x, h, l}, n, {1, 1});
        // The same corner order serves both sides, because triangle() turns it to match n.
        b.triangle(a, c, d, n);
    }
    // Warning chevrons up the slope.
    b.color = kYellowPaint;
    for (float f = 0.15f; f < 0.95f; f += 0.2f) {
        const float z = -l + 2 * l * f, y = h * f + kPaintY;
        // Each bar covers 5% of the length and climbs 5% of the rise, so it stays parallel to the
        // slope. On a ramp 10 long and 2 high, f = 0.15 puts its lower edge at z = -3.5, y = 0.312
        // and its upper edge at z = -3, y = 0.412.
        b.quad({-w * 0.8f, y, z}, {w * 0.8f, y, z}, {w * 0.8f, y + h * 0.05f, z + 2 * l * 0.05f},
               {-w * 0.8f, y + h * 0.05f, z + 2 * l * 0.05f}, up);
    }
    return b.finish();
}

MeshData roadKicker(const MeshParams& p) {
    MeshBuilder b;
    const float w = p.size.x * 0.5f, h = std::max(0.01f, p.size.y), l = p.size.z * 0.5f;
    const int steps = std::max(2, p.segments);
    // An arc of the circle that touches the ground at the foot (z = -l) and passes the lip
    // (z = +l, y = h): a car meets no sudden change of slope anywhere on it.
    const float length = 2 * l;
    const float radius = (length * length + h * h) / (2 * h);
    std::vector<Vec3> profile; // (0, y, z) along the arc, foot to lip
    for (int i = 0; i <= steps; ++i) {
        const float z = length * static_cast<float>(i) / static_cast<float>(steps);
        profile.emplace_back(0, radius - std::sqrt(std::max(0.0f, radius * radius - z * z)), z - l);
    }
    profile.back().y = h;
    b.color = kAsphalt;
    for (int i = 0; i < steps; ++i) {
        const Vec3& a = profile[static_cast<std::size_t>(i)];
        const Vec3& c = profile[static_cast<std::size_t>(i + 1)];
        const Vec3 up = glm::normalize(Vec3(0, c.z - a.z, -(c.y - a.y)));
        const float v0 = (a.z + l) * 0.1f, v1 = (c.z + l) * 0.1f;
        b.quad({-w, a.y, a.z}, {w, a.y, a.z}, {w, c.y, c.z}, {-w, c.y, c.z}, up, {0, v0}, {p.size.x * 0.1f, v0},
               {p.size.x * 0.1f, v1}, {0, v1});
    }
    b.quad({-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l}, {0, -1, 0});
    b.quad({-w, 0, l}, {w, 0, l}, {w, h, l}, {-w, h, l}, {0, 0, 1});
    b.color = kKerb;
    for (float x : {-w, w}) {
        const Vec3 n(x > 0 ? 1.0f : -1.0f, 0, 0);
        const auto bottom = b.vertex({x, 0, l}, n, {1, 0});
        for (int i = 0; i < steps; ++i) {
            const Vec3& a = profile[static_cast<std::size_t>(i)];
            const Vec3& c = profile[static_cast<std::size_t>(i + 1)];
            const auto va = b.vertex({x, a.y, a.z}, n, {(a.z + l) / length, a.y / h});
            const auto vc = b.vertex({x, c.y, c.z}, n, {(c.z + l) / length, c.y / h});
            b.triangle(bottom, va, vc, n);
        }
    }
    // Warning chevrons up the curve.
    b.color = kYellowPaint;
    for (int i = 1; i < steps; i += std::max(1, steps / 4)) {
        const Vec3& a = profile[static_cast<std::size_t>(i)];
        const Vec3& c = profile[static_cast<std::size_t>(i + 1)];
        const Vec3 up = glm::normalize(Vec3(0, c.z - a.z, -(c.y - a.y)));
        const Vec3 lift = up * kPaintY;
        const Vec3 mid = a + (c - a) * 0.4f;
        b.quad(Vec3(-w * 0.8f, a.y, a.z) + lift, Vec3(w * 0.8f, a.y, a.z) + lift, Vec3(w * 0.8f, mid.y, mid.z) + lift,
               Vec3(-w * 0.8f, mid.y, mid.z) + lift, up);
    }
    return b.finish();
}

} // namespace citydrive::meshgen
