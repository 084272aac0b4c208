/*
 * Gathers vertices and triangles into one mesh and hands it over at the end. Quads, grids, boxes
 * and strips all come down to the same vertex and triangle calls, so the per-vertex arrays stay
 * equally long and winding is settled in one place. Each vertex takes the colour set at that
 * moment, so the colour must be chosen before the geometry is added. Finishing moves the mesh out
 * with its bounds and leaves the builder empty, its colour unchanged.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

std::uint32_t MeshBuilder::vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    data_.positions.push_back(p);
    data_.normals.push_back(n);
    data_.uvs.push_back(uv);
    data_.colors.push_back(color);
    return static_cast<std::uint32_t>(data_.positions.size() - 1);
}

// Only the sign of the dot product counts, so `outward` need not be unit length. Corners (0,0,0),
// (1,0,0), (0,0,1) have the cross product (0,-1,0); facing up, that gives -1 and b and c are
// swapped. A result of 0 (no area, or edge-on) keeps the given order. The indices must come from
// earlier vertex calls, as they are not checked.
void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
    const Vec3& pa = data_.positions[a];
    const Vec3 n = glm::cross(data_.positions[b] - pa, data_.positions[c] - pa);
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
}

void MeshBuilder::quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& normal,
                       const Vec2& uv0, const Vec2& uv1, const Vec2& uv2, const Vec2& uv3) {
    // Fresh vertices on every call, so adjoining quads keep separate normals and the edge between
    // them stays sharp.
    const auto a = vertex(p0, normal, uv0), b = vertex(p1, normal, uv1);
    const auto c = vertex(p2, normal, uv2), d = vertex(p3, normal, uv3);
    triangle(a, b, c, normal);
    triangle(a, c, d, normal);
}

void MeshBuilder::quadGrid(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& normal, float cell,
                           const Vec2& uv0, const Vec2& uv2) {
    // The longer of two opposite edges sets the count, so cells keep within the limit on uneven
    // quads too: 2.5 long with cells of 1 gives 3 columns of about 0.83.
    const float lu = std::max(glm::length(p1 - p0), glm::length(p2 - p3));
    const float lv = std::max(glm::length(p3 - p0), glm::length(p2 - p1));
    const int nu = cell > 0 ? std::max(1, static_cast<int>(std::ceil(lu / cell))) : 1;
    const int nv = cell > 0 ? std::max(1, static_cast<int>(std::ceil(lv / cell))) : 1;
    std::vector<std::uint32_t> at;
    at.reserve(static_cast<std::size_t>((nu + 1) * (nv + 1)));
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(nu), v = static_cast<float>(j) / static_cast<float>(nv);
            // Blends the corners: p0 at u, v = 0, 0, p1 at 1, 0, p2 at 1, 1 and p3 at 0, 1.
            const Vec3 p = (p0 * (1 - u) + p1 * u) * (1 - v) + (p3 * (1 - u) + p2 * u) * v;
            at.push_back(vertex(p, normal, Vec2(uv0.x + (uv2.x - uv0.x) * u, uv0.y + (uv2.y - uv0.y) * v)));
        }
    const auto row = static_cast<std::uint32_t>(nu + 1);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // Relies on the vertices having been added row by row without a gap. With nu = 2 in an
            // empty builder, cell i = 1, j = 1 has a = 4, b = 5, d = 7, c = 8.
            const std::uint32_t a = at[static_cast<std::size_t>(j) * row + i], b = a + 1, d = a + row, c = d + 1;
            triangle(a, b, c, normal);
            triangle(a, c, d, normal);
        }
}

void MeshBuilder::box(const Vec3& lo, const Vec3& hi, float k, float cell) {
    const Vec3 s = hi - lo;
    auto uv = [&](float w, float h) { return k > 0 ? Vec2(w * k, h * k) : Vec2(1, 1); };
    // Each span lists the extent along the face's first edge, then along its second; the corners
    // below must start along the same axis or the texture would be stretched.
    const Vec2 ux = uv(s.z, s.y), uy = uv(s.x, s.z), uz = uv(s.x, s.y);
    auto face = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n, const Vec2& span) {
        if (cell > 0) quadGrid(a, b, c, d, n, cell, {0, 0}, span);
        else quad(a, b, c, d, n, {0, 0}, {span.x, 0}, span, {0, span.y});
    };
    // +X, -X
    face({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0}, ux);
    face({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {-1, 0, 0}, ux);
    // +Y, -Y
    face({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0}, uy);
    face({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {0, -1, 0}, uy);
    // +Z, -Z
    face({hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {0, 0, 1}, uz);
    face({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1}, uz);
}

void MeshBuilder::flatStrip(const Vec3& a, const Vec3& b, float width, float y) {
    Vec3 dir = b - a;
    dir.y = 0;
    const float len = glm::length(dir);
    // Points that differ only in height have no direction on the ground; leaving here avoids
    // dividing by zero.
    if (len <= 0) return;
    dir /= len;
    // Half the width to the right of travel: heading +Z with width 0.15 gives (0.075, 0, 0).
    const Vec3 side = Vec3(dir.z, 0, -dir.x) * (width * 0.5f);
    const Vec3 pa(a.x, y, a.z), pb(b.x, y, b.z);
    quad(pa - side, pa + side, pb + side, pb - side, {0, 1, 0});
}

MeshData MeshBuilder::finish(std::string defaultTexture) {
    MeshData out = std::move(data_);
    // Moved-from vectors have unspecified contents, so a fresh value is what makes the builder
    // start empty again.
    data_ = MeshData{};
    out.defaultTexture = std::move(defaultTexture);
    if (!out.positions.empty()) {
        // Starts from a real vertex, not the zero defaults, which would pull the origin into the
        // bounds: x from 5 to 7 must not become 0 to 7. A mesh without vertices keeps zero bounds.
        out.boundsMin = out.boundsMax = out.positions.front();
        for (const Vec3& p : out.positions) {
            out.boundsMin = glm::min(out.boundsMin, p);
            out.boundsMax = glm::max(out.boundsMax, p);
        }
    }
    return out;
}

} // namespace citydrive
