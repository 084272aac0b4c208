/*
 * Creates the process's one physics world on first need and carries settings changes into it.
 * Gravity and the layer matrix live in PhysicsSettings: a change is stored there first, then
 * gravity is pushed to the world and its bodies at once, while a matrix change only sets flags on
 * the world.
 */
#include "engine/physics/Physics.h"

#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/ProcessValue.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshEdits.h"
#include "engine/render/MeshRenderer.h"

namespace citydrive {

using physics_detail::PhysicsSettings;
using physics_detail::toBt;

namespace {
// Never destroyed: components still alive when the process exits may reach for it.
PhysicsWorld*& instance() {
    static PhysicsWorld* w = nullptr;
    return w;
}

// A bent mesh bends the mesh colliders of its object with it.
void followBentMesh(MeshRenderer& r) {
    // A renderer without a mesh of its own leaves the colliders as they are.
    const EditableMesh* own = r.ownMeshIfAny();
    if (!own) return;
    for (const auto& c : r.gameObject().components())
        if (auto* mc = dynamic_cast<MeshCollider*>(c.get())) mc->followMesh(own->data());
}

// Bodies and scenery take their masks from the matrix when they are added: add them again.
void matrixChanged() {
    // Before install there is nothing to flag, and the matrix itself is already stored in the
    // settings.
    if (PhysicsWorld* w = instance()) w->impl().layersChanged = w->impl().anyDirty = true;
}
} // namespace

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

void Physics::install() {
    PhysicsWorld*& w = instance();
    if (w) return;
    // `w` refers to the static pointer, so the assignment makes installed() true and later calls
    // return early.
    w = new PhysicsWorld();
    FrameLoop::addSystem(w);
    MeshEdits::addListener(&followBentMesh);
    ProcessValues::add([] {
        // The settings are reset first because the gravity pushed below is read back from them.
        // The world itself is kept.
        PhysicsSettings::get().reset();
        if (PhysicsWorld* world = instance()) {
            world->impl().world->setGravity(toBt(PhysicsSettings::get().gravity));
            for (auto& b : world->impl().bodies) world->impl().applyGravity(*b);
        }
        matrixChanged();
    });
}

bool Physics::installed() { return instance() != nullptr; }

PhysicsWorld& Physics::world() {
    install();
    return *instance();
}

Vec3 Physics::gravity() { return PhysicsSettings::get().gravity; }

void Physics::setGravity(const Vec3& g) {
    PhysicsSettings::get().gravity = g;
    PhysicsWorld::Impl& impl = world().impl();
    impl.world->setGravity(toBt(g));
    for (auto& b : impl.bodies) {
        impl.applyGravity(*b);
        // A sleeping body would stay where it rests despite the new gravity, so dynamic ones are
        // woken.
        if (b->body && !b->kinematic()) b->body->activate(true);
    }
}

// A set bit means the two layers collide. Ignoring 2 and 5 clears bit 5 of m[2] and bit 2 of m[5],
// keeping the matrix symmetric. Layer numbers wrap at 32, so 33 acts as 1.
void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    auto& m = PhysicsSettings::get().collides;
    const unsigned a = static_cast<unsigned>(layerA & 31), b = static_cast<unsigned>(layerB & 31);
    const bool before = (m[a] >> b) & 1u;
    // Already as asked: leaving here spares the world a needless matrix change.
    if (before == !ignore) return;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    matrixChanged();
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
    // One row is enough, since ignoreLayerCollision() writes both.
    return ((PhysicsSettings::get().collides[static_cast<unsigned>(layerA & 31)] >> static_cast<unsigned>(layerB & 31)) & 1u) == 0;
}

void Physics::syncTransforms() { world().syncTransforms(); }

} // namespace citydrive
