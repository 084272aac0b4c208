// Game time, the fixed step accumulator and routines (C++20 coroutines) in game time.
#include <gmock/gmock.h>

#include <limits>

#include "engine/FrameLoop.h"
#include "engine/ProcessValue.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

using TimeTest = WorldTest;

// One row of the table below: the raw frame length handed to runFrame, the scale set beforehand
// and the deltaTime expected afterwards, which is min(realSeconds, 1/3) * timeScale for the
// ordinary rows.
struct FrameCase {
    float realSeconds;
    float timeScale;
    float expectedDelta;
};

// The order of the two operations matters. A frame of 2 s at scale 0.5 is cut to 1/3 s and then
// halved to 1/6 s; scaling first would give 1 s, which the clamp would turn into 1/3 s.
TEST_F(TimeTest, FrameTimeIsClampedThenScaled) {
    const FrameCase cases[] = {
        {1.0f / 60, 1, 1.0f / 60}, {0.5f, 1, 1.0f / 3}, {2.0f, 0.5f, 1.0f / 6}, {0.1f, 0, 0}, {1.0f / 30, 2, 1.0f / 15},
        // A broken clock: not a number counts as the longest frame, infinity is clamped, a
        // negative time is none.
        {std::numeric_limits<float>::quiet_NaN(), 1, 1.0f / 3}, {-std::numeric_limits<float>::quiet_NaN(), 1, 1.0f / 3},
        {std::numeric_limits<float>::infinity(), 1, 1.0f / 3}, {-1.0f, 1, 0},
    };
    for (const auto& c : cases) {
        // Set anew for each row, because the rows share one process-wide clock and the scale of
        // the row before would otherwise carry over.
        Time::setTimeScale(c.timeScale);
        FrameLoop::runFrame(c.realSeconds);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.expectedDelta) << c.realSeconds << " s at scale " << c.timeScale;
    }
}

TEST_F(TimeTest, FixedStepsFollowGameTimeThroughTheAccumulator) {
    struct Counter : Component {
        int fixed = 0;
        float seenDt = 0;
        void fixedUpdate() override {
            ++fixed;
            // Inside fixedUpdate the same call must yield the fixed step and not the length of the
            // frame that triggered it; the value is kept here so that the test can compare it with
            // kFixedStep.
            seenDt = Time::deltaTime();
        }
    };
    auto* c = World::createObject("C")->addComponent<Counter>();
    step(60); // one second at 60 Hz
    // The first frame's start precedes nothing; one second holds 50 fixed steps.
    EXPECT_EQ(c->fixed, 50);
    EXPECT_FLOAT_EQ(c->seenDt, Time::kFixedStep);
    Time::setTimeScale(0);
    step(30);
    EXPECT_EQ(c->fixed, 50) << "a stopped clock runs no physics";
    Time::setTimeScale(1);
    FrameLoop::runFrame(1.0f); // clamped to 1/3 s: at most 16 or 17 steps
    // Fifty steps in a second make a step 0.02 s, and 1/3 s holds 16.67 of them. Whether the 17th
    // fits depends on what the accumulator had left over, so 50 + 16 and 50 + 17 are both
    // accepted.
    EXPECT_GE(c->fixed, 66);
    EXPECT_LE(c->fixed, 67);
}

// Two clocks are compared: loading a scene sets the time since load back to zero, while the
// running game time keeps the 0.5 s that 30 frames at 60 Hz gave it.
TEST_F(TimeTest, TimeSinceSceneLoadRestartsWithEachScene) {
    step(30);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5, 1e-4);
    loadSceneText(R"({"objects": []})");
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0, 1e-9);
    EXPECT_NEAR(Time::time(), 0.5, 1e-4);
}

