// Crashing and getting back on: the crash controller's speed windows, crash contacts of the
// rider's parts and of the bike's crash tags (solid colliders only, never the own bike or the
// player), the ragdoll's switch and reset (the first body taking the bike's velocity once per
// crash, the rider back in his starting pose), and the recovery keys: F only when crashed,
// with or without a ragdoll, on the bike ridden now.
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/riding/CrashController.h"
#include "game/riding/KeyBoardShortCuts.h"
#include "game/riding/RagdollManager.h"
#include "game/riding/TriggerToCollider.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/IKChain.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace citydrive;
using namespace citydrive::test;

namespace {

class CrashTest : public WorldTest {
protected:
    void TearDown() override {
        Input::reset();
        WorldTest::TearDown();
    }
    static void press(KeyCode k) {
        Input::setKey(k, true);
        step(1);
        Input::setKey(k, false);
        step(1);
    }
    // The two ridden bikes on a wide ground, with the recovery keys on the motorbike.
    static void loadBikes() {
        loadSceneText(R"({"objects": [
          {"name": "Ground", "components": [{"type": "MeshCollider", "mesh": "plane", "size": [400, 1, 400]}]},
          {"template": "RidingMotorbike", "name": "Motorbike", "position": [0, 0.05, 0]},
          {"template": "RidingBicycle", "name": "Bicycle", "position": [6, 0.05, 0]},
          {"name": "Keys", "components": [{"type": "KeyBoardShortCuts", "currentBike": "/Motorbike"}]}
        ]})");
        step(60);
    }
    static BikeController& bikeAt(const std::string& path) { return *at(path)->getComponent<BikeController>(); }
};

// A floating body (no gravity) with a bike controller that is off, so only the test moves it.
TEST_F(CrashTest, ALossOfMoreThanFiveMetresASecondInOneWindowCrashesAndOthersDoNot) {
    struct Case {
        const char* name;
        float from;
        float to;    // speed set once the first sample is taken
        bool evenly; // brake from `from` to `to` evenly over 2 s instead
        bool crashes;
    } cases[] = {
        {"6 m/s lost at once", 20, 14, false, true},
        {"4 m/s lost at once", 20, 16, false, false},
        {"30 m/s to rest evenly over 2 s", 30, 0, true, false},
        {"speeding up by 20 m/s", 5, 25, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSceneText(R"({"objects": [{"name": "Bike", "components": [
          {"type": "Rigidbody", "mass": 100, "useGravity": false, "drag": 0, "angularDrag": 0},
          {"type": "BoxCollider", "size": [0.3, 0.3, 1]},
          {"type": "BikeController", "enabled": false},
          {"type": "CrashController"}]}]})");
        GameObject* g = at("/Bike");
        auto* rb = g->getComponent<Rigidbody>();
        auto* bike = g->getComponent<BikeController>();
        rb->setVelocity(Vec3(0, 0, c.from));
        step(1);
        if (!c.evenly) {
            rb->setVelocity(Vec3(0, 0, c.to));
            step(10);
        } else {
            for (int i = 0; i <= 120; ++i) {
                rb->setVelocity(Vec3(0, 0, c.from + (c.to - c.from) * static_cast<float>(i) / 120.0f));
                step(1);
                if (bike->crashed) break;
            }
        }
        EXPECT_EQ(bike->crashed, c.crashes);
    }
}

TEST_F(CrashTest, ARiderPartCrashesOnSolidSceneryButNotOnTriggersThePlayerOrItsOwnBike) {
    struct Case {
        const char* name;
        const char* other; // an object overlapping the rider's part
        bool crashes;
        bool turnsSolid; // with no ragdoll: solid for each touch of a solid collider
    } cases[] = {
        {"a wall",
         R"({"name": "Other", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]})",
         true, true},
        {"a coin",
         R"({"name": "Other", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}]})",
         false, false},
        {"the hero",
         R"({"name": "Other", "tag": "Player", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]})",
         false, true},
        {"its own bike's body", R"({"name": "Other", "position": [0, 0, 0]})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bike's own solid box reaches up to the rider's part.
        std::string scene = R"({"objects": [{"name": "Bike", "position": [0, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 1.4, 1]},
            {"type": "BikeController", "enabled": false}], "children": [
            {"name": "Part", "position": [0, 1.5, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
              {"type": "BoxCollider", "size": [0.3, 0.3, 0.3], "isTrigger": true}, {"type": "TriggerToCollider"}]}]},
          )" + std::string(c.other) +
                            "]}";
        loadSceneText(scene);
        // With no ragdoll on the rider the part turns solid for each touch.
        bool wasSolid = false;
        for (int i = 0; i < 6; ++i) {
            step(1);
            wasSolid = wasSolid || !at("/Bike/Part")->getComponent<BoxCollider>()->isTrigger;
        }
        EXPECT_EQ(at("/Bike")->getComponent<BikeController>()->crashed, c.crashes);
        EXPECT_EQ(wasSolid, c.turnsSolid);
    }
}

