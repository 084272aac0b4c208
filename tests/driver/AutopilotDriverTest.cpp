#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "driver/AutopilotDriver.h"
#include "game/city/RoadNetwork.h"

namespace citydrive {
namespace {

// A car as a kinematic bicycle: full lock 30 degrees, steering that moves at 120 degrees a
// second, 3.5 m/s^2 of throttle, 8 m/s^2 of brake, rolling drag.
struct ToyCar {
    Vec3 position{0, 0, 0};
    float yaw = 0;   // radians, 0 facing +Z, positive turning right (towards +X)
    float speed = 0; // m/s along forward
    float steerAngle = 0;

    Vec3 forward() const { return {std::sin(yaw), 0, std::cos(yaw)}; }
    Vec3 right() const { return {std::cos(yaw), 0, -std::sin(yaw)}; }

    void step(const DriveCommand& c, float dt) {
        const float lock = 30 * 3.14159265f / 180;
        const float want = c.steer * lock;
        const float rate = 120 * 3.14159265f / 180 * dt;
        steerAngle += std::clamp(want - steerAngle, -rate, rate);
        float accel = c.throttle * 3.5f - 0.02f * speed;
        if (c.brake > 0) accel -= (speed > 0 ? 8 : -8) * c.brake;
        if (c.reverse > 0) accel -= 3 * c.reverse;
        if (c.handbrake > 0 && std::fabs(speed) < 1) speed = 0;
        const float before = speed;
        speed += accel * dt;
        if (c.brake > 0 && before * speed < 0) speed = 0; // brakes stop, they do not reverse
        yaw += speed / 2.6f * std::tan(steerAngle) * dt;
        position += forward() * speed * dt;
    }
};

// Roads: an L with a spur, 12 m wide.
//   (0,200) ---- (150,200)
//      |
//   (0,0) ---- (150,0)
RoadNetwork fixtureRoads() {
    RoadNetwork n;
    EXPECT_EQ(n.build({{0, 0, 0}, {150, 0, 0}, {0, 0, 200}, {150, 0, 200}}, {{0, 1}, {0, 2}, {2, 3}}), "");
    return n;
}

TEST(AutopilotDriverTest, DrivesAlongTheRoadsToTheTargetAndStops) {
    const RoadNetwork roads = fixtureRoads();
    ToyCar car;
    car.position = {120, 0, 0};
    car.yaw = -3.14159265f / 2; // facing west, towards the corner
    const Vec3 target{130, 0, 200};
    const Vec3 heading = car.forward();
    AutopilotDriver driver;
    driver.setRoute(roads.route(car.position, target, &heading), 0);

    float maxSpeed = 0, maxOff = 0, cornerSpeed = 1e9f;
    bool arrived = false;
    float t = 0;
    for (; t < 90 && !arrived; t += 0.02f) {
        const DriveCommand c = driver.update(car.position, car.forward(), car.right(), car.speed, 0.02f);
        arrived = c.arrived && std::fabs(car.speed) < 0.3f;
        car.step(c, 0.02f);
        maxSpeed = std::max(maxSpeed, car.speed);
        maxOff = std::max(maxOff, roads.nearest(car.position).distance);
        if (glm::length(car.position - Vec3(0, 0, 200)) < 10) cornerSpeed = std::min(cornerSpeed, car.speed);
    }
    EXPECT_TRUE(arrived) << "still " << glm::length(car.position - target) << " m away after " << t << " s";
    EXPECT_LT(glm::length(car.position - target), 4.0f);
    EXPECT_LE(maxSpeed * 3.6f, 70.5f);
    EXPECT_GT(maxSpeed * 3.6f, 60.0f);  // it does get going on the 200 m straight
    EXPECT_LT(maxOff, 5.0f);            // never off the 12 m road
    EXPECT_LT(cornerSpeed * 3.6f, 30.0f); // slowed for the right-angle turn...
    EXPECT_GT(cornerSpeed, 2.0f);         // ...without stopping
}

TEST(AutopilotDriverTest, BacksUpWhenStuckAndHoldsStillWithoutARoute) {
    AutopilotDriver driver;
    driver.setRoute({{0, 0, 0}, {0, 0, 100}}, 0);
    // Against a wall: full throttle, no motion, for longer than the stuck time.
    DriveCommand c;
    bool reversed = false;
    for (float t = 0; t < 4; t += 0.02f) {
        c = driver.update({0, 0, 5}, {0, 0, 1}, {1, 0, 0}, 0, 0.02f);
        reversed = reversed || c.reverse > 0;
    }
    EXPECT_TRUE(reversed);

    AutopilotDriver idle;
    const DriveCommand hold = idle.update({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, 0.02f);
    EXPECT_EQ(hold.throttle, 0);
    EXPECT_EQ(hold.handbrake, 1); // braking at a standstill would back the car up
    EXPECT_EQ(hold.vertical(), 0);
}

TEST(AutopilotDriverTest, AfterBackingUpItGoesRoundBesideTheRouteOnTheChosenSide) {
    struct Case {
        const char* name;
        float side;         // given with detourTo after getting stuck; 0: none given
        float expectDetour; // metres beside the route, positive right
    };
    // Stuck with the route straight ahead (no steering): left unless told otherwise.
    for (const Case c : {Case{"own choice", 0, -5}, Case{"told right", 1, 5}, Case{"told left", -1, -5}}) {
        SCOPED_TRACE(c.name);
        AutopilotDriver driver;
        driver.setRoute({{0, 0, 0}, {0, 0, 200}}, 0);
        int stuck = 0;
        DriveCommand cmd;
        for (float t = 0; t < 2.6f; t += 0.02f) {
            cmd = driver.update({0, 0, 5}, {0, 0, 1}, {1, 0, 0}, 0, 0.02f);
            if (driver.gotStuck()) {
                ++stuck;
                driver.detourTo(c.side);
            }
        }
        ASSERT_EQ(stuck, 1);
        EXPECT_EQ(driver.detour(), c.expectDetour);
        // Backing up, the wheels turn away from the side, so the nose swings towards it.
        cmd = driver.update({0, 0, 5}, {0, 0, 1}, {1, 0, 0}, 0, 0.02f);
        EXPECT_GT(cmd.reverse, 0);
        EXPECT_LT(cmd.steer * c.expectDetour, 0);

        // Back on the way: the aim is beside the route, so the car gets out to that side...
        ToyCar car;
        car.position = {0, 0, 5};
        float out = 0; // furthest beside the route on the detour's side
        for (int i = 0; i < 400; ++i) {
            car.step(driver.update(car.position, car.forward(), car.right(), car.speed, 0.02f), 0.02f);
            out = std::max(out, car.position.x * (c.expectDetour > 0 ? 1.0f : -1.0f));
        }
        EXPECT_GT(out, 4.0f);
        // ...until 20 m of the route are behind, then it is back on the line.
        for (int i = 0; i < 1000; ++i) car.step(driver.update(car.position, car.forward(), car.right(), car.speed, 0.02f), 0.02f);
        EXPECT_EQ(driver.detour(), 0);
        EXPECT_LT(std::fabs(car.position.x), 1.0f) << car.position.z;
    }
}

} // namespace
} // namespace citydrive
