// The rider's lean (held for the first ten frames, ramped by the keys, hovering round zero
// without them), skid marks (the release timing, a wheel in the air, the front wheel without
// its trails, the master switch), the gauges' rounding and labels, the bike selection and
// the key boost.
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/riding/KeyBoardShortCuts.h"
#include "game/riding/NitrousUI.h"
#include "game/riding/PlayerLeaning.h"
#include "game/riding/SkidManager.h"
#include "game/riding/Speedometer.h"
#include "game/riding/VehicleNitro.h"
#include "game/riding/VehicleSelect.h"
#include "game/vehicles/Input_Manager.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/NitrousManager.h"
#include "packages/bike/ThirdPersonCamera.h"
#include "packages/input/TouchInput.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Loads the ridden motorbike and finds its parts by path on each call, so the helpers stay valid
// after a test reloads the scene. Tests hold keys down, and that key state lives in Input's static
// calls rather than in the scene, which is why it is cleared separately from the world.
class RidingParts : public WorldTest {
protected:
    void TearDown() override {
        Input::reset();
        WorldTest::TearDown();
    }
    // The ridden motorbike on a wide ground, ridden by the game's key mapping.
    static void loadMotorbike(float height = 0.05f) {
        // The height is pasted into the JSON as text: 0.05f becomes 0.050000. RiderInput is a
        // child of the bike next to the rider, not one of the rider's parents, so a search upwards
        // from the rider alone would not meet it.
        loadSceneText(R"({"objects": [
          {"name": "Ground", "components": [{"type": "MeshCollider", "mesh": "plane", "size": [2000, 1, 2000]}]},
          {"template": "RidingMotorbike", "name": "Motorbike", "position": [0, )" +
                      std::to_string(height) + R"(, 0], "children": [
            {"name": "RiderInput", "components": [{"type": "Input_Manager"}]}]}
        ]})");
    }
    // Dereferences without a check, so a scene holding /Motorbike must be loaded first.
    static SkidManager& skids() { return *at("/Motorbike")->getComponent<SkidManager>(); }
    // Slot 0 belongs to the rear wheel and slot 1 to the front one. The index is not checked here,
    // so pass 0 or 1. The result is null while the slot holds no trail.
    static GameObject* liveTrail(int i) { return skids().skidTrails[static_cast<std::size_t>(i)].get(); }
};

TEST_F(RidingParts, TheLeanTargetHoldsStillForTenFramesThenFollowsTheKeysAndHoversRoundZero) {
    loadMotorbike();
    // This is the first of the ten still frames; the loop below steps the other nine.
    step(1);
    auto* lean = at("/Motorbike/Rider")->getComponent<PlayerLeaning>();
    ASSERT_TRUE(lean->inputs) << "the bike's own input, though it is not above the rider";
    const Vec3 start = lean->transform().localPosition();
    Input::holdKey(KeyCode::LeftShift, true); // rider weight forward
    for (int i = 1; i < 10; ++i) {
        step(1);
        // Compared exactly rather than with a tolerance, so even the first small step of the ramp
        // would show.
        EXPECT_EQ(lean->transform().localPosition(), start) << "frame " << i;
    }
    // 80 frames are about 1.3 s, enough for the ramp to reach its limit and stay there.
    step(80);
    EXPECT_NEAR(lean->transform().localPosition().z, lean->maxLeanForward, 1e-4f) << "full forward lean";
    Input::holdKey(KeyCode::LeftShift, false);
    // Started at the wrong ends on purpose, so the first sample near zero replaces both.
    float lo = 1, hi = -1;
    // Two seconds for the lean to ramp back before sampling starts; otherwise the way back would
    // count as hovering.
    step(120);
    for (int i = 0; i < 60; ++i) {
        step(1);
        lo = std::min(lo, lean->forwardPos);
        hi = std::max(hi, lean->forwardPos);
    }
    // The larger of the two distances from zero is the furthest the lean strayed during the 60
    // sampled frames.
    EXPECT_LT(std::max(std::abs(lo), std::abs(hi)), 0.01f) << "back at rest";
    EXPECT_NE(lean->forwardPos, 0.0f) << "hovers by zero instead of settling on it";
}

