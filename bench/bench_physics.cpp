// Physics figures: our whole step (transform sync, Bullet, write-back, contact steps) against
// Bullet's own stepping of the same world; a city-sized world with wheeled vehicles, characters
// and loose props; one car; and ray casts into the city.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/BikeInput.h"
#include "packages/car/VehicleController.h"
#include "packages/car/VehicleFactory.h"
#include "packages/character/CharacterMover.h"

using namespace citydrive;

namespace {

constexpr float kStep = 0.02f;

GameObject* place(const std::string& name, const Vec3& at, GameObject* parent = nullptr) {
    GameObject* g = World::createObject(name, parent ? &parent->transform() : nullptr);
    g->transform().setPosition(at);
    return g;
}

BoxCollider* addBox(GameObject* g, const Vec3& size) {
    auto* b = g->addComponent<BoxCollider>();
    b->setSize(size);
    return b;
}

// A flat road `size` metres across, centred on the origin, laid as `tiles` x `tiles` pieces
// that share one 40 m mesh of 8 x 8 quads (as the city's road pieces share theirs).
void addRoad(float size, int tiles) {
    const float tile = size / static_cast<float>(tiles);
    constexpr int kCells = 8;
    auto mesh = std::make_shared<CollisionMesh>();
    const float step = tile / kCells;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) mesh->vertices.emplace_back(-tile / 2 + x * step, 0, -tile / 2 + z * step);
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (kCells + 1) + x); };
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x)
            mesh->indices.insert(mesh->indices.end(),
                                 {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    for (int z = 0; z < tiles; ++z)
        for (int x = 0; x < tiles; ++x)
            place("Road", Vec3(-size / 2 + (x + 0.5f) * tile, 0, -size / 2 + (z + 0.5f) * tile))
                ->addComponent<MeshCollider>()
                ->setMesh(mesh);
}

// A car-sized body on four wheels, driving a circle (its motor and steering set once).
void addCar(const Vec3& at, float torque, float steer) {
    GameObject* car = place("Car", at);
    auto* rb = car->addComponent<Rigidbody>();
    rb->mass = 1200;
    rb->centerOfMass = Vec3(0, 0.2f, 0);
    addBox(car, Vec3(1.8f, 0.6f, 4))->setCenter(Vec3(0, 0.5f, 0));
    const Vec3 mounts[4] = {{-0.8f, 0.3f, 1.4f}, {0.8f, 0.3f, 1.4f}, {-0.8f, 0.3f, -1.4f}, {0.8f, 0.3f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        auto* w = place("Wheel", at + mounts[i], car)->addComponent<WheelCollider>();
        w->motorTorque = i >= 2 ? torque : 0;
        w->steerAngle = i < 2 ? steer : 0;
    }
}

// A two-wheeler held upright (the bike package leans it; here only yaw is free).
void addBike(const Vec3& at) {
    GameObject* bike = place("Bike", at);
    auto* rb = bike->addComponent<Rigidbody>();
    rb->mass = 220;
    rb->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    addBox(bike, Vec3(0.4f, 0.7f, 1.8f))->setCenter(Vec3(0, 0.6f, 0));
    for (int i = 0; i < 2; ++i) {
        auto* w = place("Wheel", at + Vec3(0, 0.35f, i == 0 ? -0.7f : 0.7f), bike)->addComponent<WheelCollider>();
        w->radius = 0.32f;
        w->spring = 20000;
        w->damper = 2000;
        w->motorTorque = i == 0 ? 60 : 0;
        w->steerAngle = i == 1 ? 8 : 0;
    }
}

// A walking character: an upright capsule pushed round in a circle.
class Walker : public Component {
public:
    float angle = 0;
    void fixedUpdate() override {
        angle += kStep * 0.5f;
        Rigidbody* rb = getComponent<Rigidbody>();
        const Vec3 v = rb->velocity();
        rb->setVelocity(Vec3(std::cos(angle) * 1.5f, v.y, std::sin(angle) * 1.5f));
    }
    static void describe(TypeBuilder<Walker>&) {}
};

void addCharacter(const Vec3& at) {
    GameObject* g = place("Hero", at);
    auto* rb = g->addComponent<Rigidbody>();
    rb->mass = 70;
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    auto* c = g->addComponent<CapsuleCollider>();
    c->setHeight(1.8f);
    c->setRadius(0.3f);
    c->setCenter(Vec3(0, 0.9f, 0));
    g->addComponent<Walker>();
}

void addProp(const Vec3& at, bool restless) {
    GameObject* g = place("Prop", at);
    auto* rb = g->addComponent<Rigidbody>();
    rb->mass = 20;
    if (restless) rb->sleepThreshold = 0; // never sleeps: the step stays busy
    if (Random::range(0, 2) == 0) addBox(g, Vec3(0.6f, 0.6f, 0.6f));
    else g->addComponent<SphereCollider>()->setRadius(0.35f);
}

// The city: 2,000 static boxes (buildings and kerbs) on a 40 x 50 grid north of the driving
// area, a road of 400 mesh pieces, sleeping props in the west, cars (12 a row, each driving a
// circle), 2 bikes and 2 characters.
void buildCity(int cars = 30, int bikes = 2, int characters = 2, int props = 300) {
    registerAllTypes();
    Engine::resetAll();
    Random::seed(7);
    addRoad(800, 20);
    for (int i = 0; i < 2000; ++i) {
        const int gx = i % 40, gz = i / 40;
        const float x = -390 + gx * 20.0f, z = 150 + gz * 4.8f; // the north half: the city blocks
        GameObject* b = place("Building", Vec3(x, 3, z));
        addBox(b, Vec3(8, 6, 3));
    }
    for (int i = 0; i < cars; ++i) addCar(Vec3(-240 + (i % 12) * 45.0f, 0.3f, -300 + (i / 12) * 45.0f), 150, 12);
    for (int i = 0; i < bikes; ++i) addBike(Vec3(300, 0.1f, -300 + i * 40.0f));
    for (int i = 0; i < characters; ++i) addCharacter(Vec3(340, 0, -300 + i * 10.0f));
    // 30 a row, 3 m apart, from the south-west corner up the west edge (up to 3,000 in 300 m).
    for (int i = 0; i < props; ++i) addProp(Vec3(-390 + (i % 30) * 3.0f, 0.5f, -390 + (i / 30) * 3.0f), false);
    // Let the props settle and fall asleep and the vehicles get going.
    for (int i = 0; i < 150; ++i) Physics::world().step(kStep);
}

int sleepingBodies() {
    int n = 0;
    World::forEachObject([&](GameObject& g) {
        if (auto* rb = g.getComponent<Rigidbody>(); rb && rb->isSleeping()) ++n;
    });
    return n;
}

// A pile of restless props on a floor among static boxes: the same world for both figures.
void buildPile() {
    registerAllTypes();
    Engine::resetAll();
    Random::seed(3);
    addBox(place("Floor", Vec3(0, -0.5f, 0)), Vec3(200, 1, 200));
    for (int i = 0; i < 500; ++i) addBox(place("Block", Vec3(-50 + (i % 25) * 4.0f, 1, 20 + (i / 25) * 4.0f)), Vec3(2, 2, 2));
    for (int i = 0; i < 300; ++i) addProp(Vec3((i % 15) * 1.2f - 9, 0.4f + (i / 15) * 0.8f, (i / 15 % 3) * 0.3f), true);
    for (int i = 0; i < 100; ++i) Physics::world().step(kStep);
}

void BM_StepOurs(benchmark::State& state) {
    buildPile();
    for (auto _ : state) Physics::world().step(kStep);
    state.counters["pairs"] = static_cast<double>(Physics::world().stats().touchingPairs);
    Engine::resetAll();
}
BENCHMARK(BM_StepOurs)->Unit(benchmark::kMicrosecond);

void BM_StepBulletOnly(benchmark::State& state) {
    buildPile();
    for (auto _ : state) Physics::world().simulateOnly(kStep);
    Engine::resetAll();
}
BENCHMARK(BM_StepBulletOnly)->Unit(benchmark::kMicrosecond);

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Our step over Bullet's own, on one world, in rounds: each round times 50 of our steps and
// 50 of Bullet's alone, interleaved five at a time (so that both see the same machine), in
// this thread's CPU time. Reports the median and the worst round's ratio.
void BM_OursOverBulletRounds(benchmark::State& state) {
    buildPile();
    std::vector<double> ratios;
    for (auto _ : state) {
        double ours = 0, raw = 0;
        for (int block = 0; block < 10; ++block) {
            double t0 = threadSeconds();
            for (int i = 0; i < 5; ++i) Physics::world().step(kStep);
            double t1 = threadSeconds();
            ours += t1 - t0;
            for (int i = 0; i < 5; ++i) Physics::world().simulateOnly(kStep);
            raw += threadSeconds() - t1;
        }
        ratios.push_back(ours / raw);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["median_ratio"] = ratios[ratios.size() / 2];
    state.counters["worst_ratio"] = ratios.back();
    state.counters["rounds"] = static_cast<double>(ratios.size());
    Engine::resetAll();
}
BENCHMARK(BM_OursOverBulletRounds)->Iterations(20)->Unit(benchmark::kMillisecond);

// The city with `range(0)` cars and `range(1)` sleeping props: the growth of a step with
// each; the per-prop cost is the difference over the props.
void BM_CityStep(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)), 2, 2, static_cast<int>(state.range(1)));
    for (auto _ : state) Physics::world().step(kStep);
    const PhysicsStats s = Physics::world().stats();
    state.counters["bodies"] = static_cast<double>(s.bodies);
    state.counters["sleeping"] = sleepingBodies();
    state.counters["static"] = static_cast<double>(s.staticColliders);
    state.counters["wheels"] = static_cast<double>(s.wheels);
    state.counters["pairs"] = static_cast<double>(s.touchingPairs);
    Engine::resetAll();
}
BENCHMARK(BM_CityStep)
    ->ArgNames({"cars", "props"})
    ->Args({0, 0})
    ->Args({0, 1000})
    ->Args({0, 3000})
    ->Args({30, 0})
    ->Args({30, 300})
    ->Args({30, 3000})
    ->Args({60, 3000})
    ->Args({120, 3000})
    ->Unit(benchmark::kMicrosecond);

