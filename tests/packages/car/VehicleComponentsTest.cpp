// The components around the controller: engine sound, follow camera, pause, telemetry without
// a car, and the car template as scene files use it.
#include "CarFixture.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "packages/car/VehicleCameraFollow.h"
#include "packages/car/VehicleEngineAudio.h"
#include "packages/car/VehicleFactory.h"
#include "packages/car/VehiclePause.h"
#include "packages/car/VehicleTelemetry.h"

#include <cmath>

using namespace citydrive;
using namespace citydrive::test;

namespace {

class CarParts : public CarTest {};

TEST_F(CarParts, EngineSoundLoopsWithPitchFromRevsAndVolumeFromThrottle) {
    CarBuildOptions o;
    o.playerInput = false;
    GameObject* g = VehicleFactory::createCar(o, {0, 0, -150});
    auto* car = g->getComponent<VehicleController>();
    auto* sound = g->getComponent<VehicleEngineAudio>();
    auto* src = g->getComponent<AudioSource>();
    ASSERT_TRUE(sound && src);
    stepSeconds(1);
    ASSERT_TRUE(src->clip);
    EXPECT_EQ(src->clip->name, "car_engine");
    EXPECT_TRUE(src->loop);
    EXPECT_TRUE(src->isPlaying());
    const float idlePitch = src->pitch, idleVolume = src->volume;
    EXPECT_NEAR(idlePitch, sound->minPitch, 0.05f);

    car->setInputs(0, 1, 0, 0);
    runUntil([&] { return car->engineRpm01() > 0.6f; }, 10);
    // Half the pitch range above idle: with a range of 1 to 2 and an idle pitch of 1, the pitch
    // must pass 1.5.
    EXPECT_GT(src->pitch, idlePitch + 0.5f * (sound->maxPitch - sound->minPitch));
    EXPECT_GT(src->volume, idleVolume);
    EXPECT_LE(src->volume, sound->maxVolume);
    const float fullThrottleVolume = src->volume;
    car->setInputs(0, 0, 0, 0);
    step(1);
    EXPECT_LT(src->volume, fullThrottleVolume); // lifting off quietens it at once

    sound->setEnabled(false);
    // No frame runs in between, so the source has to stop within setEnabled itself.
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(CarParts, FollowCameraSitsBehindTheCarAfterThePhysicsStep) {
    VehicleController* car = spawn(CarPreset::Coupe, {0, 0, -150}, 0, 0.5f);
    auto* cam = World::createObject("CameraRig")->addComponent<VehicleCameraFollow>();
    cam->setTarget(&car->transform());
    step(1);
    auto expectBehind = [&](float tolerance) {
        const Vec3 carPos = car->transform().position();
        const Vec3 rel = cam->transform().position() - carPos;
        EXPECT_NEAR(rel.y, cam->height, tolerance);
        EXPECT_NEAR(glm::length(Vec3(rel.x, 0, rel.z)), cam->distance, tolerance);
        // A camera exactly behind gives -distance here; -0.9 of it allows about 25 degrees to
        // either side.
        EXPECT_LT(glm::dot(rel, car->transform().forward()), -0.9f * cam->distance);
        // Looking at the car.
        const Vec3 look = glm::normalize(carPos + Vec3(0, cam->lookAtHeight, 0) - cam->transform().position());
        // 0.99 is the cosine of about 8 degrees, the most the view may miss the look-at point by.
        EXPECT_GT(glm::dot(look, cam->transform().forward()), 0.99f);
    };
    expectBehind(0.05f); // snapped into place on its first frame
    // At a steady 100 km/h the camera does not fall behind: it is placed after the physics
    // step of the frame, from the car's new position.
    accelerateTo(*car, 100);
    car->setInputs(0, 0.4f, 0, 0);
    stepSeconds(1);
    // 100 km/h is 27.8 m/s, or 0.46 m in a sixtieth of a second, so at that frame rate a camera
    // one frame late would miss the 0.3 m tolerance.
    expectBehind(0.3f);
}

TEST_F(CarParts, FollowCameraTurnsSmoothlyAndPullsInFrontOfWalls) {
    VehicleController* car = spawn(CarPreset::Compact, {0, 0, 0}, 0, 0.5f);
    auto* cam = World::createObject("CameraRig")->addComponent<VehicleCameraFollow>();
    cam->setTarget(&car->transform());
    step(1);
    // The car turns round at once: the camera swings after it over a few frames.
    car->transform().setRotation(math::angleAxis(90, {0, 1, 0}));
    step(1);
    const Vec3 rel = cam->transform().position() - car->transform().position();
    // The car now faces +x, so the camera belongs at -x, yet after one frame it must still be
    // within 60 degrees of its old place at -z: the cosine has to exceed 0.5.
    EXPECT_GT(glm::dot(glm::normalize(Vec3(rel.x, 0, rel.z)), Vec3(0, 0, -1)), 0.5f);
    stepSeconds(2);
    const Vec3 rel2 = cam->transform().position() - car->transform().position();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(rel2.x, 0, rel2.z)), Vec3(-1, 0, 0)), 0.99f);

    // A wall between the car and the camera: the camera comes in front of it.
    GameObject* wall = World::createObject("Wall");
    wall->setActive(false);
    wall->setLayer(8);
    // Centred 3 m behind a car facing +x and 0.5 m thick, the wall has its near face 2.75 m from
    // the car, the figure the last check uses.
    wall->transform().setPosition(car->transform().position() + Vec3(-3, 1, 0));
    wall->addComponent<BoxCollider>()->size = {0.5f, 6, 6};
    wall->setActive(true);
    step(2);
    EXPECT_LT(glm::length(cam->transform().position() - car->transform().position()),
              cam->distance + 1); // mask empty: ignored
    // Measured with the wall in place but the mask still empty, as the reference for the pull-in
    // below.
    const float far = glm::length(cam->transform().position() - car->transform().position());
    // The mask has to name the layer the wall was given above, or the wall stays ignored.
    cam->lineOfSightMask = layers::mask(8);
    step(2);
    const float near = glm::length(cam->transform().position() - car->transform().position());
    EXPECT_LT(near, far - 2);
    EXPECT_GT(cam->transform().position().x, car->transform().position().x - 2.75f);
}

