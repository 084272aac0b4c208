// The autopilot taking over the real car in awkward places of the real city: on the pavement
// with the nose at a building, across the road at the kerb, facing away from the target. It
// gets back onto the roads and to the point without help.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "driver/Autopilot.h"
#include "driver/script/Script.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/vehicles/CarSittingSystem.h"
#include "packages/car/VehicleController.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

struct Start {
    const char* name;
    Vec3 at;
    float yaw;
    Vec2 target; // x, z on a road
};

// The block north-east of the home crossing: its pavement runs from z = -194 north, with a
// 30 m building whose south face is at z = -186 (x -244 to -214).
const Start kStarts[] = {
    {"NoseAtABuildingOnThePavement", {-229, 0.9f, -189.5f}, 0, {-150, -200}},
    {"BackToABuildingOnThePavement", {-229, 0.9f, -188.5f}, 180, {-150, -200}},
    {"NoseAtTheKerb", {-229, 0.6f, -197}, 0, {-150, -200}},
    {"FacingAwayFromTheTarget", {-229, 0.6f, -197}, 20, {-300, -200}},
    {"NoseAtABuildingTargetBehind", {-229, 0.9f, -189.5f}, 0, {-300, -200}},
};

// Test listings (and so ctest's test names) show the start's name instead of its bytes.
void PrintTo(const Start& s, std::ostream* os) { *os << s.name; }

class CityAutopilotTest : public WorldTest, public ::testing::WithParamInterface<Start> {
protected:
    static void run(const std::string& line) {
        auto parsed = parseScript(line + "\n", "t.txt");
        ASSERT_EQ(parsed.error, "");
        ScriptRunner runner(std::move(parsed.commands), "t.txt", nullptr);
        ASSERT_NE(runner.beforeFrame(), ScriptRunner::Status::Failed) << runner.failure();
    }
};

TEST_P(CityAutopilotTest, GetsBackOntoTheRoadsAndToThePoint) {
    const Start& s = GetParam();
    loadScene("City");
    // The City starts on foot: the hero gets into the car, as its sit button does.
    at("/Vehicles")->getComponent<CarSittingSystem>()->SitButton();
    step(10);
    char line[160];
    std::snprintf(line, sizeof line, "teleport /PlayerCar %g %g %g %g", s.at.x, s.at.y, s.at.z, s.yaw);
    run(line);
    step(30);
    std::snprintf(line, sizeof line, "autopilot to %g %g", s.target.x, s.target.y);
    run(line);
    GameObject* car = World::findWithTag("car");
    ASSERT_NE(car, nullptr);
    auto* vc = car->getComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    float minUp = 1;
    bool stopped = false;
    double seconds = 0;
    for (int frame = 0; frame < 60 * 40 && !stopped; ++frame) {
        step(1);
        seconds += kFrame;
        minUp = std::min(minUp, car->transform().up().y);
        stopped = at("/Autopilot")->getComponent<Autopilot>()->arrived() && std::fabs(vc->speedKmh()) < 1;
    }
    const Vec3 p = car->transform().position();
    EXPECT_TRUE(stopped) << "still going after 40 s, at " << p.x << ", " << p.z;
    EXPECT_LT(glm::length(Vec2(p.x, p.z) - s.target), 4.0f) << p.x << ", " << p.z;
    EXPECT_GT(minUp, 0.9f);
    std::printf("%s: there in %.1f s\n", s.name, seconds);
}

INSTANTIATE_TEST_SUITE_P(Starts, CityAutopilotTest, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace citydrive::test
