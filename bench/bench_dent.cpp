// Dent figures on a mesh of about 100 000 vertices (an object's own copy, as a dented car body
// is): a dent that reaches every vertex, timed against the streaming floor of this machine in
// the same run (a memcpy touching as many bytes as the dent must: the positions and normals
// it reads and writes and the triangles' indices it reads), and a local dent that looks only
// at the vertices near it.
// Run: build/bin/bench_dent
#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/World.h"
#include "engine/render/MeshEdits.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/Damage.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

using namespace citydrive;

namespace {

constexpr int kRings = 316, kSegments = 316; // (kRings + 1) * (kSegments + 1) = 100 489 vertices
constexpr float kRadius = 5;

MeshData sphere() {
    MeshData m;
    for (int r = 0; r <= kRings; ++r) {
        const float a = -1.5707963f + 3.1415926f * static_cast<float>(r) / kRings;
        for (int s = 0; s <= kSegments; ++s) {
            const float b = 6.2831853f * static_cast<float>(s) / kSegments;
            const Vec3 n(std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b));
            m.positions.push_back(n * kRadius);
            m.normals.push_back(n);
            m.uvs.emplace_back(0, 0);
            m.colors.emplace_back(1, 1, 1, 1);
        }
    }
    const auto at = [](int r, int s) { return static_cast<std::uint32_t>(r * (kSegments + 1) + s); };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s)
            m.indices.insert(m.indices.end(),
                             {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s), at(r + 1, s + 1), at(r, s + 1)});
    m.boundsMin = Vec3(-kRadius);
    m.boundsMax = Vec3(kRadius);
    return m;
}

struct Dentable {
    MeshRenderer* renderer = nullptr;
    Damage* damage = nullptr;
};

Dentable make(float range, float push) {
    registerAllTypes();
    Engine::resetAll();
    GameObject* o = World::createObject("Ball");
    Dentable d;
    d.renderer = o->addComponent<MeshRenderer>();
    d.renderer->mesh = "sphere";
    d.renderer->setOwnMesh(sphere());
    d.damage = o->addComponent<Damage>();
    d.damage->demolutionRange = range;
    d.damage->maxMoveDelta = push;
    FrameLoop::runFrame(1.0f / 60); // Damage takes its meshes when it starts
    return d;
}

// One dent as a hit makes it: the push, then the frame's finish of the mesh.
void dent(Dentable& d, const Vec3& at) {
    d.damage->OnMeshForce(at, 1);
    MeshEdits::finishAll();
}

double seconds(std::chrono::steady_clock::duration t) { return std::chrono::duration<double>(t).count(); }

void BM_DentWholeMeshAgainstTheStreamingFloor(benchmark::State& state) {
    // A range past the far side: every vertex moves; a tiny push keeps the ball a ball.
    Dentable d = make(4 * kRadius, 1e-5f);
    EditableMesh& mesh = *d.renderer->ownMeshIfAny();
    dent(d, Vec3(0, 0, kRadius * 1.2f));
    mesh.resetStats();
    dent(d, Vec3(0, 0, -kRadius * 1.2f));
    const EditableMesh::Stats s = mesh.stats();
    const std::size_t n = mesh.vertexCount(), triangles = mesh.data().indices.size() / 3;
    if (s.moved != n || s.normalsWritten != n) {
        state.SkipWithError("the dent did not reach every vertex");
        Engine::resetAll();
        return;
    }
    // What such a dent must touch at the least, however it is done: every position read and
    // written, every normal read and written (each is a sum over its faces), the triangles'
    // indices read once.
    const std::size_t bytes = 12 * n * 2 + 12 * n * 2 + 12 * triangles;
    // The floor: a memcpy that reads half as many bytes and writes the other half.
    std::vector<char> from(bytes / 2, 1), to(bytes / 2, 0);
    double dentTime = 0, floorTime = 0;
    int flip = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        dent(d, Vec3(0, 0, (flip ^= 1) ? kRadius * 1.2f : -kRadius * 1.2f));
        const auto t1 = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        dentTime += seconds(t1 - t0);
        floorTime += seconds(t2 - t1);
        state.SetIterationTime(seconds(t1 - t0));
    }
    const double k = static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(n);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["moved"] = static_cast<double>(s.moved);
    state.counters["MB_touched"] = static_cast<double>(bytes) / 1e6;
    state.counters["dent_us"] = dentTime / k * 1e6;
    state.counters["floor_us"] = floorTime / k * 1e6;
    state.counters["x_floor"] = dentTime / floorTime;
    Engine::resetAll();
}
BENCHMARK(BM_DentWholeMeshAgainstTheStreamingFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_DentLocal(benchmark::State& state) {
    // A car-sized dent (the range the City's cars use) on the same 100 000 vertices.
    Dentable d = make(0.75f, 1e-4f);
    EditableMesh& mesh = *d.renderer->ownMeshIfAny();
    dent(d, Vec3(kRadius * 1.05f, 0, 0));
    mesh.resetStats();
    long dents = 0;
    int flip = 0;
    for (auto _ : state) {
        dent(d, (flip ^= 1) ? Vec3(kRadius * 1.05f, 0, 0) : Vec3(0, kRadius * 0.7f, kRadius * 0.75f));
        ++dents;
    }
    const EditableMesh::Stats s = mesh.stats();
    state.counters["vertices"] = static_cast<double>(mesh.vertexCount());
    state.counters["visited_per_dent"] = static_cast<double>(s.visited) / static_cast<double>(dents);
    state.counters["moved_per_dent"] = static_cast<double>(s.moved) / static_cast<double>(dents);
    state.counters["normals_per_dent"] = static_cast<double>(s.normalsWritten) / static_cast<double>(dents);
    Engine::resetAll();
}
BENCHMARK(BM_DentLocal)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
