// Low-poly car body and buildings.
#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace citydrive::meshgen {
namespace {
const Vec4 kPaint{1, 1, 1, 1};
const Vec4 kGlass{0.12f, 0.16f, 0.22f, 0};
const Vec4 kHeadlight{1.0f, 0.97f, 0.8f, 0};
const Vec4 kTaillight{0.85f, 0.08f, 0.06f, 0};
const Vec4 kTrim{0.1f, 0.1f, 0.11f, 0};
// The body's panels are split into cells this size, so that a dent bends them smoothly.
constexpr float kPanelCell = 0.3f;

Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& hint) {
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    return glm::dot(n, hint) < 0 ? -n : n;
}
} // namespace

namespace {
// The body with its panels split into cells of `cell` metres (0: each panel whole).
MeshData carBodyOf(const MeshParams& p, float cell) {
    MeshBuilder b;
    const Vec3 s = p.size == Vec3(1, 1, 1) ? Vec3(1.8f, 1.4f, 4.2f) : p.size;
    const float w = s.x * 0.5f, l = s.z * 0.5f;
    const float sill = s.y * 0.18f, belt = s.y * 0.55f, roof = s.y;
    // Lower body, slightly chamfered at the bumpers.
    b.color = kPaint;
    b.box({-w, sill, -l + 0.1f}, {w, belt, l - 0.1f}, 0, cell);
    b.color = kTrim;
    b.box({-w * 0.98f, sill * 0.6f, -l}, {w * 0.98f, sill + 0.25f, -l + 0.1f}, 0, cell);
    b.box({-w * 0.98f, sill * 0.6f, l - 0.1f}, {w * 0.98f, sill + 0.25f, l}, 0, cell);
    b.box({-w * 0.95f, sill * 0.6f, -l + 0.1f}, {w * 0.95f, sill, l - 0.1f}, 0, cell);
    // Cabin: a prism narrower at the roof, set back from the bonnet.
    const float zb0 = -l * 0.62f, zb1 = l * 0.28f;  // base, rear to front
    const float zt0 = -l * 0.48f, zt1 = l * 0.02f;  // roof
    const float wb = w * 0.94f, wt = w * 0.78f;
    const Vec3 bl{-wb, belt, zb0}, br{wb, belt, zb0}, fl{-wb, belt, zb1}, fr{wb, belt, zb1};
    const Vec3 tbl{-wt, roof, zt0}, tbr{wt, roof, zt0}, tfl{-wt, roof, zt1}, tfr{wt, roof, zt1};
    b.color = kGlass;
    b.quadGrid(fl, fr, tfr, tfl, faceNormal(fl, fr, tfr, {0, 0.5f, 1}), cell);  // windscreen
    b.quadGrid(bl, br, tbr, tbl, faceNormal(bl, br, tbr, {0, 0.5f, -1}), cell); // rear window
    b.quadGrid(bl, fl, tfl, tbl, faceNormal(bl, fl, tfl, {-1, 0.3f, 0}), cell); // left windows
    b.quadGrid(br, fr, tfr, tbr, faceNormal(br, fr, tfr, {1, 0.3f, 0}), cell);  // right windows
    b.color = kPaint;
    b.quadGrid(tbl, tbr, tfr, tfl, {0, 1, 0}, cell); // roof
    // Lights.
    const float ly0 = belt - 0.22f * s.y * 0.5f, ly1 = belt - 0.05f;
    b.color = kHeadlight;
    for (float x : {-w * 0.7f, w * 0.45f})
        b.quad({x, ly0, l - 0.095f}, {x + w * 0.25f, ly0, l - 0.095f}, {x + w * 0.25f, ly1, l - 0.095f}, {x, ly1, l - 0.095f}, {0, 0, 1});
    b.color = kTaillight;
    for (float x : {-w * 0.75f, w * 0.45f})
        b.quad({x, ly0, -l + 0.095f}, {x + w * 0.3f, ly0, -l + 0.095f}, {x + w * 0.3f, ly1, -l + 0.095f}, {x, ly1, -l + 0.095f},
               {0, 0, -1});
    return b.finish();
}
} // namespace

MeshData carBody(const MeshParams& p) { return carBodyOf(p, kPanelCell); }

// For a car seen from afar: the same body with each panel whole, a small part of the triangles.
MeshData carBodyWhole(const MeshParams& p) { return carBodyOf(p, 0); }

MeshData building(const MeshParams& p) {
    // Walls carry the window texture one cell (a window and its wall) per 3 m by 3.2 m, so the
    // windows keep their size whatever the building's; the roof maps onto plain wall.
    MeshBuilder b;
    const float w = p.size.x * 0.5f, h = std::max(0.1f, p.size.y), d = p.size.z * 0.5f;
    const float cellW = 3.0f, cellH = 3.2f;
    auto cells = [&](float metres, float cell) { return std::max(1.0f, std::round(metres / cell)); };
    const float cx = cells(p.size.x, cellW), cz = cells(p.size.z, cellW), cy = h / cellH;
    b.color = kPaint;
    b.quad({-w, 0, d}, {w, 0, d}, {w, h, d}, {-w, h, d}, {0, 0, 1}, {0, 0}, {cx, 0}, {cx, cy}, {0, cy});
    b.quad({w, 0, -d}, {-w, 0, -d}, {-w, h, -d}, {w, h, -d}, {0, 0, -1}, {0, 0}, {cx, 0}, {cx, cy}, {0, cy});
    b.quad({w, 0, d}, {w, 0, -d}, {w, h, -d}, {w, h, d}, {1, 0, 0}, {0, 0}, {cz, 0}, {cz, cy}, {0, cy});
    b.quad({-w, 0, -d}, {-w, 0, d}, {-w, h, d}, {-w, h, -d}, {-1, 0, 0}, {0, 0}, {cz, 0}, {cz, cy}, {0, cy});
    b.color = {0.55f, 0.55f, 0.56f, 1};
    const Vec2 plain{0.02f, 0.02f};
    b.quad({-w, h, -d}, {w, h, -d}, {w, h, d}, {-w, h, d}, {0, 1, 0}, plain, plain, plain, plain);
    // A parapet and a roof box for a less boxy skyline.
    const float rw = std::min(w, d) * 0.35f;
    b.box({-rw, h, -rw}, {rw, h + 1.6f, rw});
    return b.finish("windows");
}

} // namespace citydrive::meshgen
