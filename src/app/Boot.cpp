/*
 * Starts and ends a run. bootGame goes through its steps in order and stops at the first that
 * fails, returning a sentence for the caller to print; types and settings are registered before
 * the settings are read. endRun wraps shutdownGame and turns lost progress into an exit status.
 */
#include "app/Boot.h"

#include <cstdio>

#include "app/WindowSettings.h"
#include "driver/DriverTypes.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/settings/Settings.h"

#ifdef CITYDRIVE_HAS_PLATFORM
#include "platform/PlatformSettings.h"
#endif

namespace citydrive {

void registerAllTypes() {
    // Callers register before reading a script, and bootGame then calls this again, so a second
    // call must do nothing.
    static bool done = false;
    if (done) return;
    done = true;
    registerDriverTypes();
    WindowSettings::declareSettings();
#ifdef CITYDRIVE_HAS_PLATFORM
    declarePlatformSettings();
#endif
    Physics::install();
}

std::string bootGame(const Options& o) {
    Application::setHeadless(o.headless);
    Random::seed(o.seed);
    registerAllTypes();
    if (std::string missing = Assets::problem(); !missing.empty()) return missing;
    const Settings::LoadResult settings = Settings::load(o.dataDir);
    // Applied after the load, so the flags' values are held over those just read; the first
    // refused one ends the start.
    for (const auto& [name, value] : o.settings)
        if (std::string why = Settings::overrideForRun(name, value); !why.empty())
            return "a setting on the command line: " + why;
    Prefs::store().open(o.dataDir);
    if (settings.created && !o.throwAwayDataDir)
        std::fprintf(stderr, "citydrive: first start: saved progress and settings live in %s (prefs.sqlite, %s)\n",
                     o.dataDir.string().c_str(), std::string(Settings::kFileName).c_str());
    if (!SceneManager::sceneExists(o.scene)) return "no scene named \"" + o.scene + "\"";
    if (!SceneManager::loadSceneNow(o.scene)) return "the scene \"" + o.scene + "\" could not be loaded (see the log)";
    return "";
}

std::size_t shutdownGame() {
    Prefs::store().flush();
    World::reset();
    return Prefs::store().close();
}

int endRun(int status) {
    const std::size_t lost = shutdownGame();
    if (lost == 0) return status;
    std::fprintf(stderr,
                 "citydrive: %zu change%s to the saved progress could not be written and %s lost (see the log)\n",
                 lost, lost == 1 ? "" : "s", lost == 1 ? "is" : "are");
    // A failing status is kept: with 2 changes lost, status 0 becomes 3 but status 1 stays 1.
    return status != 0 ? status : kExitProgressLost;
}

} // namespace citydrive