TEST_F(CarParts, PauseFreezesTheCarAndGivesBackItsVelocities) {
    VehicleController* car = spawn(CarPreset::Compact, {0, 0, -150});
    auto* pause = car->gameObject().addComponent<VehiclePause>();
    ASSERT_GT(accelerateTo(*car, 50), 0);
    // Taken before the pause, as the reference for both the saved velocity and the speed after
    // release.
    const Vec3 v = car->body()->velocity();

    pause->togglePause();
    step(2);
    EXPECT_TRUE(pause->m_pausedState);
    EXPECT_TRUE(car->body()->isKinematic);
    EXPECT_FALSE(car->enabled());
    // The wheels are components of their own, so the pause has to switch off each of them as well
    // as the controller.
    for (const auto& w : car->wheels) EXPECT_FALSE(w.wheel->enabled());
    EXPECT_NEAR(glm::length(pause->m_velocity - v), 0, 0.5f);
    const Vec3 p = car->transform().position();
    stepSeconds(2);
    // At 50 km/h, 13.9 m/s, an unfrozen car would cover nearly 28 m in these two seconds.
    EXPECT_LT(glm::length(car->transform().position() - p), 1e-3f);

    // The key flips it back.
    Input::setKey(pause->key, true);
    step(1);
    // Released after one frame, so the state checked below comes from a single press.
    Input::setKey(pause->key, false);
    step(2);
    EXPECT_FALSE(pause->m_pausedState);
    EXPECT_FALSE(car->body()->isKinematic);
    EXPECT_TRUE(car->enabled());
    // m_velocity is expected to hold the saved value even after the release. Frames have run since
    // then, hence the tolerance of 1 m/s.
    EXPECT_NEAR(glm::length(car->body()->velocity() - pause->m_velocity), 0, 1.0f);
    EXPECT_GT(car->speed(), 0.9f * glm::length(v));
}

