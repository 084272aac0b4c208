// Bike figures: the cost of one physics step with bikes riding a leaning turn on a flat ground
// (bike controller, auto-leveller, nitrous manager and two wheels each), against the same
// ground with the bikes parked kinematic (their controllers, levellers and wheels switched off).
#include <benchmark/benchmark.h>

#include <string>

#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/bike/AutoLeveller.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/BikeInput.h"

using namespace citydrive;

namespace {

void buildWorld(int bikes, bool riding) {
    registerAllTypes();
    Engine::resetAll();
    std::string scene = R"({"objects": [{"name": "Ground",
        "components": [{"type": "MeshCollider", "mesh": "plane", "size": [3000, 1, 3000]}]})";
    for (int i = 0; i < bikes; ++i)
        scene += R"(, {"template": "Motorbike", "name": "Bike)" + std::to_string(i) + R"(", "position": [)" +
                 std::to_string(i * 5) + ", 0.05, 0]}";
    scene += "]}";
    World::replaceActiveScene(SceneLoader::loadText("BikeBench", "BikeBench.json", scene));
    for (int i = 0; i < bikes; ++i) {
        GameObject* g = World::find("Bike" + std::to_string(i));
        auto* bike = g->getComponent<BikeController>();
        if (!riding) {
            bike->setEnabled(false);
            g->getComponent<AutoLeveller>()->setEnabled(false);
            for (auto* w : g->getComponentsInChildren<WheelCollider>()) w->setEnabled(false);
            g->getComponent<Rigidbody>()->setKinematic(true);
            continue;
        }
        auto* input = g->addComponent<BikeInput>();
        bike->inputs = input;
        input->vInput = 0.4f;
        input->hzInput = 0.3f;
    }
    // Settle and get rolling before measuring.
    for (int i = 0; i < 100; ++i) FrameLoop::runFrame(Time::kFixedStep);
}

// One frame of exactly one physics step.
void BM_BikeStep(benchmark::State& state) {
    const int bikes = static_cast<int>(state.range(0));
    const bool riding = state.range(1) != 0;
    buildWorld(bikes, riding);
    for (auto _ : state) FrameLoop::runFrame(Time::kFixedStep);
    state.counters["bikes"] = bikes;
    state.counters["riding"] = riding ? 1 : 0;
    Engine::resetAll();
}
BENCHMARK(BM_BikeStep)->Args({1, 1})->Args({1, 0})->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
