// City figures: loading the "City" scene (file to first frame), and the headless frame cost
// of the city in story mode with the autopilot driving the player's car along the roads.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/drive/Autopilot.h"
#include "packages/car/VehicleController.h"

using namespace citydrive;

namespace {

const std::filesystem::path& dataDir() {
    static const std::filesystem::path d = [] {
        auto p = std::filesystem::temp_directory_path() / "citydrive-bench-city";
        std::filesystem::create_directories(p);
        return p;
    }();
    return d;
}

void freshGame(int mode) {
    registerAllTypes();
    Prefs::store().close();
    Engine::resetAll();
    Prefs::store().open(dataDir());
    Prefs::setInt("Mode", mode);
    Prefs::setInt("WhichLevel", 1);
}

void BM_LoadCityScene(benchmark::State& state) {
    freshGame(1);
    for (auto _ : state) {
        SceneManager::loadSceneNow("City");
        FrameLoop::runFrame(1.0f / 60);
    }
    std::size_t objects = 0;
    World::forEachObject([&](GameObject&) { ++objects; });
    state.counters["objects"] = static_cast<double>(objects);
    Engine::resetAll();
}
BENCHMARK(BM_LoadCityScene)->Unit(benchmark::kMillisecond);

// One headless frame of the city while the autopilot drives the player's car (the car
// package's physics car on its four wheels) round the block grid.
void BM_CityFrameDriving(benchmark::State& state) {
    freshGame(1);
    SceneManager::loadSceneNow("City");
    FrameLoop::runFrame(1.0f / 60);
    GameObject* car = World::findWithTag("car");
    auto* controller = car ? car->getComponent<VehicleController>() : nullptr;
    if (!controller) {
        state.SkipWithError("the city's car is not a physics car");
        return;
    }
    auto* pilot = World::createObject("Autopilot")->addComponent<Autopilot>();
    const Vec3 targets[] = {{200, 0, -200}, {200, 0, 200}, {-200, 0, 200}, {-200, 0, -200}};
    int next = 0;
    pilot->driveTo(targets[0]);
    for (int i = 0; i < 120; ++i) FrameLoop::runFrame(1.0f / 60);
    double kmhSum = 0;
    long frames = 0;
    for (auto _ : state) {
        if (pilot->arrived()) pilot->driveTo(targets[++next % 4]);
        FrameLoop::runFrame(1.0f / 60);
        kmhSum += controller->speedKmh();
        ++frames;
    }
    state.counters["mean_kmh"] = frames ? kmhSum / static_cast<double>(frames) : 0.0;
    state.counters["corners"] = next;
    state.counters["wheels_down"] = controller->groundedWheelCount();
    Engine::resetAll();
}
BENCHMARK(BM_CityFrameDriving)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
