// Rendering figures under a real OpenGL context (Mesa's llvmpipe under xvfb-run on a
// machine without a GPU): frame time and draw calls of a test district at 1280x720, and the
// time from nothing to the first main-menu frame shown in a window (in this process, and as
// the game binary started afresh).
// Run: xvfb-run -a build/bin/bench_render  (without a display the benchmarks say so and skip);
// CITYDRIVE_BENCH_SHOT=FILE.png also writes the district's first frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "SyntheticCity.h"
#include "app/Boot.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "platform/PlatformDriver.h"
#include "platform/PngWriter.h"

using namespace citydrive;

namespace {

MeshRenderer* addMesh(GameObject* o, const char* mesh, const Vec3& size, const Color& color) {
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->material().color = color;
    return r;
}

GameObject* object(const char* name, const Vec3& position, Transform* parent = nullptr) {
    GameObject* o = World::createObject(name, parent);
    if (parent) o->transform().setLocalPosition(position);
    else o->transform().setPosition(position);
    return o;
}

// A district of `blocks` x `blocks` city blocks: crossings and straight roads between them,
// four buildings a block, trees, street lamps with point lights, parked cars with wheels, a
// smoking chimney and a car laying a trail; the camera looks down a street.
int buildDistrict(int blocks) {
    nlohmann::json& s = World::activeScene().settings();
    s = {{"sunDirection", {-0.45, -0.8, 0.4}},
         {"ambient", "#6c7888"},
         {"sky", {{"top", "#3f7fd8"}, {"horizon", "#c9dcef"}, {"ground", "#6b6f66"}}},
         {"fogDensity", 0.0035},
         {"shadowDistance", 90}};
    const float cell = 40, road = 12;
    const Color palette[] = {{0.93f, 0.86f, 0.74f, 1}, {0.75f, 0.8f, 0.86f, 1}, {0.86f, 0.7f, 0.62f, 1},
                             {0.7f, 0.74f, 0.7f, 1},   {0.95f, 0.93f, 0.9f, 1}, {0.6f, 0.64f, 0.72f, 1}};
    const Color cars[] = {{0.85f, 0.12f, 0.1f, 1}, {0.1f, 0.35f, 0.8f, 1}, {0.95f, 0.75f, 0.1f, 1}, {0.9f, 0.9f, 0.92f, 1},
                          {0.15f, 0.15f, 0.17f, 1}};
    int count = 0;
    GameObject* ground = object("Ground", {blocks * cell * 0.5f, -0.6f, blocks * cell * 0.5f});
    auto* g = addMesh(ground, "plane", {blocks * cell + 400, 1, blocks * cell + 400}, {1, 1, 1, 1});
    g->material().texture = "grass";
    g->material().textureScale = {80, 80};
    ++count;
    unsigned seed = 7;
    auto rnd = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i <= blocks; ++i)
        for (int j = 0; j <= blocks; ++j) {
            const float x = static_cast<float>(i) * cell, z = static_cast<float>(j) * cell;
            addMesh(object("Crossing", {x, 0, z}), "road_crossing", {road, 0.5f, road}, {1, 1, 1, 1});
            ++count;
            if (i < blocks) {
                GameObject* r = object("Road", {x + cell * 0.5f, 0, z});
                r->transform().setEulerAngles({0, 90, 0});
                addMesh(r, "road_straight", {road, 0.5f, cell - road}, {1, 1, 1, 1});
                ++count;
            }
            if (j < blocks) {
                addMesh(object("Road", {x, 0, z + cell * 0.5f}), "road_straight", {road, 0.5f, cell - road}, {1, 1, 1, 1});
                ++count;
            }
            if (i == blocks || j == blocks) continue;
            // Pavement slab and four buildings.
            const Vec3 centre(x + cell * 0.5f, 0, z + cell * 0.5f);
            addMesh(object("Pavement", centre + Vec3(0, -0.35f, 0)), "box", {cell - road, 0.5f, cell - road},
                    {0.72f, 0.72f, 0.7f, 1});
            ++count;
            for (int k = 0; k < 4; ++k) {
                const float ox = (k % 2 ? 1.0f : -1.0f) * 7, oz = (k / 2 ? 1.0f : -1.0f) * 7;
                const float h = 9 + std::floor(rnd() * 8) * 3.2f;
                GameObject* b = object("Building", centre + Vec3(ox, -0.1f, oz));
                addMesh(b, "building", {12, h, 12}, palette[(i * 7 + j * 3 + k) % 6]);
                ++count;
            }
            // A tree and a lamp at the block's corner.
            GameObject* tree = object("Tree", {x + road * 0.5f + 1.5f, 0, z + road * 0.5f + 1.5f});
            addMesh(object("Trunk", {0, 1.2f, 0}, &tree->transform()), "cylinder", {0.35f, 2.4f, 0.35f},
                    {0.45f, 0.3f, 0.2f, 1});
            addMesh(object("Crown", {0, 3.4f, 0}, &tree->transform()), "sphere", {2.6f, 2.6f, 2.6f}, {0.25f, 0.55f, 0.22f, 1});
            count += 2;
            GameObject* lamp = object("Lamp", {x - road * 0.5f - 0.8f, 0, z + road * 0.5f + 0.8f});
            addMesh(object("Pole", {0, 2.5f, 0}, &lamp->transform()), "cylinder", {0.15f, 5, 0.15f}, {0.3f, 0.3f, 0.32f, 1});
            GameObject* bulb = object("Bulb", {0, 5.1f, 0}, &lamp->transform());
            auto* br = addMesh(bulb, "sphere", {0.5f, 0.5f, 0.5f}, {1, 1, 0.9f, 1});
            br->material().setColor("_EmissionColor", {0.9f, 0.8f, 0.5f, 1});
            br->castShadows = false;
            auto* light = bulb->addComponent<Light>();
            light->color = {1, 0.85f, 0.6f, 1};
            light->intensity = 1.2f;
            light->range = 14;
            count += 2;
            // A parked car with four wheels.
            GameObject* car = object("Car", {x + cell * 0.5f, 0.35f, z + 3});
            car->transform().setEulerAngles({0, 90, 0});
            addMesh(car, "car_body", {1.8f, 1.4f, 4.2f}, cars[(i + j) % 5]);
            for (int w = 0; w < 4; ++w) {
                const Vec3 p((w % 2 ? 0.8f : -0.8f), 0.0f, (w / 2 ? 1.35f : -1.35f));
                addMesh(object("Wheel", p, &car->transform()), "wheel", {0.3f, 0.7f, 0}, {1, 1, 1, 1});
            }
            count += 5;
        }
    // A ramp, a curve, a smoking chimney and a car with a trail.
    GameObject* ramp = object("Ramp", {cell * 0.5f, 0, cell * 0.5f - 4});
    ramp->transform().setEulerAngles({0, 90, 0});
    addMesh(ramp, "road_ramp", {5, 1.2f, 8}, {1, 1, 1, 1});
    auto* smoke = object("Chimney smoke", {cell * 1.5f, 30, cell * 1.5f})->addComponent<ParticleSystem>();
    smoke->emissionRate = 30;
    smoke->lifetime = 3;
    smoke->startSize = 1.5f;
    smoke->endSize = 5;
    smoke->startColor = {0.8f, 0.8f, 0.82f, 0.7f};
    smoke->endColor = {0.9f, 0.9f, 0.9f, 0};
    auto* trail = object("Trail", {cell * 0.5f, 0.05f, cell * 0.5f})->addComponent<TrailRenderer>();
    trail->time = 2;
    trail->startColor = {0.1f, 0.1f, 0.1f, 0.7f};
    trail->endColor = {0.1f, 0.1f, 0.1f, 0};
    GameObject* camera = object("Main Camera", {cell * 0.5f - 6, 7, -12});
    camera->setTag("MainCamera");
    camera->transform().lookAt(Vec3(cell * 1.2f, 2, cell * 1.6f));
    auto* cam = camera->addComponent<Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 600;
    return count + 3;
}

