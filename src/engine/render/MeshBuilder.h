#pragma once
// Helper for the procedural meshes: appends vertices and triangles, turning each triangle so
// that it faces the given outward direction (no hand-kept winding to get wrong).
#include "engine/render/Mesh.h"

namespace citydrive {

class MeshBuilder {
public:
    // Colour of the next vertices. Alpha says how much the material colour applies to them:
    // 1 for paint, 0 for fixed parts (glass, lights, tyres, road markings).
    Vec4 color{1, 1, 1, 1};

    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv);
    // A triangle of existing vertices, turned to face `outward`.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward);
    // A flat quad with corners in order around it, facing `normal`.
    void quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& normal,
              const Vec2& uv0 = {0, 0}, const Vec2& uv1 = {1, 0}, const Vec2& uv2 = {1, 1}, const Vec2& uv3 = {0, 1});
    // The same quad split into a grid of cells no larger than `cell` metres (vertices shared
    // inside it), so that it can be bent smoothly (a dented car body).
    void quadGrid(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& normal, float cell,
                  const Vec2& uv0 = {0, 0}, const Vec2& uv2 = {1, 1});
    // An axis-aligned box with each face mapped 0..1 (or by `uvPerMetre` when non-zero); with a
    // `cell` size each face is a grid of cells no larger than that.
    void box(const Vec3& min, const Vec3& max, float uvPerMetre = 0, float cell = 0);
    // A flat strip lying on y = `y` (road markings): from a to b, `width` wide.
    void flatStrip(const Vec3& a, const Vec3& b, float width, float y);

    MeshData finish(std::string defaultTexture = {});

private:
    MeshData data_;
};

// The builders of each family of shapes (MeshShapes.cpp, MeshRoads.cpp, MeshVehicles.cpp).
namespace meshgen {
MeshData box(const MeshParams& p);
MeshData plane(const MeshParams& p);
MeshData sphere(const MeshParams& p);
MeshData cylinder(const MeshParams& p);
MeshData capsule(const MeshParams& p);
MeshData wheel(const MeshParams& p);
MeshData roadStraight(const MeshParams& p);
MeshData roadCrossing(const MeshParams& p);
MeshData roadCurve(const MeshParams& p);
MeshData roadRamp(const MeshParams& p);
MeshData roadKicker(const MeshParams& p);
MeshData carBody(const MeshParams& p);
MeshData carBodyWhole(const MeshParams& p); // the same, panels not split for dents
MeshData building(const MeshParams& p);
MeshData chevron(const MeshParams& p);
} // namespace meshgen

} // namespace citydrive
