/*
 * Keeps the running game's state in one WorldState and moves objects and components through their
 * lives. refreshLive is the centre: when a component goes live it is woken, entered in its step
 * lists, enabled and queued for its start; when it stops being live those entries are emptied. The
 * phase functions then work through the lists and queues, and callbacks run inside guarded.
 * Callbacks may change the world while a pass is under way, so lists are only appended to or given
 * holes during a pass, and queues are swapped out before they are worked through. Deferred
 * destroys and the closing of holes wait for runEndOfFrame.
 */
#include "engine/World.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

#include "engine/Component.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/WorldIndex.h"

namespace citydrive {
namespace {

// A destroy request sets one of object and component and leaves the other null. They are Refs, so
// a target that has gone by the time the request is due is skipped.
struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
};

// The operation is kept by name and looked up only when the call is due.
struct PendingInvoke {
    Ref<Component> target;
    std::string op;
    double due;
};

// The frame phases that run over step lists, in Component::StepBits order.
constexpr int kStepLists = 4;

// A component remembers its index here in stepSlots_. Leaving sets the entry to null instead of
// erasing it, so the other indices stay right, even in the middle of a pass.
struct StepList {
    std::vector<Component*> items; // live components whose class has the step, as they went live
    std::size_t holes = 0;         // left by components that stopped being live
};

struct WorldState {
    // Declared before the scenes, so that it outlives the objects they hold.
    WorldIndex index;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    std::array<StepList, kStepLists> steps;
    std::size_t live = 0; // live components
    std::vector<Ref<Component>> pendingStarts;
    // Each entry points to a frame pointer that becomes null once the frame is gone; runRoutines
    // then drops the entry.
    std::vector<std::shared_ptr<RoutineFrame*>> routines;
    std::vector<PendingDestroy> destroys;
    std::vector<PendingInvoke> invokes;
    bool initialised = false;
};

WorldState& world() {
    static WorldState w;
    if (!w.initialised) {
        // Set before setLive, which can wake components that call back into world(); the nested
        // call must not initialise again.
        w.initialised = true;
        w.index.setLaterScene(w.persistent.get());
        w.active->setLive(true);
        w.persistent->setLive(true);
    }
    return w;
}

// While running is set, runRoutines passes over this frame, so a routine cannot be resumed from
// inside itself. Stopping it through the owner waits until resume has returned and running is
// cleared.
void resumeFrame(RoutineFrame& f) {
    Component* owner = f.owner;
    f.running = true;
    // A routine's own throws end it in its promise (Routine.cpp); this is for the rest.
    if (!guarded(owner, "routine", [&] { f.handle.resume(); })) f.finished = true;
    f.running = false;
    if ((f.finished || f.cancelled) && owner) owner->stopRoutine(RoutineHandle(f.self));
}

} // namespace

// The parts of the world's work that reach into objects' and components' private state.
struct WorldInternals {
    static void destroyObjectNow(GameObject& g) {
        // Mark the whole tree, then switch it off (onDisable, routines dropped), then onDestroy.
        std::vector<GameObject*> tree;
        std::function<void(GameObject&)> collect = [&](GameObject& o) {
            tree.push_back(&o);
            for (auto& k : o.transform_.children_) collect(*k);
        };
        collect(g);
        // The whole tree is marked before the first callback runs, so that none of them meets a
        // half-marked tree.
        for (GameObject* o : tree) o->pendingDestroy_ = true;
        g.refreshActive(false);
        for (GameObject* o : tree)
            for (auto& c : o->components_) {
                c->destroyed_ = true;
                // Only components that were awake get onDestroy, and clearing the flag first means
                // they get it once.
                if (c->awoken_) {
                    c->awoken_ = false;
                    guarded(c.get(), "onDestroy", [&] { c->onDestroy(); });
                }
            }
        // Remove from the owning container; destructors clear every reference's token.
        std::unique_ptr<GameObject> hold;
        if (Transform* p = g.transform_.parent_) {
            auto& v = p->children_;
            auto it = std::find_if(v.begin(), v.end(), [&](auto& u) { return u.get() == &g; });
            if (it != v.end()) {
                // Ownership moves to hold and the empty entry is erased first; the object dies
                // when hold goes out of scope, with the container already in order.
                hold = std::move(*it);
                v.erase(it);
            }
        } else if (Scene* s = g.scene_) {
            hold = s->release(g);
        }
    }

