// Whatever the player moves that leaves the world in play (here: taken off the map, where there
// is no ground, or flung past the world's side) is brought back onto the road nearest where it
// left, facing along it and at rest, and the player goes on moving it: the hero and the dog
// stand beside the road, a ridden bike stands on its wheels with its rider posed, the car on
// its wheels on the road. Anything else is put back where it first was, at rest, instead of
// falling for ever.
#include "driver/Teleport.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/WorldBounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/ads/AdMobManager.h"
#include "game/characters/ThirdPersonUserControl.h"
#include "game/city/RoadGraph.h"
#include "game/riding/RagdollManager.h"
#include "game/vehicles/CarSittingSystem.h"
#include "game/vehicles/PlayerMover.h"
#include "packages/bike/BikeController.h"
#include "support/TestWorld.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace citydrive;
using namespace citydrive::test;

namespace {

using WorldRecovery = WorldTest;
// The fixture's scene helpers, for the table's steps.
struct City : WorldTest {
    using WorldTest::at;
    using WorldTest::shown;
    using WorldTest::step;
};

CarSittingSystem& sitting() { return *City::at("/Vehicles")->getComponent<CarSittingSystem>(); }

// Past the city's west edge, where nothing holds it up: it falls below the world.
constexpr float kOffTheMapX = -1500;
// Just inside the world's east side, flung out of it.
constexpr float kBesideTheSideX = WorldBounds::kHorizontalLimit - 10;

enum class Leaves { Falling, FlungOut };
enum class Stands { BesideTheRoad, OnTheRoad };

struct Case {
    const char* who;
    std::function<void()> take; // how the player comes to move it
    const char* path;           // what the player moves then
    const char* camera;         // its camera, shown before and after
    Leaves leaves;
    Stands stands;
    std::function<void()> stillControlled;
};

void onFoot() {}
void asTheDog() {
    AdMobManager::dogController = true;
    City::step(2);
}
void onTheMotorbike() {
    AdMobManager::bikeController = true;
    City::step(2);
}
void onTheBicycle() {
    sitting().SitBiCycleButton();
    City::step(2);
}
// Crashed as it goes: its rider a ragdoll, falling with it.
void crashed(const char* bike) {
    City::at(bike)->getComponent<BikeController>()->crashed = true;
    City::step(5);
    ASSERT_TRUE(City::at(std::string(bike) + "/Rider")->getComponent<RagdollManager>()->ragdoll());
}
void onTheCrashedMotorbike() {
    onTheMotorbike();
    crashed("/Motorbike");
}
void onTheCrashedBicycle() {
    onTheBicycle();
    crashed("/Bicycle");
}
void inTheCar() {
    sitting().SitButton();
    City::step(2);
}

void heroControlled() {
    EXPECT_TRUE(sitting().onFoot());
    EXPECT_TRUE(City::at("/ThirdPersonControllerOwn")->getComponent<ThirdPersonUserControl>()->enabled());
}
void dogControlled() {
    EXPECT_TRUE(City::at("/ThirdPersonControllerDog")->getComponent<ThirdPersonUserControl>()->enabled());
    EXPECT_FALSE(City::at("/ThirdPersonControllerOwn")->getComponent<ThirdPersonUserControl>()->enabled());
}
void riddenPosed(const std::string& bike, bool motorbike) {
    EXPECT_EQ(sitting().onMotorbike(), motorbike);
    EXPECT_EQ(sitting().onBicycle(), !motorbike);
    EXPECT_FALSE(City::shown("/ThirdPersonControllerOwn")) << "the hero is still on it";
    EXPECT_TRUE(City::shown(bike + "/Rider"));
    EXPECT_FALSE(City::at(bike)->getComponent<BikeController>()->crashed);
    const auto* rider = City::at(bike + "/Rider")->getComponent<RagdollManager>();
    ASSERT_NE(rider, nullptr);
    EXPECT_FALSE(rider->ragdoll()) << "posed, not crashed";
}
void carDriven() { EXPECT_TRUE(sitting().inCar()); }

TEST_F(WorldRecovery, WhateverThePlayerMovesThatLeavesTheWorldIsPutBackOnTheNearestRoad) {
    const Case cases[] = {
        {"the hero", onFoot, "/ThirdPersonControllerOwn", "/PlayerCamera", Leaves::Falling, Stands::BesideTheRoad,
         heroControlled},
        {"the hero flung out", onFoot, "/ThirdPersonControllerOwn", "/PlayerCamera", Leaves::FlungOut,
         Stands::BesideTheRoad, heroControlled},
        {"the dog", asTheDog, "/ThirdPersonControllerDog", "/DogCamera", Leaves::Falling, Stands::BesideTheRoad,
         dogControlled},
        {"the motorbike, crashed", onTheCrashedMotorbike, "/Motorbike", "/MotorbikeCamera", Leaves::Falling,
         Stands::OnTheRoad, [] { riddenPosed("/Motorbike", true); }},
        {"the motorbike flung out", onTheMotorbike, "/Motorbike", "/MotorbikeCamera", Leaves::FlungOut,
         Stands::OnTheRoad, [] { riddenPosed("/Motorbike", true); }},
        {"the bicycle", onTheBicycle, "/Bicycle", "/BicycleCamera", Leaves::Falling, Stands::OnTheRoad,
         [] { riddenPosed("/Bicycle", false); }},
        {"the bicycle, crashed", onTheCrashedBicycle, "/Bicycle", "/BicycleCamera", Leaves::Falling, Stands::OnTheRoad,
         [] { riddenPosed("/Bicycle", false); }},
        {"the car", inTheCar, "/PlayerCar", "/MainCamera", Leaves::Falling, Stands::OnTheRoad, carDriven},
        {"the car flung out", inTheCar, "/PlayerCar", "/MainCamera", Leaves::FlungOut, Stands::OnTheRoad, carDriven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        loadScene("City");
        step(30);
        c.take();
        GameObject* object = at(c.path);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(movedByPlayer(), &object->transform()) << "not what the player moves";
        ASSERT_TRUE(City::shown(c.camera));
        const RoadNetwork* roads = RoadGraph::active();
        ASSERT_NE(roads, nullptr);
        auto* body = object->getComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        Log::clear();
        Vec3 leaves{kOffTheMapX, 5, 40};
        if (c.leaves == Leaves::FlungOut) {
            leaves = Vec3(kBesideTheSideX, 30, 40);
            teleportObject(*object, leaves, 90);
            body->setVelocity(Vec3(100, 0, 0)); // out of the world within a few steps
        } else {
            teleportObject(*object, leaves, 90);
        }
        const RoadPlace nearest = roads->nearest(leaves);
        stepSeconds(10); // 200 m of fall take about 6.4 s
        EXPECT_GE(Log::count("left the world"), 1u);
        EXPECT_EQ(Log::count("put back on the road"), 1u);

        const Transform& t = object->transform();
        const Vec3 p = t.position();
        const RoadPlace onRoad = roads->nearest(p);
        if (c.stands == Stands::OnTheRoad) {
            EXPECT_LT(onRoad.distance, 1.0f) << "on the road";
        } else {
            EXPECT_GT(onRoad.distance, 6.0f) << "beside the road, not among the traffic";
            EXPECT_LT(onRoad.distance, 9.0f) << "beside the road";
        }
        EXPECT_LT(glm::length(onRoad.point - nearest.point), 1.5f) << "the road nearest where it left";
        EXPECT_GT(p.y, -0.5f);
        EXPECT_LT(p.y, 1.5f) << "resting on the ground, not falling again";
        EXPECT_GT(t.up().y, 0.9f) << "upright";
        const RoadEdge& edge = roads->edges()[static_cast<std::size_t>(onRoad.edge)];
        const Vec3 along = glm::normalize(roads->nodes()[edge.to] - roads->nodes()[edge.from]);
        EXPECT_GT(std::fabs(glm::dot(t.forward(), along)), 0.9f) << "facing along the road";
        EXPECT_LT(glm::length(body->velocity()), 0.5f) << "at rest";

        // Still the player's to move, with its camera on it.
        EXPECT_EQ(movedByPlayer(), &t);
        EXPECT_TRUE(City::shown(c.camera));
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_LT(glm::length(camera->transform().position() - p), 15.0f) << "the camera is on it";
        c.stillControlled();
        AdMobManager::bikeController = false;
        AdMobManager::dogController = false;
    }
}

TEST_F(WorldRecovery, AHeroWhosePavementIsTakenStandsAcrossTheRoadElseOnIt) {
    const Vec3 leaves{kOffTheMapX, 5, 40};
    for (const int blocked : {1, 2}) {
        SCOPED_TRACE(blocked == 1 ? "his side taken" : "both sides taken");
        loadScene("City");
        step(30);
        const RoadNetwork* roads = RoadGraph::active();
        ASSERT_NE(roads, nullptr);
        const RoadPlace road = roads->nearest(leaves);
        ASSERT_GE(road.edge, 0);
        const RoadEdge& edge = roads->edges()[static_cast<std::size_t>(road.edge)];
        const Vec3 along = glm::normalize(roads->nodes()[edge.to] - roads->nodes()[edge.from]);
        // His right-hand side facing along the road, then the other.
        const Vec3 right(along.z, 0, -along.x);
        // On his side something low he is not to be put on top of (a bench, a parked car), on
        // the other a pillar.
        for (int k = 0; k < blocked; ++k) {
            GameObject* block = World::createObject("Block");
            const float height = k == 0 ? 1.0f : 8.0f;
            block->transform().setPosition(road.point + right * (k == 0 ? 7.5f : -7.5f) +
                                           Vec3(0, height / 2 - (k == 0 ? 0.0f : 1.0f), 0));
            block->addComponent<BoxCollider>()->size = Vec3(2, height, 2);
        }
        step(1);
        GameObject* hero = at("/ThirdPersonControllerOwn");
        teleportObject(*hero, leaves, -90);
        stepSeconds(10);
        ASSERT_EQ(Log::count("put back on the road"), 1u);
        const Vec3 p = hero->transform().position();
        const float side = glm::dot(p - road.point, right);
        if (blocked == 1) {
            EXPECT_LT(side, -6.0f) << "on the pavement across the road";
        } else {
            EXPECT_LT(roads->nearest(p).distance, 1.0f) << "on the road";
        }
        EXPECT_LT(glm::length(hero->getComponent<Rigidbody>()->velocity()), 0.5f) << "at rest";
        Log::clear();
    }
}

TEST_F(WorldRecovery, AnythingElseThatLeavesTheWorldIsBackWhereItFirstWasAtRest) {
    // A crate the hero can push about, and the car while the hero is on foot: neither is what
    // the player moves.
    for (const char* path : {"/Crate1", "/PlayerCar"}) {
        SCOPED_TRACE(path);
        loadScene("City");
        step(30);
        GameObject* object = at(path);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(movedByPlayer(), &object->transform());
        const Vec3 first = object->transform().position();
        Log::clear();
        teleportObject(*object, Vec3(kOffTheMapX, 5, 40), 90);
        stepSeconds(10);
        EXPECT_EQ(Log::count("left the world"), 1u);
        EXPECT_EQ(Log::count("put back on the road"), 0u);
        EXPECT_LT(glm::length(object->transform().position() - first), 0.5f) << "where it first was";
        EXPECT_LT(glm::length(object->getComponent<Rigidbody>()->velocity()), 0.5f) << "at rest";
        EXPECT_EQ(movedByPlayer(), &at("/ThirdPersonControllerOwn")->transform()) << "the hero still the player's";
    }
}

} // namespace
