/*
 * Keeps the run's process-wide state in one struct that the static accessors read and write
 * directly, and translates the graphics quality between a stored name and a level number. A quit
 * request or frame rate is only recorded here, for others to read. The quality lives in the
 * setting, not in the struct, so Application::reset() leaves it alone.
 */
#include "engine/Application.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/settings/Settings.h"

namespace citydrive {
namespace {
struct AppState {
    bool quit = false;
    int fps = -1;
    NetworkReachability reach = NetworkReachability::ViaLocalAreaNetwork;
    bool headless = false;
};
AppState& app() {
    static AppState s;
    return s;
}

// The position in this list is the level number. It has to stay above the setting, which is built
// from it during static initialisation.
const std::vector<std::string> kQualityNames = {"Low", "Medium", "High"};
// The level the game starts at; a change of level is the player's choice and is kept.
Setting<std::string> graphicsQuality{"graphics.quality", "High",
                                     "Graphics quality level the game starts at (the engine's quality levels)",
                                     oneOf(kQualityNames)};
} // namespace

void Application::quit() {
    if (!app().quit) Log::info("Application quit");
    app().quit = true;
}
bool Application::quitRequested() { return app().quit; }
int Application::targetFrameRate() { return app().fps; }
void Application::setTargetFrameRate(int fps) { app().fps = fps; }
NetworkReachability Application::internetReachability() { return app().reach; }
void Application::setInternetReachability(NetworkReachability r) { app().reach = r; }
bool Application::headless() { return app().headless; }
void Application::setHeadless(bool h) { app().headless = h; }

// Fields return to the defaults in AppState; headless is carried over.
void Application::reset() {
    const bool h = app().headless;
    app() = AppState{};
    app().headless = h;
}

const std::vector<std::string>& QualitySettings::names() { return kQualityNames; }

// A name outside the list counts as the last level, 2.
int QualitySettings::level() {
    const auto it = std::find(kQualityNames.begin(), kQualityNames.end(), graphicsQuality.get());
    return it == kQualityNames.end() ? static_cast<int>(kQualityNames.size()) - 1
                                     : static_cast<int>(it - kQualityNames.begin());
}

void QualitySettings::setLevel(int level) {
    // With three names, 7 becomes 2 and -1 becomes 0. The setting is written only if the level
    // differs.
    const int known = std::clamp(level, 0, static_cast<int>(kQualityNames.size()) - 1);
    if (known != QualitySettings::level()) graphicsQuality.set(kQualityNames[static_cast<std::size_t>(known)]);
}

void QualitySettings::declareSettings() { Settings::declare(graphicsQuality); }

} // namespace citydrive
