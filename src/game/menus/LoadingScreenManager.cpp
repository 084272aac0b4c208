/*
 * Drives the menu's way into a level: it saves the chosen mode, shows the loading screen, follows
 * an asynchronous scene load on a slider and reports a failure in a panel. LevelChange starts a
 * routine that checks the shared async handle once per frame until the load is done.
 * BackFromLoadError clears that handle and restores the mode screen for another try.
 */
#include "game/menus/LoadingScreenManager.h"

#include "engine/TypeBuilder.h"
#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"

namespace citydrive {

void LoadingScreenManager::describe(TypeBuilder<LoadingScreenManager>& t) {
    t.field("loadingSreenObj", &LoadingScreenManager::loadingSreenObj)
        .field("slider", &LoadingScreenManager::slider)
        .field("gargeCar", &LoadingScreenManager::gargeCar)
        .field("seasonScreen", &LoadingScreenManager::seasonScreen)
        .field("modeScreen", &LoadingScreenManager::modeScreen)
        .field("errorPanel", &LoadingScreenManager::errorPanel)
        .field("errorText", &LoadingScreenManager::errorText)
        .op("ModeSelection", &LoadingScreenManager::ModeSelection)
        .op("LevelChange", &LoadingScreenManager::LevelChange)
        .op("SeasonToModeSelection", &LoadingScreenManager::SeasonToModeSelection)
        .op("RemovegargeCar", &LoadingScreenManager::RemovegargeCar)
        .op("BackFromLoadError", &LoadingScreenManager::BackFromLoadError);
}

void LoadingScreenManager::ModeSelection(int mode) { Prefs::setInt(keys::Mode, mode); }

void LoadingScreenManager::LevelChange(const std::string& name) { startRoutine(loadLevel(name)); }

// The name is taken by value because the routine outlives the call, and a reference could dangle
// after the first wait.
Routine LoadingScreenManager::loadLevel(std::string name) {
    if (loadingSreenObj) loadingSreenObj->setActive(true);
    async = SceneManager::loadSceneAsync(name);
    // Holds the new scene back until the bar has been filled.
    async->allowSceneActivation = false;
    // Every routine follows the load stored last: a second LevelChange ends the first load
    // (the engine keeps only the scene asked for last) and stores its own.
    while (async && !async->isDone()) {
        const float progress = async->progress();
        if (auto* s = slider.get()) s->setValue(progress);
        // At 0.9 the slider jumps to full and the scene is allowed to take over.
        if (progress == 0.9f) {
            if (auto* s = slider.get()) s->setValue(1.0f);
            async->allowSceneActivation = true;
        }
        co_await nextFrame();
    }
    // The handle is empty here if BackFromLoadError ran during the wait, and then nothing is
    // reported.
    if (async && async->failed()) showLoadError(name, async->error());
}

void LoadingScreenManager::showLoadError(const std::string& name, const std::string& why) {
    // The reason names a file and the part of it that is broken; a long one is cut to what
    // fits the panel.
    constexpr std::size_t kMaxShown = 240;
    // A reason of 300 characters shows as its first 240 plus "...".
    std::string shown = why.size() > kMaxShown ? why.substr(0, kMaxShown) + "..." : why;
    if (errorText)
        errorText->text = "\"" + name + "\" could not be loaded.\n" + shown;
    else
        Log::warning("LoadingScreenManager: no errorText to show why \"" + name + "\" did not load");
    if (errorPanel)
        errorPanel->setActive(true);
    else
        Log::warning("LoadingScreenManager: no errorPanel to show that \"" + name + "\" did not load");
}

// Undoes what loadLevel and showLoadError put on screen, and resets the slider so the next load
// starts from an empty bar.
void LoadingScreenManager::BackFromLoadError() {
    if (errorPanel) errorPanel->setActive(false);
    if (loadingSreenObj) loadingSreenObj->setActive(false);
    if (auto* s = slider.get()) s->setValue(0.0f);
    if (gargeCar) gargeCar->setActive(true);
    if (modeScreen) modeScreen->setActive(true);
    // Dropping the handle also ends the loop of a routine that is still waiting.
    async.reset();
}

void LoadingScreenManager::SeasonToModeSelection() {
    if (seasonScreen) seasonScreen->setActive(false);
    if (modeScreen) modeScreen->setActive(true);
}

void LoadingScreenManager::RemovegargeCar() {
    if (gargeCar) gargeCar->setActive(false);
}

} // namespace citydrive