TEST_F(RidingParts, AReleasedSkidTrailStaysAQuarterSecondAndTheSoundStopsWithIt) {
    loadMotorbike();
    step(60); // at rest on both wheels: no slip
    SkidManager& s = skids();
    // As a skid that just ended leaves it: the trail under the wheel, both timers at 0.
    s.StartSkidTrail(0);
    s.skidMarkTimer = 0;
    s.skidSound->play();
    ASSERT_TRUE(liveTrail(0));
    // Kept apart from the slot, because the release empties the slot while the object itself lives
    // on.
    GameObject* trail = liveTrail(0);
    int attachedFrames = 0;
    // The cap of 120 frames ends the loop if the trail is never released; the timing check below
    // then fails instead of the test hanging.
    while (liveTrail(0) && attachedFrames < 120) {
        step(1);
        ++attachedFrames;
    }
    // Two dry wheels advance the shared timer twice a frame: 0.5 s of delay is 0.25 s.
    EXPECT_NEAR(attachedFrames * kFrame, 0.25f, 1.5f * kFrame);
    EXPECT_EQ(trail->transform().parent(), nullptr) << "left on the road";
    EXPECT_FALSE(s.skidSound->isPlaying());
    // Found at the top level of the scene under its own name, and it is the same object that was
    // under the wheel.
    EXPECT_EQ(at("/SkidTrail"), trail);
    // 30 s are 1800 frames. This goes 1770 frames past the release, and the 32 below end just
    // beyond 1800, so rounding in the division cannot decide the result.
    step(static_cast<int>(SkidManager::kTrailLifeSeconds / kFrame) - 30);
    EXPECT_EQ(at("/SkidTrail"), trail) << "still on the road just before its 30 s";
    step(32);
    // Looked up by name again, since the saved pointer must not be used once the object is
    // destroyed.
    EXPECT_EQ(at("/SkidTrail"), nullptr);
}

TEST_F(RidingParts, ASlidingRearWheelLaysATrailAndSmokeButTheFrontOneOnlyCounts) {
    loadMotorbike();
    step(60);
    // Shoved sideways: both tyres slide.
    auto* rb = at("/Motorbike")->getComponent<Rigidbody>();
    int rearTrails = 0, frontTrails = 0, sounding = 0;
    for (int i = 0; i < 10; ++i) {
        // Set again before each step, as the tyres' grip would otherwise brake the slide within
        // the loop. There is no forward speed, so the slip is purely sideways.
        rb->setVelocity(Vec3(3, 0, 0));
        step(1);
        if (liveTrail(0)) ++rearTrails;
        if (liveTrail(1)) ++frontTrails;
        if (skids().skidSound->isPlaying()) ++sounding;
    }
    // Without this check a front wheel that simply did not slip would also pass the test for no
    // front trails.
    EXPECT_TRUE(skids().skidding(1)) << "the front wheel does slide";
    // More than half of the ten frames is enough, which leaves room for a few frames before the
    // slide registers.
    EXPECT_GT(rearTrails, 5);
    EXPECT_EQ(frontTrails, 0);
    EXPECT_GT(sounding, 5);
    ASSERT_EQ(skids().skidSmoke.size(), 2u);
    EXPECT_GT(skids().skidSmoke[0]->particles().size(), 3u);
    EXPECT_EQ(skids().skidSmoke[1]->particles().size(), 0u);
}

TEST_F(RidingParts, AWheelInTheAirNeverSkidsAndLetsItsTrailGoAtOnce) {
    // Starting 3 m up, the bike falls only millimetres in the two frames of this test, so the
    // wheels stay clear of the ground.
    loadMotorbike(3.0f);
    step(1);
    auto* rb = at("/Motorbike")->getComponent<Rigidbody>();
    rb->setVelocity(Vec3(4, 0, 0)); // sideways, in the air
    skids().StartSkidTrail(0);
    ASSERT_TRUE(liveTrail(0));
    // A single frame is enough here, while a wheel on the road keeps its trail for about 15.
    step(1);
    EXPECT_FALSE(skids().skidding(0));
    EXPECT_EQ(liveTrail(0), nullptr);
}

TEST_F(RidingParts, WithSkidsSwitchedOffNothingIsLaidAndALiveTrailStays) {
    loadMotorbike();
    step(60);
    // Laid by hand while the switch is still on, so the test can tell a trail left alone from one
    // that was never there.
    skids().StartSkidTrail(0);
    skids().enableSkidSettings = false;
    auto* rb = at("/Motorbike")->getComponent<Rigidbody>();
    // 40 frames are well over the 15 after which a wheel that has stopped skidding drops its
    // trail.
    for (int i = 0; i < 40; ++i) {
        rb->setVelocity(Vec3(3, 0, 0));
        step(1);
    }
    EXPECT_TRUE(liveTrail(0));
    EXPECT_EQ(liveTrail(1), nullptr);
    EXPECT_EQ(skids().skidSmoke[0]->particles().size(), 0u);
    EXPECT_FALSE(skids().skidSound->isPlaying());
}

