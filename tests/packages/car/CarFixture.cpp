#include "CarFixture.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "packages/car/VehicleFactory.h"
#include "packages/car/VehicleStandardInput.h"

namespace citydrive::test {
namespace {
// Colliders read their shape when they join the world: set it up before the object wakes.
void box(const char* name, const Vec3& center, const Vec3& size) {
    GameObject* g = World::createObject(name);
    g->setActive(false);
    g->transform().setPosition(center);
    g->addComponent<BoxCollider>()->size = size;
    g->setActive(true);
}
} // namespace

void CarTest::buildTrack() {
    box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    // Positions are box centres: the kerb's centre at y = 0.075 and z = 39.5 puts it from 0 to
    // 0.15 m up and from z = 37 to 42.
    box("Kerb", {kKerbX, 0.5f * kKerbHeight, kKerbStartZ + 0.5f * kKerbDepth}, {20, kKerbHeight, kKerbDepth});
    GameObject* ramp = World::createObject("Ramp");
    ramp->setActive(false);
    ramp->transform().setPosition({kRampX, 0, kRampStartZ + 0.5f * kRampLength});
    auto* mc = ramp->addComponent<MeshCollider>();
    mc->mesh = "road_ramp";
    mc->size = {8, kRampRise, kRampLength};
    ramp->setActive(true);
    // Centred at z = 58 and 30 m long, so it starts at z = 43, just where the ramp ends.
    box("Plateau", {kRampX, 0.5f * kRampRise, kRampStartZ + kRampLength + 15}, {8, kRampRise, 30});
}

void CarTest::SetUp() {
    WorldTest::SetUp();
    Physics::install();
    buildTrack();
    // The cars here are driven by the player: the car input gate is open (it is closed when the
    // process starts, and its own tests close it again).
    VehicleStandardInput::carDrive = true;
}

void CarTest::freshTrack() {
    Engine::resetAll();
    buildTrack();
}

VehicleController* CarTest::spawn(CarPreset preset, const Vec3& position, float heading, float settleSeconds) {
    CarBuildOptions o;
    o.preset = preset;
    o.playerInput = false;
    o.engineSound = false;
    GameObject* car = VehicleFactory::createCar(o, position, math::angleAxis(heading, {0, 1, 0}));
    if (settleSeconds > 0) stepSeconds(settleSeconds);
    return car->getComponent<VehicleController>();
}

double CarTest::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double t0 = Time::time();
    while (Time::time() - t0 < maxSeconds) {
        step(1);
        // Asked after each frame and not before the first, so the condition can also record values
        // and return false to run the full time.
        if (done()) return Time::time() - t0;
    }
    return -1;
}

double CarTest::accelerateTo(VehicleController& car, float kmh, double maxSeconds) {
    // The throttle stays on after the return, until the caller sets other inputs.
    car.setInputs(0, 1, 0, 0);
    return runUntil([&] { return car.speedKmh() >= kmh; }, maxSeconds);
}

float CarTest::uprightness(const VehicleController& car) { return car.transform().up().y; }

} // namespace citydrive::test
