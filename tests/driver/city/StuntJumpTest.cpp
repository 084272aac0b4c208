// The stunt park's table-top jump, driven at city speeds: the car flies off the kicker, lands on
// the table or the landing slope (never against a face), stays upright and rolls on; the jump
// counter on the car counts the time in the air.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "driver/Teleport.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "game/progress/GroundJumpPoints.h"
#include "game/vehicles/CarSittingSystem.h"
#include "packages/car/VehicleController.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

// The park's centre and the jump along +z from it (tools/scenes/city/world.py).
constexpr float kParkX = 150, kParkZ = 150;
// The run-up strip's south end (the block south of the park, across the road).
constexpr float kRunUpStart = 12;
constexpr float kKickerFoot = kParkZ - 40, kKickerTop = kParkZ - 14, kTableEnd = kParkZ - 6, kLandingFoot = kParkZ + 36;

struct Flight {
    int airFrames = 0;     // the longest time off the ground, by the jump counter
    float landedAt = 0;    // z where it came down from that flight
    float slowest = 1e9f;  // the lowest speed between take-off and 1 s after the landing
    float speedOff = 0;    // speed at the kicker's top
    float speedAtFoot = 0; // speed reaching the kicker
    bool upright = false;  // 2 s after the landing
    bool labelShown = false;
    int money = 0; // from the coins on the way
};

class StuntJumpTest : public WorldTest {
protected:
    // From the run-up strip's south end at `kmh` (0: from a standstill, the throttle down).
    static Flight jumpAt(float kmh) {
        Prefs::setInt("Mode", 3);
        Prefs::setInt("ToatlMoney", 0);
        loadScene("City");
        // The City starts on foot: the hero gets into the car, as its sit button does.
        at("/Vehicles")->getComponent<CarSittingSystem>()->SitButton();
        GameObject* car = at("/PlayerCar");
        teleportObject(*car, {kParkX, 0.6f, kRunUpStart}, 0.0f);
        step(30); // settle on the wheels
        auto* body = car->getComponent<Rigidbody>();
        auto* vc = car->getComponent<VehicleController>();
        auto* counter = at("/PlayerCar/GroundSensor")->getComponent<GroundJumpPoints>();
        body->setVelocity(Vec3(0, 0, kmh / 3.6f));
        const float target = kmh > 0 ? kmh : 1000; // from a standstill: as fast as it goes
        // Throttle to hold the speed up to the kicker, then let it fly.
        Flight r;
        bool flying = false, landed = false;
        int afterLanding = 0;
        for (int frame = 0; frame < 60 * 15; ++frame) {
            const float z = car->transform().position().z;
            // The player's foot stays down up the kicker.
            if (z < kKickerTop && (z > kKickerFoot || vc->speedKmh() < target))
                Input::setAxisOverride("Vertical", 1);
            else
                Input::clearAxisOverride("Vertical");
            step(1);
            if (std::getenv("JUMP_TRACE") && frame % 5 == 0)
                std::printf("  f%d z %.1f y %.2f v %.1f pitch-up %.2f gear %d air %d\n", frame, z - kParkZ,
                            car->transform().position().y, vc->speedKmh(), car->transform().forward().y,
                            vc->currentGear(), counter->point);
            if (z > kKickerFoot && z < kKickerTop && !flying) r.speedOff = vc->speedKmh();
            if (z < kKickerFoot) r.speedAtFoot = vc->speedKmh();
            if (counter->point > 5) flying = true;
            if (flying && !landed) {
                r.airFrames = std::max(r.airFrames, counter->point);
                if (counter->ground) {
                    landed = true;
                    r.landedAt = car->transform().position().z;
                }
            }
            if (flying) r.slowest = std::min(r.slowest, vc->speedKmh());
            r.labelShown = r.labelShown || at("/Canvas/GamePlay/JumpLabel")->activeSelf();
            if (landed && ++afterLanding == 120) {
                r.upright = car->transform().up().y > 0.9f;
                break;
            }
        }
        Input::clearAxisOverride("Vertical");
        r.money = Prefs::getInt("ToatlMoney", 0);
        std::printf(
            "jump at %.0f km/h: off the kicker at %.1f km/h, %d frames in the air, down at z %.1f "
            "(table ends %.0f, landing foot %.0f), slowest %.1f km/h, upright %d, coins %d, %.1f km/h at the foot\n",
            kmh, r.speedOff, r.airFrames, r.landedAt - kParkZ, kTableEnd - kParkZ, kLandingFoot - kParkZ, r.slowest,
            r.upright, r.money, r.speedAtFoot);
        return r;
    }
};

