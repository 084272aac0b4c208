// The animator: parameters, state machine transitions, clip curves and events, root motion,
// and the errors of a broken controller in a scene file. All in game time.
#include <gmock/gmock.h>

#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;
using ::testing::HasSubstr;

namespace {

// Records when the countdown's key frames called it (game time, seconds).
class CountDownProbe : public Component {
public:
    CITYDRIVE_COMPONENT(CountDownProbe);
    // Grows over the whole test and is not cleared between plays, so the tests compare its total
    // size to see whether an event fired again.
    std::vector<std::pair<std::string, double>> calls;
    void PlayThree() { calls.emplace_back("3", Time::time()); }
    void PlayTwo() { calls.emplace_back("2", Time::time()); }
    void PlayOne() { calls.emplace_back("1", Time::time()); }
    void Playgo() { calls.emplace_back("go", Time::time()); }
    // Clip events name their receiver as text, and these entries tie that text to the methods. The
    // strings must match the "function" values in the scenes letter by letter, including the small
    // g of Playgo.
    static void describe(TypeBuilder<CountDownProbe>& t) {
        t.op("PlayThree", &CountDownProbe::PlayThree)
            .op("PlayTwo", &CountDownProbe::PlayTwo)
            .op("PlayOne", &CountDownProbe::PlayOne)
            .op("Playgo", &CountDownProbe::Playgo);
    }
};

// Notes where its object's child "Hand" stands when an event calls it.
class PoseProbe : public Component {
public:
    CITYDRIVE_COMPONENT(PoseProbe);
    std::vector<float> handHeights;
    // Takes the first child whatever it is called, so the object needs at least one; the height is
    // the child's world position at the moment of the call.
    void Fire() { handHeights.push_back(transform().child(0)->position().y); }
    static void describe(TypeBuilder<PoseProbe>& t) { t.op("Fire", &PoseProbe::Fire); }
};

// Moves itself from the animator's root motion, as a character mover would.
class MoveTaker : public Component, public AnimatorMoveReceiver {
public:
    CITYDRIVE_COMPONENT(MoveTaker);
    int calls = 0;
    Vec3 last{0, 0, 0};
    // Notes the velocity it is offered and leaves the transform alone. A position that stays the
    // same in the test below therefore proves that the animator did not move the object either.
    void onAnimatorMove(Animator& a) override {
        ++calls;
        last = a.velocity();
    }
    static void describe(TypeBuilder<MoveTaker>&) {}
};

class AnimatorTest : public WorldTest {
protected:
    // The scenes name component types as text, so the probes must be registered before a test
    // loads its scene. The base fixture is set up first.
    void SetUp() override {
        WorldTest::SetUp();
        TypeRegistry::add<CountDownProbe>();
        TypeRegistry::add<MoveTaker>();
        TypeRegistry::add<PoseProbe>();
    }
    // A bare object with the built-in controller, not yet stepped: a test that asks for the
    // current state runs a frame first.
    static Animator* locomotionAnimator() {
        GameObject* g = World::createObject("Hero");
        auto* a = g->addComponent<Animator>();
        a->setController(AnimatorController::locomotion());
        return a;
    }
};

// The events are listed out of order on purpose of the check: times 3, 0, 1, 2 must still be heard
// as 0, 1, 2, 3. Three starts inactive, so it can be seen to be switched on by its track. There
// are clips but no layers, so nothing runs until a clip is played by name, and the whole tree is
// hidden until the test shows it.
const char* kCountDownScene = R"({"objects": [
  {"name": "Count", "active": false, "components": [
     {"type": "CountDownProbe"},
     {"type": "Animator", "controller": {"clips": [
        {"name": "CountDown", "length": 4,
         "tracks": [{"path": "Three", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 1, "value": false}]},
                    {"path": "Go", "property": "localScale", "keys": [{"time": 3, "value": [0, 0, 0]}, {"time": 3.5, "value": [2, 2, 2]}]}],
         "events": [{"time": 3, "function": "Playgo"}, {"time": 0, "function": "PlayThree"},
                    {"time": 1, "function": "PlayTwo"}, {"time": 2, "function": "PlayOne"}]}]}}],
   "children": [{"name": "Three", "active": false}, {"name": "Go"}]}
]})";

