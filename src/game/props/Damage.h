#pragma once
// Dents the meshes of an object (a car body) where it is hit: vertices near the contact point
// are pushed, more for harder hits and less with distance from the contact. Each dented mesh
// is the object's own copy of its model (MeshRenderer::ownMesh), so the dent never shows on
// other objects built from the same model; the copy's normals and bounds are brought up to
// date, and its mesh colliders follow it, once per frame (MeshEdits).
//
// Hit force of a collision that begins (its first contact point c and normal n):
//   v = relative velocity with its vertical part times YforceDamp
//   u = unit vector from c towards the object's position
//   force = |v| * |n . u| / maxCollisionStrength, clamped to 0..1
// The normal is taken pointing into the object whichever way it was reported, so that a hit
// from outside always dents inwards. A collision without contact points is ignored.
//
// Denting OnMeshForce(origin, force), for each mesh M of meshfilters and each of its vertices
// p, with s the Damage object's own local scale and P its position:
//   w = M's position + M's rotation (p * s);  d = w - origin;  only |d|^2 < sqrDemRange moves
//   f = |d|^2 / sqrDemRange;  h = (P.x - w.x, 0, P.z - w.z)
//   dir = d turned towards h by the fraction impactDirManipulator of the angle between them
//   p += inverse(Damage rotation) (dir * maxMoveDelta * force * (1 - f))
// A vertex at the contact point itself is pushed along h, one on the vertical axis through P
// along d, and one at both is left: never a direction of no length (no NaN).
//
// Only the vertices near the contact are looked at (the mesh's grid), and a hit that moves no
// vertex changes nothing (no copy, no upload).
#include <vector>

#include "engine/Component.h"
#include "engine/render/MeshRenderer.h"

namespace citydrive {

class Damage : public Component {
public:
    CITYDRIVE_COMPONENT(Damage);
    float maxMoveDelta = 1;
    float maxCollisionStrength = 50;
    float YforceDamp = 0.1f;
    float demolutionRange = 0.5f;
    float impactDirManipulator = 0;
    std::vector<Ref<MeshRenderer>> optionalMeshList;
    std::vector<Ref<MeshRenderer>> meshfilters;
    float sqrDemRange = 0;

    void OnMeshForce(const Vec3& originPos, float force);
    void OnMeshForce(const Vec4& originPosAndForce);

    // The force a collision's first contact gives (0 without contact points).
    float hitForce(const Collision& collision) const;
    // The push direction for a vertex at offset d from the contact and h towards the centre.
    static bool pushDirection(const Vec3& d, const Vec3& h, float towardsCentre, Vec3& out);

    static void describe(TypeBuilder<Damage>& t);

    void onCollisionEnter(const Collision& collision) override;

protected:
    void start() override;

private:
    void dent(MeshRenderer& m, const Vec3& origin, float force);
};

} // namespace citydrive