TEST_F(StuntJumpTest, AtCitySpeedsTheCarLandsOnTheTableOrTheSlopeAndDrivesOn) {
    for (const float kmh : {50.0f, 65.0f, 80.0f}) {
        SCOPED_TRACE(kmh);
        const Flight r = jumpAt(kmh);
        EXPECT_GT(r.airFrames, 20) << "it flew";
        EXPECT_GT(r.landedAt, kKickerTop) << "beyond the kicker";
        EXPECT_LT(r.landedAt, kLandingFoot + 3) << "on the table or the slope, not past it";
        EXPECT_TRUE(r.upright);
        // Meeting a face would stop it dead; a landing keeps most of the speed.
        EXPECT_GT(r.slowest, kmh * 0.5f);
        // The run-up's five coins (5 each) and at least one of the arc's (20 each).
        EXPECT_GE(r.money, 25 + 20);
        if (kmh == 65.0f) {
            EXPECT_EQ(r.money, 25 + 4 * 20) << "the arc is laid along a 65 km/h flight";
        }
    }
}

// With the throttle held up the kicker, climbing its 3.5 m costs a car a few km/h at most. A
// kicker that bends too sharply for a fast car presses it into its springs until they bottom
// out and its body drags on the curve: it leaves the lip much slower, or scrapes to a crawl and
// rolls off instead of flying.
constexpr float kKeptOffTheLip = 0.9f;

TEST_F(StuntJumpTest, AtEverySpeedUpToTheFullRunUpTheCarLeavesTheLipFastAndLandsUpright) {
    for (const float kmh : {50.0f, 65.0f, 80.0f, 90.0f, 95.0f}) {
        SCOPED_TRACE(kmh);
        const Flight r = jumpAt(kmh);
        EXPECT_GE(r.speedAtFoot, kmh - 5) << "it arrived at about the speed asked for";
        EXPECT_GE(r.speedOff, kKeptOffTheLip * r.speedAtFoot) << "it kept its speed up the kicker";
        EXPECT_GT(r.airFrames, 20) << "it flew";
        EXPECT_GT(r.landedAt, kKickerTop) << "beyond the kicker";
        EXPECT_LT(r.landedAt, kLandingFoot + 3) << "on the table or the slope, not past it";
        EXPECT_TRUE(r.upright);
    }
}

TEST_F(StuntJumpTest, FromAStandstillTheRunUpGivesCitySpeedAtTheKicker) {
    const Flight r = jumpAt(0);
    EXPECT_GE(r.speedAtFoot, 50.0f);
    EXPECT_GE(r.speedOff, kKeptOffTheLip * r.speedAtFoot) << "it kept its speed up the kicker";
    EXPECT_GT(r.airFrames, 20);
    EXPECT_LT(r.landedAt, kLandingFoot + 3);
    EXPECT_TRUE(r.upright);
}

TEST_F(StuntJumpTest, AFastJumpShowsTheJumpLabel) {
    const Flight r = jumpAt(80);
    EXPECT_GE(r.airFrames, GroundJumpPoints::kLabelFrames);
    EXPECT_TRUE(r.labelShown);
}

} // namespace
} // namespace citydrive::test
