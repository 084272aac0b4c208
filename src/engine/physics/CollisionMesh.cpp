/*
 * Checks triangle lists and builds them from named procedural meshes, handing every caller with
 * the same name and parameters the same shared mesh.
 */
#include "engine/physics/CollisionMesh.h"

#include <map>
#include <tuple>

#include "engine/render/Mesh.h"

namespace citydrive {

bool CollisionMesh::valid() const {
    if (indices.empty() || indices.size() % 3 != 0) return false;
    for (std::uint32_t i : indices)
        if (i >= vertices.size()) return false;
    return true;
}

std::shared_ptr<const CollisionMesh> CollisionMesh::fromLibrary(std::string_view name, const MeshParams& params) {
    using Key = std::tuple<std::string, float, float, float, int, float, float>;
    static std::map<Key, std::shared_ptr<const CollisionMesh>> cache;
    // A parameter that alters the triangles has to be part of this key, or different meshes would
    // share one entry.
    const Key key{std::string(name), params.size.x, params.size.y, params.size.z, params.segments, params.radius, params.angle};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = std::make_shared<CollisionMesh>();
    // Failures return before the cache is filled, so a bad name is tried again each time.
    if (!buildMeshTriangles(name, params, m->vertices, m->indices) || !m->valid()) return nullptr;
    cache.emplace(key, m);
    return m;
}

} // namespace citydrive
