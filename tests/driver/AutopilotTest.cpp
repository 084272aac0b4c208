// The autopilot in a scene: it drives whatever reads the player's axes, along the scene's road
// graph, to a point or through a checkpoint chain as it advances.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/Autopilot.h"
#include "driver/script/Script.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/city/RoadGraph.h"
#include "game/missions/WaypointController.h"
#include "game/vehicles/DrivenVehicle.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

// A car that a player drives through the axes, moved kinematically (no physics): 30 degree
// lock, 4 m/s^2 of throttle, 8 of brake, the handbrake holding it once slow.
class AxisCar : public Component {
public:
    CITYDRIVE_COMPONENT(AxisCar);
    // Metres per second along the car's own forward; negative while it reverses.
    float speed = 0;
    // Metres covered in either direction, so reversing adds to it rather than taking away.
    float travelled = 0;
    // The highest forward speed so far. It starts at 0 and reversing cannot raise it.
    float maxSpeed = 0;
    static void describe(TypeBuilder<AxisCar>&) {}

protected:
    // One step of the car: the axes change the speed, the speed and steering turn the car, and
    // then it moves. The running totals come last, so they include this step.
    void fixedUpdate() override {
        const float dt = Time::fixedDeltaTime();
        const float steer = Input::getAxis("Horizontal"), drive = Input::getAxis("Vertical");
        // With the axis at 0 the speed is kept, as there is no drag: whoever drives has to brake
        // to stop. A negative axis brakes above 0.1 m/s and reverses below it. The clamp at 0
        // keeps one braking step from ending in reverse: at 0.12 m/s, a full brake over 0.02 s
        // would take off 0.16.
        if (drive >= 0) speed += drive * 4 * dt;
        else if (speed > 0.1f) speed = std::max(0.0f, speed + drive * 8 * dt);
        else speed += drive * 2 * dt;
        // At 1 m/s or more the handbrake does nothing, so the car must be braked first. Coming
        // after the throttle, it also discards what this step added.
        if (Input::getAxis("Jump") > 0.5f && std::fabs(speed) < 1) speed = 0;
        Transform& t = transform();
        // Radians per second, in proportion to speed: a standing car does not turn, and a
        // reversing one turns the other way. At full lock and 10 m/s this is 10 / 2.6 * 0.577,
        // about 2.2.
        const float yawRate = speed / 2.6f * std::tan(steer * 0.5236f);
        // 57.2958 turns radians into degrees. The turn comes before the move, so the step goes
        // along the new heading.
        t.setRotation(t.rotation() * math::angleAxis(yawRate * dt * 57.2958f, Vec3(0, 1, 0)));
        t.setPosition(t.position() + t.forward() * speed * dt);
        travelled += std::fabs(speed) * dt;
        maxSpeed = std::max(maxSpeed, speed);
    }
};

// The fixture scene's roads, an L: (0,0) -> (0,200) -> (150,200).
void provideRoads() {
    // An empty string means the roads were accepted. The pairs are indices into the list of
    // points, so {1, 2} is the 150 m leg along x.
    ASSERT_EQ(RoadGraph::provide("Fixture", {{0, 0, 0}, {0, 0, 200}, {150, 0, 200}}, {{0, 1}, {1, 2}}), "");
}

class AutopilotTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // SetUp runs before every test, and the type may still be registered from an earlier one.
        if (!TypeRegistry::find("AxisCar")) TypeRegistry::add<AxisCar>();
    }
    // Runs one script line up to its first wait. The runner is gone on return, so what the command
    // set going has to live on in the world. A failed ASSERT here leaves this helper, not the test
    // that called it.
    static void run(const std::string& line) {
        auto parsed = parseScript(line + "\n", "t.txt");
        ASSERT_EQ(parsed.error, "");
        ScriptRunner runner(std::move(parsed.commands), "t.txt", nullptr);
        ASSERT_NE(runner.beforeFrame(), ScriptRunner::Status::Failed) << runner.failure();
    }
    // Looked up afresh at each call and not checked for null: the scene must have a /Car with an
    // AxisCar.
    static AxisCar& car() { return *at("/Car")->getComponent<AxisCar>(); }
};

