// Frame systems run in their declared order (FrameLoop.h), not in the order they joined the
// frame loop: the engine's own (physics, animators, particles, trails) and stand-ins for the
// ones still to come (tweens, path followers, dents, skid marks, the platform's drawing).
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/FrameLoop.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;
using ::testing::ElementsAre;

namespace {

// What the frame's systems have done so far, seen from a stand-in when its turn comes.
struct Seen {
    std::string system;
    bool animated;        // the animator has moved the rig's child this frame
    bool particlesMoved;  // the sparks have been stepped this frame
    bool trailFollowed;   // the trail's head is where the child now is
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* os) {
        *os << s.system << " (animated " << s.animated << ", particles moved " << s.particlesMoved
            << ", trail followed " << s.trailFollowed << ")";
    }
};

struct World3 {
    GameObject* bob = nullptr;
    ParticleSystem* sparks = nullptr;
    TrailRenderer* trail = nullptr;
    // Taken in the late frame step, before any system's after-late step.
    Vec3 bobAtLate{0};
    std::size_t sparksAtLate = 0;
};

// Snapshots the world at the late frame step.
class LateSnapshot : public Component {
public:
    World3* w = nullptr;

protected:
    void lateUpdate() override {
        w->bobAtLate = w->bob->transform().position();
        w->sparksAtLate = w->sparks->particles().size();
    }
};

class StandIn : public FrameSystem {
public:
    StandIn(SystemOrder order, std::string name, World3& w, std::vector<Seen>& journal)
        : FrameSystem(order), name_(std::move(name)), w_(w), journal_(journal) {}
    void afterLateUpdate(float) override {
        if (order() != SystemOrder::Render) note();
    }
    void render() override {
        if (order() == SystemOrder::Render) note();
    }

private:
    void note() {
        const Vec3 bob = w_.bob->transform().position();
        const bool followed = !w_.trail->points().empty() && glm::length(w_.trail->points().back().position - bob) < 1e-5f;
        journal_.push_back({name_, glm::length(bob - w_.bobAtLate) > 1e-6f, w_.sparks->particles().size() != w_.sparksAtLate,
                            followed});
    }
    std::string name_;
    World3& w_;
    std::vector<Seen>& journal_;
};

class FrameSystemOrder : public WorldTest {};

TEST_F(FrameSystemOrder, SystemsRunInTheirDeclaredOrderWhateverOrderTheyJoinedIn) {
    // Start the loop's list afresh (earlier tests in this process left the engine's systems
    // in it): they join again below, the physics world last.
    Physics::install();
    const auto before = FrameLoop::systems();
    for (FrameSystem* s : before) FrameLoop::removeSystem(s);

    World3 w;
    std::vector<Seen> journal;
    StandIn skidMarks(SystemOrder::SkidMarks, "skid marks", w, journal);
    StandIn render(SystemOrder::Render, "render", w, journal);
    StandIn dents(SystemOrder::Dents, "dents", w, journal);
    StandIn tweens(SystemOrder::Tweens, "tweens", w, journal);
    StandIn paths(SystemOrder::PathFollowers, "path followers", w, journal);
    struct Leave { // the stand-ins leave the loop with this test, whatever happens in it
        std::vector<FrameSystem*> systems;
        ~Leave() {
            for (FrameSystem* s : systems) FrameLoop::removeSystem(s);
        }
    } leave{{&skidMarks, &render, &dents, &tweens, &paths}};
    // Joining back to front: the latest first.
    FrameLoop::addSystem(&skidMarks);
    FrameLoop::addSystem(&render);

    // The trail and the sparks come alive before the animator that moves them, so their
    // systems join before the animators' does.
    GameObject* rig = World::createObject("Rig");
    w.bob = World::createObject("Bob", &rig->transform());
    w.trail = w.bob->addComponent<TrailRenderer>();
    w.trail->minVertexDistance = 0.001f;
    w.sparks = w.bob->addComponent<ParticleSystem>();
    w.sparks->emissionRate = 600; // ten a frame
    w.sparks->lifetime = 10;
    w.sparks->maxParticles = 100000;
    rig->addComponent<LateSnapshot>()->w = &w;
    AnimatorController c;
    AnimationClip move;
    move.name = "Move";
    move.loop = true;
    move.addTrack("Bob", AnimatedProperty::LocalPosition).keys = {{0, Vec3(0, 0, 0)}, {10, Vec3(10, 0, 0)}};
    c.clips.push_back(move);
    AnimatorLayer layer;
    layer.states = {{"Move", "Move", 1, 0}};
    c.layers.push_back(layer);
    rig->addComponent<Animator>()->setController(c);
    FrameLoop::addSystem(&dents);
    FrameLoop::addSystem(&paths);
    FrameLoop::addSystem(&tweens);
    for (FrameSystem* s : before) FrameLoop::addSystem(s);

    std::vector<SystemOrder> orders;
    for (const FrameSystem* s : FrameLoop::systems()) orders.push_back(s->order());
    EXPECT_THAT(orders, ElementsAre(SystemOrder::Physics, SystemOrder::Animators, SystemOrder::Tweens,
                                    SystemOrder::PathFollowers, SystemOrder::Dents, SystemOrder::Particles,
                                    SystemOrder::Trails, SystemOrder::SkidMarks, SystemOrder::Render));

    step(2);
    journal.clear();
    step(1);
    // Each stand-in sees the systems before it done and those after it not yet done.
    EXPECT_THAT(journal, ElementsAre(Seen{"tweens", true, false, false}, Seen{"path followers", true, false, false},
                                     Seen{"dents", true, false, false}, Seen{"skid marks", true, true, true},
                                     Seen{"render", true, true, true}));
}

} // namespace