    static void destroyComponentNow(Component& c) {
        // Must come before refreshLive, which takes the component out of its step lists and calls
        // onDisable because destroyed_ is set.
        c.destroyed_ = true;
        World::dropRoutines(c);
        World::refreshLive(c);
        if (c.awoken_) {
            c.awoken_ = false;
            guarded(&c, "onDestroy", [&] { c.onDestroy(); });
        }
        world().index.componentRemoved(c);
        auto& v = c.owner_->components_;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& u) { return u.get() == &c; });
        if (it != v.end()) {
            auto hold = std::move(*it);
            v.erase(it);
        }
    }

    static void tearDown(std::unique_ptr<Scene>& scene) {
        if (!scene) return;
        // Switches the scene off as a whole before its objects go one by one. The loop ends
        // because destroyObjectNow releases the root from the scene each time.
        scene->setLive(false);
        while (scene->rootCount() > 0) destroyObjectNow(*scene->root(scene->rootCount() - 1));
        scene.reset();
    }

    // Builds the objects and default-made components only, and records original-to-copy pairs in
    // ctx.map. Field values are left to instantiate, since a field may refer to an object that is
    // cloned later in the walk.
    static std::unique_ptr<GameObject> cloneTree(const GameObject& src, CloneContext& ctx,
                                                 std::vector<std::pair<Component*, const Component*>>& pairs) {
        auto copy = std::make_unique<GameObject>(src.name());
        copy->tag_ = src.tag_;
        copy->layer_ = src.layer_;
        copy->activeSelf_ = src.activeSelf_;
        copy->transform_.localPosition_ = src.transform_.localPosition_;
        copy->transform_.localRotation_ = src.transform_.localRotation_;
        copy->transform_.localScale_ = src.transform_.localScale_;
        ctx.map[&src] = copy.get();
        ctx.map[&src.transform_] = &copy->transform_;
        for (const auto& c : src.components_) {
            // Without a type there is no create and no field list, so the copy simply lacks this
            // component.
            if (!c->typeInfo()) {
                Log::error("Cannot copy a component of an unregistered type on " + src.path());
                continue;
            }
            auto nc = c->typeInfo()->create();
            nc->type_ = c->typeInfo();
            nc->enabled_ = c->enabled_;
            nc->owner_ = copy.get();
            ctx.map[c.get()] = nc.get();
            pairs.emplace_back(nc.get(), c.get());
            copy->components_.push_back(std::move(nc));
        }
        for (const auto& k : src.transform_.children_) {
            auto child = cloneTree(*k, ctx, pairs);
            child->transform_.parent_ = &copy->transform_;
            child->placedLast();
            copy->transform_.children_.push_back(std::move(child));
        }
        return copy;
    }

    static GameObject* instantiate(const GameObject& original, Transform* parent, const Vec3* position,
                                   const Quat* rotation, Scene* into = nullptr) {
        CloneContext ctx;
        std::vector<std::pair<Component*, const Component*>> pairs;
        auto copy = cloneTree(original, ctx, pairs);
        // The map is complete by now, so references within the tree can be pointed at their
        // copies.
        for (auto& [dst, src] : pairs)
            for (const auto& f : src->typeInfo()->fields) f.copy(*dst, *src, ctx);
        // An explicit scene wins, then the parent's, then the active one, which also serves when
        // the parent belongs to no scene.
        Scene* s = into ? into : parent ? parent->gameObject().scene() : world().active.get();
        if (!s) s = world().active.get();
        // Place before waking, so that awake and onEnable see the final pose.
        if (position) copy->transform_.localPosition_ = parent ? parent->inverseTransformPoint(*position) : *position;
        if (rotation)
            copy->transform_.localRotation_ = parent ? glm::inverse(parent->rotation()) * *rotation : *rotation;
        return s->adopt(std::move(copy), parent);
    }

    // The live components whose class has the step; only those that have started take part.
    template <class Step>
    static void runStep(const char* name, int list, Step step) {
        auto& steps = world().steps[static_cast<std::size_t>(list)].items;
        // The length is fixed at the start: components that go live during the pass are appended
        // beyond n and wait for the next pass.
        const std::size_t n = steps.size();
        // The components of a list lie in their classes' runs, not in list order: fetch a few
        // ahead, so that a step does not wait for its component to come from memory.
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) __builtin_prefetch(steps[i + kAhead]); // a hole prefetches nothing
            Component* c = steps[i]; // a step may have made the list grow: index it afresh
            if (c && c->started_) guarded(c, name, [c, &step] { step(*c); });
        }
    }

    // Takes a root object with its whole tree. If it has no scene, is already persistent, or its
    // scene does not hand it over, nothing changes.
    static void moveToPersistent(GameObject& r) {
        Scene* from = r.scene_;
        if (!from || from == world().persistent.get()) return;
        auto owned = from->release(r);
        if (!owned) return;
        r.placedLast();
        world().persistent->roots_.push_back(std::move(owned));
        r.setSceneRecursive(world().persistent.get());
    }
};

