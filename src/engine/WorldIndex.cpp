/*
 * Files active objects into unordered buckets by name and by tag, and their components by exact
 * class, and sorts into hierarchy order only when a query runs. Objects and components remember
 * their slot in each bucket, so one leaves by letting the last member take its place. A slot of 0
 * or more means filed, -1 not filed, and -2 marks an object between the before and after calls of
 * a rename or retag. The string must change between those two calls, because the bucket is found
 * by the object's current name or tag.
 */
#include "engine/WorldIndex.h"

#include <algorithm>
#include <numeric>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace citydrive {

// slot refers to the object's own nameSlot_ or tagSlot_. It takes the size before the push: in a
// bucket of three, the newcomer gets slot 3.
void WorldIndex::add(ObjectBuckets& buckets, const std::string& key, GameObject& o, int& slot) {
    auto it = buckets.find(key);
    if (it == buckets.end()) it = buckets.emplace(key, std::vector<GameObject*>{}).first;
    slot = static_cast<int>(it->second.size());
    it->second.push_back(&o);
}

// From [A, B, C], removing A moves C to slot 0 and gives [C, B]. tag tells which slot of the moved
// object to correct. An emptied bucket stays in the map.
void WorldIndex::remove(ObjectBuckets& buckets, const std::string& key, GameObject& o, int& slot, bool tag) {
    const auto it = buckets.find(key);
    if (it == buckets.end() || slot < 0) return;
    auto& v = it->second;
    const auto at = static_cast<std::size_t>(slot);
    if (at < v.size() && v[at] == &o) {
        // Order lives in the objects' placing, not here: the last one fills the gap.
        GameObject* moved = v.back();
        v[at] = moved;
        (tag ? moved->tagSlot_ : moved->nameSlot_) = slot;
        v.pop_back();
    }
    // Must come last: when o was itself the last member, the step above wrote the old slot back
    // into it.
    slot = -1;
}

// The component caches its bucket, so it leaves the one it joined without a type lookup. Raw
// pointers to buckets are also held in typeOrder_ and questions_, so buckets live behind
// unique_ptr, whose target stays put when the map rehashes, and are never dropped.
WorldIndex::TypeBucket& WorldIndex::bucketOf(Component& c) {
    if (c.typeBucket_) return *static_cast<TypeBucket*>(c.typeBucket_);
    auto& owned = types_[std::type_index(typeid(c))];
    if (!owned) {
        owned = std::make_unique<TypeBucket>();
        typeOrder_.push_back(owned.get());
    }
    c.typeBucket_ = owned.get();
    return *owned;
}

// Does nothing for a component already filed, so setIndexed and componentAdded may both reach it.
void WorldIndex::addComponent(Component& c) {
    if (c.typeSlot_ >= 0) return;
    auto& members = bucketOf(c).members;
    c.typeSlot_ = static_cast<int>(members.size());
    members.push_back(&c);
}

void WorldIndex::removeComponent(Component& c) {
    if (c.typeSlot_ < 0) return;
    auto& members = bucketOf(c).members;
    const auto at = static_cast<std::size_t>(c.typeSlot_);
    if (at < members.size() && members[at] == &c) {
        Component* moved = members.back();
        members[at] = moved;
        moved->typeSlot_ = c.typeSlot_;
        members.pop_back();
    }
    c.typeSlot_ = -1;
}

// Repeating a call with the same value leaves the buckets as they are but still raises the
// version.
void WorldIndex::setIndexed(GameObject& o, bool indexed) {
    ++version_;
    if (indexed) {
        if (o.nameSlot_ < 0) add(names_, o.name_, o, o.nameSlot_);
        if (o.tagSlot_ < 0) add(tags_, o.tag_, o, o.tagSlot_);
        for (auto& c : o.components_) addComponent(*c);
    } else {
        remove(names_, o.name_, o, o.nameSlot_, false);
        remove(tags_, o.tag_, o, o.tagSlot_, true);
        for (auto& c : o.components_) removeComponent(*c);
    }
}

// remove leaves the slot at -1; -2 then records that afterRename must file the object again. An
// unindexed object keeps -1 and is left out.
void WorldIndex::beforeRename(GameObject& o) {
    if (o.nameSlot_ >= 0) remove(names_, o.name_, o, o.nameSlot_, false), o.nameSlot_ = -2;
}
void WorldIndex::afterRename(GameObject& o) {
    if (o.nameSlot_ != -2) return;
    add(names_, o.name_, o, o.nameSlot_);
    ++version_;
}
// The tag has its own slot and marker, so a retag does not disturb the name index.
void WorldIndex::beforeRetag(GameObject& o) {
    if (o.tagSlot_ >= 0) remove(tags_, o.tag_, o, o.tagSlot_, true), o.tagSlot_ = -2;
}
void WorldIndex::afterRetag(GameObject& o) {
    if (o.tagSlot_ != -2) return;
    add(tags_, o.tag_, o, o.tagSlot_);
    ++version_;
}