TEST_F(AnimatorTest, CountDownClipPlayedByNameCallsItsKeyFramesInGameTime) {
    loadSceneText(kCountDownScene);
    GameObject* count = at("/Count");
    count->setActive(true);
    auto* animator = count->getComponent<Animator>();
    auto* probe = count->getComponent<CountDownProbe>();
    EXPECT_EQ(animator->currentStateName(), ""); // a controller of bare clips plays nothing at first
    // Frames pass before anything is played, to show that the event at time 0 belongs to the start
    // of the clip and not to the object being shown.
    step(3);
    EXPECT_TRUE(probe->calls.empty());

    ASSERT_TRUE(animator->play("CountDown"));
    // The zero point for the call times checked below. Event i is expected at t0 + i seconds, and
    // may come one frame late because it is heard in the frame that passes its time.
    const double t0 = Time::time();
    step(1);
    EXPECT_TRUE(at("/Count/Three")->activeSelf());
    stepSeconds(3.25);
    // Half way up the scale curve, between its keys at 3 and 3.5 s.
    EXPECT_NEAR(at("/Count/Go")->transform().localScale().x, 1.0f, 0.1f);
    // Brings the clip past its length of 4 s, so that what follows looks at a finished clip: Three
    // was switched off by its key at 1 s and stays off.
    stepSeconds(1.0);
    EXPECT_FALSE(at("/Count/Three")->activeSelf());
    ASSERT_EQ(probe->calls.size(), 4u);
    const char* order[] = {"3", "2", "1", "go"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(probe->calls[static_cast<std::size_t>(i)].first, order[i]);
        // Each key frame is heard in the frame that reaches it.
        EXPECT_NEAR(probe->calls[static_cast<std::size_t>(i)].second - t0, i * 1.0, kFrame + 1e-4) << order[i];
    }
    // A clip that does not loop holds its end: nothing fires again.
    stepSeconds(5);
    EXPECT_EQ(probe->calls.size(), 4u);
    // The normalised time is not stopped at 1 when a clip without loop ends. It runs on, here to
    // about 9.27 / 4 = 2.3, so a value above 1 means the clip is over.
    EXPECT_GT(animator->currentState().normalizedTime, 1.0f);

    // Played again, it starts over.
    animator->play("CountDown");
    // A tenth of a second reaches just the event at time 0, which makes 4 + 1 = 5 calls.
    stepSeconds(0.1);
    EXPECT_EQ(probe->calls.size(), 5u);
}

TEST_F(AnimatorTest, AnEventSeesTheWholePoseOfItsStepEveryLayerIncluded) {
    // The second layer raises the hand; the event is on that layer and the first layer lowers
    // the hand every step: the event sees the hand where the step leaves it.
    loadSceneText(R"({"objects": [{"name": "Arm", "components": [
      {"type": "PoseProbe"},
      {"type": "Animator", "controller": {
         "clips": [{"name": "Down", "length": 1, "loop": true, "tracks": [{"path": "Hand", "property": "localPosition",
                     "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
                   {"name": "Up", "length": 1, "loop": true, "tracks": [{"path": "Hand", "property": "localPosition",
                     "keys": [{"time": 0, "value": [0, 2, 0]}]}], "events": [{"time": 0.1, "function": "Fire"}]}],
         "layers": [{"name": "Body", "defaultState": "Down", "states": [{"name": "Down", "clip": "Down"}]},
                    {"name": "Arms", "defaultState": "Up", "states": [{"name": "Up", "clip": "Up"}]}]}}],
      "children": [{"name": "Hand"}]}]})");
    // Half of the one-second loop: the event at 0.1 s is passed once, so exactly one height is
    // expected.
    stepSeconds(0.5);
    const auto& seen = at("/Arm")->getComponent<PoseProbe>()->handHeights;
    ASSERT_EQ(seen.size(), 1u);
    // A height of 0 would mean that the event was called between the two layers, after Body had
    // lowered the hand and before Arms had raised it again.
    EXPECT_FLOAT_EQ(seen[0], 2.0f);
}