Scene& World::activeScene() { return *world().active; }
Scene& World::persistentScene() { return *world().persistent; }

void World::replaceActiveScene(std::unique_ptr<Scene> scene) {
    auto& w = world();
    WorldInternals::tearDown(w.active);
    w.active = std::move(scene);
    // Marked after the old scene is gone and before the new objects wake, so their awake and
    // onEnable already run after the mark.
    Time::markLevelLoaded();
    w.active->setLive(true);
}

// Survival applies to whole trees: the object's root is moved, and everything under it goes along.
void World::dontDestroyOnLoad(GameObject& object) { WorldInternals::moveToPersistent(object.transform().root()->gameObject()); }

GameObject* World::createObject(std::string name, Transform* parent) {
    Scene* s = parent ? parent->gameObject().scene() : world().active.get();
    if (!s) s = world().active.get();
    return s->adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    return WorldInternals::instantiate(original, parent, nullptr, nullptr);
}

GameObject* World::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return WorldInternals::instantiate(original, parent, &position, &rotation);
}

GameObject* World::instantiateInto(const GameObject& original, Scene& scene, Transform* parent) {
    return WorldInternals::instantiate(original, parent, nullptr, nullptr, &scene);
}

void World::destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    // No delay, or a negative one, gives minus infinity, which is due at the next runEndOfFrame
    // whatever the clock says. At time 10 a delay of 2.5 gives 12.5. Asking twice does no harm, as
    // the second request finds its Ref empty.
    const double due = delaySeconds > 0 ? Time::time() + delaySeconds : -std::numeric_limits<double>::infinity();
    world().destroys.push_back(PendingDestroy{object, nullptr, due});
}

void World::destroy(Component* component, float delaySeconds) {
    if (!component) return;
    const double due = delaySeconds > 0 ? Time::time() + delaySeconds : -std::numeric_limits<double>::infinity();
    world().destroys.push_back(PendingDestroy{nullptr, component, due});
}

void World::destroyImmediate(GameObject* object) {
    if (object) WorldInternals::destroyObjectNow(*object);
}

void World::forEachObject(const std::function<void(GameObject&)>& visit) {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        // The count is read afresh on each turn, so children that visit appends are visited too.
        for (std::size_t i = 0; i < o.transform().childCount(); ++i) walk(o.transform().child(i)->gameObject());
    };
    for (Scene* s : {world().active.get(), world().persistent.get()})
        for (GameObject* r : s->roots()) walk(*r);
}

GameObject* World::find(std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        for (Scene* s : {world().active.get(), world().persistent.get()})
            if (GameObject* g = s->findPath(name); g && g->activeInHierarchy()) return g;
        return nullptr;
    }
    return world().index.firstNamed(name);
}

GameObject* World::findWithTag(std::string_view tag) { return world().index.firstTagged(tag); }

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) { return world().index.tagged(tag); }

std::vector<Component*> World::componentsOfType(const std::type_info& type, bool (*isA)(const Component&)) {
    return world().index.ofType(type, isA);
}

std::uint64_t World::lookupVersion() { return world().index.version(); }

