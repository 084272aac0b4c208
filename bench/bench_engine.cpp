// Engine figures: frame cost of many components, scene load, and the game binary's cold start
// and memory on the main menu (run as a child process).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"

using namespace citydrive;

namespace {

struct Trivial : Component {
    int n = 0;
    void update() override { ++n; }
};

void BM_FrameWithComponents(benchmark::State& state) {
    Engine::resetAll();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) World::createObject("O")->addComponent<Trivial>();
    FrameLoop::runFrame(1.0f / 60);
    for (auto _ : state) FrameLoop::runFrame(1.0f / 60);
    state.counters["components"] = count;
    Engine::resetAll();
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMillisecond);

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
void runChild(const char* frames, double& seconds, long& maxRssKb) {
    char dir[] = "/tmp/citydrive-bench-XXXXXX";
    if (!mkdtemp(dir)) return;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        execl(CITYDRIVE_BINARY, CITYDRIVE_BINARY, "--headless", "--frames", frames, "--data-dir", dir, nullptr);
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    maxRssKb = ru.ru_maxrss;
    std::string cmd = std::string("rm -rf ") + dir;
    if (std::system(cmd.c_str()) != 0) return;
}

void BM_ColdStartToFirstMenuFrame(benchmark::State& state) {
    long rss = 0;
    for (auto _ : state) {
        double s = 0;
        runChild("1", s, rss);
        state.SetIterationTime(s);
    }
    state.counters["maxRSS_MB"] = static_cast<double>(rss) / 1024.0;
}
BENCHMARK(BM_ColdStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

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