// A loop counts on in its normalised time: 2 s of a 0.5 s clip read 4.0 and not 0. Hiding the
// object stops the clock of the state, and showing it starts the state from the beginning.
TEST_F(AnimatorTest, LoopingDefaultStateRestartsWhenItsObjectIsShownAgain) {
    loadSceneText(R"({"objects": [{"name": "Blink", "components": [
      {"type": "CountDownProbe"},
      {"type": "Animator", "controller": {
         "clips": [{"name": "Tick", "length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "PlayOne"}]}],
         "layers": [{"defaultState": "Ticking", "states": [{"name": "Ticking", "clip": "Tick"}]}]}}]}]})");
    auto* probe = at("/Blink")->getComponent<CountDownProbe>();
    auto* animator = at("/Blink")->getComponent<Animator>();
    stepSeconds(2.0);
    EXPECT_EQ(probe->calls.size(), 4u); // at 0.25, 0.75, 1.25, 1.75
    EXPECT_NEAR(animator->currentState().normalizedTime, 4.0f, 0.1f);
    at("/Blink")->setActive(false);
    stepSeconds(1.0);
    EXPECT_EQ(probe->calls.size(), 4u);
    at("/Blink")->setActive(true);
    // Checked before any further frame: the state is back at zero as soon as the object is shown,
    // not at the next update.
    EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 0.0f);
    // Counted from the restart, 0.3 s passes the event at 0.25 s once, so the total goes from 4 to
    // 5.
    stepSeconds(0.3);
    EXPECT_EQ(probe->calls.size(), 5u);
}

TEST_F(AnimatorTest, ParametersKeepTheirTypesAndUnknownNamesAreReportedOnce) {
    Animator* a = locomotionAnimator();
    a->setFloat("Forward", 0.75f);
    a->setBool("Crouch", true);
    a->setTrigger("Shoot");
    EXPECT_FLOAT_EQ(a->getFloat("Forward"), 0.75f);
    EXPECT_TRUE(a->getBool("Crouch"));
    // Triggers are read with getBool as well: true while the trigger is set and waiting, false
    // after a reset or once a transition has taken it.
    EXPECT_TRUE(a->getBool("Shoot"));
    a->resetTrigger("Shoot");
    EXPECT_FALSE(a->getBool("Shoot"));
    EXPECT_TRUE(a->getBool("OnGround")); // declared true by default

    // Three writes to the same unknown name leave a single message, so a mistake repeated in each
    // frame does not flood the log.
    for (int i = 0; i < 3; ++i) a->setFloat("Speed", 1);
    EXPECT_EQ(Log::count("parameter \"Speed\" does not exist"), 1u);
    a->setFloat("Crouch", 1); // a bool written as a float changes nothing
    EXPECT_TRUE(a->getBool("Crouch"));
    EXPECT_TRUE(Log::contains("parameter \"Crouch\" is of another type"));

    // Damped floats approach their target without overshooting it.
    a->setFloat("Turn", 0);
    float prev = 0;
    for (int i = 0; i < 30; ++i) {
        // The last two arguments are the damping time and the time that has passed. Thirty frames
        // are 0.5 s, five times the damping time, which is why the value has to be above 0.95 at
        // the end; in between it may neither fall nor pass 1.
        a->setFloat("Turn", 1, 0.1f, kFrame);
        EXPECT_GE(a->getFloat("Turn"), prev);
        EXPECT_LE(a->getFloat("Turn"), 1.0f);
        prev = a->getFloat("Turn");
    }
    EXPECT_GT(prev, 0.95f);
}

