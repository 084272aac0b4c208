// The city's life on the real City: the player's car rammed into a roadworks barrier wears it
// down and breaks it, and its own body dents (not the parked cars' of the same model); the
// markers, signals, planes and stings are in place and move.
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
#include "game/vehicles/CarSittingSystem.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace citydrive;
using namespace citydrive::test;

namespace {

// The fixture loads the real City for each test. Preferences have to be set before loadInTheCar(),
// which loads the scene and then gets the hero into the chosen car.
class CityLife : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Prefs::setInt("Mode", 3);
    }
    void TearDown() override {
        Input::reset();
        WorldTest::TearDown();
    }
    // The City, the hero in the chosen car.
    static void loadInTheCar() {
        loadScene("City");
        // The scene runs for a while before the hero gets in, and two more steps follow so that
        // the change has taken effect when the test goes on.
        step(30);
        at("/Vehicles")->getComponent<CarSittingSystem>()->SitButton();
        step(2);
    }
    static void place(const Vec3& p, float yaw) {
        Rigidbody* rb = at("/PlayerCar")->getComponent<Rigidbody>();
        rb->teleport(p, math::fromEuler(Vec3(0, yaw, 0)));
        // A teleport moves the body but does not stop it, so the speed left from the last run is
        // cleared here. Otherwise it would carry into the next one.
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
    loadInTheCar();
    GameObject* barrier = at("/Roadworks/WorksBarrier 2,4,2");
    ASSERT_NE(barrier, nullptr);
    // The Ref turns false once the barrier is destroyed, while the plain `barrier` and `health`
    // pointers would dangle. From here on `health` may be read only after checking `target`.
    const Ref<GameObject> target(barrier);
    // The position is copied now because it is needed after the barrier is gone, both to aim each
    // run and to find the broken version.
    const Vec3 at0 = barrier->transform().position();
    BreakObject* health = barrier->getComponent<BreakObject>();
    ASSERT_EQ(health->health, 100);
    stepSeconds(2);
    for (MeshRenderer* r : World::findObjectsOfType<MeshRenderer>())
        EXPECT_EQ(r->ownMeshIfAny(), nullptr) << r->gameObject().path() << " is bent before anything hit it";
    std::vector<float> seen;
    for (int run = 0; run < 4 && target; ++run) {
        // The car starts 11 m from the barrier on its +z side, and a yaw of 180 turns it to face
        // -z, straight at it. Half a second lets it drop from 0.6 and settle before the throttle.
        place(Vec3(at0.x, 0.6f, at0.z + 11), 180);
        stepSeconds(0.5);
        Input::setAxisOverride("Vertical", 1);
        stepSeconds(1.8);
        Input::setAxisOverride("Vertical", 0);
        stepSeconds(0.6);
        // Health is noted only after runs the barrier survived, so the size of `seen` counts those
        // runs and not the one that broke it.
        if (target) seen.push_back(health->health);
    }
    Input::clearAxisOverride("Vertical");
    EXPECT_FALSE(target) << "broken after its hits (health went " << seen.size() << " times down)";
    bool broken = false;
    // The broken version is a different object, so it is found by name and by standing within half
    // a metre of the old place. The name alone could match one elsewhere.
    World::forEachObject([&](GameObject& g) {
        if (g.name() == "BarrierBroken" && glm::length(g.transform().position() - at0) < 0.5f) broken = true;
    });
    EXPECT_TRUE(broken) << "its broken version stands where it stood";
    EXPECT_GE(sounds("crash"), 2) << "the hits were heard";
    // The car's body is its own, dented copy; the parked cars' bodies are still the model.
    MeshRenderer* body = at("/PlayerCar/Body")->getComponent<MeshRenderer>();
    ASSERT_NE(body->ownMeshIfAny(), nullptr);
    EXPECT_GT(body->ownMeshIfAny()->revision(), 1u);
    // The undented mesh is built again from the same name and parameters as a reference. The
    // player's car must differ from it, and the parked car must still equal it.
    const MeshPtr model = MeshLibrary::build(body->mesh, body->params());
    EXPECT_NE(body->meshData()->positions, model->positions);
    MeshRenderer* parked = at("/ParkedCars/ParkedCar1/Body")->getComponent<MeshRenderer>();
    EXPECT_EQ(parked->ownMeshIfAny(), nullptr);
    EXPECT_EQ(parked->meshData()->positions, model->positions);
}

