/*
 * Keeps one pause flag for the whole game and turns it into a time scale and a round of hook
 * calls. A change of state stores the flag first, then sets the time scale, then runs the hooks,
 * so a hook that asks paused() gets the new answer.
 */
#include "game/progress/GamePause.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/ProcessValue.h"
#include "engine/Time.h"

namespace citydrive {
namespace {
struct PauseState {
    bool paused = false;
    float scaleBefore = 1;
    std::vector<std::pair<int, GamePause::Hook>> hooks;
    int nextId = 1;
};
PauseState& state() {
    static ProcessValue<PauseState> s;
    return s.ref();
}

void runHooks(bool paused) {
    // A copy: a hook may add or remove hooks.
    const auto hooks = state().hooks;
    for (const auto& h : hooks) h.second(paused);
}
} // namespace

bool GamePause::paused() { return state().paused; }

void GamePause::pause() {
    PauseState& s = state();
    if (s.paused) return;
    s.paused = true;
    // Must be read before the next line zeroes it: paused at 0.5, the game resumes at 0.5.
    s.scaleBefore = Time::timeScale();
    Time::setTimeScale(0);
    Log::info("Game paused");
    runHooks(true);
}

void GamePause::resume() {
    PauseState& s = state();
    if (!s.paused) return;
    s.paused = false;
    // A time scale of 0 before the pause would keep the game stopped for good.
    Time::setTimeScale(s.scaleBefore > 0 ? s.scaleBefore : 1);
    Log::info("Game resumed");
    runHooks(false);
}

int GamePause::addHook(Hook hook) {
    // Ids count up and are not handed out again, so an old id cannot remove a newer hook.
    const int id = state().nextId++;
    state().hooks.emplace_back(id, std::move(hook));
    return id;
}

void GamePause::removeHook(int id) {
    std::erase_if(state().hooks, [id](const auto& h) { return h.first == id; });
}

} // namespace citydrive