TEST_F(RidingParts, TheSpeedLabelRoundsHalvesToEvenInItsUnit) {
    // 12.5 is the telling case: rounding halves up would give 13, while 13.5 gives 14 either way.
    // -0.2 rounds to negative zero, which must be shown without its minus sign.
    struct Case {
        float shown;
        bool kmh;
        const char* text;
    } cases[] = {{12.5f, true, "12 Kmph"}, {13.5f, true, "14 Kmph"}, {12.49f, false, "12 Mph"},
                 {-3.6f, true, "-4 Kmph"}, {-0.2f, true, "0 Kmph"},  {0, false, "0 Mph"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Speedometer::speedText(c.shown, c.kmh), c.text);
    }
}

TEST_F(RidingParts, TheGaugesFollowTheirControllerAndKeepTheSceneTextWithoutOne) {
    // Both gauges start without a source. The bike's controller is disabled and its body
    // kinematic, so the values the test writes into it later are not overwritten by driving.
    loadSceneText(R"({"objects": [
      {"name": "Bike", "components": [{"type": "Rigidbody", "isKinematic": true},
        {"type": "BikeController", "enabled": false}, {"type": "NitrousManager", "numberOfTanks": 3}]},
      {"name": "Gauges", "components": [{"type": "Speedometer", "mph": "Speed#Text", "gear": "Gear#Text"}], "children": [
        {"name": "Speed", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "--"}]},
        {"name": "Gear", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "--"}]}]},
      {"name": "Nitrous", "components": [{"type": "NitrousUI", "tankNo": "Tanks#Text", "slider": "Bar#Slider"}], "children": [
        {"name": "Tanks", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "--"}]},
        {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]}
    ]})");
    // The gauges run for two frames with nothing to read, and the placeholder text must survive
    // that.
    step(2);
    EXPECT_EQ(at("/Gauges/Speed")->getComponent<Text>()->text, "--");
    EXPECT_EQ(at("/Nitrous/Tanks")->getComponent<Text>()->text, "--");
    auto* bike = at("/Bike")->getComponent<BikeController>();
    at("/Gauges")->getComponent<Speedometer>()->controller = bike;
    at("/Nitrous")->getComponent<NitrousUI>()->nitrousScript = at("/Bike")->getComponent<NitrousManager>();
    // 12.5 times a factor of 1 is a half, so the label must show 12 and not 13. Gears are counted
    // from 0 inside the controller, hence gear 2 reads as Gear 3.
    bike->currentSpeed = 12.5f;
    bike->displayFactor = 1;
    bike->currentGear = 2;
    step(1);
    EXPECT_EQ(at("/Gauges/Speed")->getComponent<Text>()->text, "12 Kmph");
    EXPECT_EQ(at("/Gauges/Gear")->getComponent<Text>()->text, "Gear 3");
    EXPECT_EQ(at("/Nitrous/Tanks")->getComponent<Text>()->text, "3x");
    auto* bar = at("/Nitrous/Bar")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(bar->maxValue, 4.0f);
    EXPECT_FLOAT_EQ(bar->value(), 4.0f) << "a tank not yet started is full";
}

// Adds a scene with four bikes and a chooser that sits under the canvas it may hide. It inherits
// the key clean-up.
class BikeChoice : public RidingParts {
protected:
    static void loadChooser(bool camera) {
        std::string scene = R"({"objects": [
          {"template": "RidingMotorbike", "name": "Motocross", "position": [0, 0.05, 0]},
          {"template": "RidingMotorbike", "name": "Moped", "position": [4, 0.05, 0], "set": {"BikeController.preset": 1}},
          {"template": "RidingMotorbike", "name": "Chopper", "position": [8, 0.05, 0], "set": {"BikeController.preset": 2}},
          {"template": "RidingBicycle", "name": "Bicycle", "position": [12, 0.05, 0]},
          {"name": "Camera", "components": [{"type": "ThirdPersonCamera"}]},
          {"name": "Keys", "components": [{"type": "KeyBoardShortCuts"}]},
          {"name": "Speedo", "components": [{"type": "Speedometer"}]},
          {"name": "Nitrous", "components": [{"type": "NitrousUI"}]},
          {"name": "Canvas", "children": [{"name": "Chooser", "components": [{"type": "VehicleSelect",
            "motocross": "/Motocross", "moped": "/Moped", "chopper": "/Chopper", "bicycle": "/Bicycle",
            "motocrossRiderCamFollowPos": "/Motocross/CameraTarget", "cameraScript": CAMERA,
            "shortCutScript": "/Keys", "canvas": "/Canvas", "speedo": "/Speedo", "nitrousUI": "/Nitrous"}]}]}
        ]})";
        // The search is case-sensitive, so it finds the placeholder and not Camera or
        // CameraTarget. The quotes belong to the replacement because null must stand in the JSON
        // without them.
        scene.replace(scene.find("CAMERA"), 6, camera ? "\"/Camera\"" : "null");
        loadSceneText(scene);
        step(1);
    }
    static VehicleSelect& chooser() { return *at("/Canvas/Chooser")->getComponent<VehicleSelect>(); }
};