// Bullet's own stepping of the same cities, for our layer's share of each.
void BM_CityStepBulletOnly(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)), 2, 2, static_cast<int>(state.range(1)));
    for (auto _ : state) Physics::world().simulateOnly(kStep);
    Engine::resetAll();
}
BENCHMARK(BM_CityStepBulletOnly)
    ->ArgNames({"cars", "props"})
    ->Args({0, 0})
    ->Args({0, 3000})
    ->Args({30, 3000})
    ->Unit(benchmark::kMicrosecond);

// The city's step without its vehicles, for the per-car cost.
void BM_CityStepNoVehicles(benchmark::State& state) {
    buildCity(0, 0, 2, 300);
    for (auto _ : state) Physics::world().step(kStep);
    Engine::resetAll();
}
BENCHMARK(BM_CityStepNoVehicles)->Unit(benchmark::kMicrosecond);

// The same city with the game's own vehicles and walkers: 30 cars of the car package (every
// preset, driving circles through their controllers), 2 motorbikes from the "Motorbike"
// template riding a leaning turn, 2 characters on the character mover, 300 props. One frame
// of exactly one physics step: the packages' fixed steps, the physics step, the wheel posing.
class MoverWalk : public Component {
public:
    float angle = 0;
    void fixedUpdate() override {
        angle += kStep * 0.5f;
        if (auto* m = getComponent<CharacterMover>()) m->move(Vec3(std::cos(angle) * 1.5f, 0, std::sin(angle) * 1.5f));
    }
    static void describe(TypeBuilder<MoverWalk>&) {}
};

