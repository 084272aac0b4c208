/*
 * Turns a shape name and parameters into a shared, read-only mesh. A fixed table ties each name to
 * its generator and to the way it gets coarser. The build step looks the name up, reduces the
 * requested detail to what the shape supports and only then forms the cache key, so requests with
 * the same outcome share one entry. One mutex guards the map and stays held while a mesh is
 * generated, so a generator must not call back into the library's build or clear functions.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/render/MeshBuilder.h"

namespace citydrive {
namespace {
using Generator = MeshData (*)(const MeshParams&);

// How a shape gets coarser for drawing far away.
enum class Coarser {
    None,     // already a handful of triangles
    Segments, // a round shape: fewer segments round it
    Whole,    // built again by `coarse` (one coarser level)
};

struct Shape {
    const char* name;
    Generator build;
    // Only reported to callers: build still passes the size to the generator and keys on it, so
    // sharing one unit mesh needs the same size in every request.
    bool byInstance;
    Coarser coarser = Coarser::None;
    // Called without a null check, so each Whole entry in the table must set it.
    Generator coarse = nullptr;
};

constexpr Shape kShapes[] = {
    {"box", meshgen::box, true},
    {"plane", meshgen::plane, true},
    {"sphere", meshgen::sphere, true, Coarser::Segments},
    {"cylinder", meshgen::cylinder, true, Coarser::Segments},
    {"capsule", meshgen::capsule, false, Coarser::Segments},
    {"wheel", meshgen::wheel, false, Coarser::Segments},
    {"road_straight", meshgen::roadStraight, false},
    {"road_crossing", meshgen::roadCrossing, false},
    {"road_curve", meshgen::roadCurve, false},
    {"road_ramp", meshgen::roadRamp, false},
    {"road_kicker", meshgen::roadKicker, false},
    {"car_body", meshgen::carBody, false, Coarser::Whole, meshgen::carBodyWhole},
    {"building", meshgen::building, false},
    {"chevron", meshgen::chevron, false},
};

const Shape* shapeNamed(std::string_view name) {
    for (const Shape& s : kShapes)
        if (name == s.name) return &s;
    return nullptr;
}

using Key = std::tuple<std::string, float, float, float, int, float, float, int>;
struct Cache {
    std::mutex lock;
    std::map<Key, MeshPtr> meshes;
};
Cache& cache() {
    static Cache c;
    return c;
}
} // namespace

MeshPtr MeshLibrary::build(std::string_view name, const MeshParams& params, int detail) {
    const Shape* shape = shapeNamed(name);
    if (!shape) return nullptr;
    MeshParams p = params;
    Generator generate = shape->build;
    detail = std::clamp(detail, 0, kCoarsestDetail);
    if (shape->coarser == Coarser::None) detail = 0;
    if (shape->coarser == Coarser::Segments && detail > 0) {
        // Half the segments, then a quarter; never so few that the outline reads as corners
        // at the size each is drawn (an octagon, a hexagon).
        p.segments = std::max(detail == 1 ? 8 : 6, params.segments >> detail);
        // From 16 segments, detail 1 gives 8 and detail 2 gives 6 (16 >> 2 is 4, raised to 6).
        // From 8, detail 1 gives 8 again, so the request falls back to the full mesh.
        if (p.segments >= params.segments) detail = 0, p.segments = params.segments;
    }
    if (shape->coarser == Coarser::Whole && detail > 0) {
        // There is one coarser level, so detail 2 shares the entry of detail 1.
        detail = 1;
        generate = shape->coarse;
    }
    // Rounded shapes only care about the segment count; the rest ignore it.
    const int variant = shape->coarser == Coarser::Whole ? detail : 0;
    // The key holds the reduced segment count: a sphere of 16 at detail 1 is the same entry as one
    // of 8 at detail 0. A Whole shape keeps its parameters at both levels, so only the variant
    // tells them apart. A new parameter that generators read must join the key, or different
    // meshes would collide.
    Key key{std::string(name), p.size.x, p.size.y, p.size.z, p.segments, p.radius, p.angle, variant};
    auto& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    if (auto it = c.meshes.find(key); it != c.meshes.end()) return it->second;
    auto mesh = std::make_shared<const MeshData>(generate(p));
    c.meshes.emplace(std::move(key), mesh);
    return mesh;
}

bool MeshLibrary::exists(std::string_view name) { return shapeNamed(name) != nullptr; }

const std::vector<std::string>& MeshLibrary::names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (const Shape& s : kShapes) out.emplace_back(s.name);
        return out;
    }();
    return n;
}

bool MeshLibrary::hasCoarserDetail(std::string_view name) {
    const Shape* s = shapeNamed(name);
    return s && s->coarser != Coarser::None;
}

bool MeshLibrary::scalesByInstance(std::string_view name) {
    const Shape* s = shapeNamed(name);
    return s && s->byInstance;
}

// Drops only the cache's own references: a mesh still held by a MeshPtr lives on, and the next
// build of that key makes a separate object.
void MeshLibrary::clearCache() {
    auto& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    c.meshes.clear();
}

bool buildMeshTriangles(std::string_view name, const MeshParams& params, std::vector<Vec3>& positions,
                        std::vector<std::uint32_t>& indices) {
    positions.clear();
    indices.clear();
    // Detail defaults to 0, so the caller gets the full mesh's triangles; they are copied because
    // the cached mesh is shared.
    const MeshPtr mesh = MeshLibrary::build(name, params);
    if (!mesh) return false;
    positions = mesh->positions;
    indices = mesh->indices;
    return true;
}

} // namespace citydrive