TEST_F(CarParts, TelemetryWithoutACarReadsZero) {
    auto* t = World::createObject("Hud")->addComponent<VehicleTelemetry>();
    EXPECT_EQ(t->speed(), 0);
    EXPECT_EQ(t->gear(), 0);
    EXPECT_EQ(t->engineRpm(), 0);
    // Without a target the angle is plain 0, not minSpeedAngle as for the standing car below.
    EXPECT_EQ(t->speedAngle(), 0);
    VehicleController* car = spawn(CarPreset::Super, {0, 0, -150});
    t->target = car;
    EXPECT_FLOAT_EQ(t->speedAngle(), t->minSpeedAngle);
    accelerateTo(*car, 130);
    // The needle moves in proportion to speed: on a gauge ending at 260 km/h it would stand
    // halfway between its two angles at 130.
    EXPECT_NEAR(t->speedAngle(),
                t->minSpeedAngle + (t->maxSpeedAngle - t->minSpeedAngle) * car->speedKmh() / t->gaugeMaxSpeed, 1e-3f);
}

TEST_F(CarParts, TemplateCarDrivesLikeTheFactoryCarAndTakesNamedPresets) {
    // Keys under `set` name a component and its field, with the child's path in front when the
    // component sits on a child, as in Body/MeshRenderer.color.
    loadSceneText(R"({"scene": "Fixture", "objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
        {"template": "Car", "name": "Muscle Car", "position": [0, 0, -150],
         "set": {"VehicleController.preset": "Muscle", "Body/MeshRenderer.color": "#202020ff"}}]})");
    step(1);
    GameObject* g = at("/Muscle Car");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->tag(), "car");
    auto* car = g->getComponent<VehicleController>();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->preset, CarPreset::Muscle);
    // Setting the preset by name must also load its settings; the mass is compared as a sample of
    // them.
    EXPECT_EQ(car->settings.mass, CarSettings::preset(CarPreset::Muscle).mass);
    ASSERT_EQ(car->wheels.size(), 4u);
    int steered = 0, driven = 0;
    for (const auto& w : car->wheels) {
        // The flags add as 0 or 1, so the two sums count wheels.
        steered += w.steer;
        driven += w.drive;
        EXPECT_TRUE(w.visual);
    }
    EXPECT_EQ(steered, 2);
    EXPECT_EQ(driven, 2);
    stepSeconds(1);
    EXPECT_EQ(car->groundedWheelCount(), 4);
    // Sits on its springs with its origin near the ground, as the factory's car does.
    EXPECT_NEAR(g->transform().position().y, 0, 0.06f);
    // It carries the standard input: the player's axis drives it.
    Input::setAxisOverride("Vertical", 1);
    const double t = runUntil([&] { return car->speedKmh() >= 100; }, 15);
    Input::clearAxisOverride("Vertical");
    // Also catches a timeout, for which runUntil returns -1.
    EXPECT_GE(t, 4.0);
    EXPECT_LE(t, 9.0);
}

TEST_F(CarParts, UnknownPresetNameFailsTheLoadNamingTheField) {
    const std::string text = R"({"scene": "Broken", "objects": [
        {"template": "Car", "name": "Mystery", "set": {"VehicleController.preset": "Tractor"}}]})";
    // Caught by hand because the message itself is checked: it must hold the file, the object, the
    // field and the bad value.
    try {
        SceneLoader::loadText("Broken", "Broken.json", text);
        FAIL() << "the load should fail";
    } catch (const SceneError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Broken.json"), std::string::npos) << what;
        EXPECT_NE(what.find("Mystery"), std::string::npos) << what;
        EXPECT_NE(what.find("preset"), std::string::npos) << what;
        EXPECT_NE(what.find("Tractor"), std::string::npos) << what;
    }
    // A number is refused too, not taken as an index into the presets.
    EXPECT_THROW(SceneLoader::loadText("Broken", "Broken.json", R"({"scene": "Broken", "objects": [
        {"template": "Car", "name": "Mystery", "set": {"VehicleController.preset": 7}}]})"),
                 SceneError);
}

} // namespace