// The rows form one story and are not independent: each starts in the state the previous row ended
// in. Crouch, set in the air, has no effect until the ground is reached.
TEST_F(AnimatorTest, LocomotionStatesFollowGroundAndCrouchParameters) {
    Animator* a = locomotionAnimator();
    step(1);
    EXPECT_EQ(a->currentStateName(), "Grounded");

    struct Case {
        const char* what;
        bool onGround, crouch;
        const char* state;
    } cases[] = {
        {"leaving the ground", false, false, "Airborne"},
        {"crouch in the air changes nothing", false, true, "Airborne"},
        {"landing crouched goes on to crouching", true, true, "Crouching"},
        {"standing up", true, false, "Grounded"},
    };
    for (const auto& c : cases) {
        a->setBool("OnGround", c.onGround);
        a->setBool("Crouch", c.crouch);
        // Long enough for the 0.1 s cross-fade to finish, so the check that no transition is under
        // way is meaningful.
        stepSeconds(0.3);
        EXPECT_EQ(a->currentStateName(), c.state) << c.what;
        EXPECT_FALSE(a->isInTransition()) << c.what;
    }

    // The crouch transition cross-fades over 0.1 s: until it ends the source is current.
    a->setBool("Crouch", true);
    // One frame starts the fade but does not complete it. The target can be read from nextState
    // meanwhile, while currentStateName still gives the source.
    step(1);
    EXPECT_EQ(a->currentStateName(), "Grounded");
    EXPECT_TRUE(a->isInTransition());
    EXPECT_EQ(a->nextState().name, "Crouching");
    stepSeconds(0.1);
    EXPECT_EQ(a->currentStateName(), "Crouching");
}

// A small gun built in code: a shot needs both the trigger and ammunition, firing ends by itself,
// and running out of ammunition leads to Empty from wherever the machine is.
TEST_F(AnimatorTest, TriggersAreUsedUpAndExitTimesWait) {
    GameObject* g = World::createObject("Gun");
    auto* a = g->addComponent<Animator>();
    AnimatorController c;
    // Ammo starts at 3. Starting at 0 would satisfy the last transition at once and the gun would
    // never be seen in Idle.
    c.parameters = {{"Shoot", AnimatorParameterType::Trigger}, {"Ammo", AnimatorParameterType::Int, 0, 3}};
    AnimationClip fire;
    fire.name = "Fire";
    fire.length = 1;
    c.clips.push_back(fire);
    AnimatorLayer l;
    // The layer names no default state, and Idle is current after the first frame: the first state
    // in the list is the one that starts. Putting another state in front would change that.
    l.states = {{"Idle", "", 1, 0}, {"Firing", "Fire", 1, 0}, {"Empty", "", 1, 0}};
    // Each entry gives source, target, conditions, whether an exit time applies, that exit time as
    // a share of the state's length, and the fade time. With two conditions both must hold. The
    // way back from Firing has none and waits for 0.5 of the 1 s clip.
    l.transitions = {{"Idle", "Firing", {{"Shoot", ConditionMode::If, 0}, {"Ammo", ConditionMode::Greater, 0}}, false, 1, 0},
                     {"Firing", "Idle", {}, true, 0.5f, 0},
                     {"Any State", "Empty", {{"Ammo", ConditionMode::Equals, 0}}, false, 1, 0}};
    c.layers.push_back(l);
    a->setController(c);
    step(1);
    ASSERT_EQ(a->currentStateName(), "Idle");

    a->setTrigger("Shoot");
    step(1);
    EXPECT_EQ(a->currentStateName(), "Firing");
    EXPECT_FALSE(a->getBool("Shoot")); // used up by the transition
    // With the frame that entered Firing this is at most about 0.42 s, still short of the exit at
    // 0.5 s. The 0.15 s after it lead to at least 0.55 s and so past it.
    stepSeconds(0.4);
    EXPECT_EQ(a->currentStateName(), "Firing");
    stepSeconds(0.15);
    EXPECT_EQ(a->currentStateName(), "Idle"); // left at half its length

    // Both values are set before the same frame. The shot is refused because Ammo is not above 0,
    // while the transition from any state matches; as the refused transition did not run, Shoot
    // stays set.
    a->setInteger("Ammo", 0);
    a->setTrigger("Shoot");
    step(1);
    EXPECT_EQ(a->currentStateName(), "Empty");
    EXPECT_TRUE(a->getBool("Shoot")); // no transition took it
}

