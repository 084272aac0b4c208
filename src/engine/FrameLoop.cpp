/*
 * Drives one frame at a time through the engine's parts and the joined systems, which share one
 * static state. Game time collects in an accumulator that is spent in fixed steps, so a frame may
 * run none or several.
 */
#include "engine/FrameLoop.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"

namespace citydrive {
namespace {
// The systems are not owned: nothing here deletes them.
struct LoopState {
    std::vector<FrameSystem*> systems;
    double accumulator = 0;
    long fixedSteps = 0;
};
LoopState& loop() {
    static LoopState s;
    return s;
}
} // namespace

void FrameLoop::runFrame(float realSeconds) {
    auto& L = loop();
    Time::beginFrame(realSeconds);
    Input::beginFrame();
    MainThreadQueue::deliver();
    World::runPendingStarts();

    // At 60 Hz and normal time scale, the first frame adds about 0.0167 and runs no step; the
    // second reaches 0.0333, runs one and keeps 0.0133.
    L.accumulator += Time::deltaTime();
    // A small tolerance keeps 60 Hz frames from drifting a step late through rounding.
    while (L.accumulator + 1e-6 >= Time::kFixedStep) {
        L.accumulator -= Time::kFixedStep;
        Time::beginFixedStep();
        World::runFixedUpdates();
        // Each pass walks a copy, so a system may join or leave during it without upsetting the
        // loop. One that leaves may still be called until the pass ends.
        const auto systems = L.systems;
        for (FrameSystem* s : systems) s->fixedStep(Time::kFixedStep);
        Time::endFixedStep();
        ++L.fixedSteps;
    }
    // The tolerance can let a step run slightly early and leave a tiny negative rest.
    if (L.accumulator < 0) L.accumulator = 0;

    World::runPendingStarts();
    World::runUpdates();
    World::runRoutines();
    World::runLateUpdates();
    {
        const auto systems = L.systems;
        for (FrameSystem* s : systems) s->afterLateUpdate(Time::deltaTime());
    }
    World::runGui();
    {
        const auto systems = L.systems;
        for (FrameSystem* s : systems) s->render();
    }
    World::runEndOfFrame();
    if (SceneManager::activatePendingLoad()) {
        // Copied after the load, so systems that joined during it are told too.
        const auto systems = L.systems;
        for (FrameSystem* s : systems) s->sceneChanged();
    }
    {
        const auto systems = L.systems;
        for (FrameSystem* s : systems) s->endOfFrame();
    }
    Prefs::store().commit();
    Input::endFrame();
}

void FrameLoop::addSystem(FrameSystem* system) {
    auto& v = loop().systems;
    if (std::find(v.begin(), v.end(), system) != v.end()) return;
    // After every system of the same or an earlier order.
    const auto at = std::upper_bound(v.begin(), v.end(), system->order(),
                                     [](SystemOrder o, const FrameSystem* s) { return o < s->order(); });
    v.insert(at, system);
}

void FrameLoop::removeSystem(FrameSystem* system) { std::erase(loop().systems, system); }
const std::vector<FrameSystem*>& FrameLoop::systems() { return loop().systems; }
long FrameLoop::fixedStepCount() { return loop().fixedSteps; }

// Joined systems stay.
void FrameLoop::reset() {
    loop().accumulator = 0;
    loop().fixedSteps = 0;
}

} // namespace citydrive