TEST_F(CrashTest, ACrashTagCrashesTheBikeOnlyThroughASolidCollider) {
    struct Case {
        const char* name;
        bool otherIsTrigger;
        const char* tag;
        bool crashes;
    } cases[] = {{"a solid pole tagged for crashes", false, "Pole", true},
                 {"a trigger (a checkpoint) with the same tag", true, "Pole", false},
                 {"a solid box with another tag", false, "Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bike's own trigger (its sit zone) overlaps the other object.
        loadSceneText(std::string(R"({"objects": [{"name": "Bike", "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.4, 0.4, 1]},
            {"type": "SphereCollider", "radius": 2, "isTrigger": true},
            {"type": "BikeController", "enabled": false}, {"type": "CrashController", "crashTag": ["Pole"]}]},
          {"name": "Other", "tag": ")") +
                      c.tag + R"(", "position": [0, 0, 1.5], "components": [
            {"type": "BoxCollider", "size": [0.3, 0.3, 0.3], "isTrigger": )" +
                      (c.otherIsTrigger ? "true" : "false") + R"(}]}]})");
        step(3);
        EXPECT_EQ(at("/Bike")->getComponent<BikeController>()->crashed, c.crashes);
    }
}

TEST_F(CrashTest, TheRagdollTakesOverOnACrashAndTheResetPutsTheRiderBackAsHeSat) {
    loadBikes();
    BikeController& bike = bikeAt("/Motorbike");
    auto* rider = at("/Motorbike/Rider")->getComponent<RagdollManager>();
    ASSERT_EQ(rider->rbs.size(), 10u);
    ASSERT_GE(rider->ikScripts.size(), 4u);
    auto* hips = at("/Motorbike/Rider/Hips");
    const Vec3 hipsAt = hips->transform().localPosition();
    for (const auto& r : rider->rbs) EXPECT_TRUE(r->isKinematic);
    for (const auto& c : rider->colliders) EXPECT_TRUE(c->isTrigger);

    for (int crash = 0; crash < 2; ++crash) {
        SCOPED_TRACE(crash == 0 ? "first crash" : "second crash");
        auto* rb = bike.getComponent<Rigidbody>();
        rb->setVelocity(Vec3(0, 0, 6));
        bike.crashed = true;
        step(1);
        EXPECT_TRUE(rider->ragdoll());
        for (const auto& r : rider->rbs) EXPECT_FALSE(r->isKinematic);
        for (const auto& c : rider->colliders) EXPECT_FALSE(c->isTrigger);
        for (const auto& ik : rider->ikScripts) EXPECT_TRUE(ik->crashed);
        // Only the first body was given the bike's velocity.
        EXPECT_GT(rider->rbs[0]->velocity().z, 3.0f);
        EXPECT_TRUE(rider->velocitySet);
        step(120);
        press(KeyCode::F);
        step(2);
        EXPECT_FALSE(bike.crashed);
        EXPECT_FALSE(rider->ragdoll());
        EXPECT_FALSE(rider->velocitySet) << "the next crash gives the first body the velocity again";
        for (const auto& r : rider->rbs) EXPECT_TRUE(r->isKinematic);
        for (const auto& c : rider->colliders) EXPECT_TRUE(c->isTrigger);
        for (const auto& ik : rider->ikScripts) EXPECT_FALSE(ik->crashed);
        EXPECT_LT(glm::length(hips->transform().localPosition() - hipsAt), 1e-3f) << "back on the seat";
        step(30);
    }
}

// A fallen rider lying still costs the physics nothing: on a thick ground, as the City's, he
// falls asleep within seconds, a ball dropped on him wakes him, and F puts him back on the bike
// from his sleep.
TEST_F(CrashTest, AFallenRiderFallsAsleepWithinSecondsAndAHitWakesHimAndFPutsHimBack) {
    loadSceneText(R"({"objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "size": [400, 4, 400], "center": [0, -2, 0]}]},
      {"template": "RidingMotorbike", "name": "Motorbike", "position": [0, 0.05, 0]},
      {"name": "Keys", "components": [{"type": "KeyBoardShortCuts", "currentBike": "/Motorbike"}]}
    ]})");
    step(60);
    BikeController& bike = bikeAt("/Motorbike");
    auto* rider = at("/Motorbike/Rider")->getComponent<RagdollManager>();
    const int parts = static_cast<int>(rider->rbs.size());
    const auto asleep = [&] {
        int n = 0;
        for (const auto& r : rider->rbs) n += r->isSleeping() ? 1 : 0;
        return n;
    };
    // Seconds of game time until every part sleeps (at most `limit`).
    const auto secondsToSleep = [&](double limit) {
        const double from = Time::time();
        while (asleep() < parts && Time::time() - from < limit) step(1);
        return Time::time() - from;
    };
    bike.crashed = true;
    const double fell = secondsToSleep(8);
    ASSERT_EQ(asleep(), parts) << "still awake 8 s after the crash";
    EXPECT_GT(fell, 2.0) << "asleep before he even came to rest";
    const Vec3 hipsAt = at("/Motorbike/Rider/Hips")->transform().position();
    stepSeconds(2);
    EXPECT_EQ(asleep(), parts) << "woke up with nothing touching him";
    EXPECT_LT(glm::length(at("/Motorbike/Rider/Hips")->transform().position() - hipsAt), 1e-4f);

    // A heavy ball dropped on his hips wakes all of him (one island through his joints).
    GameObject* ball = World::createObject("Ball");
    ball->transform().setPosition(hipsAt + Vec3(0, 1.5f, 0));
    ball->addComponent<SphereCollider>()->radius = 0.2f;
    ball->addComponent<Rigidbody>()->mass = 30;
    bool woke = false;
    for (int i = 0; i < 60 && !woke; ++i) {
        step(1);
        woke = asleep() == 0;
    }
    EXPECT_TRUE(woke) << "the hit woke none or only some of him";
    World::destroyImmediate(ball);
    secondsToSleep(8);
    EXPECT_EQ(asleep(), parts) << "asleep again once the ball is gone";

    press(KeyCode::F);
    step(2);
    EXPECT_FALSE(bike.crashed);
    EXPECT_FALSE(rider->ragdoll());
    for (const auto& r : rider->rbs) {
        EXPECT_TRUE(r->isKinematic);
        EXPECT_FALSE(r->isSleeping());
    }
    EXPECT_LT(glm::length(at("/Motorbike/Rider")->transform().position() - bike.transform().position()), 1.5f)
        << "back on the bike";
}