void buildPackageCity() {
    buildCity(0, 0, 0, 300);
    for (int i = 0; i < 30; ++i) {
        CarBuildOptions o;
        o.preset = static_cast<CarPreset>(i % CarSettings::kPresetCount);
        o.playerInput = false;
        o.engineSound = false;
        const Vec3 at(-150 + (i % 6) * 45.0f, 0.3f, -300 + (i / 6) * 45.0f);
        VehicleFactory::createCar(o, at)->getComponent<VehicleController>()->setInputs(0.6f, 0.5f, 0, 0);
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* bike = Resources::instantiate("Motorbike");
        bike->transform().setPosition(Vec3(150, 0.05f, -300 + i * 40.0f));
        auto* input = bike->addComponent<BikeInput>();
        bike->getComponent<BikeController>()->inputs = input;
        input->vInput = 0.4f;
        input->hzInput = 0.3f;
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* g = place("Walker", Vec3(200, 0, -300 + i * 10.0f));
        g->addComponent<Rigidbody>()->mass = 70;
        auto* c = g->addComponent<CapsuleCollider>();
        c->setHeight(1.8f);
        c->setRadius(0.3f);
        c->setCenter(Vec3(0, 0.9f, 0));
        g->addComponent<CharacterMover>()->useRootMotion = false;
        g->addComponent<MoverWalk>();
    }
    // Get everything going before measuring.
    for (int i = 0; i < 150; ++i) FrameLoop::runFrame(Time::kFixedStep);
}

