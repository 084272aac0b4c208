// Cost of driving cars: one physics step (0.02 s of game time: the controllers' fixed steps,
// the physics world's step with the wheels, and the frame's wheel posing) of a flat world with
// N cars driving in circles, against the same world without cars. The per-car figure is
// (step with N cars - step without) / N. Run: build/bin/bench_car
#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "packages/car/VehicleController.h"
#include "packages/car/VehicleFactory.h"

#include <benchmark/benchmark.h>
#include <chrono>

using namespace citydrive;

namespace {

// The ground is a road mesh, as the city's roads are, or a box.
void buildWorld(int cars, bool meshGround) {
    registerAllTypes();
    Engine::resetAll();
    Physics::install();
    GameObject* ground = World::createObject("Ground");
    ground->setActive(false);
    if (meshGround) {
        auto* road = ground->addComponent<MeshCollider>();
        road->mesh = "road_straight";
        road->size = {2000, 0.3f, 2000};
    } else {
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {2000, 1, 2000};
    }
    ground->setActive(true);
    for (int i = 0; i < cars; ++i) {
        CarBuildOptions o;
        o.preset = static_cast<CarPreset>(i % CarSettings::kPresetCount);
        o.playerInput = false;
        o.engineSound = false;
        const Vec3 at(static_cast<float>(i % 6) * 40.0f - 100, 0, static_cast<float>(i / 6) * 40.0f - 100);
        auto* car = VehicleFactory::createCar(o, at)->getComponent<VehicleController>();
        car->setInputs(0.6f, 0.5f, 0, 0);
    }
    // Get the cars rolling, so that every part of the step (gearbox, tyres) is at work.
    for (int i = 0; i < 150; ++i) FrameLoop::runFrame(Time::kFixedStep);
}

double stepSeconds(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FrameLoop::runFrame(Time::kFixedStep);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    return total / static_cast<double>(state.iterations());
}

void BM_WorldStepWithoutCars(benchmark::State& state) {
    buildWorld(0, state.range(0) != 0);
    stepSeconds(state);
    Engine::resetAll();
}
BENCHMARK(BM_WorldStepWithoutCars)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Args: number of cars, ground (1 road mesh, 0 box).
void BM_WorldStepWithCars(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const bool meshGround = state.range(1) != 0;
    buildWorld(0, meshGround);
    const double empty = [&] {
        double sum = 0;
        for (int i = 0; i < 500; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            FrameLoop::runFrame(Time::kFixedStep);
            sum += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        return sum / 500;
    }();
    buildWorld(cars, meshGround);
    const double full = stepSeconds(state);
    state.counters["cars"] = cars;
    state.counters["us_per_car"] = (full - empty) * 1e6 / cars;
    Engine::resetAll();
}
BENCHMARK(BM_WorldStepWithCars)
    ->Args({1, 1})
    ->Args({30, 1})
    ->Args({1, 0})
    ->Args({30, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
