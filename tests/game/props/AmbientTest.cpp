// Ambient animations in game time: doors that open for whoever comes in and close behind the
// last one out, planes that fly their paths at their speed (and stop with the clock), and
// signs that turn about their vertical axis to the camera.
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/props/CameraLook.h"
#include "game/props/DoorAnimation.h"
#include "game/props/PlaneFellower.h"
#include "packages/path/PathCreator.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Builds small scenes from JSON text, moves walkers, cameras and the clock by hand, and looks at
// the result after stepping frames. Doors are judged by their animator's state, their count of
// people inside and the clips started; planes by their position and the distance they have summed
// up; signs by their heading and up vector. A changed position or camera has no effect on the
// component under test until the next step, so a step stands between each move and its check.
class Ambient : public WorldTest {
protected:
    // A running total: no test here clears the played list, so the expected counts add up within a
    // test, as when the second opening of a door expects 2.
    static int soundsPlayed(const std::string& clip) {
        int n = 0;
        for (const PlayedSound& s : AudioSource::played())
            if (s.clip == clip) ++n;
        return n;
    }
    static std::string doorState() { return at("/Door")->getComponent<Animator>()->currentStateName(); }
};

// A door whose animator goes Closed -> Open on "Open" and back on "Close", and two walkers.
std::string doorScene(const std::string& enterName, const std::string& exitName) {
    // The two names are pasted between quotes without escaping, so they must be plain text; an
    // empty one gives the door an empty parameter name. The trigger is a cube of 3 around the
    // door, reaching 1.5 to either side: walkers at z 0 or 0.5 are inside, those at 10 or -10 are
    // outside.
    return R"({"scene": "Shop", "objects": [
        {"name": "Door", "components": [
            {"type": "BoxCollider", "size": [3, 3, 3], "isTrigger": true}, {"type": "AudioSource"},
            {"type": "Animator", "controller": {
                "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Close", "type": "Trigger"}],
                "clips": [{"name": "Shut", "length": 0.2}, {"name": "Swing", "length": 0.2}],
                "layers": [{"name": "Base Layer", "defaultState": "Closed",
                    "states": [{"name": "Closed", "clip": "Shut"}, {"name": "Open", "clip": "Swing"}],
                    "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}]},
                                    {"from": "Open", "to": "Closed", "conditions": [{"parameter": "Close", "mode": "If"}]}]}]}},
            {"type": "DoorAnimation", "onTriggerEnterParameterName": ")" +
           enterName + R"(", "onTriggerExitParameterName": ")" + exitName + R"(",
             "OpenSound": "door", "CloseSound": "click"}]},
        {"name": "Anna", "position": [0, 0, 10], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider"}]},
        {"name": "Ben", "position": [0, 0, -10], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider"}]}]})";
}

// The difference of two headings in degrees, 0..180.
float angleBetween(float a, float b) {
    // Headings wrap, so a plain difference misleads: 359 and 1 differ by 358, which becomes 2, and
    // -90 and 270 differ by 360, which fmod turns into 0.
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// A jump, not a walk: the door notices nothing until frames are stepped. The name must exist in
// the scene, as the result of the search is used unchecked.
void walkTo(const char* who, float z) { World::find(who)->transform().setPosition(Vec3(0, 0, z)); }

TEST_F(Ambient, ADoorOpensForTheFirstInAndClosesOnlyBehindTheLastOut) {
    loadSceneText(doorScene("Open", "Close"));
    step(2);
    EXPECT_EQ(doorState(), "Closed");
    walkTo("Anna", 0);
    step(3);
    EXPECT_EQ(doorState(), "Open");
    EXPECT_EQ(soundsPlayed("door"), 1);
    walkTo("Ben", 0.5f);
    step(3);
    // The door keeps a count and not a flag; that is what lets it stay open below when Anna leaves
    // and Ben remains.
    EXPECT_EQ(at("/Door")->getComponent<DoorAnimation>()->inside(), 2);
    EXPECT_EQ(soundsPlayed("door"), 1) << "already open for the second";
    walkTo("Anna", 10);
    step(3);
    EXPECT_EQ(doorState(), "Open") << "Ben is still inside";
    EXPECT_EQ(soundsPlayed("click"), 0);
    walkTo("Ben", -10);
    step(3);
    EXPECT_EQ(doorState(), "Closed");
    EXPECT_EQ(soundsPlayed("click"), 1);
    // And again: no trigger left over from before opens it on its own.
    step(10);
    EXPECT_EQ(doorState(), "Closed");
    walkTo("Ben", 0);
    step(3);
    EXPECT_EQ(doorState(), "Open");
    EXPECT_EQ(soundsPlayed("door"), 2);
}

TEST_F(Ambient, ADoorWithoutAnEnterNameStaysStillWhenEnteredButClosesOnLeaving) {
    loadSceneText(doorScene("", "Close"));
    step(2);
    // Opened by hand, since nothing else opens this door. The "Close" transition starts from Open,
    // so from Closed the leaving could not be seen in the state.
    at("/Door")->getComponent<Animator>()->play("Open");
    walkTo("Anna", 0);
    step(3);
    EXPECT_EQ(soundsPlayed("door"), 0);
    walkTo("Anna", 10);
    step(3);
    EXPECT_EQ(doorState(), "Closed");
    EXPECT_EQ(soundsPlayed("click"), 1);
}

TEST_F(Ambient, SomeoneLeavingTheWorldInsideTheDoorCountsAsGone) {
    loadSceneText(doorScene("Open", "Close"));
    step(2);
    walkTo("Anna", 0);
    step(3);
    // Anna vanishes inside the trigger and never walks out, yet the count has to fall to 0 and the
    // door has to close as it does behind the last one out.
    World::destroy(World::find("Anna"));
    step(3);
    EXPECT_EQ(at("/Door")->getComponent<DoorAnimation>()->inside(), 0);
    EXPECT_EQ(doorState(), "Closed");
}

// A closed square-ish loop measured to exactly 100 m, and a plane on it.
std::string planeScene(float speed) {
    // Anchors are relative to the Route object, so the first one lies at (10, 50, -20) in the
    // world. The text itself does not fix the loop's length; the test that needs 100 m scales the
    // anchors after loading.
    return R"({"scene": "Sky", "objects": [
        {"name": "Route", "position": [10, 50, -20], "components": [{"type": "PathCreator", "closed": true,
            "anchors": [[0, 0, 0], [20, 0, 0], [20, 0, 20], [0, 0, 20]]}]},
        {"name": "Plane", "components": [{"type": "PlaneFellower", "pathCreator": "/Route", "speed": )" +
           std::to_string(speed) + "}]}]}";
}

TEST_F(Ambient, APlaneAtFiveOnAHundredMetreLoopIsBackAtItsStartEveryTwentySeconds) {
    loadSceneText(planeScene(5));
    PathCreator& route = *at("/Route")->getComponent<PathCreator>();
    // Scale the loop's anchors so that it measures 100 m.
    const float k = 100 / route.length();
    // Length grows in proportion to the anchors: a loop measuring 80 would get k = 1.25 and come
    // to 100. The first anchor is zero and stays so, which keeps the start at the object's own
    // position.
    std::vector<Vec3> anchors;
    for (const Vec3& a : route.anchors) anchors.push_back(a * k);
    route.setAnchors(anchors, true);
    ASSERT_NEAR(route.length(), 100, 1e-3f);
    const Vec3 start = route.pointAtDistance(0);
    EXPECT_EQ(start, Vec3(10, 50, -20));
    // The plane has already flown one frame when t0 is taken, hence the kFrame added to the
    // elapsed time below.
    step(1);
    const double t0 = Time::time();
    const PlaneFellower& plane = *at("/Plane")->getComponent<PlaneFellower>();
    stepSeconds(10);
    const Vec3 halfway = at("/Plane")->transform().position();
    // 10 s at 5 m/s is 50 m, half the loop, so the plane must be well away from its start.
    EXPECT_GT(glm::length(halfway - start), 20) << "across the loop after 10 s";
    stepSeconds(10);
    EXPECT_NEAR(plane.distanceTravelled, 5 * (Time::time() - t0 + kFrame), 1e-2);
    // It may be past the start by that one extra frame of flight, plus 5 cm for rounding.
    EXPECT_LT(glm::length(at("/Plane")->transform().position() - start), 5 * kFrame + 0.05f) << "back at the start";
    stepSeconds(40);
    EXPECT_LT(glm::length(at("/Plane")->transform().position() - start), 5 * kFrame + 0.05f) << "and keeps circling";
    // The distance is not wrapped at the end of a lap: 60 s at 5 m/s is three laps or 300 m, and
    // the frame before t0 takes it over.
    EXPECT_GT(plane.distanceTravelled, 300);
    // Facing along the path: +Z of its rotation is the way it moves.
    const Vec3 before = at("/Plane")->transform().position();
    step(1);
    const Vec3 moved = at("/Plane")->transform().position() - before;
    // Both vectors have length 1, so a dot product of 1 means the same direction. The normalising
    // needs a real movement, which the step above provides.
    EXPECT_NEAR(glm::dot(glm::normalize(moved), at("/Plane")->transform().forward()), 1, 1e-3f);
    EXPECT_NEAR(at("/Plane")->transform().up().y, 1, 1e-3f) << "upright on a level path";
}

TEST_F(Ambient, APlaneWhoseGameTimeStandsStillStandsStill) {
    loadSceneText(planeScene(30));
    stepSeconds(1);
    const Vec3 at1 = at("/Plane")->transform().position();
    const float travelled = at("/Plane")->getComponent<PlaneFellower>()->distanceTravelled;
    Time::setTimeScale(0);
    // Frames still run while the game clock stands, so a plane moved by a fixed amount per frame
    // would be caught here. The comparisons are exact: not even a small drift is allowed.
    step(120);
    EXPECT_EQ(at("/Plane")->transform().position(), at1);
    EXPECT_EQ(at("/Plane")->getComponent<PlaneFellower>()->distanceTravelled, travelled);
    // The scale is shared by the whole program and is put back; a single frame then has to move
    // the plane again.
    Time::setTimeScale(1);
    step(1);
    EXPECT_NE(at("/Plane")->transform().position(), at1);
}

TEST_F(Ambient, ASignTurnsOnlyAboutItsVerticalAxisToTheCamera) {
    loadSceneText(R"({"scene": "Street", "objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 2, 0], "components": [{"type": "Camera"}]},
        {"name": "Sign", "position": [10, 3, 10], "components": [{"type": "CameraLook"}]}]})");
    // Seen from the sign at (10, 3, 10), the cameras lie towards +Z, +X, -Z and -X, which makes 0,
    // 90, 180 and 270 degrees. Their heights run from -30 to 40 to show that height does not enter
    // the heading.
    struct Case {
        Vec3 camera;
        float yaw; // degrees the sign faces (0 = +Z)
    } cases[] = {{{10, 2, 20}, 0}, {{20, 40, 10}, 90}, {{10, -30, 0}, 180}, {{0, 3, 10}, 270}};
    // The order matters: the last case leaves the sign at 270, the heading that the check after
    // the loop expects to be kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.yaw));
        World::find("Camera")->transform().setPosition(c.camera);
        step(1);
        const Transform& sign = World::find("Sign")->transform();
        EXPECT_NEAR(sign.up().y, 1, 1e-5f) << "never tilts";
        // Compared through angleBetween because the same heading may be reported as 0 or just
        // under 360.
        EXPECT_NEAR(angleBetween(sign.eulerAngles().y, c.yaw), 0, 1e-3f);
    }
    // The camera straight above: no way to turn to, the heading it had is kept.
    World::find("Camera")->transform().setPosition(Vec3(10, 60, 10));
    // Several frames, so that a heading slowly lost would show as well as one lost at once.
    step(3);
    EXPECT_NEAR(angleBetween(World::find("Sign")->transform().eulerAngles().y, 270), 0, 1e-3f);
    EXPECT_NEAR(World::find("Sign")->transform().up().y, 1, 1e-5f);
}

TEST_F(Ambient, ASignTurnsToTheCameraShownWhenTheOneItFoundIsPutAway) {
    // The City's camera on foot and its camera in the car: one shown at a time.
    loadSceneText(R"({"scene": "Street", "objects": [
        {"name": "OnFoot", "tag": "MainCamera", "position": [10, 2, 20], "components": [{"type": "Camera"}]},
        {"name": "InCar", "tag": "MainCamera", "active": false, "position": [20, 2, 10], "components": [{"type": "Camera"}]},
        {"name": "Sign", "position": [10, 3, 10], "components": [{"type": "CameraLook"}]}]})");
    // Lets the sign find and face the first camera before it is put away; without this frame there
    // would be no earlier camera to let go of.
    step(1);
    EXPECT_NEAR(angleBetween(World::find("Sign")->transform().eulerAngles().y, 0), 0, 1e-3f);
    at("/OnFoot")->setActive(false);
    at("/InCar")->setActive(true);
    step(1);
    // InCar lies towards +X from the sign, so 90. A sign still holding on to OnFoot would stay at
    // 0.
    EXPECT_NEAR(angleBetween(World::find("Sign")->transform().eulerAngles().y, 90), 0, 1e-3f);
}

} // namespace