// A virtual X server started without -noreset resets when its last client leaves, and
// refuses connections for a moment: try again rather than report no display.
std::unique_ptr<PlatformSession> tryOpen(int w, int h, std::string& error) {
    PlatformOptions o;
    o.width = w;
    o.height = h;
    o.vsync = false;
    return PlatformSession::open(o, false, error);
}

std::unique_ptr<PlatformSession> openSession(benchmark::State& state, int w, int h) {
    std::string error;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (auto session = tryOpen(w, h, error)) return session;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    state.SkipWithError(("no display (run under xvfb-run): " + error).c_str());
    return nullptr;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Frames drawn as fast as they go, with the last frame's figures as counters, and the CPU
// time of the game's own thread a frame (the game, and the GL driver's work on that thread;
// the process CPU time adds the driver's rasteriser threads).
void measureFrames(benchmark::State& state, PlatformSession& session) {
    const double cpu0 = threadCpuMs();
    for (auto _ : state) {
        session.pumpEvents();
        session.frame(1.0f / 60);
    }
    state.counters["mainThreadMs"] =
        (threadCpuMs() - cpu0) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const auto& f = session.lastFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = f.drawCalls;
    state.counters["meshesDrawn"] = f.objects;
    state.counters["triangles"] = f.triangles;
}

void BM_DistrictFrame(benchmark::State& state) {
    registerAllTypes();
    Engine::resetAll();
    auto session = openSession(state, 1280, 720);
    if (!session) return;
    const int objects = buildDistrict(static_cast<int>(state.range(0)));
    session->frame(1.0f / 60);
    if (const char* shot = std::getenv("CITYDRIVE_BENCH_SHOT")) {
        // To look at what is measured: CITYDRIVE_BENCH_SHOT=district.png
        Image2D image;
        std::string error;
        if (!session->renderToImage(1280, 720, image, error) || !writePng(shot, image, error))
            state.SkipWithError(error.c_str());
    }
    measureFrames(state, *session);
    state.counters["objects"] = objects;
    session.reset();
    Engine::resetAll();
}
BENCHMARK(BM_DistrictFrame)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The game's own city scene as the player first sees it, under its follow camera, at
// range(0) x range(1) pixels, quality level range(2) (-1: the level the game picks for this
// renderer), with range(3) props and range(4) parked cars added (SyntheticCity.h).
void BM_CityFrame(benchmark::State& state) {
    registerAllTypes();
    Engine::resetAll();
    const std::string dataDir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/citydrive-bench-city";
    Prefs::store().open(dataDir);
    auto session = openSession(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!session) return;
    if (state.range(2) >= 0) QualitySettings::setLevel(static_cast<int>(state.range(2)));
    if (!SceneManager::loadSceneNow("City")) {
        state.SkipWithError("the City scene does not load");
        return;
    }
    bench::addProps(static_cast<int>(state.range(3)));
    bench::addParkedCars(static_cast<int>(state.range(4)));
    // Past the props' settling, so that what is measured is the city at rest.
    for (int i = 0; i < 100; ++i) session->frame(1.0f / 60);
    if (const char* shot = std::getenv("CITYDRIVE_BENCH_CITY_SHOT")) {
        Image2D image;
        std::string error;
        const std::string file = std::string(shot) + "-" + std::to_string(state.range(0)) + "-q" +
                                 std::to_string(QualitySettings::level()) + "-p" + std::to_string(state.range(3)) + ".png";
        if (!session->renderToImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), image, error) ||
            !writePng(file, image, error))
            state.SkipWithError(error.c_str());
    }
    measureFrames(state, *session);
    state.counters["quality"] = QualitySettings::level();
    session.reset();
    Engine::resetAll();
    Prefs::store().close();
}
BENCHMARK(BM_CityFrame)
    ->ArgNames({"w", "h", "quality", "props", "cars"})
    ->Args({1280, 720, -1, 0, 0})
    ->Args({1280, 720, -1, 3000, 30})
    ->Args({1920, 1080, -1, 3000, 30})
    ->Args({1280, 720, 0, 3000, 30})
    ->Args({1280, 720, 1, 3000, 30})
    ->Args({1280, 720, 2, 3000, 30})
    ->Args({1280, 720, 3, 3000, 30})
    ->Args({1280, 720, 4, 3000, 30})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);