TEST_F(AnimatorTest, RootMotionFromForwardAndTurnMovesOnlyWhenAskedFor) {
    Animator* a = locomotionAnimator();
    // The expected speeds are read from the controller itself, so the test holds the shape of the
    // curve and not particular numbers: 0.5 is walking, 1 is running, 0.25 is half the walking
    // speed, and a negative value goes backwards.
    const AnimatorController& c = a->controller;
    struct Case {
        float forward;
        float speed;
    } cases[] = {{0, 0}, {0.25f, c.walkSpeed * 0.5f}, {0.5f, c.walkSpeed}, {1, c.runSpeed}, {-0.5f, -c.walkSpeed}};
    for (const auto& k : cases) {
        a->setFloat("Forward", k.forward);
        step(1);
        // The velocity is worked out even while applyRootMotion is off; the flag decides just
        // whether the animator moves the transform by it.
        EXPECT_NEAR(a->velocity().z, k.speed, 1e-4f) << k.forward;
        EXPECT_EQ(a->transform().position(), Vec3(0)) << "applyRootMotion is off";
    }

    a->applyRootMotion = true;
    a->setFloat("Forward", 1);
    stepSeconds(1.0);
    // One second at running speed covers runSpeed units. The tolerance is the distance of one and
    // a half frames, which leaves room for a frame more or less at either end.
    EXPECT_NEAR(a->transform().position().z, c.runSpeed, c.runSpeed * kFrame * 1.5f);

    // Turning at full Turn for one second turns by turnSpeed degrees.
    a->setFloat("Forward", 0);
    a->setFloat("Turn", 1);
    // The heading is compared as a difference from here. Half a second is stepped, so half of
    // turnSpeed is expected, within 2 degrees.
    const float yaw0 = a->transform().eulerAngles().y;
    stepSeconds(0.5);
    EXPECT_NEAR(a->transform().eulerAngles().y - yaw0, c.turnSpeed * 0.5f, 2.0f);

    // No root motion in the air.
    a->setFloat("Turn", 0);
    a->setFloat("Forward", 1);
    a->setBool("OnGround", false);
    // Leaving the ground changes the state first; the velocity is then asked of Airborne, which
    // gives none although Forward is still 1.
    step(2);
    EXPECT_EQ(a->currentStateName(), "Airborne");
    EXPECT_EQ(a->velocity(), Vec3(0));

    // A receiver on the object takes root motion over; the animator leaves the transform alone.
    a->setBool("OnGround", true);
    // Added to an animator that is already running with applyRootMotion on: the receiver has to be
    // noticed from then on, without setting the controller again.
    auto* taker = a->gameObject().addComponent<MoveTaker>();
    const Vec3 before = a->transform().position();
    step(2);
    EXPECT_GT(taker->calls, 0);
    // The hero has turned earlier in this test, so its speed is compared by length and not along
    // z.
    EXPECT_NEAR(glm::length(taker->last), c.runSpeed, 1e-3f);
    EXPECT_EQ(a->transform().position(), before);
}