TEST_F(AutopilotTest, DrivesToAPointAlongTheRoadsAndStopsThere) {
    provideRoads();
    loadSceneText(R"({"objects": [
        {"name": "Car", "tag": "car", "position": [0, 0, 10], "components": [{"type": "AxisCar"}]}]})");
    step(1);
    run("autopilot to 120 200");
    // The 310 m take about 16 s at 70 km/h, which leaves time for pulling away, the corner and
    // stopping.
    stepSeconds(40);
    const Vec3 p = at("/Car")->transform().position();
    EXPECT_LT(glm::length(Vec2(p.x - 120, p.z - 200)), 4.0f) << p.x << ", " << p.z;
    EXPECT_NEAR(car().speed, 0, 0.3f);
    EXPECT_LE(car().maxSpeed * 3.6f, 70.5f);
    // Along the roads (190 + 120 m), not across the corner (about 225 m).
    EXPECT_GT(car().travelled, 290.0f);
    auto* pilot = at("/Autopilot")->getComponent<Autopilot>();
    EXPECT_TRUE(pilot->arrived());

    run("autopilot off");
    step(1);
    EXPECT_EQ(at("/Autopilot"), nullptr);
    Input::setAxisOverride("Vertical", 0.25f);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.25f); // the axes are the player's again
}

TEST_F(AutopilotTest, FollowsTheShownCheckpointOfTheActiveChainAsItAdvances) {
    // A chain advanced by proximity (its `player` within 6 m), so no physics is needed.
    provideRoads();
    // The chain and its checkpoints all start inactive. A and B lie on the first leg and C on the
    // second, so reaching C means taking the corner.
    loadSceneText(R"({"objects": [
        {"name": "Car", "tag": "car", "position": [0, 0, 10], "components": [{"type": "AxisCar"}]},
        {"name": "Chain", "active": false, "components": [{"type": "WaypointController", "player": "/Car",
          "waypointList": [{"waypoint": "A#Waypoint"}, {"waypoint": "B#Waypoint"}, {"waypoint": "C#Waypoint"}]}],
         "children": [
          {"name": "A", "active": false, "position": [0, 0, 100], "components": [{"type": "Waypoint", "radius": 6, "waypointController": "..#WaypointController", "waypointNumber": 1}]},
          {"name": "B", "active": false, "position": [0, 0, 190], "components": [{"type": "Waypoint", "radius": 6, "waypointController": "..#WaypointController", "waypointNumber": 2}]},
          {"name": "C", "active": false, "position": [100, 0, 200], "components": [{"type": "Waypoint", "radius": 6, "waypointController": "..#WaypointController", "waypointNumber": 3}]}]}]})");
    step(1);
    run("autopilot on");
    stepSeconds(3);
    EXPECT_NEAR(car().speed, 0, 0.01f); // no chain shown: it holds the car
    at("/Chain")->setActive(true);
    auto* chain = at("/Chain")->getComponent<WaypointController>();
    double reachedLast = -1;
    // Goes frame by frame to catch the moment of arrival, and gives up after 40 s with reachedLast
    // still -1.
    for (double t = 0; t < 40 && reachedLast < 0; t += kFrame) {
        step(1);
        // Being near C is not enough: the chain must have advanced to it and be showing it.
        if (chain->nextWP == 3 && at("/Chain/C")->activeInHierarchy() &&
            glm::length(at("/Car")->transform().position() - Vec3(100, 0, 200)) < 6)
            reachedLast = t;
    }
    EXPECT_GE(reachedLast, 0) << "the car never came to the third checkpoint; nextWP " << chain->nextWP;
}

