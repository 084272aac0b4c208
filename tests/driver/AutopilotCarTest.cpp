// The autopilot and the teleport with the car package's real car (its template: rigid body,
// four wheel colliders, standard input) on small fixture roads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "driver/Autopilot.h"
#include "driver/script/Script.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Text.h"
#include "game/city/RoadGraph.h"
#include "packages/car/VehicleController.h"
#include "packages/car/VehicleStandardInput.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

// A flat ground, and its roads an L: (0,0) -> (0,200) -> (150,200).
const char* kGround = R"(
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [800, 2, 800], "center": [0, -1, 0]}]})";

class AutopilotCarTest : public WorldTest {
protected:
    void TearDown() override {
        Input::reset();
        WorldTest::TearDown();
    }
    static void load(const std::string& extra = "") {
        ASSERT_EQ(RoadGraph::provide("Fixture", {{0, 0, 0}, {0, 0, 200}, {150, 0, 200}}, {{0, 1}, {1, 2}}), "");
        loadSceneText(std::string(R"({"objects": [)") + kGround + extra +
                      R"(, {"template": "Car", "name": "PlayerCar", "position": [0, 0.6, 5]}]})");
        // The player sits in this car: its input gate is open.
        VehicleStandardInput::carDrive = true;
        step(30); // settles on its wheels
    }
    static void run(const std::string& line) {
        auto parsed = parseScript(line + "\n", "t.txt");
        ASSERT_EQ(parsed.error, "");
        ScriptRunner runner(std::move(parsed.commands), "t.txt", nullptr);
        ASSERT_NE(runner.beforeFrame(), ScriptRunner::Status::Failed) << runner.failure();
    }
    static VehicleController& car() { return *at("/PlayerCar")->getComponent<VehicleController>(); }
    static Autopilot* autopilot() {
        GameObject* g = at("/Autopilot");
        return g ? g->getComponent<Autopilot>() : nullptr;
    }
};

TEST_F(AutopilotCarTest, DrivesTheCarRoundACornerToThePointAndStopsThere) {
    load();
    run("autopilot to 120 200");
    const RoadNetwork& roads = *RoadGraph::active();
    float maxKmh = 0, maxOff = 0, minUp = 1;
    bool stopped = false;
    for (int frame = 0; frame < 60 * 60 && !stopped; ++frame) {
        step(1);
        maxKmh = std::max(maxKmh, car().speedKmh());
        maxOff = std::max(maxOff, roads.nearest(car().transform().position()).distance);
        minUp = std::min(minUp, car().transform().up().y);
        stopped = autopilot()->arrived() && std::fabs(car().speedKmh()) < 1;
    }
    const Vec3 p = car().transform().position();
    ASSERT_TRUE(stopped) << "at " << p.x << ", " << p.z;
    EXPECT_LT(glm::length(Vec2(p.x - 120, p.z - 200)), 4.0f);
    EXPECT_LE(maxKmh, 70.0f);
    EXPECT_GT(maxKmh, 55.0f); // 200 m of straight is enough to reach the top speed
    EXPECT_LT(maxOff, 3.0f);  // the corner taken on a 12 m road
    EXPECT_GT(minUp, 0.95f);
    // It holds the car there.
    step(120);
    EXPECT_LT(glm::length(car().transform().position() - p), 0.3f);
}

TEST_F(AutopilotCarTest, DrivesTheCarOnlyThroughThePlayersInputAxes) {
    // With the car's input component off, nothing the autopilot does reaches the car: it
    // never writes the controller itself.
    load();
    auto* input = at("/PlayerCar")->getComponent<VehicleStandardInput>();
    ASSERT_NE(input, nullptr);
    input->setEnabled(false);
    const Vec3 start = car().transform().position();
    run("autopilot to 0 150");
    // Two seconds: pushing for 2.5 s without moving would count as stuck.
    step(60 * 2);
    EXPECT_GT(Input::getAxis("Vertical"), 0.5f); // it pushes the throttle axis, as a player would
    EXPECT_LT(glm::length(car().transform().position() - start), 0.3f);
    input->setEnabled(true);
    step(60 * 3);
    EXPECT_GT(car().transform().position().z - start.z, 10.0f);
}