TEST_F(AnimatorTest, EachLayerRunsItsOwnStateMachineAndOnlyTheFirstMovesTheRoot) {
    GameObject* g = World::createObject("Hero");
    auto* a = g->addComponent<Animator>();
    a->applyRootMotion = true;
    // Works on its own copy of the built-in controller and adds a clip and a layer to it. The
    // Punch parameter tested by the new layer is not added here, as the built-in controller brings
    // it along.
    AnimatorController c = AnimatorController::locomotion();
    AnimationClip punch;
    punch.name = "PunchClip";
    punch.length = 0.5f;
    c.clips.push_back(punch);
    // An upper-body layer whose states would walk the root if that layer could move it.
    AnimatorLayer upper;
    upper.name = "Upper Body";
    upper.defaultState = "Arms";
    upper.states = {{"Arms", "", 1, 1.0f}, {"Punching", "PunchClip", 1, 1.0f}};
    // The way back has no condition and waits for the full length of the clip, 0.5 s. As long as
    // Punch is true the first transition would take the layer straight into Punching again.
    upper.transitions = {{"Arms", "Punching", {{"Punch", ConditionMode::If, 0}}, false, 1, 0},
                         {"Punching", "Arms", {}, true, 1, 0}};
    c.layers.push_back(upper);
    a->setController(c);
    step(1);
    ASSERT_EQ(a->layerCount(), 2);
    EXPECT_EQ(a->currentStateName(0), "Grounded");
    EXPECT_EQ(a->currentStateName(1), "Arms");

    struct Case {
        const char* what;
        bool onGround, punch;
        const char* base;
        const char* upperState;
    } cases[] = {
        {"a punch changes only the upper layer", true, true, "Grounded", "Punching"},
        {"leaving the ground changes only the base layer", false, true, "Airborne", "Punching"},
    };
    // Each row changes one of the two inputs compared with the row before, so a state that changes
    // in the other layer would show that the layers are not separate. Two rows of two frames each
    // are far shorter than the punch.
    for (const auto& k : cases) {
        a->setBool("OnGround", k.onGround);
        a->setBool("Punch", k.punch);
        step(2);
        EXPECT_EQ(a->currentStateName(0), k.base) << k.what;
        EXPECT_EQ(a->currentStateName(1), k.upperState) << k.what;
    }
    // The punch clip's normalised time runs in its layer; at its end the layer goes back.
    a->setBool("Punch", false);
    const float t0 = a->currentState(1).normalizedTime;
    stepSeconds(0.25);
    // A quarter of a second is half of the 0.5 s clip. The 0.3 s after it carry the punch past its
    // end, so the layer is back in Arms.
    EXPECT_NEAR(a->currentState(1).normalizedTime - t0, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(a->currentState(1).length, 0.5f);
    stepSeconds(0.3);
    EXPECT_EQ(a->currentStateName(1), "Arms");

    // Airborne in the base layer: no root motion, whatever the upper layer's states say.
    a->setFloat("Forward", 1);
    // OnGround is still false from the last row, which keeps the base layer in Airborne. Forward
    // is 1 and applyRootMotion is on, so the states alone decide that the hero stays put.
    const Vec3 before = g->transform().position();
    stepSeconds(0.5);
    EXPECT_EQ(a->velocity(), Vec3(0));
    EXPECT_EQ(g->transform().position(), before);
    // Playing a state by name in one layer leaves the other alone.
    EXPECT_TRUE(a->play("Punching", 1));
    step(1);
    EXPECT_EQ(a->currentStateName(1), "Punching");
    EXPECT_EQ(a->currentStateName(0), "Airborne");
}

TEST_F(AnimatorTest, AnimatorSpeedAndTimeScaleScaleItsTime) {
    Animator* a = locomotionAnimator();
    AnimatorController c;
    AnimationClip clip;
    clip.name = "Spin";
    clip.length = 2;
    clip.loop = true;
    c.clips.push_back(clip);
    c.layers.push_back(AnimatorLayer{"Base Layer", "", 1, {{"Spin", "Spin", 1, 0}}, {}});
    // Replaces the locomotion controller given by the helper; from here on the single looping
    // state below is what runs.
    a->setController(c);
    a->speed = 2;
    // Half a second at speed 2 is 1 s of clip time, half of the 2 s clip.
    stepSeconds(0.5);
    EXPECT_NEAR(a->currentState().normalizedTime, 0.5f, 0.02f);

    Time::setTimeScale(0);
    step(10);
    EXPECT_NEAR(a->currentState().normalizedTime, 0.5f, 0.02f); // game time stands still
    // Unscaled time ignores the stopped game clock but not the animator's own speed: 30 frames are
    // 0.5 s, doubled to 1 s, which moves the clip by another half from 0.5 to 1.0.
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    step(30);
    EXPECT_NEAR(a->currentState().normalizedTime, 1.0f, 0.02f);
    Time::setTimeScale(1);
}

// The controller is a piece of JSON that is put into a scene as it stands; the message is a part
// of the expected error and not its full text.
struct BrokenController {
    const char* what;
    const char* controller;
    const char* message;
};

// These faults must surface while the scene loads, not when the animator first reaches the faulty
// part. The error has to lead a scene author to the file, the object, the component and the cause,
// and each of the four is checked.
TEST_F(AnimatorTest, BrokenControllersNameTheFileObjectAndProblem) {
    const BrokenController cases[] = {
        {"unknown built-in", R"("Walker")", "no built-in animator controller named \"Walker\""},
        {"unknown target state",
         R"({"parameters": [{"name": "Go", "type": "Bool"}], "layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})",
         "leads to an unknown state"},
        {"unknown parameter",
         R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})",
         "tests an unknown parameter \"Go\""},
        {"float tested with If",
         R"({"parameters": [{"name": "Speed", "type": "Float"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Speed", "mode": "If"}]}]}]})",
         "with If/IfNot"},
        {"transition that never waits",
         R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]}]})",
         "needs conditions or an exit time"},
        {"unknown parameter type", R"({"parameters": [{"name": "X", "type": "Double"}]})", "unknown value \"Double\""},
        {"state with unknown clip", R"({"layers": [{"states": [{"name": "A", "clip": "Missing"}]}]})",
         "plays an unknown clip \"Missing\""},
        {"event without receiver", R"({"clips": [{"name": "C", "events": [{"time": 0, "function": "Nope"}]}]})",
         "has an operation \"Nope\""},
        {"track on a missing child",
         R"({"clips": [{"name": "C", "tracks": [{"path": "Arm", "property": "localPosition", "keys": []}]}]})",
         "no object at \"Arm\""},
    };
    for (const auto& c : cases) {
        // The piece goes in as the value of "controller", which may be an object or, for a
        // built-in, a quoted name. Rig has no children and no component besides the animator,
        // which is what makes the track on Arm and the event Nope fail.
        const std::string scene = std::string(R"({"objects": [{"name": "Rig", "components": [{"type": "Animator", "controller": )") +
                                  c.controller + "}]}]}";
        try {
            SceneLoader::loadText("Broken", "Broken.json", scene);
            // Reached if loading went through without an error. This failure does not end the
            // test, so the remaining rows are still tried.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Broken.json")) << c.what;
            EXPECT_THAT(e.what(), HasSubstr("/Rig")) << c.what;
            EXPECT_THAT(e.what(), HasSubstr("Animator")) << c.what;
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
        }
    }
}

