#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/WorldBounds.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayTest.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelSolver.h"

namespace citydrive {

using namespace physics_detail;

// Reads what a Rigidbody keeps for the world while it is not simulated.
struct PhysicsWorld_BodyAccess {
    // Reading also clears: the stored velocity goes to the first Bullet body built and is reset to
    // zero, so it cannot be applied a second time later.
    static Vec3 takeVelocity(Rigidbody& rb) { return std::exchange(rb.pendingVelocity_, Vec3(0)); }
    static Vec3 takeAngularVelocity(Rigidbody& rb) { return std::exchange(rb.pendingAngularVelocity_, Vec3(0)); }
};

namespace {

// Contacts closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kTouchDistance = 0.005f;

// The scale is left out, as Bullet transforms are not meant to carry one; it goes into the shape
// when shapes.build makes it.
btTransform poseOf(const Transform& t) { return toBt(t.position(), t.rotation()); }

// A snapshot of the settings a body is built from. syncBody compares a fresh one with the one kept
// in built, so a plain write to one of these fields is noticed at the next sync and rebuilds the
// body. A new setting used by buildBody has to be copied here too.
BodySettings settingsOf(const Rigidbody& rb) {
    BodySettings s;
    s.mass = rb.mass;
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    s.useGravity = rb.useGravity;
    s.isKinematic = rb.isKinematic;
    s.constraints = rb.constraints;
    s.centerOfMass = rb.centerOfMass;
    s.collisionDetection = static_cast<int>(rb.collisionDetection);
    s.maxAngularVelocity = rb.maxAngularVelocity;
    s.sleepThreshold = rb.sleepThreshold;
    return s;
}

// Bullet's damping d per second scales velocity by (1 - d)^t; ours is exp(-drag t).
float bulletDamping(float drag) { return 1.0f - std::exp(-std::max(0.0f, drag)); }

template <class P>
void insertBySerial(std::vector<P*>& v, P* p) {
    // Keeps the list in creation order whatever order the proxies are rehomed in: with serials 3,
    // 7 and 9 present, 8 lands between 7 and 9. For solids this order becomes the child order of
    // the compound.
    v.insert(std::upper_bound(v.begin(), v.end(), p, [](const P* a, const P* b) { return a->serial < b->serial; }), p);
}

template <class P>
void eraseFrom(std::vector<P*>& v, P* p) {
    std::erase(v, p);
}

template <class P>
std::unique_ptr<P> takeProxy(std::vector<std::unique_ptr<P>>& v, P* p) {
    // Scene teardown removes the newest first: search from the back.
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (it->get() == p) {
            std::unique_ptr<P> out = std::move(*it);
            // A reverse iterator points one past the element it stands for, so next(it).base() is
            // the forward iterator to that same element. The proxy was moved out first, so erasing
            // the emptied slot does not destroy it; the caller decides when it dies.
            v.erase(std::next(it).base());
            return out;
        }
    return nullptr;
}

// Whether a turn's numbers are sound: checked on the matrix itself, without the cost of
// turning it into a quaternion for every body every step.
bool finiteBasis(const btMatrix3x3& m) {
    float sum = 0;
    for (int r = 0; r < 3; ++r) sum += m[r].x() + m[r].y() + m[r].z();
    return std::isfinite(sum);
}

// The origin test is on the squared distance, so 1e-10 means within 0.00001 units. A quaternion
// and its negative are the same rotation, hence the inner absolute value. Without this slack,
// rounding on the way between transforms and Bullet would look like movement made by code.
bool samePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// Friction is the average of the two colliders', bounciness the larger.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    // A side without a known collider counts as friction 0.6 and bounciness 0. Friction 0.8
    // against such a side gives 0.5 * (0.8 + 0.6) = 0.7; bounciness 0.2 against 0.5 gives 0.5. The
    // values are read from the components here, so a change reaches the next contact point added
    // without a rebuild.
    const ColliderProxy* c0 = colliderOf(w0->getCollisionObject(), index0);
    const ColliderProxy* c1 = colliderOf(w1->getCollisionObject(), index1);
    const float f0 = c0 ? c0->collider->friction : 0.6f, f1 = c1 ? c1->collider->friction : 0.6f;
    const float b0 = c0 ? c0->collider->bounciness : 0.0f, b1 = c1 ? c1->collider->bounciness : 0.0f;
    cp.m_combinedFriction = std::max(0.0f, 0.5f * (f0 + f1));
    cp.m_combinedRestitution = std::clamp(std::max(b0, b1), 0.0f, 1.0f);
    return true;
}

} // namespace

