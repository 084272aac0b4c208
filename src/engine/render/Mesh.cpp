#include "engine/render/Mesh.h"

#include <map>
#include <mutex>
#include <tuple>

#include "engine/render/MeshBuilder.h"

namespace citydrive {
namespace {
using Generator = MeshData (*)(const MeshParams&);

struct Shape {
    const char* name;
    Generator build;
    bool byInstance;
};

constexpr Shape kShapes[] = {
    {"box", meshgen::box, true},
    {"plane", meshgen::plane, true},
    {"sphere", meshgen::sphere, true},
    {"cylinder", meshgen::cylinder, true},
    {"capsule", meshgen::capsule, false},
    {"wheel", meshgen::wheel, false},
    {"road_straight", meshgen::roadStraight, false},
    {"road_crossing", meshgen::roadCrossing, false},
    {"road_curve", meshgen::roadCurve, false},
    {"road_ramp", meshgen::roadRamp, false},
    {"road_kicker", meshgen::roadKicker, false},
    {"car_body", meshgen::carBody, false},
    {"building", meshgen::building, false},
    {"chevron", meshgen::chevron, false},
};

const Shape* shapeNamed(std::string_view name) {
    for (const Shape& s : kShapes)
        if (name == s.name) return &s;
    return nullptr;
}

using Key = std::tuple<std::string, float, float, float, int, float, float>;
struct Cache {
    std::mutex lock;
    std::map<Key, MeshPtr> meshes;
};
Cache& cache() {
    static Cache c;
    return c;
}
} // namespace

MeshPtr MeshLibrary::build(std::string_view name, const MeshParams& params) {
    const Shape* shape = shapeNamed(name);
    if (!shape) return nullptr;
    // Rounded shapes only care about the segment count; the rest ignore it.
    Key key{std::string(name), params.size.x, params.size.y, params.size.z, params.segments, params.radius, params.angle};
    auto& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    if (auto it = c.meshes.find(key); it != c.meshes.end()) return it->second;
    auto mesh = std::make_shared<const MeshData>(shape->build(params));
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

bool MeshLibrary::scalesByInstance(std::string_view name) {
    const Shape* s = shapeNamed(name);
    return s && s->byInstance;
}

void MeshLibrary::clearCache() {
    auto& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    c.meshes.clear();
}

bool buildMeshTriangles(std::string_view name, const MeshParams& params, std::vector<Vec3>& positions,
                        std::vector<std::uint32_t>& indices) {
    positions.clear();
    indices.clear();
    const MeshPtr mesh = MeshLibrary::build(name, params);
    if (!mesh) return false;
    positions = mesh->positions;
    indices = mesh->indices;
    return true;
}

} // namespace citydrive