TEST_F(BikeChoice, EachChoiceKeepsItsModelPointsTheGaugesAndKeysAtItAndHidesTheRightScreen) {
    // Motocross differs from the others twice: it hides just the chooser and leaves the canvas on,
    // and the camera follows a separate point instead of the bike itself. The bicycle is the one
    // choice without nitrous.
    struct Case {
        const char* name;
        void (VehicleSelect::*select)();
        const char* kept;
        const char* hiddenScreen;
        const char* cameraOn;
        bool nitrous;
    } cases[] = {
        {"motocross", &VehicleSelect::SelectMotocross, "/Motocross", "/Canvas/Chooser", "/Motocross/CameraTarget",
         true},
        {"moped", &VehicleSelect::SelectMoped, "/Moped", "/Canvas", "/Moped", true},
        {"chopper", &VehicleSelect::SelectChopper, "/Chopper", "/Canvas", "/Chopper", true},
        {"bicycle", &VehicleSelect::SelectBicycle, "/Bicycle", "/Canvas", "/Bicycle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded for each case, so all four models are active again before the next choice.
        loadChooser(true);
        (chooser().*c.select)();
        GameObject* kept = at(c.kept);
        for (const char* model : {"/Motocross", "/Moped", "/Chopper", "/Bicycle"}) {
            GameObject* g = at(model);
            // Inactive objects are still found by path, so the hidden models can be checked as
            // well.
            EXPECT_EQ(g->activeSelf(), g == kept) << model;
        }
        EXPECT_FALSE(at(c.hiddenScreen)->activeSelf());
        // Wrapped in a std::string because comparing two C strings with == would compare their
        // addresses.
        if (std::string(c.hiddenScreen) == "/Canvas/Chooser") {
            EXPECT_TRUE(at("/Canvas")->activeSelf());
        }
        EXPECT_EQ(at("/Camera")->getComponent<ThirdPersonCamera>()->target.get(), &at(c.cameraOn)->transform());
        EXPECT_EQ(at("/Speedo")->getComponent<Speedometer>()->controller.get(), kept->getComponent<BikeController>());
        EXPECT_EQ(at("/Keys")->getComponent<KeyBoardShortCuts>()->currentBike.get(), kept);
        EXPECT_EQ(at("/Nitrous")->getComponent<NitrousUI>()->nitrousScript.get() != nullptr, c.nitrous);
    }
}

TEST_F(BikeChoice, WithoutACameraOnlyTheCameraStepIsSkipped) {
    // The camera field is null in this scene. The checks below cover the models, keys, speedometer
    // and canvas, so a choice that gave up at the missing camera would fail.
    loadChooser(false);
    chooser().SelectChopper();
    EXPECT_FALSE(at("/Motocross")->activeSelf());
    EXPECT_EQ(at("/Keys")->getComponent<KeyBoardShortCuts>()->currentBike.get(), at("/Chopper"));
    EXPECT_EQ(at("/Speedo")->getComponent<Speedometer>()->controller.get(),
              at("/Chopper")->getComponent<BikeController>());
    EXPECT_FALSE(at("/Canvas")->activeSelf());
}

TEST_F(RidingParts, TheKeyBoostKicksOncePerPressPushesWhileHeldAndStopsAtFiftyButStillShows) {
    // The key is held for 60 frames, or 1 s, so 10 m/s^2 adds about 10 m/s. One frame is worth
    // about 0.17 m/s, so the wide range allows for a few frames more or less, while the impulse
    // must come within 0.1 of its kick.
    struct Case {
        const char* name;
        int mode;
        float startSpeed;
        float gainAtLeast, gainAtMost; // m/s over a second of the key held
    } cases[] = {{"impulse: one kick however long it is held", 1, 10, 9.9f, 10.1f},
                 {"acceleration: 10 m/s^2 while held", 0, 10, 9.0f, 10.5f},
                 {"impulse at 50 m/s", 1, 50, -0.1f, 0.1f},
                 {"acceleration at 50 m/s", 0, 50, -0.1f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flame starts inactive, so finding it active later proves that the boost switched it
        // on. With gravity off and no ground, the boost is what changes the forward speed.
        loadSceneText(R"({"objects": [{"name": "Body", "components": [
          {"type": "Rigidbody", "useGravity": false, "angularDrag": 0},
          {"type": "BoxCollider"},
          {"type": "VehicleNitro", "mode": )" +
                      std::to_string(c.mode) + R"(, "nitro": "Flame", "nitroAudioSource": "/Body#AudioSource",
           "audioClip": "nitro"},
          {"type": "AudioSource"}], "children": [{"name": "Flame", "active": false}]}]})");
        auto* rb = at("/Body")->getComponent<Rigidbody>();
        rb->setVelocity(Vec3(0, 0, c.startSpeed));
        step(1);
        Input::setKey(KeyCode::N, true);
        step(1);
        // Checked in the cases at 50 m/s too: the flame and sound follow the key even when no
        // speed is added.
        EXPECT_TRUE(at("/Body/Flame")->activeSelf());
        EXPECT_TRUE(at("/Body")->getComponent<AudioSource>()->isPlaying());
        step(59);
        EXPECT_TRUE(at("/Body/Flame")->activeSelf());
        const float gain = rb->velocity().z - c.startSpeed;
        EXPECT_GE(gain, c.gainAtLeast);
        EXPECT_LE(gain, c.gainAtMost);
        Input::setKey(KeyCode::N, false);
        step(1);
        EXPECT_FALSE(at("/Body/Flame")->activeSelf());
        EXPECT_FALSE(at("/Body")->getComponent<AudioSource>()->isPlaying());
        // TearDown runs once after the whole loop, so the keys are cleared here between cases.
        Input::reset();
    }
}

} // namespace

