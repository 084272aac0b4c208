/*
 * Ties a collider's lifetime to the physics world: enabling adds it, disabling or destroying
 * removes it, and changes in between only mark it dirty. A null proxy_ means there is nothing to
 * mark or remove.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace citydrive {

Collider::~Collider() {
    if (proxy_) Physics::world().remove(*this);
}

void Collider::onEnable() { Physics::world().add(*this); }
void Collider::onDisable() { Physics::world().remove(*this); }

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    if (proxy_) Physics::world().markDirty(*this);
}

void Collider::shapeChanged() {
    if (proxy_) Physics::world().markDirty(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Searches this object first, then each parent, so the nearest body wins. A body without a
    // proxy is passed over, and one higher up can be found instead.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->proxy()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    Bounds out;
    // Fallback for a collider without a usable shape: a box of zero size at the object's position.
    out.min = out.max = transform().position();
    if (!proxy_) return out;
    PhysicsWorld::Impl& impl = Physics::world().impl();
    impl.flush();
    physics_detail::ColliderProxy& p = *proxy_;
    btVector3 mn, mx;
    if (p.object) {
        p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), mn, mx);
    } else if (p.body && p.body->body && p.shape.shape && p.childIndex >= 0) {
        // As part of a body, the shape is placed by its offset within the body, then by the body's
        // world transform.
        p.shape.shape->getAabb(p.body->body->getWorldTransform() * p.localToBody, mn, mx);
    } else {
        return out;
    }
    out.min = physics_detail::fromBt(mn);
    out.max = physics_detail::fromBt(mx);
    return out;
}

} // namespace citydrive
