#pragma once
// Procedural meshes by name. Every mesh of the game is built here from a name and a few
// parameters, both for drawing and for the physics mesh collider (which reads positions and
// indices only). Y is up; an object's mesh is centred on it unless said otherwise.
//
//   "box"            size = extents                      "plane"    size.x by size.z, facing up
//   "sphere"         size = diameters                    "cylinder" size.x/z diameters, size.y height (Y axis)
//   "capsule"        size.x diameter, size.y total height (Y axis)
//   "wheel"          size.x tyre width, size.y diameter (axle along X)
//   "road_straight"  size.x width, size.y thickness (top at y = 0), size.z length
//   "road_crossing"  size.x by size.z square, size.y thickness
//   "road_curve"     width size.x, thickness size.y, centre-line `radius`, turning `angle`
//                    degrees (positive: right), starting at the origin heading +Z
//   "road_ramp"      size.x width, size.y rise, size.z length (rises towards +Z; bottom at y = 0)
//   "road_kicker"    the same, curving up: an arc flat at its foot and steepest at its lip
//                    (`segments` pieces), so that a car meets no sudden change of slope
//   "car_body"       size = width, height, length (bottom at y = 0); wheels are child objects
//   "building"       size = width, height, depth (bottom at y = 0), window texture on its walls
//   "chevron"        size.x wide, size.y thick, size.z long: an arrowhead pointing +Z
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace citydrive {

struct MeshParams {
    Vec3 size{1, 1, 1};
    int segments = 16;   // round shapes
    float radius = 10;   // road_curve centre line
    float angle = 90;    // road_curve turn, degrees
    bool operator==(const MeshParams&) const = default;
};

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Vec4> colors;     // per vertex, multiplies the material colour
    std::vector<std::uint32_t> indices; // triangles, counter-clockwise seen from outside
    std::string defaultTexture;   // used when the material names none
    Vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};

    std::size_t triangleCount() const { return indices.size() / 3; }
};

using MeshPtr = std::shared_ptr<const MeshData>;

class MeshLibrary {
public:
    // The mesh for a name and parameters (cached), or nullptr for an unknown name. A `detail`
    // above 0 asks for a coarser version to draw far away (1: about half the triangles or
    // fewer, 2: fewer still), within the full mesh's bounds; shapes without one give the full
    // mesh.
    static constexpr int kCoarsestDetail = 2;
    static MeshPtr build(std::string_view name, const MeshParams& params, int detail = 0);
    // Whether `build` gives a coarser mesh for this name at some detail above 0.
    static bool hasCoarserDetail(std::string_view name);
    static bool exists(std::string_view name);
    static const std::vector<std::string>& names();

    // Shapes whose size is applied by the object's transform when drawing (one shared
    // unit mesh for every size, so they batch into one draw); the others bake their size in.
    static bool scalesByInstance(std::string_view name);
    static void clearCache();
};

// For the physics mesh collider: the triangles of a mesh by name in object space (size
// applied). Returns false (and leaves the outputs empty) for an unknown name.
bool buildMeshTriangles(std::string_view name, const MeshParams& params, std::vector<Vec3>& positions,
                        std::vector<std::uint32_t>& indices);

} // namespace citydrive