namespace {

TEST_F(RidingParts, SkidMarksHandleABikeWithOneWheelOrThreeWithoutReadingPastTheirSlots) {
    struct Case {
        const char* name;
        int wheels;
    } cases[] = {{"one wheel", 1}, {"three wheels", 3}, {"none", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadMotorbike();
        step(30);
        auto* bike = at("/Motorbike")->getComponent<BikeController>();
        // A copy, since the bike's own list is emptied on the next line.
        auto all = bike->wheelColliders;
        bike->wheelColliders.clear();
        // Three wheels become rear, front, rear again; one wheel is the rear alone.
        for (int i = 0; i < c.wheels; ++i) bike->wheelColliders.push_back(all[static_cast<std::size_t>(i % 2)]);
        auto* rb = at("/Motorbike")->getComponent<Rigidbody>();
        for (int i = 0; i < 10; ++i) {
            rb->setVelocity(Vec3(3, 0, 0));
            step(1);
        }
        EXPECT_EQ(liveTrail(0) != nullptr, c.wheels >= 1);
        // Slot 2 does not exist even when the bike has three wheels, so the answer must be false
        // rather than a read past the end.
        EXPECT_FALSE(skids().skidding(2));
        skids().StartSkidTrail(2); // no such slot: nothing
        skids().EndSkidTrail(-1);
        // Still two slots: neither the third wheel nor the calls with bad indices made the list
        // grow.
        EXPECT_EQ(skids().skidTrails.size(), 2u);
    }
}

TEST_F(RidingParts, TheRecoveryKeysLockTheCursorOnlyWhenNoOnScreenControlNeedsThePointer) {
    // The unlocked case comes first, so a lock seen in the second case was set by its own scene
    // and not left over.
    struct Case {
        const char* name;
        bool controls;
        bool locked;
    } cases[] = {{"on-screen bike controls shown", true, false}, {"keyboard only", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins with a comma because it is appended after the last object; the other case appends
        // nothing, which keeps the JSON valid.
        std::string controls = c.controls ? R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Gas", "components": [{"type": "RectTransform"}, {"type": "OnScreenControl", "key": "UpArrow"}]}]})"
                                          : "";
        loadSceneText(R"({"objects": [{"template": "RidingMotorbike", "name": "Motorbike"},
          {"name": "Keys", "components": [{"type": "KeyBoardShortCuts", "currentBike": "/Motorbike"}]})" +
                      controls + "]}");
        step(2);
        EXPECT_EQ(TouchInput::cursorLocked(), c.locked);
    }
}

} // namespace
