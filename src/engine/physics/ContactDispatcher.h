#pragma once
// Inside the physics module: which colliders touch, and the contact steps that follow.
// The world feeds the touches it finds after every sub-step; after the whole step dispatch()
// delivers, per pair: enter once, stay every step while touching, exit once. A pair that
// changes between trigger and solid ends as the old kind and begins as the new one. Pairs are
// kept in the order they were first seen, so a run delivers the same steps in the same order.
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

    void beginSubStep() { ++subStep_; }
    void add(const ContactSample& s);
    void dispatch();
    // The collider leaves (disabled, deactivated, destroyed): its exits are delivered now.
    void removeCollider(ColliderProxy& p);
    // Forgets every pair without delivering anything (the world is rebuilt empty).
    void clear();
    std::size_t touchingCount() const;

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
    void deliver(std::size_t index, Kind kind, bool trigger);
    void kill(Pair& p);
    void compact();

    std::vector<Pair> pairs_;
    PairIndex index_;
    long subStep_ = 0;
    int busy_ = 0;  // delivering: the pair list must not move
    int depth_ = 0; // nested deliveries (a handler disabling a collider)
    std::vector<Collision> scratch_; // one per nesting depth, reused
    std::uint64_t lastKey_ = 0;      // the pair the last sample went to (serials start at 1)
    std::size_t lastIndex_ = 0;
};

} // namespace citydrive::physics_detail
