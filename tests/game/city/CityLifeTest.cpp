// The city's life on the real City: the player's car rammed into a roadworks barrier wears it
// down and breaks it, and its own body dents (not the parked cars' of the same model); the
// markers, signals, planes and stings are in place and move.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/city/TrafficLight.h"
#include "game/props/BreakObject.h"
#include "game/props/LocationIndicator.h"
#include "game/props/PlaneFellower.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class CityLife : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Prefs::setInt("Mode", 3);
        loadScene("City");
    }
    static void place(const Vec3& p, float yaw) {
        Rigidbody* rb = at("/PlayerCar")->getComponent<Rigidbody>();
        rb->teleport(p, math::fromEuler(Vec3(0, yaw, 0)));
        rb->setVelocity(Vec3(0));
    }
    static int sounds(const std::string& clip) {
        int n = 0;
        for (const PlayedSound& s : AudioSource::played())
            if (s.clip == clip) ++n;
        return n;
    }
};

TEST_F(CityLife, RammingARoadworksBarrierWearsItDownBreaksItAndDentsTheCar) {
    GameObject* barrier = at("/Roadworks/WorksBarrier 2,4,2");
    ASSERT_NE(barrier, nullptr);
    const Ref<GameObject> target(barrier);
    const Vec3 at0 = barrier->transform().position();
    BreakObject* health = barrier->getComponent<BreakObject>();
    ASSERT_EQ(health->health, 100);
    stepSeconds(2);
    for (MeshRenderer* r : World::findObjectsOfType<MeshRenderer>())
        EXPECT_EQ(r->ownMeshIfAny(), nullptr) << r->gameObject().path() << " is bent before anything hit it";
    std::vector<float> seen;
    for (int run = 0; run < 4 && target; ++run) {
        place(Vec3(at0.x, 0.6f, at0.z + 11), 180);
        stepSeconds(0.5);
        Input::setAxisOverride("Vertical", 1);
        stepSeconds(1.8);
        Input::setAxisOverride("Vertical", 0);
        stepSeconds(0.6);
        if (target) seen.push_back(health->health);
    }
    Input::clearAxisOverride("Vertical");
    EXPECT_FALSE(target) << "broken after its hits (health went " << seen.size() << " times down)";
    bool broken = false;
    World::forEachObject([&](GameObject& g) {
        if (g.name() == "BarrierBroken" && glm::length(g.transform().position() - at0) < 0.5f) broken = true;
    });
    EXPECT_TRUE(broken) << "its broken version stands where it stood";
    EXPECT_GE(sounds("crash"), 2) << "the hits were heard";
    // The car's body is its own, dented copy; the parked cars' bodies are still the model.
    MeshRenderer* body = at("/PlayerCar/Body")->getComponent<MeshRenderer>();
    ASSERT_NE(body->ownMeshIfAny(), nullptr);
    EXPECT_GT(body->ownMeshIfAny()->revision(), 1u);
    const MeshPtr model = MeshLibrary::build(body->mesh, body->params());
    EXPECT_NE(body->meshData()->positions, model->positions);
    MeshRenderer* parked = at("/ParkedCars/ParkedCar1/Body")->getComponent<MeshRenderer>();
    EXPECT_EQ(parked->ownMeshIfAny(), nullptr);
    EXPECT_EQ(parked->meshData()->positions, model->positions);
}

TEST_F(CityLife, TheHomeMarkerIsShownAndTheCarMarkerHiddenWhileThePlayerDrives) {
    step(5);
    GameObject* home = at("/Canvas/ScreenIndicatorHome");
    GameObject* car = at("/Canvas/ScreenIndicatorCar");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(home->activeInHierarchy());
    EXPECT_FALSE(car->activeInHierarchy());
    EXPECT_EQ(home->getComponent<LocationIndicator>()->targetTransform.get(), &at("/HomeArea/House")->transform());
}

TEST_F(CityLife, SignalsChangeOnTheirClockAndPlanesFlyTheirCircuits) {
    TrafficLight* ns = at("/TrafficSignals/Signal 1,1 SE/HeadNS")->getComponent<TrafficLight>();
    TrafficLight* ew = at("/TrafficSignals/Signal 1,1 SE/HeadEW")->getComponent<TrafficLight>();
    ASSERT_NE(ns, nullptr);
    ASSERT_NE(ew, nullptr);
    int changes = 0, bothGreen = 0;
    Signal last = ns->shown();
    const Vec3 plane0 = at("/Sky/Airliner1")->transform().position();
    for (int i = 0; i < 40 * 4; ++i) {
        stepSeconds(0.25);
        if (ns->shown() != last) ++changes, last = ns->shown();
        if (ns->shown() == Signal::Green && ew->shown() == Signal::Green) ++bothGreen;
    }
    EXPECT_GE(changes, 3) << "green, amber and red in 40 s";
    EXPECT_EQ(bothGreen, 0) << "never green both ways";
    const Vec3 plane1 = at("/Sky/Airliner1")->transform().position();
    EXPECT_GT(glm::length(plane1 - plane0), 1000) << "60 m/s for 40 s";
    EXPECT_GT(plane1.y, 100);
}

} // namespace
