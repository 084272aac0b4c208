#pragma once
// Inside the physics module: the Bullet world behind PhysicsWorld, and the registered bodies,
// colliders and wheels. Structural changes (a body or collider joining, a trigger toggled, a
// shape resized) are recorded at once and built lazily by flush(), so that the order in which
// a scene wakes its components does not matter.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeBuilder.h"

namespace citydrive {

class Transform;

namespace physics_detail {

// Process-wide settings: gravity and the layer collision matrix (reset by Engine::resetAll).
struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    std::array<std::uint32_t, 32> collides{}; // bit j of collides[i]: layers i and j collide
    PhysicsSettings() { reset(); }
    void reset() {
        gravity = Vec3(0, -9.81f, 0);
        collides.fill(0xffffffffu);
    }
    static PhysicsSettings& get();
};

inline int layerGroup(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer & 31)); }

class CityDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const btAlignedObjectArray<btPersistentManifold*>& predictiveManifolds() const { return m_predictiveManifolds; }

    // Bullet walks its list of moving bodies several times each sub-step; a body asleep (and
    // held by no joint) is set aside from it until it wakes: woken by code, it is taken back
    // before the step (unpark); woken by a body that touches it, as the sub-step solves, it is
    // taken back before the sub-step moves its bodies. Parking is done in one pass after the
    // step, for the bodies that fell asleep in it.
    void park(btRigidBody& body);
    void unpark(btRigidBody& body);
    void unparkAll();
    void parkNow();
    void removeRigidBody(btRigidBody* body) override;
    // A pair is checked with `o` on one side and a body that is not fixed scenery on the other.
    void touchedByBody(const btCollisionObject* o);

protected:
    // Takes back the parked bodies this sub-step's islands woke, before it moves its bodies.
    void integrateTransforms(btScalar timeStep) override;
    // Bullet damps and predicts the motion of every body each sub-step, asleep or not. A
    // sleeping body has no velocity (Bullet zeroes it while it sleeps) and is not moved by the
    // sub-step, so it is left as it lies: the City's thousands of resting props cost nothing.
    void predictUnconstraintMotion(btScalar timeStep) override;

private:
    std::unordered_set<const btCollisionObject*> parked_;
    std::vector<btRigidBody*> toPark_;
    std::vector<btRigidBody*> touched_; // parked bodies in pairs checked this sub-step
};

// Tells the world of the parked bodies that a moving or sleeping body is checked against.
class CityDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    CityDynamicsWorld* world = nullptr;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Which pairs the broadphase keeps: the layer matrix (as collision groups), never two parts of
// one body, two pieces of scenery only when one is a trigger and the other was moved by code,
// and two solid kinematic/static sides never.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The collider a Bullet object (and its compound child / contact index) stands for.
ColliderProxy* colliderOf(const btCollisionObject* object, int index);

} // namespace physics_detail

struct PhysicsWorld::Impl {
    using BodyProxy = physics_detail::BodyProxy;
    using ColliderProxy = physics_detail::ColliderProxy;
    using WheelProxy = physics_detail::WheelProxy;
    using JointProxy = physics_detail::JointProxy;

    // Bullet, in the order it must be built (and torn down in reverse).
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<physics_detail::CityDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<physics_detail::CityDynamicsWorld> world;
    physics_detail::PairFilter filter;
    physics_detail::ShapeBuilder shapes;
    physics_detail::ContactDispatcher contacts;

    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<WheelProxy>> wheels;
    std::vector<std::unique_ptr<JointProxy>> joints;
    bool jointsDirty = false;  // some joint must be built (again)
    // The posed figures' triggers, built again from scratch whenever a body is built or leaves.
    std::vector<std::unique_ptr<physics_detail::FigureTriggers>> figures;
    bool figuresDirty = false;
    bool figuresWaiting = false; // a posed part waits for its top body to be built
    std::uint32_t nextSerial = 1;
    bool anyHomeless = false;  // some collider or wheel must find its body again
    bool anyDirty = false;     // something must be built
    bool layersChanged = false;
    bool used = false;         // anything was ever added since the last rebuild
    bool inStep = false;       // inside step(): rebuilding must wait
    // Bodies brought back inside the world this step, and where each left: handed to the game's
    // recovery once the step is over.
    std::vector<std::pair<Ref<GameObject>, Vec3>> broughtBack;
    long steps = 0;
    static constexpr int kRebalanceAfter = 64;
    int sceneryAdded = 0;   // since the broadphase was last rebalanced
    int rebalanceDelay = 0; // steps waited for the new scenery to settle in the fixed tree
    // Predictive (continuous collision) manifolds of the last sub-step, sorted: not contacts.
    std::vector<const btPersistentManifold*> predictive;
    // The bodies that take part in the current step: awake, kinematic, moved or pushed by
    // code, on wheels, or woken by a contact during it. A sleeping body costs the step only
    // the look at whether code moved it.
    std::vector<BodyProxy*> stepping;
    bool anyWoke = false; // a body that slept was woken during this step

    Impl();
    ~Impl();

    void createWorld();
    void destroyWorld();
    void rebuildIfEmpty();
    bool empty() const { return bodies.empty() && colliders.empty() && wheels.empty() && joints.empty(); }

    // Builds what joined or changed since the last call.
    void flush();
    void rehome();
    void buildScenery(ColliderProxy& p);
    void buildBody(BodyProxy& b);
    void removeObject(std::unique_ptr<btCollisionObject>& object);
    void removeBody(BodyProxy& b);
    // Takes a collider out of its body (or the scenery) before it is homed again or leaves.
    void detach(ColliderProxy& p);
    void updateWheelMount(WheelProxy& w);
    void applyGravity(BodyProxy& b);
    // Posed figures: their triggers gathered into one object per top body and layer; placed
    // against the top body at each step's sync, moved with it every sub-step.
    void buildFigures();
    void removeFigures();
    void syncFigures();
    void moveFigures();
    // A posed part's Bullet pose brought to its transform (read by code or a joint).
    void refreshPosed(BodyProxy& b);
    // Joints: built once both their bodies are; taken out before a body they hold is rebuilt.
    void buildJoint(JointProxy& j);
    void removeConstraint(JointProxy& j);
    void dropJointsOf(const btRigidBody* body);
    // Joints that broke in the last sub-step stop for good.
    void checkBrokenJoints();

    // Transform sync (code moves into Bullet) and the step itself.
    void syncTransforms();
    void syncBody(BodyProxy& b);
    void syncScenery(ColliderProxy& p);
    void step(float dt);
    void simulate(float dt, bool full);
    void subStepBegin(int k, int n, float h);
    void gatherContacts();
    void takePart(BodyProxy& b);
    void writeBack();
    void writeBack(BodyProxy& b);
    // Brings a body that left the world bounds back; false when it did (nothing to write).
    bool keepInside(BodyProxy& b);

    using OwnerMemo = std::unordered_map<const Transform*, BodyProxy*>;
    BodyProxy* ownerOf(const Transform& t, OwnerMemo& memo) const;
    // The Bullet body of a registered rigid body, built if it was waiting (nullptr otherwise).
    btRigidBody* bodyOf(Rigidbody& rb);
};

} // namespace citydrive