// A component shared by several tests below. The number of entries in its log tells how far the
// routine has come, and the frame count in each entry tells when it got there.
struct Steps : Component {
    std::vector<std::string> log;
    RoutineHandle handle;
    // Three parts divided by two waits: the first entry is written when the routine is started,
    // the second after 3 s of scaled game time, the third one frame later. Nothing follows the
    // third, so the routine ends in the frame that writes it.
    Routine countdown() {
        log.push_back("begin " + std::to_string(Time::frameCount()));
        co_await waitSeconds(3);
        log.push_back("three " + std::to_string(Time::frameCount()));
        co_await nextFrame();
        log.push_back("next " + std::to_string(Time::frameCount()));
    }
};

TEST_F(TimeTest, RoutineRunsItsFirstPartAtOnceAndWaitsInGameTime) {
    auto* s = World::createObject("S")->addComponent<Steps>();
    step(1); // frame 1
    s->handle = s->startRoutine(s->countdown());
    ASSERT_EQ(s->log.size(), 1u);
    EXPECT_EQ(s->log[0], "begin 1");
    // Started at t = 1/60; at 60 Hz, 3 s later is frame 181.
    step(179);
    // Frame 180 has just run, one short of the 181 worked out above: the wait must not end a frame
    // early.
    EXPECT_EQ(s->log.size(), 1u);
    step(1);
    ASSERT_EQ(s->log.size(), 2u);
    EXPECT_EQ(s->log[1], "three 181");
    step(1);
    EXPECT_EQ(s->log.back(), "next 182");
    // The coroutine returned after its last entry, so in this same frame the handle reports it
    // finished and the world has already let go of it.
    EXPECT_FALSE(s->handle.running());
    EXPECT_EQ(World::routineCount(), 0u);
}

TEST_F(TimeTest, TimeScaleStretchesRoutineWaits) {
    auto* s = World::createObject("S")->addComponent<Steps>();
    step(1);
    Time::setTimeScale(0.5f);
    s->startRoutine(s->countdown());
    step(354); // 5.9 s of real frames: only 2.95 s of game time
    EXPECT_EQ(s->log.size(), 1u);
    // Each frame at half speed adds 1/120 s and 0.05 s is still missing, which makes 6 more frames
    // (354 + 6 = 360). The limit of 100 turns a wait that never ends into a failed check and not a
    // hang.
    int more = 0;
    while (s->log.size() < 2 && more < 100) {
        step(1);
        ++more;
    }
    EXPECT_EQ(more, 6) << "3 s of game time at half speed is 360 frames";
}