TEST_F(AutopilotCarTest, AStuckCarBacksOffTheWallAndGoesRoundItOnTheClearSide) {
    // A wall across the road from x = -5 to 3, the car's nose against it, steering left
    // towards the road's centre line: the way on is past the wall's end on the right.
    load(R"(, {"name": "Wall", "position": [-1, 1, 9], "components": [{"type": "BoxCollider", "size": [8, 2, 1]}]})");
    run("teleport /PlayerCar 1 0.6 6.2 0");
    step(20);
    run("autopilot to 0 150");
    auto& t = car().transform();
    bool through = false, backing = false;
    int backUps = 0;
    float besideAt = -1e9f; // x where the car's centre passes the wall
    for (int frame = 0; frame < 60 * 40 && !through; ++frame) {
        step(1);
        const bool now = car().speedKmh() < -1;
        if (now && !backing) ++backUps;
        backing = now;
        through = t.position().z > 40;
        if (besideAt < -1e8f && t.position().z > 9) besideAt = t.position().x;
    }
    EXPECT_TRUE(through) << "stuck at " << t.position().x << ", " << t.position().z;
    // Once: it looked for the clear side instead of trying the blocked one first.
    EXPECT_EQ(backUps, 1);
    EXPECT_GT(besideAt, 3.9f); // passed the wall's end on the right, the car's half width clear
    EXPECT_GT(t.up().y, 0.9f);
    // Back on the road's line afterwards.
    for (int frame = 0; frame < 60 * 3; ++frame) step(1);
    EXPECT_LT(std::fabs(t.position().x), 1.5f);
}

TEST_F(AutopilotCarTest, ATeleportedCarArrivesStandingStillOnItsWheels) {
    load();
    Input::setAxisOverride("Vertical", 1);
    step(60 * 6);
    ASSERT_GT(car().speedKmh(), 40.0f);
    Input::clearAxisOverride("Vertical");
    // Onto the other road, turned to face east, mid-air a little above it.
    run("teleport /PlayerCar 60 0.8 200 90");
    auto& t = car().transform();
    EXPECT_NEAR(car().body()->velocity().x, 0, 1e-4);
    EXPECT_NEAR(glm::length(car().body()->velocity()), 0, 1e-4);
    step(90);
    const Vec3 p = t.position();
    // Standing where it was put: the wheels' spin from before does not drive it on.
    EXPECT_LT(glm::length(Vec2(p.x - 60, p.z - 200)), 0.3f) << p.x << ", " << p.z;
    EXPECT_LT(std::fabs(car().speedKmh()), 0.5f);
    EXPECT_NEAR(t.forward().x, 1, 0.01f);
    EXPECT_EQ(car().groundedWheelCount(), 4);
    EXPECT_GT(t.up().y, 0.99f);
    // And it drives off from there as from a standstill.
    Input::setAxisOverride("Vertical", 1);
    step(120);
    EXPECT_GT(t.position().x, 65.0f);
    EXPECT_LT(std::fabs(t.position().z - 200), 1.0f);
}

TEST_F(AutopilotCarTest, AfterATeleportTheAutopilotDrivesOnFromTheNewPlace) {
    load();
    run("autopilot to 120 200");
    step(60 * 4);
    ASSERT_GT(car().speedKmh(), 20.0f);
    // Put back near the start, facing away from the target: it turns round and gets there.
    run("teleport /PlayerCar 0 0.6 30 180");
    // It measures the car's speed from its motion: the jump is not taken for speed.
    step(2);
    EXPECT_LT(std::fabs(autopilot()->measuredSpeed()), 1.0f);
    bool stopped = false;
    for (int frame = 0; frame < 60 * 60 && !stopped; ++frame) {
        step(1);
        stopped = autopilot()->arrived() && std::fabs(car().speedKmh()) < 1;
    }
    const Vec3 p = car().transform().position();
    EXPECT_TRUE(stopped) << "at " << p.x << ", " << p.z;
    EXPECT_LT(glm::length(Vec2(p.x - 120, p.z - 200)), 4.0f);
}

TEST_F(AutopilotCarTest, TheSpeedShownRightAfterATeleportIsTheCarsNotTheJumps) {
    load(R"(, {"name": "Speed", "components": [{"type": "Text"}]},
              {"name": "Telemetry", "components": [{"type": "VehicleTelemetry", "target": "/PlayerCar#VehicleController"}]},
              {"name": "Screen", "components": [{"type": "GamePlayScreen", "speed": "/Speed#Text", "vt": "/Telemetry#VehicleTelemetry"}]})");
    const auto shown = [] { return at("/Speed")->getComponent<Text>()->text; };
    Input::setAxisOverride("Vertical", 1);
    step(60 * 3);
    Input::clearAxisOverride("Vertical");
    const int before = std::stoi(shown());
    ASSERT_GT(before, 15);
    EXPECT_NEAR(before, car().speedKmh(), 2.0f);
    // 200 m in one step would read as 36000 km/h; the car stands still where it was put.
    run("teleport /PlayerCar 150 0.6 200 90");
    step(2);
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_LT(std::stoi(shown()), 3) << "frame " << frame << ": " << shown();
        step(1);
    }
}

} // namespace
} // namespace citydrive::test