// Brings live_ into line with the enabled flag, the owner's active state and destroyed_. It can be
// called after any change to these, since it does nothing when the answer is the same.
void World::refreshLive(Component& c) {
    auto& w = world();
    const bool live = c.enabled_ && c.owner_ && c.owner_->activeInHierarchy_ && !c.destroyed_;
    if (live == c.live_) return;
    // Set before any callback, so that a nested call made from awake, onEnable or onDisable
    // compares with the new state.
    c.live_ = live;
    if (live) {
        ++w.live;
        if (!c.awoken_) {
            c.awoken_ = true;
            guarded(&c, "awake", [&] { c.awake(); });
            if (!c.live_) return; // awake switched it off again
        }
        for (int k = 0; k < kStepLists; ++k) {
            // Bit k stands for list k: steps_ of 6 is 2 + 4 and enters lists 1 and 2, the frame
            // and late steps.
            if (!(c.steps_ & (1 << k))) continue;
            auto& list = w.steps[static_cast<std::size_t>(k)];
            c.stepSlots_[k] = static_cast<int>(list.items.size());
            list.items.push_back(&c);
        }
        // Runs after the slots are filled, so that a component switching itself off here is
        // properly taken out of the lists.
        guarded(&c, "onEnable", [&] { c.onEnable(); });
        // A component toggled before its start may be queued twice; runPendingStarts checks
        // started_ and starts it once.
        if (!c.started_) w.pendingStarts.emplace_back(&c);
    } else {
        --w.live;
        for (int k = 0; k < kStepLists; ++k) {
            int& slot = c.stepSlots_[k];
            auto& list = w.steps[static_cast<std::size_t>(k)];
            // The entry must still be this very component before it is emptied, or another's place
            // would be lost.
            if (slot >= 0 && static_cast<std::size_t>(slot) < list.items.size() && list.items[static_cast<std::size_t>(slot)] == &c) {
                list.items[static_cast<std::size_t>(slot)] = nullptr;
                ++list.holes;
            }
            slot = -1;
        }
        guarded(&c, "onDisable", [&] { c.onDisable(); });
    }
}

void World::indexObject(GameObject& o, bool active) { world().index.setIndexed(o, active); }
void World::componentJoined(Component& c) { world().index.componentAdded(c); }
void World::componentLeft(Component& c) { world().index.componentRemoved(c); }
void World::renaming(GameObject& o, bool done) {
    if (done) world().index.afterRename(o);
    else world().index.beforeRename(o);
}
void World::retagging(GameObject& o, bool done) {
    if (done) world().index.afterRetag(o);
    else world().index.beforeRetag(o);
}
void World::reordered() { world().index.reordered(); }

void World::runPendingStarts() {
    auto& w = world();
    // Loops until the queue stays empty: components that go live during a start land in the fresh
    // queue and start in the next round of the same call.
    while (!w.pendingStarts.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(w.pendingStarts);
        for (auto& r : batch) {
            Component* c = r.get();
            // One that is not live is dropped here; refreshLive queues it again when it next goes
            // live, as started_ is still false.
            if (!c || !c->live_ || c->started_) continue;
            c->started_ = true;
            guarded(c, "start", [c] { c->start(); });
        }
    }
}

// The lists follow the bits: fixed 0, frame 1, late 2, interface 3.
static_assert(Component::kFixedStep == 1 && Component::kFrameStep == 2 && Component::kLateStep == 4 &&
              Component::kGuiStep == 8);
void World::runFixedUpdates() { WorldInternals::runStep("fixedUpdate", 0, [](Component& c) { c.fixedUpdate(); }); }
void World::runUpdates() { WorldInternals::runStep("update", 1, [](Component& c) { c.update(); }); }
void World::runLateUpdates() { WorldInternals::runStep("lateUpdate", 2, [](Component& c) { c.lateUpdate(); }); }
void World::runGui() { WorldInternals::runStep("onGui", 3, [](Component& c) { c.onGui(); }); }

void World::registerRoutine(RoutineFrame& frame) { world().routines.push_back(frame.self); }

void World::dropRoutines(Component& c) {
    // A copy, because stopping a routine may change the component's own list.
    auto frames = c.routines_;
    for (RoutineFrame* f : frames) c.stopRoutine(RoutineHandle(f->self));
}

void World::queueInvoke(Component& c, std::string op, float delay) {
    // A negative delay counts as zero: asked for at time 5 with -1, the call is due at 5.
    world().invokes.push_back(PendingInvoke{&c, std::move(op), Time::time() + std::max(0.0f, delay)});
}