// From no window to the first main-menu frame on screen: window, GL context, shaders, scene
// load, one frame drawn and shown (the audio device opens just after that frame).
void BM_StartToFirstMenuFrame(benchmark::State& state) {
    registerAllTypes();
    const std::string dataDir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/citydrive-bench-render";
    for (auto _ : state) {
        Engine::resetAll();
        const auto t0 = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration waited{};
        Prefs::store().open(dataDir);
        std::unique_ptr<PlatformSession> session;
        std::string error;
        for (int attempt = 0; attempt < 10 && !session; ++attempt) {
            if (attempt > 0) {
                // Waiting for a refused connection is not start-up time.
                const auto w0 = std::chrono::steady_clock::now();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                waited += std::chrono::steady_clock::now() - w0;
            }
            session = tryOpen(1280, 720, error);
        }
        if (!session) {
            state.SkipWithError(("no display (run under xvfb-run): " + error).c_str());
            break;
        }
        if (!SceneManager::loadSceneNow("MainMenu")) {
            state.SkipWithError("the MainMenu scene does not load");
            break;
        }
        session->pumpEvents();
        session->frame(1.0f / 60);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0 - waited).count();
        state.SetIterationTime(ms / 1000.0);
        session.reset();
        Prefs::store().close();
    }
    Engine::resetAll();
}
BENCHMARK(BM_StartToFirstMenuFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The game binary started afresh in a window on the main menu: from exec to its first frame
// handed to the display (stamped by a preloaded shim round SDL_GL_SwapWindow), and to its exit
// after that frame. A start that finds the display refusing connections is tried again.
struct ExecTimes {
    double firstSwap = -1, exit = 0; // seconds after exec; firstSwap < 0: never swapped
    int status = 0;
};

ExecTimes execToFirstSwap(const char* dataDir) {
    ExecTimes r;
    int out[2];
    if (pipe(out) != 0) return r;
    timespec t0{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 2);
        close(out[0]);
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        setenv("LD_PRELOAD", CITYDRIVE_FIRST_SWAP_STAMP, 1);
        execl(CITYDRIVE_BINARY, CITYDRIVE_BINARY, "--frames", "1", "--data-dir", dataDir, nullptr);
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    waitpid(pid, &r.status, 0);
    timespec t1{};
    clock_gettime(CLOCK_MONOTONIC, &t1);
    const double start = static_cast<double>(t0.tv_sec) + static_cast<double>(t0.tv_nsec) * 1e-9;
    r.exit = static_cast<double>(t1.tv_sec) + static_cast<double>(t1.tv_nsec) * 1e-9 - start;
    if (const auto at = text.find("first-swap "); at != std::string::npos)
        r.firstSwap = std::strtod(text.c_str() + at + 11, nullptr) - start;
    return r;
}

void BM_ExecToFirstWindowedMenuFrame(benchmark::State& state) {
    char dir[] = "/tmp/citydrive-bench-window-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temp dir");
        return;
    }
    double exitSum = 0;
    for (auto _ : state) {
        ExecTimes t;
        for (int attempt = 0; attempt < 10; ++attempt) {
            t = execToFirstSwap(dir);
            if (!WIFEXITED(t.status) || WEXITSTATUS(t.status) != 2) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100)); // no display yet
        }
        if (!WIFEXITED(t.status) || WEXITSTATUS(t.status) != 0 || t.firstSwap < 0) {
            state.SkipWithError("citydrive did not show its first frame (run under xvfb-run)");
            break;
        }
        state.SetIterationTime(t.firstSwap);
        exitSum += t.exit;
    }
    if (state.iterations() > 0) state.counters["exit_ms"] = exitSum * 1000 / static_cast<double>(state.iterations());
    const std::string cmd = std::string("rm -rf ") + dir;
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cannot remove the temp dir");
}
BENCHMARK(BM_ExecToFirstWindowedMenuFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
