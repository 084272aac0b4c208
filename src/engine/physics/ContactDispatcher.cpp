#include "engine/physics/ContactDispatcher.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"

namespace citydrive::physics_detail {
namespace {

const char* stepName(bool trigger, int kind) {
    static const char* const names[2][3] = {{"onCollisionEnter", "onCollisionStay", "onCollisionExit"},
                                            {"onTriggerEnter", "onTriggerStay", "onTriggerExit"}};
    return names[trigger ? 1 : 0][kind];
}

} // namespace

std::uint64_t ContactDispatcher::key(const ColliderProxy& a, const ColliderProxy& b) {
    return (static_cast<std::uint64_t>(a.serial) << 32) | b.serial;
}

ContactDispatcher::Pair& ContactDispatcher::touch(ColliderProxy* a, ColliderProxy* b, bool trigger,
                                                  const Vec3& velocityA, const Vec3& velocityB) {
    const auto k = key(*a, *b);
    // Points of one manifold come in a row: skip the lookup for the same pair.
    const bool same = lastKey_ == k && lastIndex_ < pairs_.size() && !pairs_[lastIndex_].dead;
    std::size_t found = same ? lastIndex_ : index_.find(k);
    if (!same && found != PairIndex::kMissing && (found & kResting)) found = revive(found & ~kResting);
    std::size_t i;
    if (same) {
        i = lastIndex_;
    } else if (found == PairIndex::kMissing || pairs_[found].dead) {
        i = pairs_.size();
        Pair p;
        p.a = a;
        p.b = b;
        p.key = k;
        p.refA = a->collider;
        p.refB = b->collider;
        pairs_.push_back(std::move(p));
        index_.set(k, i);
        ++a->pairCount;
        ++b->pairCount;
    } else {
        i = found;
    }
    lastKey_ = k;
    lastIndex_ = i;
    Pair& p = pairs_[i];
    if (!p.touching) {
        // First sight during this step.
        p.touching = true;
        p.trigger = trigger;
        p.impulseOnA = Vec3(0);
        p.relativeVelocity = velocityB - velocityA;
    }
    if (trigger) p.trigger = true; // one trigger sample makes the pair a trigger pair
    if (p.subStepSeen != subStep_) {
        p.subStepSeen = subStep_;
        p.contacts.clear();
    }
    return p;
}

void ContactDispatcher::add(const ContactSample& s) {
    const ManifoldPoint point{s.point, s.normalTowardsA, s.separation, s.impulseOnA};
    addManifold(s.a, s.b, s.trigger, s.velocityA, s.velocityB, &point, 1);
}

void ContactDispatcher::addManifold(ColliderProxy* a, ColliderProxy* b, bool trigger, const Vec3& velocityA,
                                    const Vec3& velocityB, const ManifoldPoint* points, int count) {
    if (count <= 0) return;
    // Pairs are kept in serial order: the second side's view turns normals and impulses round.
    const bool swapped = a->serial > b->serial;
    Pair& p = swapped ? touch(b, a, trigger, velocityB, velocityA) : touch(a, b, trigger, velocityA, velocityB);
    const float sign = swapped ? -1.0f : 1.0f;
    for (int j = 0; j < count; ++j) {
        const ManifoldPoint& m = points[j];
        p.impulseOnA += m.impulseOnA * sign;
        if (p.contacts.size() < kMaxContactsPerPair)
            p.contacts.push_back(ContactPoint{m.point, m.normalTowardsA * sign, m.separation, p.a->collider, p.b->collider});
    }
}

void ContactDispatcher::deliver(std::size_t index, Kind kind, bool trigger) {
    // The pair list does not move while delivering (busy_), but handlers may end this pair
    // or destroy either side: everything is checked again before each call.
    if (!pairs_[index].refA || !pairs_[index].refB) return;
    const int k = static_cast<int>(kind);
    const char* step = stepName(trigger, k);
    // Nobody on either side declares a step of this family: nothing to build or call.
    const unsigned char family = trigger ? Component::kTriggerSteps : Component::kCollisionSteps;
    const auto listens = [family](const GameObject* o) {
        if (!o) return false;
        for (const auto& c : o->components())
            if (c->declares(family) && c->isActiveAndEnabled()) return true;
        return false;
    };
    Rigidbody* const rigid[2] = {pairs_[index].a->body ? pairs_[index].a->body->rigidbody : nullptr,
                                 pairs_[index].b->body ? pairs_[index].b->body->rigidbody : nullptr};
    {
        const Pair& p = pairs_[index];
        const GameObject* objects[4] = {&p.refA->gameObject(), &p.refB->gameObject(),
                                        rigid[0] ? &rigid[0]->gameObject() : nullptr,
                                        rigid[1] ? &rigid[1]->gameObject() : nullptr};
        if (!listens(objects[0]) && !listens(objects[1]) && !listens(objects[2]) && !listens(objects[3])) return;
    }
    // Each side's rigid body, read before any handler runs (handlers may end either side).
    const Ref<Rigidbody> bodies[2] = {rigid[0], rigid[1]};
    if (static_cast<int>(scratch_.size()) <= depth_) scratch_.resize(depth_ + 1);
    ++depth_;
    struct DepthGuard {
        int& d;
        ~DepthGuard() { --d; }
    } guard{depth_};

    for (int side = 0; side < 2; ++side) {
        const Pair& p = pairs_[index];
        Collider* self = side == 0 ? p.refA.get() : p.refB.get();
        Collider* other = side == 0 ? p.refB.get() : p.refA.get();
        if (!self || !other) return;
        if (kind != Kind::Exit && (p.dead || !p.delivered)) return;

        Collision* col = nullptr;
        if (!trigger) {
            col = &scratch_[depth_ - 1];
            col->collider = other;
            col->rigidbody = bodies[1 - side].get();
            col->gameObject = &other->gameObject();
            col->transform = &other->transform();
            col->contacts.clear();
            if (kind != Kind::Exit) {
                col->contacts = p.contacts;
                if (side == 1)
                    for (auto& c : col->contacts) {
                        c.normal = -c.normal;
                        std::swap(c.thisCollider, c.otherCollider);
                    }
            }
            col->relativeVelocity = side == 0 ? p.relativeVelocity : -p.relativeVelocity;
            col->impulse = side == 0 ? p.impulseOnA : -p.impulseOnA;
        }

        // The components of the collider's object, then those of its rigid body's object.
        GameObject* owners[2] = {&self->gameObject(), nullptr};
        if (Rigidbody* rb = bodies[side].get(); rb && &rb->gameObject() != owners[0])
            owners[1] = &rb->gameObject();
        // The pair's own references tell whether either side is gone (the list stays put).
        const auto bothAlive = [&] { return pairs_[index].refA && pairs_[index].refB; };
        for (GameObject* ownerPtr : owners) {
            if (!ownerPtr) continue;
            const Ref<GameObject> owner(ownerPtr);
            for (std::size_t ci = 0; owner && ci < owner->components().size(); ++ci) {
                if (!bothAlive()) return;
                Component* c = owner->components()[ci].get();
                if (!c->isActiveAndEnabled()) continue;
                guarded(c, step, [&] {
                    switch (kind) {
                    case Kind::Enter: trigger ? c->onTriggerEnter(*other) : c->onCollisionEnter(*col); break;
                    case Kind::Stay: trigger ? c->onTriggerStay(*other) : c->onCollisionStay(*col); break;
                    case Kind::Exit: trigger ? c->onTriggerExit(*other) : c->onCollisionExit(*col); break;
                    }
                });
                if (kind != Kind::Exit && (pairs_[index].dead || !pairs_[index].delivered)) return;
            }
        }
    }
}

std::size_t ContactDispatcher::revive(std::size_t r) {
    const std::size_t i = pairs_.size();
    pairs_.push_back(std::move(resting_[r]));
    index_.set(pairs_.back().key, i);
    // The last resting pair fills the gap.
    if (r + 1 != resting_.size()) {
        resting_[r] = std::move(resting_.back());
        index_.set(resting_[r].key, r | kResting);
    }
    resting_.pop_back();
    return i;
}

void ContactDispatcher::wakePairs(Awake awake) {
    for (std::size_t r = 0; r < resting_.size();) {
        const Pair& p = resting_[r];
        if (awake(*p.a) || awake(*p.b)) revive(r); // the pair from the back takes this place
        else ++r;
    }
    lastKey_ = 0;
}

void ContactDispatcher::dispatch(AtRest atRest) {
    ++busy_;
    const std::size_t n = pairs_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (pairs_[i].dead) continue;
        // Not seen this step because both sides are at rest: it rests, touching as it was.
        if (pairs_[i].delivered && !pairs_[i].touching && pairs_[i].refA && pairs_[i].refB && atRest(*pairs_[i].a) &&
            atRest(*pairs_[i].b)) {
            pairs_[i].touching = true; // set aside below
            pairs_[i].subStepSeen = -2;
            continue;
        }
        if (pairs_[i].delivered && (!pairs_[i].touching || pairs_[i].trigger != pairs_[i].deliveredTrigger)) {
            const bool wasTrigger = pairs_[i].deliveredTrigger;
            pairs_[i].delivered = false;
            deliver(i, Kind::Exit, wasTrigger);
        }
        if (pairs_[i].dead || !pairs_[i].touching) continue;
        if (!pairs_[i].delivered) {
            pairs_[i].delivered = true;
            pairs_[i].deliveredTrigger = pairs_[i].trigger;
            deliver(i, Kind::Enter, pairs_[i].trigger);
        } else {
            deliver(i, Kind::Stay, pairs_[i].trigger);
        }
    }
    --busy_;
    bool resting = false;
    for (auto& p : pairs_) {
        if (p.dead) continue;
        if (p.subStepSeen == -2 && p.delivered) {
            resting = true;
            continue;
        }
        p.touching = false;
        if (!p.delivered) kill(p);
    }
    if (resting) {
        // Set the resting pairs aside (the live ones keep their order).
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            Pair& p = pairs_[i];
            if (p.dead || p.subStepSeen != -2) continue;
            p.touching = false;
            p.subStepSeen = -1;
            const std::size_t r = resting_.size();
            Pair moved = std::move(p);
            p = Pair{};
            p.dead = true;
            p.key = moved.key;
            index_.set(moved.key, r | kResting);
            resting_.push_back(std::move(moved));
        }
    }
    compact();
}