TEST_F(CityLife, TheHomeMarkerIsShownAndTheCarMarkerHiddenWhileThePlayerDrives) {
    loadInTheCar();
    step(5);
    GameObject* home = at("/Canvas/ScreenIndicatorHome");
    GameObject* car = at("/Canvas/ScreenIndicatorCar");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(home->activeInHierarchy());
    EXPECT_FALSE(car->activeInHierarchy());
    EXPECT_EQ(home->getComponent<LocationIndicator>()->targetTransform.get(), &at("/HomeArea/House")->transform());
}

TEST_F(CityLife, OnFootTheCarMarkerFollowsTheChosenCarWhereverItWasLeft) {
    Prefs::setInt("CarSelected", 2);
    loadInTheCar();
    GameObject* chosen = at("/PlayerCar2");
    ASSERT_TRUE(chosen->activeInHierarchy());
    Rigidbody* rb = chosen->getComponent<Rigidbody>();
    // The car is moved far from where it was parked, so a marker tied to its starting place or to
    // the first car would fail the checks below.
    rb->teleport(Vec3(-150, 0.6f, -202.8f), math::fromEuler(Vec3(0, 90, 0)));
    rb->setVelocity(Vec3(0));
    stepSeconds(1);
    at("/Vehicles")->getComponent<CarSittingSystem>()->SitOutButton();
    stepSeconds(1);
    GameObject* marker = at("/Canvas/ScreenIndicatorCar");
    ASSERT_TRUE(marker->activeInHierarchy());
    const Transform* target = marker->getComponent<LocationIndicator>()->targetTransform.get();
    ASSERT_NE(target, nullptr);
    const Vec3 d = target->position() - chosen->transform().position();
    // Height is left out, so only the position on the ground has to agree. The next check shows
    // that the first car is over 100 m away and could not pass for this one.
    EXPECT_LT(glm::length(Vec3(d.x, 0, d.z)), 0.01f) << "the marker points at the third car, not at the first";
    EXPECT_GT(glm::length(target->position() - at("/PlayerCar")->transform().position()), 100);
}

TEST_F(CityLife, SignalsChangeOnTheirClockAndPlanesFlyTheirCircuits) {
    loadScene("City");
    TrafficLight* ns = at("/TrafficSignals/Signal 1,1 SE/HeadNS")->getComponent<TrafficLight>();
    TrafficLight* ew = at("/TrafficSignals/Signal 1,1 SE/HeadEW")->getComponent<TrafficLight>();
    ASSERT_NE(ns, nullptr);
    ASSERT_NE(ew, nullptr);
    int changes = 0, bothGreen = 0;
    Signal last = ns->shown();
    const Vec3 plane0 = at("/Sky/Airliner1")->transform().position();
    // This takes 160 samples a quarter of a second apart, 40 s in all. A change is counted when a
    // sample differs from the one before it.
    for (int i = 0; i < 40 * 4; ++i) {
        stepSeconds(0.25);
        if (ns->shown() != last) ++changes, last = ns->shown();
        if (ns->shown() == Signal::Green && ew->shown() == Signal::Green) ++bothGreen;
    }
    EXPECT_GE(changes, 3) << "green, amber and red in 40 s";
    EXPECT_EQ(bothGreen, 0) << "never green both ways";
    const Vec3 plane1 = at("/Sky/Airliner1")->transform().position();
    // At that speed the plane covers 2400 m, but on a circuit the straight line between the two
    // points is shorter, so only 1000 m is asked for.
    EXPECT_GT(glm::length(plane1 - plane0), 1000) << "60 m/s for 40 s";
    EXPECT_GT(plane1.y, 100);
}

} // namespace