// Under an inactive owner the component waits: setIndexed files it from components_ when the owner
// becomes active.
void WorldIndex::componentAdded(Component& c) {
    if (!c.owner_ || !c.owner_->activeInHierarchy_) return;
    addComponent(c);
    ++version_;
}

// Goes by the slot, not by the owner's state, and leaves the version alone if nothing was filed.
void WorldIndex::componentRemoved(Component& c) {
    if (c.typeSlot_ < 0) return;
    removeComponent(c);
    ++version_;
}

// Climbs from the object to its root, then reverses only its own part of the shared buffer. A
// child placed 2 under a root placed 5 in the later scene pushes 2, 5, 1 and ends as 1, 5, 2.
void WorldIndex::appendOrderKey(const GameObject& o, std::vector<std::uint64_t>& key) const {
    const std::size_t start = key.size();
    for (const Transform* t = &o.transform(); t; t = t->parent()) key.push_back(t->gameObject().placed_);
    key.push_back(o.scene() == laterScene_ ? 1 : 0);
    std::reverse(key.begin() + static_cast<std::ptrdiff_t>(start), key.end());
}

namespace {
// Sorts items by keys laid end to end (item i's key is keys[from[i] .. from[i + 1])); a key
// that is the start of another comes first, as a parent comes before its children.
std::vector<std::size_t> sortedByKeys(const std::vector<std::uint64_t>& keys, const std::vector<std::size_t>& from) {
    // from holds one more entry than there are items, so it must never be empty.
    std::vector<std::size_t> order(from.size() - 1);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(keys.begin() + static_cast<std::ptrdiff_t>(from[a]),
                                            keys.begin() + static_cast<std::ptrdiff_t>(from[a + 1]),
                                            keys.begin() + static_cast<std::ptrdiff_t>(from[b]),
                                            keys.begin() + static_cast<std::ptrdiff_t>(from[b + 1]));
    });
    return order;
}
} // namespace

GameObject* WorldIndex::first(const std::vector<GameObject*>& candidates) const {
    if (candidates.empty()) return nullptr;
    if (candidates.size() == 1) return candidates.front();
    return inOrder(candidates).front();
}

// Sorts a copy: reordering the bucket itself would break the slots its objects remember.
std::vector<GameObject*> WorldIndex::inOrder(const std::vector<GameObject*>& candidates) const {
    if (candidates.size() < 2) return candidates;
    std::vector<std::uint64_t> keys;
    std::vector<std::size_t> from{0};
    for (const GameObject* g : candidates) {
        appendOrderKey(*g, keys);
        from.push_back(keys.size());
    }
    std::vector<GameObject*> out;
    out.reserve(candidates.size());
    for (std::size_t i : sortedByKeys(keys, from)) out.push_back(candidates[i]);
    return out;
}

// A bucket emptied earlier is still found here; first turns it into null.
GameObject* WorldIndex::firstNamed(std::string_view name) const {
    const auto it = names_.find(name);
    return it == names_.end() ? nullptr : first(it->second);
}

GameObject* WorldIndex::firstTagged(std::string_view tag) const {
    const auto it = tags_.find(tag);
    return it == tags_.end() ? nullptr : first(it->second);
}

std::vector<GameObject*> WorldIndex::tagged(std::string_view tag) const {
    const auto it = tags_.find(tag);
    return it == tags_.end() ? std::vector<GameObject*>{} : inOrder(it->second);
}

// Answers are cached under type, so a given type must come with the same isA each time. Only
// buckets created since the last call are new to the question.
std::vector<Component*> WorldIndex::ofType(const std::type_info& type, IsA isA) {
    TypeQuestion& q = questions_[std::type_index(type)];
    for (; q.bucketsSeen < typeOrder_.size(); ++q.bucketsSeen) q.undecided.push_back(typeOrder_[q.bucketsSeen]);
    // A class is asked once, through any one of its components: all of them give one answer.
    std::erase_if(q.undecided, [&](TypeBucket* b) {
        // With no member to ask, the class stays undecided until a later call finds one.
        if (b->members.empty()) return false;
        if (isA(*b->members.front())) q.yes.push_back(b);
        return true;
    });
    std::vector<Component*> found;
    for (const TypeBucket* b : q.yes) found.insert(found.end(), b->members.begin(), b->members.end());
    if (found.size() < 2) return found;
    std::vector<std::uint64_t> keys;
    std::vector<std::size_t> from{0};
    for (const Component* c : found) {
        const GameObject& o = c->gameObject();
        appendOrderKey(o, keys);
        const auto& list = o.components();
        const auto at = std::find_if(list.begin(), list.end(), [&](const auto& u) { return u.get() == c; });
        // Its object's components come before its children: every child's placing is above 0.
        keys.push_back(0);
        // Tells apart components of one object. With object key [0, 3], its second component gets
        // [0, 3, 0, 1], ahead of a child's [0, 3, 4, ...].
        keys.push_back(static_cast<std::uint64_t>(at - list.begin()));
        from.push_back(keys.size());
    }
    std::vector<Component*> out;
    out.reserve(found.size());
    for (std::size_t i : sortedByKeys(keys, from)) out.push_back(found[i]);
    return out;
}

} // namespace citydrive