TEST_F(AutopilotTest, TeleportMovesAndTurnsAnObjectAndScriptsAreChecked) {
    loadSceneText(R"({"objects": [{"name": "Car", "tag": "car", "components": [{"type": "AxisCar"}]}]})");
    step(1);
    run("teleport /Car 10 2 -30 90");
    const Transform& t = at("/Car")->transform();
    EXPECT_NEAR(glm::length(t.position() - Vec3(10, 2, -30)), 0, 1e-4);
    // A yaw of 90 turns forward from +z to +x.
    EXPECT_NEAR(t.forward().x, 1, 1e-4);
    run("teleport /Car 1 2 3");
    EXPECT_NEAR(t.forward().x, 1, 1e-4); // no yaw: the heading stays
    EXPECT_NEAR(glm::length(t.position() - Vec3(1, 2, 3)), 0, 1e-4);

    struct Bad {
        const char* line;
        const char* says;
    };
    for (const Bad& b : {Bad{"teleport /Car 1 2", "takes 4 to 5"}, Bad{"teleport /Car 1 two 3", "not \"two\""},
                         Bad{"autopilot maybe", "on, off or to X Z"}, Bad{"autopilot to 3", "X Z"},
                         Bad{"autopilot on now", "takes nothing more"}}) {
        // These are refused on reading, before any runner exists.
        const auto parsed = parseScript(std::string(b.line) + "\n", "bad.txt");
        EXPECT_NE(parsed.error.find(b.says), std::string::npos) << b.line << ": " << parsed.error;
        EXPECT_NE(parsed.error.find("bad.txt:1:"), std::string::npos);
    }
    // The line is well formed, so it parses; that the object does not exist comes out when the
    // command runs.
    auto parsed = parseScript("teleport /Nobody 1 2 3\n", "t.txt");
    ScriptRunner runner(std::move(parsed.commands), "t.txt", nullptr);
    EXPECT_EQ(runner.beforeFrame(), ScriptRunner::Status::Failed);
    EXPECT_NE(runner.failure().find("no object at /Nobody"), std::string::npos);
}

TEST_F(AutopilotTest, TeleportStopsAPhysicsBodyWhereItIsPut) {
    // A box sliding fast over a floor, spinning: after the teleport it stands still at the
    // new place, and the simulation does not pull it back.
    loadSceneText(R"({"objects": [
        {"name": "Floor", "components": [{"type": "BoxCollider", "size": [400, 1, 400], "center": [0, -0.5, 0]}]},
        {"name": "Box", "position": [0, 0.5, 0], "components": [{"type": "Rigidbody", "mass": 100},
          {"type": "BoxCollider", "size": [1, 1, 1]}]}]})");
    step(2);
    auto* body = at("/Box")->getComponent<Rigidbody>();
    body->setVelocity({15, 0, 0});
    body->setAngularVelocity({0, 3, 0});
    step(10);
    // The box must still be moving fast here, or the stop checked below would prove nothing.
    ASSERT_GT(glm::length(body->velocity()), 5.0f);
    run("teleport /Box 50 0.5 -40 90");
    // Read with no step in between: the teleport itself has to clear both velocities and move the
    // body.
    EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-4);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-4);
    EXPECT_NEAR(glm::length(body->position() - Vec3(50, 0.5f, -40)), 0, 1e-3);
    step(30);
    const Vec3 p = at("/Box")->transform().position();
    EXPECT_NEAR(glm::length(Vec2(p.x - 50, p.z + 40)), 0, 0.05f) << p.x << ", " << p.z;
    EXPECT_NEAR(at("/Box")->transform().forward().x, 1, 1e-3);
}

TEST_F(AutopilotTest, SpeedFromMotionTakesAJumpForATeleportNotForSpeed) {
    // Turned by 90 so that its heading is +x, the axis the moves below are made along.
    loadSceneText(R"({"objects": [{"name": "Car", "tag": "car", "rotation": [0, 90, 0]}]})");
    Transform& t = at("/Car")->transform();
    MotionSpeed m;
    EXPECT_EQ(m.sample(t, 0.02f), 0); // the first sample
    struct Move {
        float dx;
        float speed;
    };
    // Along its heading (+x) at 25 m/s, backwards at 5, then 200 m in one step, then on again.
    for (const Move mv : {Move{0.5f, 25}, Move{-0.1f, -5}, Move{200, 0}, Move{0.5f, 25}}) {
        t.setPosition(t.position() + Vec3(mv.dx, 0, 0));
        // The speed is the move over the time, signed by the heading: 0.5 / 0.02 = 25 and -0.1 /
        // 0.02 = -5. The 200 m would be 10000 m/s and reads as 0. The last row shows that the next
        // sample measures from the place jumped to.
        EXPECT_NEAR(m.sample(t, 0.02f), mv.speed, 1e-3) << mv.dx;
    }
}

} // namespace
} // namespace citydrive::test