void BM_CityStepWithPackages(benchmark::State& state) {
    buildPackageCity();
    for (auto _ : state) FrameLoop::runFrame(Time::kFixedStep);
    const PhysicsStats s = Physics::world().stats();
    state.counters["bodies"] = static_cast<double>(s.bodies);
    state.counters["static"] = static_cast<double>(s.staticColliders);
    state.counters["wheels"] = static_cast<double>(s.wheels);
    float kmh = 0;
    World::forEachObject([&](GameObject& g) {
        if (auto* v = g.getComponent<VehicleController>()) kmh += std::abs(v->speedKmh()) / 30;
    });
    state.counters["car_mean_kmh"] = kmh;
    Engine::resetAll();
}
BENCHMARK(BM_CityStepWithPackages)->Unit(benchmark::kMicrosecond);

void BM_OneCarOnTheRoad(benchmark::State& state) {
    registerAllTypes();
    Engine::resetAll();
    addRoad(800, 20);
    addCar(Vec3(0, 0.3f, 0), 150, 12);
    for (int i = 0; i < 150; ++i) Physics::world().step(kStep);
    for (auto _ : state) Physics::world().step(kStep);
    Engine::resetAll();
}
BENCHMARK(BM_OneCarOnTheRoad)->Unit(benchmark::kMicrosecond);

// 1,000 rays from random points of the city, half straight down (ground checks), half level
// (lines of sight), each `range(0)` metres long.
void BM_ThousandRaycastsInTheCity(benchmark::State& state) {
    buildCity();
    const float length = static_cast<float>(state.range(0));
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 1000; ++i) {
        const Vec3 from(Random::range(-390.0f, 390.0f), Random::range(0.5f, 20.0f), Random::range(-390.0f, 390.0f));
        const float a = Random::range(0.0f, 6.28f);
        const Vec3 dir = i % 2 ? Vec3(0, -1, 0) : Vec3(std::cos(a), 0, std::sin(a));
        rays.emplace_back(from, dir);
    }
    long hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        for (const auto& [from, dir] : rays) hits += Physics::raycast(from, dir, length, layers::kDefaultRaycastLayers, hit);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
    Engine::resetAll();
}
BENCHMARK(BM_ThousandRaycastsInTheCity)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
