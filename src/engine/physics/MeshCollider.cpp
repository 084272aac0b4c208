/*
 * Supplies the triangles a mesh collider collides with, either handed over by code or taken from
 * the library by name and parameters. Each setter changes one source and then calls
 * shapeChanged(); shape() picks the current source through sharedMesh().
 */
#include "engine/physics/MeshCollider.h"

#include "engine/TypeBuilder.h"
#include "engine/render/Mesh.h"

namespace citydrive {

void MeshCollider::setMeshName(const std::string& name) {
    mesh = name;
    shapeChanged();
}

void MeshCollider::setParams(const MeshParams& p) {
    size = p.size;
    segments = p.segments;
    radius = p.radius;
    angle = p.angle;
    shapeChanged();
}

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> m) {
    given_ = std::move(m);
    shapeChanged();
}

// Builds a fresh CollisionMesh instead of editing the current one, which is shared as const with
// whoever asked for it.
void MeshCollider::followMesh(const MeshData& m) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = m.positions;
    mesh->indices = m.indices;
    setMesh(std::move(mesh));
}

std::shared_ptr<const CollisionMesh> MeshCollider::sharedMesh() const {
    // A given mesh wins whatever the name and parameters say; setMesh() with null brings the named
    // one back.
    if (given_) return given_;
    const MeshParams params{size, segments, radius, angle};
    // The library caches by name and parameters; keep ours for the common no-change case.
    std::string key = mesh + "|" + std::to_string(size.x) + "," + std::to_string(size.y) + "," +
                      std::to_string(size.z) + "|" + std::to_string(segments) + "|" + std::to_string(radius) +
                      "|" + std::to_string(angle);
    // With default parameters, road_straight has the key
    // road_straight|1.000000,1.000000,1.000000|16|10.000000|90.000000, so a change to any one of
    // them fetches the mesh again.
    if (key != namedKey_) {
        named_ = CollisionMesh::fromLibrary(mesh, params);
        namedKey_ = std::move(key);
    }
    return named_;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = sharedMesh();
    s.convex = convex;
    return s;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    describeBase(t);
    t.field("mesh", &MeshCollider::mesh)
        .field("size", &MeshCollider::size)
        .field("segments", &MeshCollider::segments)
        .field("radius", &MeshCollider::radius)
        .field("angle", &MeshCollider::angle)
        .field("convex", &MeshCollider::convex);
}

} // namespace citydrive
