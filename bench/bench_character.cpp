// One on-foot character's step: the hero (the City's "Hero" template: the character mover, its
// on-foot control and the animator posing his figure) walking in a circle on flat ground,
// headless, one frame of 1/60 s at a time. Run with 0 characters for the frame's own cost: a
// character's step is (the time with N - the time with 0) / N.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"

using namespace citydrive;

namespace {

void BM_CharacterStep(benchmark::State& state) {
    registerAllTypes();
    Prefs::store().close();
    Engine::resetAll();
    const auto data = std::filesystem::temp_directory_path() / "citydrive-bench-character";
    std::filesystem::create_directories(data);
    Prefs::store().open(data);
    std::string objects = R"({"name": "Ground", "components": [{"type": "BoxCollider", "size": [400, 2, 400],
        "center": [0, -1, 0]}]}, {"name": "Eye", "tag": "MainCamera", "position": [0, 30, -60],
        "components": [{"type": "Camera"}]})";
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        objects += R"(, {"template": "Hero", "name": "Hero)" + std::to_string(i) + R"(", "position": [)" +
                   std::to_string((i % 4) * 6 - 9) + ", 0.05, " + std::to_string((i / 4) * 6 - 9) + "]}";
    try {
        World::replaceActiveScene(SceneLoader::loadText("Walk", "Walk.json", R"({"objects": [)" + objects + "]}"));
    } catch (const SceneError& e) {
        state.SkipWithError(e.what());
        return;
    }
    // Walking in a circle: forward and a little to the right.
    Input::setAxisOverride("Vertical", 1);
    Input::setAxisOverride("Horizontal", 0.3f);
    for (int i = 0; i < 60; ++i) FrameLoop::runFrame(1.0f / 60);
    for (auto _ : state) FrameLoop::runFrame(1.0f / 60);
    state.counters["characters"] = count;
    Input::reset();
    Engine::resetAll();
}
BENCHMARK(BM_CharacterStep)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