namespace physics_detail {

PhysicsSettings& PhysicsSettings::get() {
    static PhysicsSettings s;
    return s;
}

void CityDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void CityDynamicsWorld::park(btRigidBody& body) {
    if (body.isStaticOrKinematicObject() || body.getNumConstraintRefs() > 0 || parked_.count(&body)) return;
    toPark_.push_back(&body);
}

void CityDynamicsWorld::parkNow() {
    if (toPark_.empty()) return;
    std::size_t added = 0;
    for (btRigidBody* b : toPark_)
        if (b->getActivationState() == ISLAND_SLEEPING && b->getNumConstraintRefs() == 0 && parked_.insert(b).second)
            ++added;
    toPark_.clear();
    if (added == 0) return;
    // One pass, keeping the order of those that stay.
    int kept = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (!parked_.count(m_nonStaticRigidBodies[i])) m_nonStaticRigidBodies[kept++] = m_nonStaticRigidBodies[i];
    m_nonStaticRigidBodies.resize(kept);
}

void CityDynamicsWorld::unpark(btRigidBody& body) {
    if (!parked_.empty() && parked_.erase(&body)) m_nonStaticRigidBodies.push_back(&body);
}

void CityDynamicsWorld::unparkAll() {
    for (const btCollisionObject* o : parked_)
        m_nonStaticRigidBodies.push_back(const_cast<btRigidBody*>(btRigidBody::upcast(o)));
    parked_.clear();
}

void CityDynamicsWorld::removeRigidBody(btRigidBody* body) {
    parked_.erase(body);
    std::erase(toPark_, body);
    std::erase(touched_, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void CityDynamicsWorld::touchedByBody(const btCollisionObject* o) {
    if (!parked_.empty() && parked_.count(o)) touched_.push_back(const_cast<btRigidBody*>(btRigidBody::upcast(o)));
}

void CityDynamicsWorld::integrateTransforms(btScalar timeStep) {
    // Woken by this sub-step's islands: moved with the rest from now on.
    for (btRigidBody* b : touched_)
        if (b->isActive()) unpark(*b);
    touched_.clear();
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

bool CityDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const bool need = btCollisionDispatcher::needsCollision(a, b);
    // A parked body may be woken through any pair with another body (one awake, or one asleep
    // that an awake one wakes through the same island).
    if (world && !a->isStaticObject() && !b->isStaticObject()) {
        if (!a->isActive()) world->touchedByBody(a);
        if (!b->isActive()) world->touchedByBody(b);
    }
    return need;
}

ColliderProxy* colliderOf(const btCollisionObject* object, int index) {
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (const FigureTriggers* f = tag->figure) {
        if (index < 0 || index >= static_cast<int>(f->members.size()))
            return f->members.size() == 1 ? f->members.front() : nullptr;
        return f->members[static_cast<std::size_t>(index)];
    }
    if (!tag->body || tag->body->children.empty()) return nullptr;
    const auto& kids = tag->body->children;
    // Compound contacts carry the child index; a mesh child reports its triangle instead.
    if (kids.size() == 1 || index < 0 || index >= static_cast<int>(kids.size())) return kids.front();
    return kids[static_cast<std::size_t>(index)]; // null for a collider that just left
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* t0 = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* t1 = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!t0 || !t1) return true;
    // A posed figure's triggers stand for its parts: nested below the top body, triggers.
    const auto bodyOf = [](const ObjectTag* t) -> const BodyProxy* {
        if (t->figure) return t->figure->top;
        return t->body ? t->body : t->collider ? t->collider->body : nullptr;
    };
    const BodyProxy* b0 = bodyOf(t0);
    const BodyProxy* b1 = bodyOf(t1);
    if (t0->figure || t1->figure) return b0 != b1 && (!b0 || !b1 || b0->top != b1->top);
    if (b0 && b0 == b1) return false;
    // Bodies below one top body in the hierarchy never touch each other nor it: a figure's
    // parts, and the vehicle it rides.
    if (b0 && b1 && (b0->nested || b1->nested) && b0->top == b1->top) return false;
    const bool trig0 = t0->collider && t0->collider->trigger, trig1 = t1->collider && t1->collider->trigger;
    if (!b0 && !b1) {
        const bool moved0 = t0->collider && t0->collider->moved, moved1 = t1->collider && t1->collider->moved;
        return (trig0 || trig1) && (moved0 || moved1);
    }
    if (trig0 || trig1) return true;
    return (b0 && !b0->kinematic()) || (b1 && !b1->kinematic());
}

} // namespace physics_detail

// ---------------------------------------------------------------------------------------------
// World lifecycle

PhysicsWorld::Impl::Impl() { createWorld(); }
PhysicsWorld::Impl::~Impl() { destroyWorld(); }

void PhysicsWorld::Impl::createWorld() {
    // Bullet's default pools (4,096 contact manifolds and pair algorithms, made and cleared
    // up front) cost a start-up more than the rest of the menu's first frame; pairs beyond
    // the pools are allocated one by one, once per pair, which a step never notices.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<CityDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<CityDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    dispatcher->world = world.get();
    world->setGravity(toBt(PhysicsSettings::get().gravity));
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Scenery never moves unless code moves it (then we update it ourselves).
    world->setForceUpdateAllAabbs(false);
    gContactAddedCallback = &combineMaterials;
}

void PhysicsWorld::Impl::destroyWorld() {
    contacts.clear();
    removeFigures();
    for (auto& j : joints) {
        removeConstraint(*j);
        j->dirty = true;
    }
    for (auto& b : bodies) {
        if (b->body && b->inWorld) world->removeRigidBody(b->body.get());
        b->inWorld = false;
        b->body.reset();
    }
    for (auto& c : colliders) removeObject(c->object);
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

void PhysicsWorld::Impl::rebuildIfEmpty() {
    if (!used || !empty() || inStep) return;
    // Nothing is left: start again from a fresh Bullet world so that the next scene (or
    // test) runs exactly as it would in a new process.
    destroyWorld();
    createWorld();
    nextSerial = 1;
    steps = 0;
    used = false;
    anyHomeless = anyDirty = layersChanged = false;
    sceneryAdded = rebalanceDelay = 0;
}

void PhysicsWorld::Impl::removeObject(std::unique_ptr<btCollisionObject>& object) {
    if (!object) return;
    if (world) world->removeCollisionObject(object.get());
    object.reset();
}

void PhysicsWorld::Impl::detach(ColliderProxy& p) {
    if (BodyProxy* b = p.body) {
        eraseFrom(b->solids, &p);
        eraseFrom(b->triggers, &p);
        // The compound still holds the shape until the body is built again.
        std::replace(b->children.begin(), b->children.end(), &p, static_cast<ColliderProxy*>(nullptr));
        if (b->tag.only == &p) b->tag.only = nullptr;
        if (p.figure) {
            p.figure->members[static_cast<std::size_t>(p.figureIndex)] = nullptr;
            if (p.figure->tag.only == &p) p.figure->tag.only = nullptr;
            p.figure = nullptr;
            p.figureIndex = -1;
            figuresDirty = true;
        }
        b->retired.push_back(std::move(p.shape));
        b->dirty = anyDirty = true;
        p.body = nullptr;
    }
    removeObject(p.object);
    p.childIndex = -1;
}

void PhysicsWorld::Impl::removeBody(BodyProxy& b) {
    for (ColliderProxy* t : b.triggers) removeObject(t->object);
    // A figure's part or its top body leaves: the figures go at once (they point at both).
    if (b.body &&
        (b.posed || std::any_of(figures.begin(), figures.end(), [&](const auto& f) { return f->top == &b; }))) {
        removeFigures();
        figuresDirty = true;
    }
    if (b.body) dropJointsOf(b.body.get());
    if (b.body && b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.body.reset();
}

// Walks from the object up to its root, so the nearest Rigidbody wins. One without a proxy is not
// in the simulation and is passed over in favour of an ancestor. Null means the collider is
// scenery, or the wheel has no body.
PhysicsWorld::Impl::BodyProxy* PhysicsWorld::Impl::ownerOf(const Transform& t, OwnerMemo& memo) const {
    // Each object's components are looked through once per rehome, however many colliders it
    // carries (an object of thousands of colliders would otherwise cost their square).
    for (const Transform* x = &t; x; x = x->parent()) {
        // The entry starts as null and stays so if nothing is found, so objects without a body are
        // remembered as well.
        auto [it, fresh] = memo.try_emplace(x, nullptr);
        if (fresh)
            for (const auto& c : x->gameObject().components())
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->proxy()) {
                    it->second = rb->proxy();
                    break;
                }
        if (it->second) return it->second;
    }
    return nullptr;
}

btRigidBody* PhysicsWorld::Impl::bodyOf(Rigidbody& rb) {
    BodyProxy* b = rb.proxy();
    if (!b) return nullptr;
    if (!b->body || b->dirty || anyHomeless) flush();
    if (b->posed) refreshPosed(*b);
    return b->body.get();
}

// ---------------------------------------------------------------------------------------------
// Building

void PhysicsWorld::Impl::flush() {
    if (layersChanged) {
        layersChanged = false;
        for (auto& b : bodies) b->dirty = true;
        for (auto& c : colliders)
            if (!c->body) c->dirty = true;
        anyDirty = true;
    }
    if (anyHomeless) rehome();
    if (anyDirty) {
        anyDirty = false;
        for (auto& c : colliders)
            if (c->dirty && !c->body) buildScenery(*c);
        for (auto& b : bodies)
            if (b->dirty) buildBody(*b);
    }
    if (jointsDirty) {
        jointsDirty = false;
        for (auto& j : joints)
            if (j->dirty) buildJoint(*j);
    }
    if (figuresDirty) buildFigures();
}

void PhysicsWorld::Impl::rehome() {
    anyHomeless = false;
    OwnerMemo memo;
    for (auto& up : colliders) {
        ColliderProxy& p = *up;
        if (!p.needsHome) continue;
        p.needsHome = false;
        BodyProxy* owner = ownerOf(p.collider->transform(), memo);
        const bool trigger = p.collider->isTrigger;
        // detach finds the lists to leave through p.body, so it must run before that field
        // changes. It runs even when the owner stays the same, because a switch of isTrigger moves
        // the collider between the body's solids and triggers.
        detach(p);
        p.body = owner;
        p.trigger = trigger;
        p.dirty = true;
        if (owner) {
            insertBySerial(trigger ? owner->triggers : owner->solids, &p);
            owner->dirty = true;
        }
        anyDirty = true;
    }
    for (auto& up : wheels) {
        WheelProxy& w = *up;
        if (!w.needsHome) continue;
        w.needsHome = false;
        BodyProxy* owner = ownerOf(w.wheel->transform(), memo);
        if (owner == w.body) continue;
        if (w.body) eraseFrom(w.body->wheels, &w);
        w.body = owner;
        if (owner) {
            insertBySerial(owner->wheels, &w);
            // A wheel adds no shape to the body, so joining one needs no rebuild, only a new
            // mount. If the body is still to be built, buildBody sets the mount.
            if (owner->body && !owner->dirty) updateWheelMount(w);
        }
    }
}

// Makes the static object of a collider that has no body. Without a usable shape, p.object stays
// empty, and syncScenery then ignores its moves until something marks it for another build.
void PhysicsWorld::Impl::buildScenery(ColliderProxy& p) {
    p.dirty = false;
    removeObject(p.object);
    Collider& c = *p.collider;
    const Transform& t = c.transform();
    p.builtScale = t.lossyScale();
    p.shape = shapes.build(c.shape(), p.builtScale, false);
    p.syncedVersion = t.version();
    p.layer = c.gameObject().layer();
    if (!p.shape.shape) {
        Log::error(c.typeName() + " on " + c.gameObject().path() + " has no valid mesh; it does not collide");
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(p.shape.shape.get());
    btTransform pose = poseOf(t);
    // The offset is in the collider's own frame, so the pose turns it before adding it. A collider
    // at (10, 0, 0), turned half round the Y axis, with offset (1, 0, 0), puts the shape at (9, 0,
    // 0). The rotation stays as it is.
    pose.setOrigin(pose * toBt(p.shape.offset));
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Resting scenery takes no part in the step unless something moves against it; triggers
    // and scenery moved by code are always checked.
    obj->forceActivationState(p.trigger || p.moved ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setFriction(c.friction);
    obj->setRestitution(c.bounciness);
    // Bullet gets the address of this tag, so the tag lives in the proxy. Proxies are held by
    // unique_ptr, and their addresses stay put when the list grows.
    p.tag = ObjectTag{nullptr, &p, true, &p};
    obj->setUserPointer(&p.tag);
    world->addCollisionObject(obj.get(), layerGroup(p.layer), static_cast<int>(PhysicsSettings::get().collides[p.layer & 31]));
    p.object = std::move(obj);
    ++sceneryAdded;
}

// Goes by the settings the body was built with, not by the live Rigidbody. Both halves are needed:
// the flag keeps Bullet from handing the body the world's gravity again, and the zero vector
// clears what it already has.
void PhysicsWorld::Impl::applyGravity(BodyProxy& b) {
    if (!b.body) return;
    if (b.built.useGravity && !b.built.isKinematic) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(toBt(PhysicsSettings::get().gravity));
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::buildBody(BodyProxy& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rigidbody;
    // Keep the motion of a body that is rebuilt (a collider joined, a setting changed).
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    bool awake = true;
    if (b.body) {
        linear = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
        awake = b.body->isActive();
    } else {
        linear = toBt(PhysicsWorld_BodyAccess::takeVelocity(rb));
        angular = toBt(PhysicsWorld_BodyAccess::takeAngularVelocity(rb));
    }
    removeBody(b);
    b.compound.reset();
    b.retired.clear();
    b.placeholder.reset();

    b.built = settingsOf(rb);
    const bool kinematic = b.built.isKinematic;
    const Transform& t = rb.transform();
    b.nested = false;
    b.depth = 0;
    b.top = &t;
    b.topBody = nullptr;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        ++b.depth;
        for (const auto& c : p->gameObject().components())
            if (auto* above = dynamic_cast<Rigidbody*>(c.get()); above && above->proxy()) {
                b.nested = true;
                b.top = p;
                b.topBody = above->proxy();
            }
    }
    b.layer = rb.gameObject().layer();
    b.comOffset = btTransform(btQuaternion::getIdentity(), toBt(rb.centerOfMass));
    const btTransform bodyPose = poseOf(t) * b.comOffset;
    const btTransform toBody = bodyPose.inverse();

    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    b.children.clear();
    for (ColliderProxy* p : b.solids) {
        p->dirty = false;
        p->childIndex = -1;
        Collider& c = *p->collider;
        const Transform& ct = c.transform();
        p->builtScale = ct.lossyScale();
        p->shape = shapes.build(c.shape(), p->builtScale, !kinematic);
        p->syncedVersion = ct.version();
        p->layer = c.gameObject().layer();
        p->tag = ObjectTag{&b, nullptr};
        if (!p->shape.shape) {
            Log::error(c.typeName() + " on " + c.gameObject().path() + " has no valid mesh; it does not collide");
            continue;
        }
        btTransform local = poseOf(ct);
        local.setOrigin(local * toBt(p->shape.offset));
        p->localToBody = toBody * local;
        b.compound->addChildShape(p->localToBody, p->shape.shape.get());
        p->childIndex = b.compound->getNumChildShapes() - 1;
        b.children.push_back(p);
    }
    const bool solid = !b.children.empty();
    btCollisionShape* shape = b.compound.get();
    // One collider at the body's own frame (the usual prop): its shape alone, no compound.
    b.direct = b.children.size() == 1 && samePose(b.children[0]->localToBody, btTransform::getIdentity());
    if (b.direct) shape = b.children[0]->shape.shape.get();
    if (!solid) {
        b.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = b.placeholder.get();
    }
    const float mass = kinematic ? 0.0f : std::max(1e-3f, b.built.mass);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (solid) shape->calculateLocalInertia(mass, inertia);
        else inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        // A flat or thin compound still needs to turn.
        const btScalar floor = 1e-4f * mass;
        inertia.setValue(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyPose;
    info.m_linearDamping = bulletDamping(b.built.drag);
    info.m_angularDamping = bulletDamping(b.built.angularDrag);
    // The sleep threshold is a kinetic energy per kilogram: 1/2 v^2 for the motion, 1/2 w.Iw/m
    // for the turn, so the turn's speed limit depends on how the mass is spread (a limb's slow
    // swing carries next to none, and a ragdoll resting on its joints would otherwise never
    // sleep). Taken with the largest inertia, between 0.01 and 1 m^2 (a visibly spinning pebble
    // keeps spinning; no body is kept awake longer than with the old limit of 1 m^2 per kg).
    const float energy = 2.0f * std::max(0.0f, b.built.sleepThreshold);
    const float inertiaPerKg =
        kinematic ? 1.0f : std::clamp(std::max({inertia.x(), inertia.y(), inertia.z()}) / mass, 0.01f, 1.0f);
    info.m_linearSleepingThreshold = std::sqrt(energy);
    info.m_angularSleepingThreshold = std::sqrt(energy / inertiaPerKg);
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setInterpolationWorldTransform(bodyPose);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    if (kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
    const int c = b.built.constraints;
    body.setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                   c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                   c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                    c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                    c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
    if (solid && b.built.collisionDetection == static_cast<int>(CollisionDetectionMode::Continuous)) {
        // Swept when it moves more than its smallest half size in one sub-step.
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        const float r = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
        body.setCcdMotionThreshold(r);
        body.setCcdSweptSphereRadius(0.9f * r);
    }
    b.tag = ObjectTag{&b, nullptr, b.children.size() <= 1, b.children.empty() ? nullptr : b.children.front()};
    body.setUserPointer(&b.tag);
    if (!b.built.useGravity || kinematic) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.inWorld = solid || !kinematic;
    b.posed = kinematic && !solid && b.nested;
    if (b.posed || figuresWaiting) figuresDirty = true;
    if (b.inWorld)
        world->addRigidBody(&body, layerGroup(b.layer), static_cast<int>(PhysicsSettings::get().collides[b.layer & 31]));
    applyGravity(b);
    if (!kinematic) {
        body.setLinearVelocity(linear * body.getLinearFactor());
        body.setAngularVelocity(angular * body.getAngularFactor());
        if (awake) body.activate(true);
        else body.setActivationState(ISLAND_SLEEPING);
    }
    b.syncedVersion = t.version();
    b.syncedOwnVersion = t.ownVersion();

    // Triggers riding on the body: their own objects, following it every sub-step.
    for (ColliderProxy* p : b.triggers) {
        p->dirty = false;
        removeObject(p->object);
        Collider& tc = *p->collider;
        const Transform& ct = tc.transform();
        p->builtScale = ct.lossyScale();
        p->shape = shapes.build(tc.shape(), p->builtScale, false);
        p->syncedVersion = ct.version();
        p->layer = tc.gameObject().layer();
        if (!p->shape.shape) continue;
        btTransform local = poseOf(ct);
        local.setOrigin(local * toBt(p->shape.offset));
        p->localToBody = toBody * local;
        if (b.posed) continue; // a child of its figure's object
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(p->shape.shape.get());
        obj->setWorldTransform(bodyPose * p->localToBody);
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        obj->forceActivationState(DISABLE_DEACTIVATION);
        p->tag = ObjectTag{nullptr, p, true, p};
        obj->setUserPointer(&p->tag);
        world->addCollisionObject(obj.get(), layerGroup(p->layer), static_cast<int>(PhysicsSettings::get().collides[p->layer & 31]));
        p->object = std::move(obj);
    }
    for (WheelProxy* w : b.wheels) updateWheelMount(*w);
    // Joints waiting for this body (or dropped when its old Bullet body went) build now.
    if (!joints.empty()) jointsDirty = true;
}

// Stores where the wheel sits relative to the centre of mass, in the body's rotation but without
// its scale, to match the frame BulletWheelBody reports. With an unrotated body whose centre of
// mass is at (0, 0.5, 0), a wheel centre at (0.8, 0.3, 1.4) gives the mount (0.8, -0.2, 1.4).
void PhysicsWorld::Impl::updateWheelMount(WheelProxy& w) {
    if (!w.body) return;
    const Transform& bt = w.body->rigidbody->transform();
    const Transform& wt = w.wheel->transform();
    const Quat bodyRot = bt.rotation();
    const Vec3 com = bt.transformPoint(w.body->rigidbody->centerOfMass);
    const Quat inv = glm::inverse(bodyRot);
    w.localMount = inv * (wt.transformPoint(w.wheel->center) - com);
    w.localRotation = glm::normalize(inv * wt.rotation());
    w.syncedVersion = wt.version();
}

// ---------------------------------------------------------------------------------------------
// Transform sync

void PhysicsWorld::Impl::syncTransforms() {
    flush();
    for (auto& b : bodies) syncBody(*b);
    for (auto& c : colliders)
        if (!c->body) syncScenery(*c);
    if (!figures.empty()) syncFigures();
    flush();
}

void PhysicsWorld::Impl::syncBody(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    if (!b.body) return;
    if (settingsOf(rb) != b.built || rb.gameObject().layer() != b.layer) {
        buildBody(b);
        return;
    }
    // A posed part takes no part in the step: its figure's triggers are placed by syncFigures.
    if (b.posed && !b.moving) return;
    Transform& t = rb.transform();
    const unsigned long v = t.version();
    if (v == b.syncedVersion) return; // neither it nor anything below it moved
    if (b.nested && !b.kinematic() && t.ownVersion() == b.syncedOwnVersion) {
        // Only something above it moved (a rider's lean target, the bike he fell off): a
        // simulated body stays where the simulation has it.
        const btTransform& pose = b.body->getWorldTransform();
        const btVector3 origin = pose.getOrigin() - pose.getBasis() * b.comOffset.getOrigin();
        t.setPositionAndRotation(fromBt(origin), glm::normalize(fromBt(pose.getRotation())));
        b.syncedVersion = t.version();
        b.syncedOwnVersion = t.ownVersion();
        return;
    }
    b.syncedVersion = v;
    b.syncedOwnVersion = t.ownVersion();
    const btTransform target = poseOf(t) * b.comOffset;
    if (!samePose(target, b.body->getWorldTransform())) {
        if (b.kinematic()) {
            // Moved by its transform: it travels there over the step (pushing what is in the way).
            if (!b.moving) b.moveFrom = b.body->getWorldTransform();
            b.moving = true;
            b.moveWritesBack = false;
            b.moveTo = target;
        } else {
            // Teleported by code: the velocity stays.
            b.body->setWorldTransform(target);
            b.body->setInterpolationWorldTransform(target);
            b.body->activate(true);
            world->updateSingleAabb(b.body.get());
        }
    }
    // Parts moved against the body (a door, a turret): update the compound.
    const btTransform toBody = target.inverse();
    bool rebuild = false;
    for (ColliderProxy* p : b.solids) {
        const Transform& ct = p->collider->transform();
        const unsigned long cv = ct.version();
        if (cv == p->syncedVersion) continue;
        p->syncedVersion = cv;
        if (p->collider->isTrigger != p->trigger || ct.lossyScale() != p->builtScale) {
            rebuild = true;
            continue;
        }
        if (p->childIndex < 0) continue;
        btTransform local = poseOf(ct);
        local.setOrigin(local * toBt(p->shape.offset));
        const btTransform rel = toBody * local;
        if (!samePose(rel, p->localToBody)) {
            p->localToBody = rel;
            if (b.direct) rebuild = true; // it needs a compound now
            else b.compound->updateChildTransform(p->childIndex, rel, true);
        }
    }
    for (ColliderProxy* p : b.triggers) {
        const Transform& ct = p->collider->transform();
        const unsigned long cv = ct.version();
        if (cv == p->syncedVersion) continue;
        p->syncedVersion = cv;
        if (ct.lossyScale() != p->builtScale) {
            rebuild = true;
            continue;
        }
        btTransform local = poseOf(ct);
        local.setOrigin(local * toBt(p->shape.offset));
        p->localToBody = toBody * local;
    }
    for (WheelProxy* w : b.wheels)
        if (w->wheel->transform().version() != w->syncedVersion) updateWheelMount(*w);
    if (rebuild) b.dirty = anyDirty = true;
}

void PhysicsWorld::Impl::syncScenery(ColliderProxy& p) {
    Collider& c = *p.collider;
    // Going through rehome refreshes p.trigger and has the object built again with the right
    // flags; until then, the rest of the sync would work on an object of the wrong kind.
    if (c.isTrigger != p.trigger) {
        p.needsHome = anyHomeless = true;
        return;
    }
    if (!p.object) return;
    if (c.gameObject().layer() != p.layer) {
        p.dirty = anyDirty = true;
        return;
    }
    const Transform& t = c.transform();
    const unsigned long v = t.version();
    if (v == p.syncedVersion) return;
    p.syncedVersion = v;
    if (t.lossyScale() != p.builtScale) {
        p.moved = true;
        p.dirty = anyDirty = true;
        return;
    }
    btTransform pose = poseOf(t);
    pose.setOrigin(pose * toBt(p.shape.offset));
    // The version can rise without a change of pose, for example when code writes the same
    // position again. Such scenery must not be turned into a moving piece.
    if (samePose(pose, p.object->getWorldTransform())) return;
    if (!p.moved) {
        // From now on it is a moving piece of scenery: add it again so that the broadphase
        // pairs it with the triggers it passes through.
        p.moved = true;
        p.dirty = anyDirty = true;
        return;
    }
    p.object->setWorldTransform(pose);
    world->updateSingleAabb(p.object.get());
}

// ---------------------------------------------------------------------------------------------
// Stepping

namespace {

// The wheel solver's view of a Bullet body.
class BulletWheelBody final : public WheelBody {
public:
    explicit BulletWheelBody(btRigidBody* b) : b_(b) {}
    Vec3 position() const override { return fromBt(b_->getCenterOfMassPosition()); }
    Quat rotation() const override { return fromBt(b_->getOrientation()); }
    float inverseMass() const override { return b_->getInvMass(); }
    Vec3 velocityAt(const Vec3& p) const override {
        // Bullet's local point is an offset from the centre of mass along world axes, not a point
        // in the body's rotated frame, so a subtraction is enough.
        return fromBt(b_->getVelocityInLocalPoint(toBt(p) - b_->getCenterOfMassPosition()));
    }
    Vec3 inverseInertia(const Vec3& v) const override {
        // The factor is applied on both sides of the tensor, so a torque about a frozen axis has
        // no effect and a torque about a free axis does not turn the body about a frozen one.
        return fromBt(b_->getInvInertiaTensorWorld() * (toBt(v) * b_->getAngularFactor()) * b_->getAngularFactor());
    }
    void applyImpulse(const Vec3& impulse, const Vec3& p) override {
        if (b_->getInvMass() == 0) return;
        b_->applyImpulse(toBt(impulse), toBt(p) - b_->getCenterOfMassPosition());
    }

private:
    btRigidBody* b_;
};

// Suspension rays: never triggers, never the wheel's own body, only `layerMask` layers.
class BulletWheelRays final : public WheelRays {
public:
    BulletWheelRays(btCollisionWorld& world, const btCollisionObject* self) : world_(world), self_(self) {}
    WheelGround cast(const Vec3& from, const Vec3& to, int layerMask) override;

private:
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, const btCollisionObject* self, int mask)
            : ClosestRayResultCallback(a, b), self_(self), mask_(mask) {
            // Triangles facing away from the ray are skipped, so a ray that starts below a road
            // surface does not hit it from beneath.
            m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return obj != self_ && obj->hasContactResponse() && (proxy->m_collisionFilterGroup & mask_) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a child of a compound, Bullet stores the child index as the triangle index and
            // sets the shape part to -1. A mesh stores a real triangle there, which must not be
            // used as a child index; -1 makes colliderOf take the first child.
            const int index = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1 ? r.m_localShapeInfo->m_triangleIndex : -1;
            const ColliderProxy* c = colliderOf(r.m_collisionObject, index);
            // The broadphase check above saw only the layer of the whole object, while the
            // colliders of one body may be on different layers. Returning the current closest
            // fraction ignores this hit without shortening the ray, so things behind it can still
            // be found.
            if (!c || (layerGroup(c->collider->gameObject().layer()) & mask_) == 0) return m_closestHitFraction;
            hit = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        const btCollisionObject* self_;
        int mask_;
        const ColliderProxy* hit = nullptr;
    };
    btCollisionWorld& world_;
    const btCollisionObject* self_;
    // One per wheel standing on another body (each wheel's contact keeps its own).
    std::vector<std::unique_ptr<BulletWheelBody>> grounds_;
};

// Returns an empty result when nothing was hit. The distance is the hit fraction times the ray
// length: fraction 0.5 on a ray of 1.2 gives 0.6. The ground's own velocity at the point is
// included, so a wheel on a moving platform can be measured against that platform.
WheelGround BulletWheelRays::cast(const Vec3& from, const Vec3& to, int layerMask) {
    Callback cb(toBt(from), toBt(to), self_, layerMask);
    rayTest(world_, cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    WheelGround g;
    if (!cb.hasHit() || !cb.hit) return g;
    g.hit = true;
    g.point = fromBt(cb.m_hitPointWorld);
    g.normal = glm::normalize(fromBt(cb.m_hitNormalWorld));
    g.distance = cb.m_closestHitFraction * glm::length(to - from);
    g.collider = cb.hit->collider;
    if (const btRigidBody* rb = btRigidBody::upcast(cb.m_collisionObject)) {
        auto* body = const_cast<btRigidBody*>(rb);
        g.velocity = fromBt(body->getVelocityInLocalPoint(cb.m_hitPointWorld - body->getCenterOfMassPosition()));
        // Only ground with mass can be pushed back. The wrapper is kept in grounds_ because g.body
        // is a raw pointer; it stays valid until the rays object goes, even as the list grows.
        if (body->getInvMass() > 0) {
            grounds_.push_back(std::make_unique<BulletWheelBody>(body));
            g.body = grounds_.back().get();
        }
    }
    return g;
}

} // namespace

void PhysicsWorld::Impl::subStepBegin(int k, int n, float h) {
    for (BodyProxy* bp : stepping) {
        BodyProxy& b = *bp;
        btRigidBody* body = b.body.get();
        if (!body) continue;
        if (b.moving) {
            const btScalar f = static_cast<btScalar>(k + 1) / static_cast<btScalar>(n);
            btTransform pose;
            pose.setOrigin(b.moveFrom.getOrigin().lerp(b.moveTo.getOrigin(), f));
            pose.setRotation(b.moveFrom.getRotation().slerp(b.moveTo.getRotation(), f));
            body->setWorldTransform(pose);
        }
        if (b.hasForces && !b.kinematic()) {
            body->applyCentralForce(toBt(b.force));
            body->applyTorque(toBt(b.torque));
            body->setAngularVelocity(body->getAngularVelocity() + toBt(b.angularAcceleration * h) * body->getAngularFactor());
        }
        for (ColliderProxy* p : b.triggers)
            if (p->object) {
                p->object->setWorldTransform(body->getWorldTransform() * p->localToBody);
                world->updateSingleAabb(p->object.get());
            }
        if (!b.wheels.empty()) {
            BulletWheelBody wb(body);
            const bool driven = std::any_of(b.wheels.begin(), b.wheels.end(), [](const WheelProxy* w) {
                return w->wheel->motorTorque != 0;
            });
            if (!b.kinematic() && driven) {
                body->activate();
                world->unpark(*body);
            }
            if (!b.kinematic() && body->isActive()) {
                BulletWheelRays rays(*world, body);
                WheelSolver::step(wb, b.wheels, rays, h);
            } else {
                WheelSolver::pose(wb, b.wheels);
            }
        }
    }
    if (!figures.empty()) moveFigures();
}

void PhysicsWorld::Impl::simulate(float dt, bool full) {
    const int n = PhysicsWorld::kSubSteps;
    const float h = dt / static_cast<float>(n);
    if (!full) {
        // Bullet alone, as a game without our layer on top would call it.
        for (int k = 0; k < n; ++k) world->stepSimulation(h, 0, h);
        return;
    }
    for (int k = 0; k < n; ++k) {
        contacts.beginSubStep();
        subStepBegin(k, n, h);
        // One internal step of exactly h (no interpolation, no time carried over).
        world->stepSimulation(h, 0, h);
        for (BodyProxy* b : stepping) {
            if (!b->body || b->kinematic()) continue;
            const btVector3 w = b->body->getAngularVelocity();
            const float maxW = std::max(0.0f, b->built.maxAngularVelocity);
            if (w.length2() > maxW * maxW) b->body->setAngularVelocity(w * (maxW / w.length()));
        }
        gatherContacts();
        if (!joints.empty()) checkBrokenJoints();
    }
}

void PhysicsWorld::Impl::gatherContacts() {
    predictive.clear();
    const auto& pm = world->predictiveManifolds();
    for (int i = 0; i < pm.size(); ++i) predictive.push_back(pm[i]);
    std::sort(predictive.begin(), predictive.end());
    const int n = dispatcher->getNumManifolds();
    // Most pairs touch nothing: the scan is one cache miss per manifold, so fetch a few
    // ahead. A manifold's bodies and point count sit at its end, after its points.
    constexpr int kAhead = 6;
    const auto prefetch = [&](int j) {
        if (j < n) __builtin_prefetch(reinterpret_cast<const char*>(dispatcher->getManifoldByIndexInternal(j)) +
                                      sizeof(btPersistentManifold) - 64);
    };
    for (int j = 0; j < kAhead; ++j) prefetch(j);
    for (int i = 0; i < n; ++i) {
        prefetch(i + kAhead);
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        if (!predictive.empty() && std::binary_search(predictive.begin(), predictive.end(), m)) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Two sides at rest (asleep or scenery): the pair rests too, its contacts unchanged.
        const bool active0 = o0->isActive(), active1 = o1->isActive();
        if (!active0 && !active1) continue;
        // A side with one collider is the same for every point: look it up once.
        const auto* tag0 = static_cast<const ObjectTag*>(o0->getUserPointer());
        const auto* tag1 = static_cast<const ObjectTag*>(o1->getUserPointer());
        // A body that slept and was woken by this contact takes part from now on.
        if (active0 && tag0 && tag0->body && !tag0->body->inStep) takePart(*tag0->body);
        if (active1 && tag1 && tag1->body && !tag1->body->inStep) takePart(*tag1->body);
        const bool single0 = tag0 && tag0->single, single1 = tag1 && tag1->single;
        ColliderProxy* const fixed0 = single0 ? tag0->only : nullptr;
        ColliderProxy* const fixed1 = single1 ? tag1->only : nullptr;
        if ((single0 && !fixed0) || (single1 && !fixed1)) continue;
        // Both sides one collider each (the usual case): the manifold's points in one go.
        if (single0 && single1) {
            if (fixed0 == fixed1) continue;
            ContactDispatcher::ManifoldPoint points[MANIFOLD_CACHE_SIZE];
            int touching = 0;
            for (int j = 0; j < count && touching < MANIFOLD_CACHE_SIZE; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > kTouchDistance) continue;
                points[touching++] = {fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                      fromBt(pt.m_normalWorldOnB), pt.getDistance(),
                                      fromBt(pt.m_normalWorldOnB * pt.getAppliedImpulse())};
            }
            contacts.addManifold(fixed0, fixed1, fixed0->trigger || fixed1->trigger,
                                 fixed0->body ? fixed0->body->velocityBefore : Vec3(0),
                                 fixed1->body ? fixed1->body->velocityBefore : Vec3(0), points, touching);
            continue;
        }
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderProxy* c0 = single0 ? fixed0 : colliderOf(o0, pt.m_index0);
            ColliderProxy* c1 = single1 ? fixed1 : colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            ContactSample s;
            s.a = c0;
            s.b = c1;
            s.trigger = c0->trigger || c1->trigger;
            s.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            s.normalTowardsA = fromBt(pt.m_normalWorldOnB);
            s.separation = pt.getDistance();
            s.impulseOnA = fromBt(pt.m_normalWorldOnB * pt.getAppliedImpulse());
            s.velocityA = c0->body ? c0->body->velocityBefore : Vec3(0);
            s.velocityB = c1->body ? c1->body->velocityBefore : Vec3(0);
            contacts.add(s);
        }
    }
}

bool PhysicsWorld::Impl::keepInside(BodyProxy& b) {
    const btTransform& pose = b.body->getWorldTransform();
    if (WorldBounds::inside(fromBt(pose.getOrigin())) && finiteBasis(pose.getBasis())) {
        b.lastInside = pose;
        b.outside = false;
        return true;
    }
    // Left the world (fell below it, flew off, or its numbers broke): back where it first was,
    // at rest, and then to the game's own recovery, told where it left.
    GameObject& object = b.rigidbody->gameObject();
    const btTransform back = b.hasHome ? b.home : btTransform::getIdentity();
    const Vec3 at = fromBt(pose.getOrigin());
    const Vec3 leftAt = b.hasHome ? fromBt(b.lastInside.getOrigin()) : Vec3(0);
    if (!b.outside)
        Log::warning(fmt::format("{} left the world at ({}, {}, {}); brought back to ({}, {}, {})", object.path(), at.x,
                                 at.y, at.z, back.getOrigin().x(), back.getOrigin().y(), back.getOrigin().z()));
    b.outside = true;
    b.body->setWorldTransform(back);
    if (b.body->getMotionState() != nullptr) b.body->getMotionState()->setWorldTransform(back);
    b.body->setInterpolationWorldTransform(back);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    if (b.inWorld) world->updateSingleAabb(b.body.get());
    const btVector3 origin = back.getOrigin() - back.getBasis() * b.comOffset.getOrigin();
    Transform& t = b.rigidbody->transform();
    t.setPositionAndRotation(fromBt(origin), glm::normalize(fromBt(back.getRotation())));
    b.syncedVersion = t.version();
    broughtBack.emplace_back(Ref<GameObject>(&object), leftAt);
    return false;
}

void PhysicsWorld::Impl::takePart(BodyProxy& b) {
    if (b.body) world->unpark(*b.body);
    b.inStep = true;
    stepping.push_back(&b);
    // It was not counted as awake at the start; its velocity then was (near enough) none.
    b.wasActive = true;
    anyWoke = true;
}

void PhysicsWorld::Impl::writeBack() {
    // Bodies below other bodies go last, the highest first: writing a body's pose moves what
    // hangs below it, and a body simulated on its own must end where the simulation put it.
    std::vector<BodyProxy*> nested;
    for (BodyProxy* bp : stepping) {
        if (bp->nested) nested.push_back(bp);
        else writeBack(*bp);
    }
    std::stable_sort(nested.begin(), nested.end(), [](const BodyProxy* a, const BodyProxy* b) { return a->depth < b->depth; });
    for (BodyProxy* b : nested) writeBack(*b);
}

void PhysicsWorld::Impl::writeBack(BodyProxy& b) {
    {
        b.inStep = false;
        if (!b.body) return;
        b.slept = !b.body->isActive();
        if (b.slept) world->park(*b.body);
        const bool writes = b.kinematic() ? b.moving && b.moveWritesBack : (b.wasActive || b.body->isActive());
        if (writes && keepInside(b)) {
            // The centre of mass is offset without a turn: only the origin moves back.
            const btTransform& pose = b.body->getWorldTransform();
            const btVector3 origin = pose.getOrigin() - pose.getBasis() * b.comOffset.getOrigin();
            Transform& t = b.rigidbody->transform();
            t.setPositionAndRotation(fromBt(origin), glm::normalize(fromBt(pose.getRotation())));
            b.syncedVersion = t.version();
            b.syncedOwnVersion = t.ownVersion();
            for (ColliderProxy* p : b.solids) p->syncedVersion = p->collider->transform().version();
            for (ColliderProxy* p : b.triggers) p->syncedVersion = p->collider->transform().version();
            for (WheelProxy* w : b.wheels) w->syncedVersion = w->wheel->transform().version();
        }
        if (b.moving && !b.moveWritesBack) b.syncedVersion = b.rigidbody->transform().version();
        b.moving = false;
        b.moveWritesBack = false;
        b.force = b.torque = b.angularAcceleration = Vec3(0);
        b.hasForces = false;
    }
}

void PhysicsWorld::Impl::step(float dt) {
    inStep = true;
    syncTransforms();
    stepping.clear();
    anyWoke = false;
    for (auto& up : bodies) {
        BodyProxy* b = up.get();
        if (!b->body) continue;
        b->wasActive = b->body->isActive();
        if (!b->hasHome && WorldBounds::inside(fromBt(b->body->getWorldTransform().getOrigin()))) {
            b->home = b->lastInside = b->body->getWorldTransform();
            b->hasHome = true;
        }
        // A posed part rides on its top body (its triggers on its figure's object).
        if (b->posed && !b->moving) {
            const BodyProxy* top = b->topBody;
            b->velocityBefore =
                top && top->body && !top->kinematic() ? fromBt(top->body->getLinearVelocity()) : Vec3(0);
            continue;
        }
        // Woken by code since the last step (a push, a teleport): its resting pairs wake too.
        if (b->slept && b->wasActive) anyWoke = true;
        // Asleep, not moved or pushed by code, no wheels to pose: nothing to do this step.
        if (!b->wasActive && !b->kinematic() && !b->moving && !b->hasForces && b->wheels.empty()) {
            b->velocityBefore = Vec3(0);
            continue;
        }
        b->inStep = true;
        stepping.push_back(b);
        if (b->wasActive) world->unpark(*b->body);
        if (b->kinematic())
            b->velocityBefore = b->moving ? fromBt(b->moveTo.getOrigin() - b->moveFrom.getOrigin()) / dt : Vec3(0);
        else
            b->velocityBefore = fromBt(b->body->getLinearVelocity());
    }
    simulate(dt, true);
    writeBack();
    world->parkNow();
    // Resting contact pairs of a body woken this step are live again (touching or not).
    if (anyWoke) contacts.wakePairs([](const ColliderProxy& c) { return c.body && c.body->body && c.body->body->isActive(); });
    ++steps;
    // A scene's scenery goes into Bullet's tree of fixed objects one by one over the first
    // steps; rebalance that tree once it is all there, so rays and sweeps stay cheap.
    if (sceneryAdded >= kRebalanceAfter && ++rebalanceDelay > 2) {
        broadphase->optimize();
        sceneryAdded = 0;
        rebalanceDelay = 0;
    }
    contacts.dispatch([](const ColliderProxy& c) {
        // At rest: scenery that no code moves, or a body asleep.
        if (!c.body) return !c.moved && !c.trigger;
        return c.body->body && !c.body->body->isActive();
    });
    inStep = false;
    // The game's recovery may move what was brought back (the player onto the nearest road).
    std::vector<std::pair<Ref<GameObject>, Vec3>> back;
    back.swap(broughtBack);
    for (auto& [object, leftAt] : back)
        if (GameObject* g = object.get()) WorldBounds::recovered(*g, leftAt);
    rebuildIfEmpty();
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : FrameSystem(SystemOrder::Physics), impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep(float dt) { step(dt); }

void PhysicsWorld::sceneChanged() { impl_->rebuildIfEmpty(); }

void PhysicsWorld::step(float dt) { impl_->step(dt); }

void PhysicsWorld::simulateOnly(float dt) {
    impl_->flush();
    impl_->stepping.clear();
    impl_->world->unparkAll(); // Bullet alone walks every body
    impl_->simulate(dt, false);
    for (auto& b : impl_->bodies) {
        b->moving = false;
        b->force = b->torque = b->angularAcceleration = Vec3(0);
        b->hasForces = false;
    }
}

void PhysicsWorld::syncTransforms() { impl_->syncTransforms(); }

PhysicsStats PhysicsWorld::stats() const {
    PhysicsStats s;
    for (const auto& b : impl_->bodies)
        if (b->body) ++s.bodies;
    for (const auto& c : impl_->colliders) {
        if (c->trigger) ++s.triggers;
        if (!c->body && c->object) ++s.staticColliders;
    }
    s.wheels = impl_->wheels.size();
    for (const auto& j : impl_->joints)
        if (j->constraint) ++s.joints;
    s.touchingPairs = impl_->contacts.touchingCount();
    s.steps = impl_->steps;
    return s;
}

void PhysicsWorld::add(Rigidbody& rb) {
    if (rb.proxy()) return;
    // Must come before the new proxy is listed, as afterwards the world is no longer empty and the
    // serials could not start over.
    impl_->rebuildIfEmpty();
    auto b = std::make_unique<BodyProxy>();
    b->rigidbody = &rb;
    b->serial = impl_->nextSerial++;
    rb.setProxy(b.get());
    impl_->bodies.push_back(std::move(b));
    impl_->used = true;
    impl_->anyDirty = true;
    // Colliders and wheels below it may belong to it now.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true))
        if (c->proxy()) c->proxy()->needsHome = true;
    for (WheelCollider* w : rb.gameObject().getComponentsInChildren<WheelCollider>(true))
        if (w->proxy()) w->proxy()->needsHome = true;
    impl_->anyHomeless = true;
}

void PhysicsWorld::remove(Rigidbody& rb) {
    BodyProxy* b = rb.proxy();
    if (!b) return;
    rb.setProxy(nullptr);
    // Its velocity is kept for when it comes back.
    if (b->body && !b->kinematic()) {
        rb.setVelocity(fromBt(b->body->getLinearVelocity()));
        rb.setAngularVelocity(fromBt(b->body->getAngularVelocity()));
    }
    for (ColliderProxy* p : b->solids) p->needsHome = true, p->body = nullptr;
    for (ColliderProxy* p : b->triggers) p->needsHome = true, p->body = nullptr, impl_->removeObject(p->object);
    for (WheelProxy* w : b->wheels) w->needsHome = true, w->body = nullptr;
    b->solids.clear();
    b->triggers.clear();
    impl_->anyHomeless = true;
    impl_->removeBody(*b);
    // Bodies that rode on it find their top again.
    for (auto& other : impl_->bodies)
        if (other->topBody == b) other->topBody = nullptr, other->dirty = impl_->anyDirty = true;
    auto hold = takeProxy(impl_->bodies, b);
}

// Nothing is built yet. The next flush finds the owner, so an object that gains several colliders
// in a row has its body built once.
void PhysicsWorld::add(Collider& c) {
    if (c.proxy()) return;
    impl_->rebuildIfEmpty();
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->serial = impl_->nextSerial++;
    c.setProxy(p.get());
    impl_->colliders.push_back(std::move(p));
    impl_->used = true;
    impl_->anyHomeless = impl_->anyDirty = true;
}

void PhysicsWorld::remove(Collider& c) {
    ColliderProxy* p = c.proxy();
    if (!p) return;
    c.setProxy(nullptr);
    // hold keeps the proxy alive to the end of this method, since detach and the contact list
    // still use it after it has left colliders.
    auto hold = takeProxy(impl_->colliders, p);
    impl_->detach(*p);
    // Exits are delivered once the collider is gone from the simulation.
    impl_->contacts.removeCollider(*p);
}

void PhysicsWorld::add(WheelCollider& w) {
    if (w.proxy()) return;
    impl_->rebuildIfEmpty();
    auto p = std::make_unique<WheelProxy>();
    p->wheel = &w;
    p->serial = impl_->nextSerial++;
    w.setProxy(p.get());
    impl_->wheels.push_back(std::move(p));
    impl_->used = true;
    impl_->anyHomeless = true;
}

void PhysicsWorld::remove(WheelCollider& w) {
    WheelProxy* p = w.proxy();
    if (!p) return;
    w.setProxy(nullptr);
    // A wheel has no Bullet object, so leaving its body's list is all that is needed before the
    // proxy goes.
    if (p->body) eraseFrom(p->body->wheels, p);
    auto hold = takeProxy(impl_->wheels, p);
}

void PhysicsWorld::markDirty(Rigidbody& rb) {
    if (BodyProxy* b = rb.proxy()) b->dirty = impl_->anyDirty = true;
}

void PhysicsWorld::markDirty(Collider& c) {
    ColliderProxy* p = c.proxy();
    if (!p) return;
    // Scenery is built from its own flag, while a collider on a body is only reached by building
    // that body, so both are set. A changed isTrigger also asks for a new home, because the
    // collider has to move to the body's other list.
    p->dirty = impl_->anyDirty = true;
    if (p->body) p->body->dirty = true;
    if (c.isTrigger != p->trigger) p->needsHome = impl_->anyHomeless = true;
}

} // namespace citydrive