// The source stays hidden and is not played. Its empty list shows that the events of the copy are
// bound to the probe on the copy and do not point back to the object it was made from.
TEST_F(AnimatorTest, InstantiatedCopyCallsItsOwnObject) {
    loadSceneText(kCountDownScene);
    GameObject* copy = World::instantiate(*at("/Count"));
    copy->setActive(true);
    copy->getComponent<Animator>()->play("CountDown");
    // Long enough for the event at time 0 and far short of the one at 1 s, hence a single call.
    stepSeconds(0.1);
    EXPECT_EQ(copy->getComponent<CountDownProbe>()->calls.size(), 1u);
    EXPECT_TRUE(at("/Count")->getComponent<CountDownProbe>()->calls.empty());
}

} // namespace

// An object kept across scene loads is still alive when the process exits: its components go
// with the world's scenes, after the statics made later than the world. The live list an
// animator leaves in its destructor must still be there then (the fuzzer's exit found it gone).
TEST(LiveListAtExit, AnAnimatorStillAliveWhenTheProcessExitsLeavesItsListCleanly) {
    // The block runs in a child process, because the check is the process exit itself. std::exit
    // runs the destructors of static objects, where the world takes down the kept animator. The
    // list is first seen to hold an entry, since without a living animator the exit would prove
    // nothing. An exit code of 0 is required.
    EXPECT_EXIT(
        {
            GameObject* g = World::createObject("Keeper");
            World::dontDestroyOnLoad(*g);
            g->addComponent<Animator>();
            EXPECT_FALSE(Animator::all().empty());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
