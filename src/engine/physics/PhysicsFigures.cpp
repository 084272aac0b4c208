// Posed figures (a rider on his bike): their parts are kinematic bodies below the bike with
// trigger colliders only, posed by code every frame. They take no part in the step; what the
// crash detection needs of them is their triggers, and those ride as the children of one Bullet
// object per top body and layer. That object follows the top body every sub-step (one move in
// the broadphase instead of one per trigger); a child is placed again only when its part moved
// against the top body, once per step.
#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace citydrive {

using namespace physics_detail;

namespace {

// Bumped when `t` or anything between it and `top` changed (not when `top` or what is above
// it moved): the key of its pose against `top`. 0 when `top` is no longer above it.
unsigned long versionAgainst(const Transform& t, const Transform& top) {
    unsigned long v = 1;
    for (const Transform* x = &t; x != &top; x = x->parent()) {
        if (!x) return 0;
        v = std::max(v, x->ownVersion());
    }
    return v;
}

// Poses of the transforms below one top body in its frame (as poseOf(top).inverse() *
// poseOf(t)), each composed once from its parent's: a figure's limbs share their chains.
// Exact where the scales on the way are uniform (a figure's are); a non-uniform scale under a
// turn is carried as the lossy scale is.
class PosesAgainst {
public:
    explicit PosesAgainst(const Transform& top) : top_(top), base_{&top, Vec3(0), Quat(1, 0, 0, 0), top.lossyScale()} {
        nodes_.reserve(32);
    }
    struct Node {
        const Transform* t;
        Vec3 position;
        Quat rotation;
        Vec3 scale; // the transform's lossy scale (the top body's included)
    };
    const Node& of(const Transform& t) {
        if (&t == &top_ || !t.parent()) return base_;
        // A part's parent was most likely the last one composed.
        for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
            if (it->t == &t) return *it;
        const Node& parent = of(*t.parent());
        const Vec3 position = parent.position + parent.rotation * (parent.scale * t.localPosition());
        const Quat rotation = parent.rotation * t.localRotation();
        const Vec3 scale = parent.scale * t.localScale();
        nodes_.push_back(Node{&t, position, rotation, scale});
        return nodes_.back();
    }

private:
    const Transform& top_;
    Node base_;
    std::vector<Node> nodes_; // never more than reserved for a figure; a reallocation is safe too
};

// A member's child transform in its figure's compound: the top body's frame, whose centre of
// mass is offset without a turn.
btTransform placeOf(const ColliderProxy& p, const BodyProxy& top, const PosesAgainst::Node& n) {
    const btVector3 origin = toBt(n.position + n.rotation * p.shape.offset) - top.comOffset.getOrigin();
    return btTransform(toBt(n.rotation), origin);
}

} // namespace

void PhysicsWorld::Impl::removeFigures() {
    for (auto& f : figures) {
        removeObject(f->object);
        for (ColliderProxy* p : f->members)
            if (p) p->figure = nullptr, p->figureIndex = -1;
    }
    figures.clear();
}

void PhysicsWorld::Impl::buildFigures() {
    figuresDirty = figuresWaiting = false;
    removeFigures();
    for (auto& up : bodies) {
        BodyProxy& b = *up;
        if (!b.posed || !b.body) continue;
        if (!b.topBody || !b.topBody->body) {
            figuresWaiting = true;
            continue;
        }
        for (ColliderProxy* p : b.triggers) {
            if (!p->shape.shape) continue;
            auto it = std::find_if(figures.begin(), figures.end(),
                                   [&](const auto& f) { return f->top == b.topBody && f->layer == p->layer; });
            if (it == figures.end()) {
                figures.push_back(std::make_unique<FigureTriggers>());
                it = std::prev(figures.end());
                (*it)->top = b.topBody;
                (*it)->layer = p->layer;
            }
            p->figure = it->get();
            p->figureIndex = static_cast<int>((*it)->members.size());
            (*it)->members.push_back(p);
        }
    }
    for (auto& f : figures) {
        const Transform& top = f->top->rigidbody->transform();
        PosesAgainst poses(top);
        f->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(f->members.size()));
        for (ColliderProxy* p : f->members) {
            f->compound->addChildShape(placeOf(*p, *f->top, poses.of(p->collider->transform())), p->shape.shape.get());
            p->syncedVersion = versionAgainst(p->collider->transform(), top);
        }
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(f->compound.get());
        obj->setWorldTransform(f->top->body->getWorldTransform());
        obj->setInterpolationWorldTransform(f->top->body->getWorldTransform());
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        obj->forceActivationState(DISABLE_DEACTIVATION);
        const bool single = f->members.size() == 1;
        f->tag = ObjectTag{nullptr, nullptr, single, single ? f->members.front() : nullptr, f.get()};
        obj->setUserPointer(&f->tag);
        world->addCollisionObject(obj.get(), layerGroup(f->layer),
                                  static_cast<int>(PhysicsSettings::get().collides[f->layer & 31]));
        f->object = std::move(obj);
    }
}

void PhysicsWorld::Impl::syncFigures() {
    for (auto& f : figures) {
        const Transform& top = f->top->rigidbody->transform();
        std::optional<PosesAgainst> poses; // made once some part moved against the top body
        for (std::size_t i = 0; i < f->members.size(); ++i) {
            ColliderProxy* p = f->members[i];
            if (!p) continue;
            const Transform& ct = p->collider->transform();
            const unsigned long v = versionAgainst(ct, top);
            if (v == p->syncedVersion) continue;
            p->syncedVersion = v;
            if (v == 0) {
                // Taken from under its top body: built again, it finds where it belongs.
                p->body->dirty = anyDirty = true;
                continue;
            }
            if (!poses) poses.emplace(top);
            const PosesAgainst::Node& n = poses->of(ct);
            if (n.scale != p->builtScale) {
                p->body->dirty = anyDirty = true; // its shape is built again (and the figure with it)
                continue;
            }
            f->compound->updateChildTransform(static_cast<int>(i), placeOf(*p, *f->top, n), false);
        }
        if (poses) f->compound->recalculateLocalAabb();
    }
}

void PhysicsWorld::Impl::moveFigures() {
    for (auto& f : figures) {
        const btRigidBody* top = f->top->body.get();
        if (!top || !f->object) continue;
        f->object->setWorldTransform(top->getWorldTransform());
        world->updateSingleAabb(f->object.get());
    }
}

void PhysicsWorld::Impl::refreshPosed(BodyProxy& b) {
    if (!b.body) return;
    const Transform& t = b.rigidbody->transform();
    const unsigned long v = t.version();
    if (v == b.syncedVersion) return;
    b.syncedVersion = v;
    b.syncedOwnVersion = t.ownVersion();
    const btTransform pose = toBt(t.position(), t.rotation()) * b.comOffset;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
}

} // namespace citydrive
