#include "game/menus/LoadingScreenManager.h"

#include "engine/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"

namespace citydrive {

void LoadingScreenManager::describe(TypeBuilder<LoadingScreenManager>& t) {
    t.field("loadingSreenObj", &LoadingScreenManager::loadingSreenObj)
        .field("slider", &LoadingScreenManager::slider)
        .field("gargeCar", &LoadingScreenManager::gargeCar)
        .field("seasonScreen", &LoadingScreenManager::seasonScreen)
        .field("modeScreen", &LoadingScreenManager::modeScreen)
        .op("ModeSelection", &LoadingScreenManager::ModeSelection)
        .op("LevelChange", &LoadingScreenManager::LevelChange)
        .op("SeasonToModeSelection", &LoadingScreenManager::SeasonToModeSelection)
        .op("RemovegargeCar", &LoadingScreenManager::RemovegargeCar);
}

void LoadingScreenManager::ModeSelection(int mode) { Prefs::setInt(keys::Mode, mode); }

void LoadingScreenManager::LevelChange(const std::string& name) { startRoutine(loadLevel(name)); }

Routine LoadingScreenManager::loadLevel(std::string name) {
    if (loadingSreenObj) loadingSreenObj->setActive(true);
    async = SceneManager::loadSceneAsync(name);
    async->allowSceneActivation = false;
    // Every routine follows the load stored last: a second LevelChange ends the first load
    // (the engine keeps only the scene asked for last) and stores its own.
    while (async && !async->isDone()) {
        const float progress = async->progress();
        if (auto* s = slider.get()) s->setValue(progress);
        if (progress == 0.9f) {
            if (auto* s = slider.get()) s->setValue(1.0f);
            async->allowSceneActivation = true;
        }
        co_await nextFrame();
    }
}

void LoadingScreenManager::SeasonToModeSelection() {
    if (seasonScreen) seasonScreen->setActive(false);
    if (modeScreen) modeScreen->setActive(true);
}

void LoadingScreenManager::RemovegargeCar() {
    if (gargeCar) gargeCar->setActive(false);
}

} // namespace citydrive
