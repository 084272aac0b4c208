#pragma once
// Inside the physics module: Bullet shapes for collider shapes. Triangle meshes get one search
// tree per mesh, shared by every collider that uses it (road pieces repeat a lot).
#include <memory>
#include <unordered_map>

#include "engine/physics/PhysicsProxies.h"

namespace citydrive::physics_detail {

struct MeshShapeEntry {
    std::shared_ptr<const CollisionMesh> mesh; // keeps the key alive
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

class ShapeBuilder {
public:
    // A shape for `s` on an object of world scale `scale`. `movable`: on a dynamic body, where
    // only convex shapes can collide (a mesh becomes its convex hull). Returns no shape for a
    // mesh collider without a valid mesh.
    BuiltShape build(const ColliderShape& s, const Vec3& scale, bool movable);
    void clear() { meshes_.clear(); }

private:
    std::shared_ptr<MeshShapeEntry> tree(const std::shared_ptr<const CollisionMesh>& mesh);
    std::unordered_map<const CollisionMesh*, std::shared_ptr<MeshShapeEntry>> meshes_;
};

} // namespace citydrive::physics_detail
