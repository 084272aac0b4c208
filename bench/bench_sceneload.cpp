// Scene loading at scale: a generated scene of many objects, flat (10,000 top-level objects,
// each with a collider), nested (a chain of objects each the child of the last, as deep as the
// loader allows) and one object carrying many components; and how fast what goes beyond the
// loader's limits is refused. Loading is meant to be linear in objects and components.
#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace citydrive;

namespace {

std::string object(int i) {
    return "{\"name\": \"O" + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 100) + ", 0, " +
           std::to_string(i / 100) + "], \"components\": [{\"type\": \"BoxCollider\"}]}";
}

std::string flatScene(int n) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < n; ++i) s += (i ? ", " : "") + object(i);
    return s + "]}";
}

// n objects, each the only child of the one before.
std::string nestedScene(int n) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < n; ++i) s += "{\"name\": \"N\", \"children\": [";
    for (int i = 0; i < n; ++i) s += "]}";
    return s + "]}";
}

// n components of one type on one object.
std::string manyComponents(int n, const char* type = "BoxCollider") {
    std::string s = "{\"objects\": [{\"name\": \"Busy\", \"components\": [";
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "{\"type\": \"" + type + "\"}";
    return s + "]}]}";
}

void load(benchmark::State& state, const std::string& text) {
    registerAllTypes();
    Engine::resetAll();
    for (auto _ : state) {
        auto scene = SceneLoader::loadText("Generated", "generated.json", text);
        benchmark::DoNotOptimize(scene);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    Engine::resetAll();
}

// Built, then made the active scene and run for one frame (every component wakes).
void loadLive(benchmark::State& state, const std::string& text) {
    registerAllTypes();
    Engine::resetAll();
    for (auto _ : state) {
        World::replaceActiveScene(SceneLoader::loadText("Generated", "generated.json", text));
        FrameLoop::runFrame(1.0f / 60);
    }
    Engine::resetAll();
}

void BM_LoadFlatSceneLive(benchmark::State& state) { loadLive(state, flatScene(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadFlatSceneLive)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadManyComponentsLive(benchmark::State& state) {
    loadLive(state, manyComponents(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LoadManyComponentsLive)->Arg(1000)->Unit(benchmark::kMillisecond);

// 20,000 components on one object: refused (an object carries at most 1024), and quickly.
void BM_RefuseTooManyComponents(benchmark::State& state) {
    registerAllTypes();
    const std::string text = manyComponents(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        try {
            auto scene = SceneLoader::loadText("Generated", "generated.json", text);
            state.SkipWithError("was not refused");
        } catch (const SceneError&) {
        }
    }
}
BENCHMARK(BM_RefuseTooManyComponents)->Arg(20000)->Unit(benchmark::kMillisecond);

// 10,000 nested objects: refused (objects nest at most 256 deep), and quickly.
void BM_RefuseTooDeepNesting(benchmark::State& state) {
    registerAllTypes();
    const std::string text = nestedScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        try {
            auto scene = SceneLoader::loadText("Generated", "generated.json", text);
            state.SkipWithError("was not refused");
        } catch (const SceneError&) {
        }
    }
}
BENCHMARK(BM_RefuseTooDeepNesting)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadManySoundsLive(benchmark::State& state) {
    loadLive(state, manyComponents(static_cast<int>(state.range(0)), "AudioSource"));
}
BENCHMARK(BM_LoadManySoundsLive)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadFlatScene(benchmark::State& state) { load(state, flatScene(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadFlatScene)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadNestedScene(benchmark::State& state) { load(state, nestedScene(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadNestedScene)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_LoadManyComponents(benchmark::State& state) { load(state, manyComponents(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadManyComponents)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
