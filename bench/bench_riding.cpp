// Riding figures, each one frame of exactly one physics step on a flat ground:
//   BM_RiddenBikeStep     a bike riding a leaning turn: the package's bike (0) against the game's
//                         ridden bike (1: crash controller, skid marks, lean, the posed ragdoll),
//                         and the ridden bike whose rider has no bodies, colliders or joints (2:
//                         the figure posed by its chains only, as before it was a ragdoll)
//   BM_RagdollStep        a crashed bike whose rider is a ragdoll of ten bodies on nine joints,
//                         at rest and tumbling (thrown again every half second), against the
//                         same crashed bike with no rider: the difference is the ragdoll's cost
//   BM_SkidTrails         four bikes sliding sideways, both wheels laying trails (8 live
//                         trails, smoke and sound), against the same slide with skids off
#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/RagdollManager.h"
#include "game/riding/SkidManager.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/BikeInput.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace citydrive;

namespace {

std::vector<GameObject*> buildWorld(const char* templateName, int bikes) {
    registerAllTypes();
    Engine::resetAll();
    // A thick ground, as the City's: a fallen rider's thin limbs cannot slip through it.
    std::string scene = R"({"objects": [{"name": "Ground",
        "components": [{"type": "BoxCollider", "size": [3000, 4, 3000], "center": [0, -2, 0]}]})";
    for (int i = 0; i < bikes; ++i)
        scene += std::string(R"(, {"template": ")") + templateName + R"(", "name": "Bike)" + std::to_string(i) +
                 R"(", "position": [)" + std::to_string(i * 8) + ", 0.05, 0]}";
    scene += "]}";
    World::replaceActiveScene(SceneLoader::loadText("RidingBench", "RidingBench.json", scene));
    std::vector<GameObject*> out;
    for (int i = 0; i < bikes; ++i) out.push_back(World::find("Bike" + std::to_string(i)));
    return out;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) FrameLoop::runFrame(Time::kFixedStep);
}

void BM_RiddenBikeStep(benchmark::State& state) {
    const bool ridden = state.range(0) != 0;
    GameObject* g = buildWorld(ridden ? "RidingMotorbike" : "Motorbike", 1)[0];
    if (state.range(0) == 2)
        if (Transform* r = g->transform().find("Rider")) {
            for (Joint* j : r->gameObject().getComponentsInChildren<Joint>(true)) World::destroy(j);
            for (Collider* c : r->gameObject().getComponentsInChildren<Collider>(true)) World::destroy(c);
            for (Rigidbody* b : r->gameObject().getComponentsInChildren<Rigidbody>(true)) World::destroy(b);
        }
    auto* input = g->addComponent<BikeInput>();
    g->getComponent<BikeController>()->inputs = input;
    input->vInput = 0.4f;
    input->hzInput = 0.3f;
    frames(100);
    for (auto _ : state) FrameLoop::runFrame(Time::kFixedStep);
    state.counters["ridden"] = static_cast<double>(state.range(0));
    Engine::resetAll();
}
BENCHMARK(BM_RiddenBikeStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Gives every part of the figure a spin and a throw.
void throwRider(RagdollManager& rider, int round) {
    const float s = (round % 2) ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < rider.rbs.size(); ++i) {
        Rigidbody* rb = rider.rbs[i].get();
        rb->setVelocity(Vec3(s * 2.0f, 4.0f + static_cast<float>(i % 3), 1.5f));
        rb->setAngularVelocity(Vec3(6.0f * s, 3.0f, -4.0f * s));
    }
}

void BM_RagdollStep(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0)); // 0 no rider, 1 at rest, 2 tumbling
    GameObject* g = buildWorld("RidingMotorbike", 1)[0];
    frames(30);
    if (mode == 0)
        if (Transform* r = g->transform().find("Rider")) World::destroyImmediate(&r->gameObject());
    g->getComponent<BikeController>()->crashed = true;
    frames(400); // fallen over and at rest
    RagdollManager* rider = g->getComponentInChildren<RagdollManager>();
    int step = 0, round = 0;
    for (auto _ : state) {
        if (mode == 2 && rider && step++ % 25 == 0) {
            state.PauseTiming();
            throwRider(*rider, round++);
            state.ResumeTiming();
        }
        FrameLoop::runFrame(Time::kFixedStep);
    }
    state.counters["bodies"] = rider ? static_cast<double>(rider->rbs.size()) : 0;
    state.counters["mode"] = mode;
    Engine::resetAll();
}
BENCHMARK(BM_RagdollStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SkidTrails(benchmark::State& state) {
    const bool skids = state.range(0) != 0;
    auto bikes = buildWorld("RidingMotorbike", 4);
    frames(60);
    for (GameObject* g : bikes) {
        auto* s = g->getComponent<SkidManager>();
        s->frontWheelSkids = true;
        s->enableSkidSettings = skids;
    }
    auto slide = [&] {
        for (GameObject* g : bikes) g->getComponent<Rigidbody>()->setVelocity(Vec3(3, 0, 0));
    };
    for (int i = 0; i < 10; ++i) {
        slide();
        frames(1);
    }
    long live = 0;
    for (auto _ : state) {
        slide();
        FrameLoop::runFrame(Time::kFixedStep);
    }
    for (GameObject* g : bikes)
        for (const auto& t : g->getComponent<SkidManager>()->skidTrails)
            if (t) ++live;
    state.counters["liveTrails"] = static_cast<double>(live);
    state.counters["skids"] = skids ? 1 : 0;
    Engine::resetAll();
}
// 300 frames: a skid of six seconds (the marks grow to some 120 points each).
BENCHMARK(BM_SkidTrails)->Arg(0)->Arg(1)->Iterations(300)->Repetitions(5)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