void World::runRoutines() {
    auto& w = world();
    const long frame = Time::frameCount();
    // The small margin keeps rounding from costing a frame: something due at 1.0 already runs at
    // 0.99999995.
    const double now = Time::time() + 1e-7;
    const std::size_t n = w.routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto self = w.routines[i]; // copy: resuming may grow the list
        RoutineFrame* f = *self;
        // A routine suspended in this frame waits for a later one: suspended in frame 7, it can
        // resume in frame 8 at the earliest.
        if (!f || f->finished || f->running || f->suspendedFrame >= frame) continue;
        if (f->waitsForTime && now < f->wakeTime) continue;
        resumeFrame(*f);
    }
    std::erase_if(w.routines, [](const auto& s) { return *s == nullptr; });

    // Delayed invocations whose time has come, in the order they were asked for.
    if (!w.invokes.empty()) {
        std::vector<PendingInvoke> due;
        std::vector<PendingInvoke> later;
        for (auto& inv : w.invokes) (inv.due <= now ? due : later).push_back(std::move(inv));
        // Stored back before the calls, so that an invocation queued by one of them, even without
        // delay, waits for the next runRoutines.
        w.invokes = std::move(later);
        for (auto& inv : due) {
            Component* c = inv.target.get();
            // If the target is gone or its object inactive, the call is lost, not postponed. The
            // component's own enabled flag does not matter here.
            if (!c || !c->gameObject().activeInHierarchy()) continue;
            const OpInfo* op = c->typeInfo() ? c->typeInfo()->op(inv.op) : nullptr;
            // An operation that takes an argument is refused like an unknown one, as there is no
            // value to pass.
            if (!op || op->arg != ArgKind::None) {
                Log::warning("Invoke: " + c->typeName() + " has no operation " + inv.op);
                continue;
            }
            guarded(c, inv.op, [&] { op->call(*c, OpArg{}); });
        }
    }
}

void World::runEndOfFrame() {
    auto& w = world();
    if (!w.destroys.empty()) {
        const double now = Time::time() + 1e-7;
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& d : w.destroys) (d.due <= now ? due : later).push_back(std::move(d));
        // Destroys asked for from onDestroy go into this new queue and wait for the next call.
        w.destroys = std::move(later);
        for (auto& d : due) {
            // Each Ref is resolved only at its turn, as an earlier entry may have taken this
            // target with it.
            if (GameObject* g = d.object.get()) WorldInternals::destroyObjectNow(*g);
            if (Component* c = d.component.get()) WorldInternals::destroyComponentNow(*c);
        }
    }
    for (int k = 0; k < kStepLists; ++k) {
        StepList& list = w.steps[static_cast<std::size_t>(k)];
        // Closes the gaps only when holes exceed a quarter of the list or 256. With 100 entries 25
        // holes stay and 26 are removed; with 2000 entries 257 are enough.
        if (list.holes <= list.items.size() / 4 && list.holes <= 256) continue;
        std::erase(list.items, nullptr);
        // Erasing shifted the entries, so the slots are renumbered; refreshLive relies on them to
        // find a component. This must not happen during a runStep pass, which goes by index.
        for (std::size_t i = 0; i < list.items.size(); ++i) list.items[i]->stepSlots_[k] = static_cast<int>(i);
        list.holes = 0;
    }
}

std::size_t World::liveComponentCount() { return world().live; }
std::size_t World::routineCount() {
    return static_cast<std::size_t>(
        std::count_if(world().routines.begin(), world().routines.end(), [](const auto& r) { return *r != nullptr; }));
}

void World::reset() {
    auto& w = world();
    // Tear-down comes first, while the lists and index still stand, because its callbacks use
    // them. What those callbacks queue is cleared below.
    WorldInternals::tearDown(w.active);
    WorldInternals::tearDown(w.persistent);
    w.active = std::make_unique<Scene>("Untitled");
    w.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    for (StepList& list : w.steps) list = StepList{};
    w.live = 0;
    w.pendingStarts.clear();
    w.routines.clear();
    w.destroys.clear();
    w.invokes.clear();
    // The index must follow to the new persistent scene, as the old one has been destroyed. The
    // scenes go live last, on emptied lists.
    w.index.setLaterScene(w.persistent.get());
    w.active->setLive(true);
    w.persistent->setLive(true);
}

} // namespace citydrive
