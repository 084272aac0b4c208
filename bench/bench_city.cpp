// City figures: loading the "City" scene (file to first frame), and the frame cost of the city
// in story mode with the autopilot driving the player's car along the roads (the hero got in
// through vehicle entry), headless and drawn in a 1280x720 window (run that one under
// xvfb-run; without a display it is skipped); and headless on foot: the hero walking about
// the home with the dog, the parked car, motorbike and bicycle and everything else awake.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/Boot.h"
#include "driver/Autopilot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/vehicles/CarSittingSystem.h"
#include "packages/car/VehicleController.h"
#include "platform/PlatformDriver.h"
#include "SyntheticCity.h"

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

// The autopilot driving the city's physics car round the block grid, corner after corner.
class GridDrive {
public:
    // After the City scene's first frame; false when its car is not a physics car. The City
    // starts on foot: the hero gets into the car first.
    bool start() {
        if (GameObject* v = World::activeScene().findPath("/Vehicles"))
            if (auto* sitting = v->getComponent<CarSittingSystem>()) sitting->SitButton();
        GameObject* car = World::findWithTag("car");
        controller_ = car ? car->getComponent<VehicleController>() : nullptr;
        if (!controller_) return false;
        pilot_ = World::createObject("Autopilot")->addComponent<Autopilot>();
        pilot_->driveTo(kTargets[0]);
        return true;
    }
    // Before each frame.
    void steer() {
        if (pilot_->arrived()) pilot_->driveTo(kTargets[++next_ % 4]);
    }
    // After each frame.
    void sample() {
        kmhSum_ += controller_->speedKmh();
        ++frames_;
    }
    void report(benchmark::State& state) const {
        state.counters["mean_kmh"] = frames_ ? kmhSum_ / static_cast<double>(frames_) : 0.0;
        state.counters["corners"] = next_;
        state.counters["wheels_down"] = controller_->groundedWheelCount();
    }

private:
    static constexpr Vec3 kTargets[] = {{200, 0, -200}, {200, 0, 200}, {-200, 0, 200}, {-200, 0, -200}};
    VehicleController* controller_ = nullptr;
    Autopilot* pilot_ = nullptr;
    int next_ = 0;
    double kmhSum_ = 0;
    long frames_ = 0;
};

// One headless frame of the city while the autopilot drives the player's car (the car
// package's physics car on its four wheels) round the block grid, with `range(0)` props and
// `range(1)` parked cars added (SyntheticCity.h) for the growth of a frame with each.
void BM_CityFrameDriving(benchmark::State& state) {
    freshGame(1);
    SceneManager::loadSceneNow("City");
    bench::addProps(static_cast<int>(state.range(0)));
    bench::addParkedCars(static_cast<int>(state.range(1)));
    FrameLoop::runFrame(1.0f / 60);
    GridDrive drive;
    if (!drive.start()) {
        state.SkipWithError("the city's car is not a physics car");
        return;
    }
    for (int i = 0; i < 120; ++i) FrameLoop::runFrame(1.0f / 60);
    for (auto _ : state) {
        drive.steer();
        FrameLoop::runFrame(1.0f / 60);
        drive.sample();
    }
    drive.report(state);
    Engine::resetAll();
}
BENCHMARK(BM_CityFrameDriving)
    ->ArgNames({"props", "cars"})
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({0, 30})
    ->Args({3000, 30})
    ->Args({3000, 120})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The checkpoint race (mode 2) driven by the autopilot from checkpoint to checkpoint as the
// race shows them, with `range(0)` props and `range(1)` parked cars added.
void BM_CityFrameRace(benchmark::State& state) {
    freshGame(2);
    SceneManager::loadSceneNow("City");
    bench::addProps(static_cast<int>(state.range(0)));
    bench::addParkedCars(static_cast<int>(state.range(1)));
    FrameLoop::runFrame(1.0f / 60);
    World::createObject("Autopilot")->addComponent<Autopilot>();
    for (int i = 0; i < 120; ++i) FrameLoop::runFrame(1.0f / 60);
    for (auto _ : state) FrameLoop::runFrame(1.0f / 60);
    GameObject* car = World::findWithTag("car");
    auto* controller = car ? car->getComponent<VehicleController>() : nullptr;
    state.counters["kmh"] = controller ? controller->speedKmh() : 0.0;
    Engine::resetAll();
}
BENCHMARK(BM_CityFrameRace)
    ->ArgNames({"props", "cars"})
    ->Args({0, 0})
    ->Args({3000, 30})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// One headless frame of the city on foot: the hero walks (the autopilot at his stick) between
// four points of the home lawn, round the parked motorbike and bicycle, with the dog, the parked
// car and the rest of the city awake.
void BM_CityFrameOnFoot(benchmark::State& state) {
    freshGame(1);
    SceneManager::loadSceneNow("City");
    FrameLoop::runFrame(1.0f / 60);
    static constexpr Vec3 kPoints[] = {{-262, 0, -212}, {-236, 0, -212}, {-236, 0, -228}, {-262, 0, -228}};
    auto* pilot = World::createObject("Autopilot")->addComponent<Autopilot>();
    int next = 0;
    pilot->driveTo(kPoints[0]);
    for (int i = 0; i < 120; ++i) FrameLoop::runFrame(1.0f / 60);
    for (auto _ : state) {
        if (pilot->arrived()) pilot->driveTo(kPoints[++next % 4]);
        FrameLoop::runFrame(1.0f / 60);
    }
    state.counters["points"] = next;
    Engine::resetAll();
}
BENCHMARK(BM_CityFrameOnFoot)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same drive drawn in a window at 1280x720 under the follow camera, frames as fast as
// they go (no vsync), each a game step of 1/60 s.
void BM_CityFrameDrivingDrawn(benchmark::State& state) {
    freshGame(1);
    PlatformOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    std::string error;
    std::unique_ptr<PlatformSession> session;
    // A virtual display that reset after its last client refuses connections for a moment.
    for (int attempt = 0; attempt < 10 && !session; ++attempt) {
        session = PlatformSession::open(o, false, error);
        if (!session) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!session) {
        state.SkipWithError(("no display (run under xvfb-run): " + error).c_str());
        return;
    }
    SceneManager::loadSceneNow("City");
    session->frame(1.0f / 60);
    GridDrive drive;
    if (!drive.start()) {
        state.SkipWithError("the city's car is not a physics car");
        return;
    }
    for (int i = 0; i < 120; ++i) session->frame(1.0f / 60);
    for (auto _ : state) {
        drive.steer();
        session->pumpEvents();
        session->frame(1.0f / 60);
        drive.sample();
    }
    drive.report(state);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = session->lastFrame().drawCalls;
    session.reset();
    Engine::resetAll();
}
BENCHMARK(BM_CityFrameDrivingDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
