#pragma once
// A triangle mesh: road pieces, ramps, kerbs. Given in code (setMesh) or by the name of a
// procedural mesh with its parameters (scene fields `mesh`, `size`, `segments`, `radius`,
// `angle`, as the mesh renderer takes them). On a moving (non-kinematic) rigid body only its
// convex hull can collide; set `convex` (it is used as a hull there in any case).
#include <memory>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/ResourceNames.h"

namespace citydrive {

class MeshCollider : public Collider {
public:
    CITYDRIVE_COMPONENT(MeshCollider);
    MeshName mesh;             // procedural mesh name, e.g. "road_straight"
    Vec3 size{1, 1, 1};
    int segments = 16;
    float radius = 10;
    float angle = 90;
    bool convex = false;

    // Triangles given by code (replaces the named mesh). Change the named mesh or its
    // parameters at run time with setMeshName / setParams (plain assignment is read when the
    // collider is next enabled).
    void setMeshName(const std::string& name);
    void setParams(const MeshParams& params);
    void setMesh(std::shared_ptr<const CollisionMesh> m);
    // Takes the triangles of a mesh drawn on the same object (its bent copy), replacing the
    // named mesh from now on.
    void followMesh(const MeshData& m);
    std::shared_ptr<const CollisionMesh> sharedMesh() const;
    ColliderShape shape() const override;

    static void describe(TypeBuilder<MeshCollider>& t);

private:
    std::shared_ptr<const CollisionMesh> given_;
    // The named mesh last built, and what it was built from.
    mutable std::shared_ptr<const CollisionMesh> named_;
    mutable std::string namedKey_;
};

} // namespace citydrive