TEST_F(CrashTest, FRecoversOnlyACrashedBikeWithOrWithoutARagdollAndClearsTheSpeedSamples) {
    struct Case {
        const char* name;
        bool ragdoll;
        bool crashed;
    } cases[] = {{"crashed, rider a ragdoll", true, true},
                 {"crashed, no ragdoll manager", false, true},
                 {"not crashed", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadBikes();
        if (!c.ragdoll) World::destroyImmediate(at("/Motorbike/Rider"));
        auto* keys = at("/Keys")->getComponent<KeyBoardShortCuts>();
        BikeController& bike = bikeAt("/Motorbike");
        auto* crash = bike.getComponent<CrashController>();
        Transform& t = bike.transform();
        step(2);
        if (c.crashed) {
            bike.crashed = true;
            step(150); // fallen over, at rest
        }
        ASSERT_EQ(bike.crashed, c.crashed);
        const Vec3 before = t.position();
        const Vec3 riderAt = c.ragdoll ? at("/Motorbike/Rider")->transform().position() : before;
        // Half-way through a window that began at speed: left alone it would read the stop
        // as a crash the moment it closes.
        if (c.crashed) {
            crash->rbSpeed = 12;
            crash->counter = 0.03f;
        }
        press(KeyCode::F);
        EXPECT_FALSE(bike.crashed);
        if (!c.crashed) {
            EXPECT_LT(glm::length(t.position() - before), 0.05f) << "F did something";
            continue;
        }
        EXPECT_GT(glm::dot(t.up(), Vec3(0, 1, 0)), 0.99f);
        EXPECT_NEAR(t.position().x, riderAt.x, 0.2f);
        EXPECT_GT(t.position().y, riderAt.y + 0.6f) << "raised to drop back on its wheels";
        ASSERT_TRUE(keys->rbController);
        // Dropped back on its wheels it does not crash from the stop.
        step(90);
        EXPECT_FALSE(bike.crashed);
    }
}

TEST_F(CrashTest, FActsOnTheBikeRiddenNowAfterTheChosenBikeChanges) {
    loadBikes();
    auto* keys = at("/Keys")->getComponent<KeyBoardShortCuts>();
    BikeController& motorbike = bikeAt("/Motorbike");
    BikeController& bicycle = bikeAt("/Bicycle");
    EXPECT_EQ(keys->rbController.get(), &motorbike);
    keys->currentBike = at("/Bicycle");
    step(1);
    EXPECT_EQ(keys->rbController.get(), &bicycle);
    bicycle.crashed = true;
    motorbike.crashed = true;
    step(60);
    press(KeyCode::F);
    EXPECT_FALSE(bicycle.crashed);
    EXPECT_TRUE(motorbike.crashed) << "the bike no longer ridden is left alone";
}

} // namespace

namespace {

TEST_F(CrashTest, ARiderHiddenAsARagdollSitsOnTheBikeAgainWhenShownWithTheBikeUpright) {
    loadBikes();
    BikeController& bike = bikeAt("/Motorbike");
    GameObject* figure = at("/Motorbike/Rider");
    auto* rider = figure->getComponent<RagdollManager>();
    const Vec3 hipsAt = at("/Motorbike/Rider/Hips")->transform().localPosition();
    bike.crashed = true;
    step(60);
    ASSERT_TRUE(rider->ragdoll());
    // Off the crashed bike (the figure hidden), the bike set upright by hand, back on.
    figure->setActive(false);
    bike.resetBike(0.5f);
    step(30);
    figure->setActive(true);
    step(1);
    EXPECT_FALSE(rider->ragdoll());
    for (const auto& r : rider->rbs) EXPECT_TRUE(r->isKinematic);
    EXPECT_LT(glm::length(at("/Motorbike/Rider/Hips")->transform().localPosition() - hipsAt), 1e-3f);
}

} // namespace
