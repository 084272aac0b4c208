// Component steps and their order, activation in the hierarchy, deferred and delayed destroy.
#include <gmock/gmock.h>

#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "support/TestWorld.h"
#include "Recorder.h"

using namespace citydrive;
using namespace citydrive::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The journal is shared by all recorders and outlives a test, so it is emptied during set-up.
// Tests also clear it midway, to compare just the calls made after that point.
class Lifecycle : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Recorder::registerOnce();
        journal().clear();
    }
    // The label is set after addComponent returns. On an active object awake and onEnable have by
    // then been journaled under the default "r"; on an inactive one they come later and carry the
    // given label. With steps off, start, enable, disable and destroy are still recorded, but not
    // the per-frame steps.
    static Recorder* add(GameObject* g, const std::string& label, bool steps = false) {
        auto* r = g->addComponent<Recorder>();
        r->label = label;
        r->recordSteps = steps;
        return r;
    }
};

TEST_F(Lifecycle, FirstFrameRunsAwakeEnableStartThenSteps) {
    GameObject* g = World::createObject("A");
    add(g, "a", true);
    // At once, on addComponent (before the test could set the label).
    EXPECT_THAT(journal(), ElementsAre("r:awake", "r:onEnable"));
    journal().clear();
    // 1/60 s is less than a fixed step: the first frame runs no physics step.
    step(1);
    EXPECT_THAT(journal(), ElementsAre("a:start", "a:update", "a:lateUpdate"));
    journal().clear();
    step(1);
    // Two frames make about 0.033 s, enough for one fixed step of 0.02 s, which runs ahead of
    // update. Start is not repeated.
    EXPECT_THAT(journal(), ElementsAre("a:fixedUpdate", "a:update", "a:lateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* g = World::createObject("A");
    // Switched off before the component is added; otherwise addComponent would wake it at once.
    g->setActive(false);
    add(g, "a", true);
    step(3);
    EXPECT_THAT(journal(), IsEmpty());
    g->setActive(true);
    // No frame has run since activation: setActive itself calls awake and onEnable, while start
    // waits for the next frame.
    EXPECT_THAT(journal(), ElementsAre("a:awake", "a:onEnable"));
    step(1);
    EXPECT_EQ(journal().at(2), "a:start");
}

TEST_F(Lifecycle, ComponentDisabledBeforeItWasLiveAwakesWhenFirstEnabled) {
    GameObject* g = World::createObject("A");
    g->setActive(false);
    auto* r = add(g, "a");
    // Both switches are off at this point. Activating the object alone must not wake the
    // component, since its own flag still holds it back.
    r->setEnabled(false);
    g->setActive(true);
    step(1);
    EXPECT_THAT(journal(), IsEmpty());
    r->setEnabled(true);
    step(1);
    EXPECT_THAT(journal(), ElementsAre("a:awake", "a:onEnable", "a:start"));
}

TEST_F(Lifecycle, DisabledComponentGetsNoStepsAndStartsOnceWhenEnabled) {
    GameObject* g = World::createObject("A");
    auto* r = add(g, "a");
    step(1);
    journal().clear();
    r->setEnabled(false);
    step(2);
    r->setEnabled(true);
    step(1);
    // No second awake or start.
    EXPECT_THAT(journal(), ElementsAre("a:onDisable", "a:onEnable"));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndFindSkipsThem) {
    GameObject* p = World::createObject("Parent");
    GameObject* c = World::createObject("Child", &p->transform());
    c->setTag("Marker");
    add(c, "c");
    step(1);
    journal().clear();
    EXPECT_EQ(World::find("Child"), c);
    EXPECT_EQ(World::findWithTag("Marker"), c);
    p->setActive(false);
    // The child's own flag is untouched; its state in the hierarchy also depends on the parent.
    // That is why switching the parent back on restores the child without a call on it.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(World::find("Child"), nullptr);
    EXPECT_EQ(World::findWithTag("Marker"), nullptr);
    EXPECT_EQ(World::find("/Parent/Child"), nullptr);
    p->setActive(true);
    EXPECT_EQ(World::find("/Parent/Child"), c);
    EXPECT_THAT(journal(), ElementsAre("c:onDisable", "c:onEnable"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* g = World::createObject("Doomed");
    add(g, "d");
    GameObject* child = World::createObject("Kid", &g->transform());
    add(child, "k");
    step(1);
    journal().clear();
    // The plain pointers dangle once the objects are gone, so the checks after the frame go
    // through Refs, which turn false instead.
    Ref<GameObject> ref(g), kidRef(child);
    World::destroy(g);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_THAT(journal(), IsEmpty());
    step(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidRef);
    // The whole subtree is disabled before any of it is destroyed, parent ahead of child in both
    // passes.
    EXPECT_THAT(journal(), ElementsAre("d:onDisable", "k:onDisable", "d:onDestroy", "k:onDestroy"));
}

TEST_F(Lifecycle, DelayedDestroyWaitsInGameTime) {
    GameObject* g = World::createObject("Later");
    Ref<GameObject> ref(g);
    step(1);
    World::destroy(g, 1.5f);
    stepSeconds(1.4);
    EXPECT_TRUE(ref);
    // The total since the call is now 1.6 s, past the 1.5 s delay; at 1.4 s the object was still
    // there.
    stepSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject* g = World::createObject("Keeper");
    auto* r = add(g, "r");
    step(1);
    journal().clear();
    World::destroy(r);
    step(1);
    EXPECT_THAT(journal(), ElementsAre("r:onDisable", "r:onDestroy"));
    // From here r points to a destroyed component, so the test asks the object, which is still
    // valid.
    EXPECT_EQ(g->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(World::find("Keeper"), g);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    struct Spawner : Component {
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            auto* r = World::createObject("Spawned")->addComponent<Recorder>();
            // recordSteps keeps its default here, which records the steps; the fixture's add()
            // turns them off unless asked.
            r->label = "s";
        }
    };
    World::createObject("Spawner")->addComponent<Spawner>();
    step(1);
    step(1);
    // Woken at once; no steps in the frame it was made (the update loop had begun); start
    // first in the next frame, before its first fixed step.
    EXPECT_THAT(journal(), ElementsAre("r:awake", "r:onEnable", "s:start", "s:fixedUpdate", "s:update", "s:lateUpdate"));
}

TEST_F(Lifecycle, AnExceptionInAStepIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    World::createObject("Bad")->addComponent<Thrower>();
    GameObject* good = World::createObject("Good");
    add(good, "g", true);
    step(2);
    // Two frames give two updates, so the throw cost the other object neither frame.
    EXPECT_GE(std::count(journal().begin(), journal().end(), "g:update"), 2);
    EXPECT_TRUE(Log::contains("boom"));
}

// A package component that declares only some steps, and a game component derived from it
// that declares the others and calls the base class's steps from its own (as a game's input
// gate, vehicle switcher or pause component over the car package's will).
class PackagePart : public Component {
public:
    CITYDRIVE_COMPONENT(PackagePart);
    int fixedSteps = 0;
    static void describe(TypeBuilder<PackagePart>&) {}

protected:
    void fixedUpdate() override { ++fixedSteps; }
};

class GamePart : public PackagePart {
public:
    CITYDRIVE_COMPONENT(GamePart);
    int updates = 0, lateUpdates = 0, guiSteps = 0;
    static void describe(TypeBuilder<GamePart>& t) { t.base<PackagePart>(); }
    void onGui() override {
        // PackagePart declares no onGui, so this reaches the version inherited from Component.
        // Running that default must not cost GamePart its own later steps; update and lateUpdate
        // below set up the same situation.
        PackagePart::onGui();
        ++guiSteps;
    }

protected:
    // Counts nothing itself: fixedSteps rises through the base call, so the count also proves that
    // the base step ran.
    void fixedUpdate() override { PackagePart::fixedUpdate(); }
    void update() override {
        PackagePart::update();
        ++updates;
    }
    void lateUpdate() override {
        PackagePart::lateUpdate();
        ++lateUpdates;
    }
};

TEST_F(Lifecycle, ADerivedComponentCallingItsBaseStepsKeepsEveryStepItDeclares) {
    TypeRegistry::add<PackagePart>();
    TypeRegistry::add<GamePart>();
    struct Case {
        const char* how;
        GamePart* (*make)();
    };
    const Case cases[] = {
        {"added in code", [] { return World::createObject("Made")->addComponent<GamePart>(); }},
        {"made by type name (as a scene file makes it)",
         [] {
             // create returns a more general type; the cast is valid because the name asked for is
             // GamePart's own.
             return static_cast<GamePart*>(World::createObject("Named")->addComponent(TypeRegistry::create("GamePart")));
         }},
        {"copied from an object",
         [] {
             GameObject* original = World::createObject("Original");
             // The original stays inactive, so it never wakes. The copy comes out inactive too and
             // has to be switched on before it gets any steps.
             original->setActive(false);
             original->addComponent<GamePart>();
             GameObject* copy = World::instantiate(*original);
             copy->setActive(true);
             return copy->getComponent<GamePart>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        GamePart* part = c.make();
        ASSERT_NE(part, nullptr);
        // At 1/60 s a frame, the first frame falls short of a 0.02 s fixed step and each of the
        // next five completes one. Six frames use up the time exactly, so the next case starts
        // from the same point.
        step(6); // 0.1 s: five fixed steps
        EXPECT_EQ(part->updates, 6);
        EXPECT_EQ(part->lateUpdates, 6);
        EXPECT_EQ(part->guiSteps, 6);
        EXPECT_EQ(part->fixedSteps, 5);
    }
}

TEST_F(Lifecycle, FrameOrderMatchesTheDocumentedPhases) {
    struct Phases : Component {
        Routine r() {
            while (true) {
                // Waiting before the first entry means the routine writes nothing in the frame
                // that starts it.
                co_await nextFrame();
                journal().push_back("routine");
            }
        }
        void start() override { startRoutine(r()); }
        void fixedUpdate() override { journal().push_back("fixed"); }
        void update() override { journal().push_back("update"); }
        void lateUpdate() override { journal().push_back("late"); }
        void onGui() override { journal().push_back("gui"); }
        void onDestroy() override { journal().push_back("destroy"); }
    };
    struct System : FrameSystem {
        System() : FrameSystem(SystemOrder::Animators) {}
        void fixedStep(float) override { journal().push_back("physics"); }
        void afterLateUpdate(float) override { journal().push_back("animate"); }
        void render() override { journal().push_back("render"); }
    } sys;
    FrameLoop::addSystem(&sys);
    GameObject* g = World::createObject("P");
    g->addComponent<Phases>();
    step(1);
    // The first frame has a start and no fixed step, so it is dropped to leave two complete frames
    // to compare.
    journal().clear();
    step(1); // 2/60 s of game time: one fixed step is due
    // Called between frames, so the object still gets the whole next frame, and "destroy" comes
    // after that frame's render.
    World::destroy(g);
    step(1);
    // The loop was given a pointer to a local object, so it has to be taken out before the test
    // returns.
    FrameLoop::removeSystem(&sys);
    EXPECT_THAT(journal(), ElementsAre("fixed", "physics", "update", "routine", "late", "animate", "gui", "render",
                                       "fixed", "physics", "update", "routine", "late", "animate", "gui", "render",
                                       "destroy"));
}

} // namespace
