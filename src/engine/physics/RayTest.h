#pragma once
// Ray tests into the Bullet world for queries and wheel rays. Boxes and spheres (the city's
// buildings, kerbs, ground slabs and most props) are cut exactly in closed form; every other
// shape goes through Bullet's own per-object ray test. Same callbacks, same results.
#include <btBulletDynamicsCommon.h>

namespace citydrive::physics_detail {

// As btCollisionWorld::rayTest: every object whose bounds the ray crosses and that `cb`
// accepts is tested, and its hits reported to `cb` (normal in world space).
void rayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb);

// Where a ray from `from` to `to` (local to a box of half extents `half`) enters it: the
// fraction along the ray and the entered face's outward normal. False when it misses, only
// leaves, or starts inside (a ray from within a solid does not hit it).
bool rayEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                  btVector3& normal);

// The same for a sphere of `radius` round the origin.
bool rayEntersSphere(const btVector3& from, const btVector3& to, btScalar radius, btScalar& fraction, btVector3& normal);

} // namespace citydrive::physics_detail
