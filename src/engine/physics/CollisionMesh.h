#pragma once
// Triangles for a mesh collider: positions in object space and three indices per triangle.
// Road pieces share one mesh; the physics world builds one search tree per mesh and reuses it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace citydrive {

struct MeshParams;

struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
    // True when there is at least one triangle and every index is in range.
    bool valid() const;

    // The triangles of a procedural mesh by name (see render/Mesh.h), cached by name and
    // parameters; nullptr for an unknown name.
    static std::shared_ptr<const CollisionMesh> fromLibrary(std::string_view name, const MeshParams& params);
};

} // namespace citydrive
