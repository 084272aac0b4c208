// Scene loading at scale: a generated scene of many objects, flat (10,000 top-level objects,
// each with a collider), nested (a chain of objects each the child of the last, as deep as the
// loader allows) and one object carrying many components. Loading is meant to be linear in
// objects and components.
#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"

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

std::string manyComponents(int n) {
    std::string s = "{\"objects\": [{\"name\": \"Busy\", \"components\": [";
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "{\"type\": \"BoxCollider\"}";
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

void BM_LoadFlatScene(benchmark::State& state) { load(state, flatScene(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadFlatScene)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadNestedScene(benchmark::State& state) { load(state, nestedScene(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadNestedScene)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LoadManyComponents(benchmark::State& state) { load(state, manyComponents(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadManyComponents)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