void ContactDispatcher::kill(Pair& p) {
    if (p.dead) return;
    p.dead = true;
    --p.a->pairCount;
    --p.b->pairCount;
}

void ContactDispatcher::removeCollider(ColliderProxy& proxy) {
    if (proxy.pairCount <= 0) return;
    // Its resting pairs end too: back among the live ones first.
    for (std::size_t r = 0; r < resting_.size();) {
        if (resting_[r].a == &proxy || resting_[r].b == &proxy) revive(r);
        else ++r;
    }
    std::vector<std::size_t> ending;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (p.dead || (p.a != &proxy && p.b != &proxy)) continue;
        if (p.delivered) ending.push_back(i);
        kill(p);
    }
    ++busy_; // exit handlers may end more pairs; indices stay valid until we are done
    for (std::size_t i : ending) {
        const bool wasTrigger = pairs_[i].deliveredTrigger;
        pairs_[i].delivered = false;
        deliver(i, Kind::Exit, wasTrigger);
    }
    --busy_;
    compact();
}

void ContactDispatcher::compact() {
    if (busy_ > 0) return;
    const auto firstDead = std::find_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.dead; });
    if (firstDead == pairs_.end()) return;
    // In a busy scene some pairs end every step: drop them in place and renumber the pairs
    // behind them, rather than building the whole index again. A pair that began again
    // after it died is a newer, later entry under the same key: the dead one leaves it be.
    std::size_t out = static_cast<std::size_t>(firstDead - pairs_.begin());
    for (std::size_t i = out; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (p.dead) {
            if (index_.find(p.key) == i) index_.erase(p.key); // a resting pair's entry is marked
            continue;
        }
        index_.set(p.key, out);
        if (out != i) pairs_[out] = std::move(p);
        ++out;
    }
    pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(out), pairs_.end());
    lastKey_ = 0;
}

void ContactDispatcher::clear() {
    for (auto& p : pairs_) kill(p);
    for (auto& p : resting_) kill(p);
    pairs_.clear();
    resting_.clear();
    index_.clear();
    lastKey_ = 0;
}

std::size_t ContactDispatcher::touchingCount() const {
    return resting_.size() + static_cast<std::size_t>(std::count_if(pairs_.begin(), pairs_.end(), [](const Pair& p) {
               return !p.dead && p.delivered;
           }));
}

} // namespace citydrive::physics_detail
