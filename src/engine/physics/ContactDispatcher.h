#pragma once
// Inside the physics module: which colliders touch, and the contact steps that follow.
// The world feeds the touches it finds after every sub-step; after the whole step dispatch()
// delivers, per pair: enter once, stay every step while touching, exit once. A pair that
// changes between trigger and solid ends as the old kind and begins as the new one. Pairs are
// kept in the order they were first seen, so a run delivers the same steps in the same order.
//
// A touching pair whose sides are both at rest (asleep, or scenery no code moves) rests: it
// is set aside with its contacts as they were, gets no stay steps (as a sleeping body gets no
// steps) and costs the step nothing, until one side wakes: then it is back, with a stay if
// still touching or an exit if not.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PairIndex.h"

namespace citydrive::physics_detail {

struct ColliderProxy;

struct ContactSample {
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    bool trigger = false;
    Vec3 point{0, 0, 0};
    Vec3 normalTowardsA{0, 1, 0};
    float separation = 0;
    Vec3 impulseOnA{0, 0, 0};
    Vec3 velocityA{0, 0, 0};   // of each side's body at the start of the step
    Vec3 velocityB{0, 0, 0};
};

class ContactDispatcher {
public:
    static constexpr std::size_t kMaxContactsPerPair = 8;

    // Whether a collider is at rest (asleep or unmoving scenery).
    using AtRest = bool (*)(const ColliderProxy&);
    using Awake = bool (*)(const ColliderProxy&);

    // One point of a manifold, as seen from its first side.
    struct ManifoldPoint {
        Vec3 point{0, 0, 0};
        Vec3 normalTowardsA{0, 1, 0};
        float separation = 0;
        Vec3 impulseOnA{0, 0, 0};
    };

    void beginSubStep() { ++subStep_; }
    void add(const ContactSample& s);
    // The touching points of one manifold between two colliders (a contact manifold has at
    // most four): one pair lookup for them all.
    void addManifold(ColliderProxy* a, ColliderProxy* b, bool trigger, const Vec3& velocityA, const Vec3& velocityB,
                     const ManifoldPoint* points, int count);
    void dispatch(AtRest atRest);
    // Some body woke during the step: its resting pairs are live again.
    void wakePairs(Awake awake);
    // The collider leaves (disabled, deactivated, destroyed): its exits are delivered now.
    void removeCollider(ColliderProxy& p);
    // Forgets every pair without delivering anything (the world is rebuilt empty).
    void clear();
    std::size_t touchingCount() const;
    std::size_t restingCount() const { return resting_.size(); }

private:
    struct Pair {
        ColliderProxy* a = nullptr;
        ColliderProxy* b = nullptr;
        std::uint64_t key = 0; // of a and b, kept: a dead pair's proxies may be gone
        Ref<Collider> refA;
        Ref<Collider> refB;
        bool touching = false;       // seen during the current step
        bool trigger = false;        // as seen during the current step
        bool delivered = false;      // an enter was delivered and no exit yet
        bool deliveredTrigger = false;
        bool dead = false;
        long subStepSeen = -1;
        std::vector<ContactPoint> contacts; // of the last sub-step it was seen in
        Vec3 relativeVelocity{0, 0, 0};     // b minus a
        Vec3 impulseOnA{0, 0, 0};
    };
    enum class Kind { Enter, Stay, Exit };

    static std::uint64_t key(const ColliderProxy& a, const ColliderProxy& b);
    // The pair of a and b (in serial order), made when new, marked seen this step.
    Pair& touch(ColliderProxy* a, ColliderProxy* b, bool trigger, const Vec3& velocityA, const Vec3& velocityB);
    void deliver(std::size_t index, Kind kind, bool trigger);
    void kill(Pair& p);
    void compact();
    // Back from the resting pairs to the live ones (at the end); returns its index there.
    std::size_t revive(std::size_t restingIndex);

    // In the index, a resting pair's place is in resting_, marked by this bit.
    static constexpr std::size_t kResting = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

    std::vector<Pair> pairs_;
    std::vector<Pair> resting_;
    PairIndex index_;
    long subStep_ = 0;
    int busy_ = 0;  // delivering: the pair list must not move
    int depth_ = 0; // nested deliveries (a handler disabling a collider)
    std::vector<Collision> scratch_; // one per nesting depth, reused
    std::uint64_t lastKey_ = 0;      // the pair the last sample went to (serials start at 1)
    std::size_t lastIndex_ = 0;
};

} // namespace citydrive::physics_detail
