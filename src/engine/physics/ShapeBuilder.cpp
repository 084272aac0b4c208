/*
 * Turns a collider's description and its object's scale into a Bullet shape plus the offset at
 * which to place it. Boxes, spheres and capsules get their scaled sizes directly. A mesh becomes
 * its own convex hull when it is movable or marked convex; otherwise it is a scaled view of a
 * search tree cached per mesh and shared between colliders.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/CollisionMesh.h"

namespace citydrive::physics_detail {
namespace {
constexpr float kMinSize = 1e-3f; // a flat box still collides
}

// The key is a raw address, valid because the entry owns the mesh and so the address cannot be
// reused meanwhile. An entry is dropped only when the cache alone holds both it and its mesh.
std::shared_ptr<MeshShapeEntry> ShapeBuilder::tree(const std::shared_ptr<const CollisionMesh>& mesh) {
    if (auto it = meshes_.find(mesh.get()); it != meshes_.end()) return it->second;
    // Trees no collider uses any more (a bent mesh's earlier shapes) go before a new one comes.
    std::erase_if(meshes_, [](const auto& e) { return e.second.use_count() == 1 && e.second->mesh.use_count() == 1; });
    auto& slot = meshes_[mesh.get()];
    auto e = std::make_shared<MeshShapeEntry>();
    e->mesh = mesh;
    e->vertices.reserve(mesh->vertices.size() * 3);
    for (const Vec3& v : mesh->vertices) e->vertices.insert(e->vertices.end(), {v.x, v.y, v.z});
    e->indices.assign(mesh->indices.begin(), mesh->indices.end());
    btIndexedMesh im;
    im.m_numTriangles = static_cast<int>(mesh->triangleCount());
    // Bullet keeps these pointers and copies nothing, so both buffers must live as long as the
    // tree and never be resized after this.
    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(e->indices.data());
    im.m_triangleIndexStride = 3 * sizeof(int);
    im.m_numVertices = static_cast<int>(mesh->vertices.size());
    im.m_vertexBase = reinterpret_cast<const unsigned char*>(e->vertices.data());
    im.m_vertexStride = 3 * sizeof(btScalar);
    e->array = std::make_unique<btTriangleIndexVertexArray>();
    e->array->addIndexedMesh(im, PHY_INTEGER);
    // The flags ask for compressed bounds and for the tree to be built now, so the arrays must be
    // complete by this point.
    e->tree = std::make_unique<btBvhTriangleMeshShape>(e->array.get(), true, true);
    slot = e;
    return e;
}

BuiltShape ShapeBuilder::build(const ColliderShape& s, const Vec3& scaleIn, bool movable) {
    const Vec3 scale = glm::abs(scaleIn);
    BuiltShape out;
    // The offset keeps the scale's sign while sizes use its absolute value: x scale -2 moves a
    // centre at x = 1 to -2, yet a size of 1 still gives a half extent of 1.
    out.offset = s.center * scaleIn;
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        // A zero thickness becomes 2 mm in all. The margin is capped at half the thinnest half
        // extent: 0.02 gives 0.01, while 1 gives the full 0.04.
        const Vec3 half = glm::max(glm::abs(s.size) * scale * 0.5f, Vec3(kMinSize));
        auto box = std::make_unique<btBoxShape>(toBt(half));
        // Bullet keeps the margin inside the box; a thin box needs a thinner one.
        box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
        out.shape = std::move(box);
        break;
    }
    case ColliderShape::Kind::Sphere: {
        const float r = std::max(kMinSize, std::abs(s.radius) * std::max({scale.x, scale.y, scale.z}));
        out.shape = std::make_unique<btSphereShape>(r);
        break;
    }
    case ColliderShape::Kind::Capsule: {
        const int axis = std::clamp(s.direction, 0, 2);
        // The larger scale of the two axes across the capsule sets its radius.
        const float radialScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = std::max(kMinSize, std::abs(s.radius) * radialScale);
        // Bullet's capsule height is the straight part between the caps.
        const float straight = std::max(0.0f, std::abs(s.height) * scale[axis] - 2 * r);
        if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, straight);
        else if (axis == 2) out.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
        else out.shape = std::make_unique<btCapsuleShape>(r, straight);
        break;
    }
    case ColliderShape::Kind::Mesh: {
        // The offset is already filled in, but the shape stays null, so callers must test for it.
        if (!s.mesh || !s.mesh->valid()) return out;
        if (movable || s.convex) {
            auto hull = std::make_unique<btConvexHullShape>();
            // Scale is baked into the points; false puts off the bounds update, done once after
            // the loop.
            for (const Vec3& v : s.mesh->vertices) hull->addPoint(toBt(v * scaleIn), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            out.shape = std::move(hull);
        } else {
            // The scaled shape holds only a raw pointer to the tree, so the result carries the
            // shared entry, which also keeps it from being pruned.
            out.mesh = tree(s.mesh);
            out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(out.mesh->tree.get(), toBt(scaleIn));
        }
        break;
    }
    }
    return out;
}

} // namespace citydrive::physics_detail
