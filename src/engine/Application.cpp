#include "engine/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/settings/Settings.h"

namespace citydrive {
namespace {
struct AppState {
    bool quit = false;
    int fps = -1;
    NetworkReachability reach = NetworkReachability::ViaLocalAreaNetwork;
    bool headless = false;
    int rendererLevel = 2; // the level "Auto" stands for
};
AppState& app() {
    static AppState s;
    return s;
}

const std::vector<std::string> kQualityNames = {"Low", "Medium", "High"};
const std::string kAuto = "Auto";
// The level the game starts at; a change of level is the player's choice and is kept.
Setting<std::string> graphicsQuality{"graphics.quality", kAuto,
                                     "Graphics quality level the game starts at (the engine's quality levels); Auto "
                                     "is Medium on a software renderer, High on a graphics card",
                                     oneOf({kAuto, "Low", "Medium", "High"})};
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

void Application::reset() {
    const bool h = app().headless;
    app() = AppState{};
    app().headless = h;
}

namespace {
// Each level halves what it can of the one above where a software rasteriser spends its time
// (pixels shaded, shadow texels, lights per pixel), keeping the look: Medium is the level a
// software driver gets, so it keeps soft sun shadows over the whole street and the lamps.
const std::vector<QualityLevel>& levels() {
    static const std::vector<QualityLevel> l = {
        // name     scale  shadow map, reach, soft  draw   lights particles
        {"Low", 0.6f, 1024, 60, false, 350, 0, false},
        {"Medium", 0.75f, 1024, 100, true, 600, 2, true},
        {"High", 1.0f, 2048, 160, true, 1600, 4, true},
    };
    return l;
}
} // namespace

const std::vector<std::string>& QualitySettings::names() { return kQualityNames; }

int QualitySettings::level() {
    const auto it = std::find(kQualityNames.begin(), kQualityNames.end(), graphicsQuality.get());
    return it == kQualityNames.end() ? app().rendererLevel : static_cast<int>(it - kQualityNames.begin());
}

void QualitySettings::setLevel(int level) {
    const std::string& name = kQualityNames[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(kQualityNames.size()) - 1))];
    if (graphicsQuality.get() != name) graphicsQuality.set(name);
}

const QualityLevel& QualitySettings::current() { return of(level()); }
const QualityLevel& QualitySettings::of(int level) {
    return levels()[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(levels().size()) - 1))];
}

int QualitySettings::defaultLevelFor(std::string_view renderer) {
    std::string r(renderer);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software", "gdi generic", "warp"})
        if (r.find(software) != std::string::npos) return 1;
    return 2;
}

void QualitySettings::useDefaultFor(std::string_view renderer) { app().rendererLevel = defaultLevelFor(renderer); }

bool QualitySettings::chosen() { return graphicsQuality.get() != kAuto; }

void QualitySettings::declareSettings() { Settings::declare(graphicsQuality); }

} // namespace citydrive