TEST_F(TimeTest, PausedGameTimeStandsStillWhileUnscaledTimeGoesOnByTheFrameTime) {
    struct Counter : Component {
        int fixed = 0;
        void fixedUpdate() override { ++fixed; }
    };
    auto* c = World::createObject("C")->addComponent<Counter>();
    auto* s = World::createObject("S")->addComponent<Steps>();
    step(1);
    s->startRoutine(s->countdown());
    // Set before the pause, so that the end of the test can show that pausing did not overwrite
    // the game's own scale.
    Time::setTimeScale(0.5f);
    // Taken just before the pause and compared later with plain equality: a paused frame must add
    // exactly nothing, not merely a little.
    const double gameBefore = Time::time(), sinceLoad = Time::timeSinceLevelLoad();
    const double unscaledBefore = Time::unscaledTime();
    const int fixedBefore = c->fixed;
    Time::pauseGameTime();
    Time::pauseGameTime(); // two holders: both must let go
    step(600);
    EXPECT_TRUE(Time::gameTimePaused());
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::time(), gameBefore);
    EXPECT_EQ(Time::timeSinceLevelLoad(), sinceLoad);
    EXPECT_EQ(c->fixed, fixedBefore) << "no physics step while paused";
    EXPECT_EQ(s->log.size(), 1u) << "a routine's wait in game time does not run out";
    // Unscaled time is the frames' own time: 600 frames of 1/60 s, exactly as in a headless run.
    EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, 600 * static_cast<double>(kFrame), 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);
    Time::resumeGameTime();
    step(1);
    EXPECT_EQ(Time::time(), gameBefore) << "one holder still pauses it";
    Time::resumeGameTime();
    Time::resumeGameTime(); // a resume too many changes nothing
    EXPECT_FALSE(Time::gameTimePaused());
    step(1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), kFrame * 0.5f) << "the game's own time scale is as it was";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(TimeTest, DeactivatingDropsRoutinesDisablingKeepsThem) {
    struct Ticker : Component {
        int ticks = 0;
        // An endless routine: it adds one tick for each frame in which it is resumed, so ticks
        // counts the frames it has lived through since it was started.
        Routine tick() {
            while (true) {
                co_await nextFrame();
                ++ticks;
            }
        }
    };
    GameObject* g = World::createObject("T");
    auto* t = g->addComponent<Ticker>();
    step(1);
    t->startRoutine(t->tick());
    step(3);
    EXPECT_EQ(t->ticks, 3);
    t->setEnabled(false);
    step(3);
    EXPECT_EQ(t->ticks, 6) << "disabling only the component keeps its routines";
    t->setEnabled(true);
    g->setActive(false);
    step(3);
    g->setActive(true);
    step(3);
    // The count stays at 6 although three more frames ran after the object was shown again: a
    // dropped routine is not taken up when its object comes back and would have to be started
    // anew.
    EXPECT_EQ(t->ticks, 6) << "deactivating the object drops them for good";
    EXPECT_EQ(World::routineCount(), 0u);
}

TEST_F(TimeTest, RoutineThatDeactivatesItsOwnObjectEndsCleanly) {
    struct SelfStop : Component {
        int after = 0;
        // Over the four frames stepped below, the first one resumes it, hides its object and
        // raises after to 1. It then suspends at the second wait and is dropped there, so the
        // second increment is not reached.
        Routine run() {
            co_await nextFrame();
            gameObject().setActive(false);
            ++after; // this part still runs: the routine is dropped once it suspends
            co_await nextFrame();
            ++after;
        }
    };
    auto* s = World::createObject("S")->addComponent<SelfStop>();
    step(1);
    s->startRoutine(s->run());
    step(4);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(World::routineCount(), 0u);
}

// The empty log shows that calling countdown() runs none of its body by itself. Its first entry is
// written once startRoutine accepts it, which it refuses to do for a hidden object, handing back a
// handle that is not running.
TEST_F(TimeTest, RoutineOnInactiveObjectDoesNotStart) {
    GameObject* g = World::createObject("S");
    auto* s = g->addComponent<Steps>();
    g->setActive(false);
    auto h = s->startRoutine(s->countdown());
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(s->log.empty());
}

TEST_F(TimeTest, DestroyedObjectDropsRoutines) {
    auto* s = World::createObject("S")->addComponent<Steps>();
    step(1);
    s->startRoutine(s->countdown());
    // Destruction takes effect at the end of a frame, hence the step before the count is checked.
    // The 4 s stepped afterwards outlast the routine's 3 s wait, the moment at which a leftover
    // would have been resumed.
    World::destroy(&s->gameObject());
    step(1);
    EXPECT_EQ(World::routineCount(), 0u);
    stepSeconds(4); // nothing resumes into freed memory (the sanitizer build checks this)
}

// Process-wide state in the form the engine can undo: nothing here tells resetAll about these two
// values. The initial 7 differs from zero, so a reset that merely cleared the count would be
// noticed.
struct Owner {
    static inline ProcessValue<bool> flag{false};
    static inline ProcessValue<int> count{7};
};

TEST_F(TimeTest, ProcessValuesGoBackToTheirInitialValues) {
    Owner::flag = true;
    Owner::count = 42;
    ProcessValues::resetAll();
    EXPECT_FALSE(Owner::flag);
    EXPECT_EQ(Owner::count.get(), 7);
}

} // namespace
