// Engine figures: frame cost of many components, scene load, and the game binary's cold start
// and memory on the main menu (run as a child process).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"

using namespace citydrive;

namespace {

struct Trivial : Component {
    int n = 0;
    void update() override { ++n; }
};

// A component with no step of its own: it costs the frame nothing.
struct Idle : Component {
    int n = 0;
};

// A frame of `range(0)` components that each count their frame steps (and as many that have
// no step): the cost per stepping component should stay the same at every size.
void BM_FrameWithComponents(benchmark::State& state) {
    Engine::resetAll();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* o = World::createObject("O");
        o->addComponent<Trivial>();
        o->addComponent<Idle>();
    }
    FrameLoop::runFrame(1.0f / 60);
    for (auto _ : state) FrameLoop::runFrame(1.0f / 60);
    state.counters["components"] = count;
    // Seconds per stepping component (printed with its prefix: 6n is 6 ns).
    state.counters["each"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
    Engine::resetAll();
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

struct Marker : Component {
    int n = 0;
};

// A world of `range(0)` objects in trees of ten (a root and nine children, tags and names of a
// few kinds, half of the trees hidden), with one "Target" named, tagged "Player" and carrying
// a Marker among them: finding it by name, by tag and by type, as the game's components do
// when they start and some of them every frame.
void buildLookupWorld(int objects) {
    Engine::resetAll();
    const char* const tags[] = {"Untagged", "Untagged", "Untagged", "car", "Respawn"};
    for (int i = 0; i < objects / 10; ++i) {
        GameObject* root = World::createObject("Block " + std::to_string(i));
        for (int k = 0; k < 9; ++k) {
            GameObject* g = World::createObject(k % 2 ? "Lamp" : "Kerb", &root->transform());
            g->setTag(tags[(i + k) % 5]);
            g->addComponent<Trivial>();
        }
        if (i % 2) root->setActive(false);
    }
    GameObject* target = World::createObject("Target", &World::find("Block 0")->transform());
    target->setTag("Player");
    target->addComponent<Marker>();
    FrameLoop::runFrame(1.0f / 60);
}

void BM_FindByName(benchmark::State& state) {
    buildLookupWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(World::find("Target"));
    Engine::resetAll();
}
BENCHMARK(BM_FindByName)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FindWithTag(benchmark::State& state) {
    buildLookupWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(World::findWithTag("Player"));
    Engine::resetAll();
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FindObjectsOfType(benchmark::State& state) {
    buildLookupWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(World::findObjectsOfType<Marker>());
    Engine::resetAll();
}
BENCHMARK(BM_FindObjectsOfType)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_LoadMainMenuScene(benchmark::State& state) {
    registerAllTypes();
    Engine::resetAll();
    for (auto _ : state) {
        SceneManager::loadSceneNow("MainMenu");
        FrameLoop::runFrame(1.0f / 60);
    }
    Engine::resetAll();
}
BENCHMARK(BM_LoadMainMenuScene)->Unit(benchmark::kMillisecond);

// Exec of `citydrive --headless --frames 1` to exit: an upper bound of exec to the first
// main-menu frame. Also reports the child's peak resident memory after 60 main-menu frames.
// The child is started with posix_spawn (no copy of this process's memory, as a fork would
// make), so that the figure is the game's own exec to exit.
pid_t spawnQuiet(const std::vector<const char*>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, CITYDRIVE_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

double runIn(const char* dir, const char* frames, long& maxRssKb) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = spawnQuiet({CITYDRIVE_BINARY, "--headless", "--frames", frames, "--data-dir", dir});
    int status = 0;
    rusage ru{};
    if (pid > 0) wait4(pid, &status, 0, &ru);
    maxRssKb = ru.ru_maxrss;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// In a fresh data dir: the first start, which also creates the save store.
void runChild(const char* frames, double& seconds, long& maxRssKb) {
    char dir[] = "/tmp/citydrive-bench-XXXXXX";
    if (!mkdtemp(dir)) return;
    seconds = runIn(dir, frames, maxRssKb);
    std::string cmd = std::string("rm -rf ") + dir;
    if (std::system(cmd.c_str()) != 0) return;
}

// A start with the save store (and settings) there from an earlier run, as a player's are.
void BM_ColdStartWithSavedData(benchmark::State& state) {
    char dir[] = "/tmp/citydrive-bench-XXXXXX";
    if (!mkdtemp(dir)) return;
    long rss = 0;
    runIn(dir, "1", rss);
    for (auto _ : state) state.SetIterationTime(runIn(dir, "1", rss));
    state.counters["maxRSS_MB"] = static_cast<double>(rss) / 1024.0;
    std::string cmd = std::string("rm -rf ") + dir;
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cannot remove the temp dir");
}
BENCHMARK(BM_ColdStartWithSavedData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ColdStartToFirstMenuFrame(benchmark::State& state) {
    long rss = 0;
    for (auto _ : state) {
        double s = 0;
        runChild("1", s, rss);
        state.SetIterationTime(s);
    }
    state.counters["maxRSS_MB"] = static_cast<double>(rss) / 1024.0;
}
BENCHMARK(BM_ColdStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// `citydrive --version`: the process start alone (the dynamic linker and the libraries' own
// set-up), for comparison with the cold start.
void BM_ExecVersion(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = spawnQuiet({CITYDRIVE_BINARY, "--version"});
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}
BENCHMARK(BM_ExecVersion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MainMenuMemory(benchmark::State& state) {
    long rss = 0;
    for (auto _ : state) {
        double s = 0;
        runChild("60", s, rss);
        state.SetIterationTime(s);
    }
    state.counters["maxRSS_MB"] = static_cast<double>(rss) / 1024.0;
}
BENCHMARK(BM_MainMenuMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
