// End to end on the real City: the hero rides the motorbike into a wall, the bike crashes and
// its rider falls as a ragdoll that comes to rest on the road; F puts bike and rider back
// and he rides on.
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/ads/AdMobManager.h"
#include "game/riding/KeyBoardShortCuts.h"
#include "game/riding/RagdollManager.h"
#include "game/riding/SkidManager.h"
#include "game/vehicles/CarSittingSystem.h"
#include "packages/bike/BikeController.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace citydrive;
using namespace citydrive::test;

namespace {

class RideIntoWall : public WorldTest {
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
};

TEST_F(RideIntoWall, CrashesFallsAsARagdollThatComesToRestAndRidesOnAfterF) {
    loadScene("City");
    step(30);
    AdMobManager::bikeController = true;
    step(3);
    auto* system = at("/Vehicles")->getComponent<CarSittingSystem>();
    ASSERT_TRUE(system->onMotorbike());
    GameObject* bikeObj = at("/Motorbike");
    auto* bike = bikeObj->getComponent<BikeController>();
    auto* rb = bikeObj->getComponent<Rigidbody>();
    auto* rider = at("/Motorbike/Rider")->getComponent<RagdollManager>();
    ASSERT_TRUE(bike && rb && rider);
    // On the road north of the home, heading east, a wall 40 m ahead.
    rb->teleport(Vec3(-280, 0.1f, -197), math::fromEuler(Vec3(0, 90, 0)));
    GameObject* wall = World::createObject("TestWall");
    wall->transform().setPosition(Vec3(-240, 1.5f, -197));
    wall->addComponent<BoxCollider>()->size = Vec3(1, 3, 10);
    step(30);
    ASSERT_FALSE(bike->crashed) << "riding along is no crash";
    EXPECT_EQ(at("/Riding")->getComponent<KeyBoardShortCuts>()->currentBike.get(), bikeObj);

    Input::holdKey(KeyCode::UpArrow, true);
    float top = 0;
    for (int i = 0; i < 600 && !bike->crashed; ++i) {
        step(1);
        top = std::max(top, bike->currentSpeed);
    }
    Input::holdKey(KeyCode::UpArrow, false);
    ASSERT_TRUE(bike->crashed) << "top speed " << top << " at x " << bikeObj->transform().position().x;
    EXPECT_GT(top, 8.0f);
    const float x = bikeObj->transform().position().x;
    EXPECT_GT(x, -246.0f) << "crashed before reaching the wall";
    EXPECT_LT(x, -240.0f) << "went through the wall";
    step(2);
    EXPECT_TRUE(rider->ragdoll());

    // The ragdoll falls and rests: within a few seconds every part is still, none below the road.
    float lowest = 10, fastest = 0;
    for (int i = 0; i < 300; ++i) {
        step(1);
        for (const auto& r : rider->rbs) lowest = std::min(lowest, r->transform().position().y);
    }
    for (const auto& r : rider->rbs) fastest = std::max(fastest, glm::length(r->velocity()));
    EXPECT_LT(fastest, 0.3f) << "still tumbling or jittering";
    EXPECT_GT(lowest, -0.05f) << "a part sank into the road";
    for (const auto& r : rider->rbs)
        EXPECT_LT(glm::length(r->transform().position() - bikeObj->transform().position()), 8.0f)
            << r->gameObject().path() << " flew off";

    press(KeyCode::F);
    step(5);
    EXPECT_FALSE(bike->crashed);
    EXPECT_FALSE(rider->ragdoll());
    EXPECT_GT(glm::dot(bikeObj->transform().up(), Vec3(0, 1, 0)), 0.95f) << "upright again";
    for (const auto& r : rider->rbs) EXPECT_TRUE(r->isKinematic);

    // And rides on (the stop that ended the crash does not count as a new one).
    Input::holdKey(KeyCode::UpArrow, true);
    rb->teleport(Vec3(-280, 0.1f, -197), math::fromEuler(Vec3(0, -90, 0)));
    step(120);
    Input::holdKey(KeyCode::UpArrow, false);
    EXPECT_FALSE(bike->crashed);
    EXPECT_GT(bike->currentSpeed, 3.0f);
}

} // namespace

namespace {

TEST_F(RideIntoWall, TheCityCarLaysSkidMarksOnEveryWheelWhenItSlides) {
    loadScene("City");
    step(30);
    GameObject* car = at("/PlayerCar");
    ASSERT_TRUE(car);
    auto* skids = at("/PlayerCar/Skids")->getComponent<SkidManager>();
    ASSERT_EQ(skids->slots(), 4);
    auto* rb = car->getComponent<Rigidbody>();
    const Vec3 side = car->transform().right() * 4.0f;
    int trails = 0;
    for (int i = 0; i < 10; ++i) {
        rb->setVelocity(side);
        step(1);
    }
    for (const auto& t : skids->skidTrails)
        if (t) ++trails;
    EXPECT_EQ(trails, 4);
    EXPECT_GT(skids->skidSmoke[0]->particles().size(), 3u);
    // Rolling straight on again: the marks are let go and stay on the road.
    rb->setVelocity(Vec3(0));
    step(60);
    for (const auto& t : skids->skidTrails) EXPECT_FALSE(t);
}

} // namespace
