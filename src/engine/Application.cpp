#include "engine/Application.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Log.h"
#include "engine/settings/Settings.h"

namespace citydrive {
namespace {
struct AppState {
    bool quit = false;
    int fps = -1;
    NetworkReachability reach = NetworkReachability::ViaLocalAreaNetwork;
    bool headless = false;
    // The level "Auto" stands for: a graphics card's until a window tells the renderer.
    int rendererLevel = QualitySettings::defaultLevelFor("");
};
AppState& app() {
    static AppState s;
    return s;
}

const std::string kAuto = "Auto";
const std::vector<std::string>& qualityNames();
std::vector<std::string> qualityChoices() {
    std::vector<std::string> c{kAuto};
    c.insert(c.end(), qualityNames().begin(), qualityNames().end());
    return c;
}
// The level the game starts at; a change of level is the player's choice and is kept. Levels
// are stored by name, so a file keeps its meaning when levels are added around it.
Setting<std::string> graphicsQuality{"graphics.quality", kAuto,
                                     "Graphics quality level the game starts at, Lowest to Ultra (the game's settings "
                                     "window offers Low to Ultra; Lowest, the cheapest, is set only here); Auto is "
                                     "Medium on a software renderer, High on a graphics card",
                                     oneOf(qualityChoices())};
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

namespace {
// Each level from Low to High halves what it can of the one above where a software rasteriser
// spends its time (pixels shaded, shadow texels, lights per pixel), keeping the look: Medium is
// the level a software driver gets, so it keeps soft sun shadows over the whole street (two
// samples a pixel in a checkerboard rather than four) and the lamps (lit at each vertex).
// Lowest drops what is left to drop (sun shadows, lamps, the far city) for the slowest
// machines; Ultra spends a graphics card's spare time on sharper shadows further out and the
// far city (High already lights as many lamps as the lit shader takes).
const std::vector<QualityLevel>& levels() {
    static const std::vector<QualityLevel> l = {
        // name   scale  most pixels (1280x720 scaled)  shadow map, reach, samples  draw  lights, per vertex
        //        particles  full detail, smallest  blend mip levels
        {"Lowest", 0.5f, 640 * 360, 0, 0, 1, 250, 0, false, false, 24, 3, false},
        {"Low", 0.6f, 768 * 432, 1024, 60, 1, 350, 0, false, false, 32, 2, false},
        {"Medium", 0.75f, 960 * 540, 1024, 100, 2, 600, 2, true, true, 48, 1.5f, false},
        {"High", 1.0f, 0, 2048, 160, 4, 1600, 4, false, true, 96, 0.75f, true},
        {"Ultra", 1.0f, 0, 4096, 240, 4, 2500, 4, false, true, 128, 0.5f, true},
    };
    return l;
}

const std::vector<std::string>& qualityNames() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> names;
        for (const QualityLevel& q : levels()) names.push_back(q.name);
        return names;
    }();
    return n;
}

int levelNamed(std::string_view name) {
    const auto it = std::find(qualityNames().begin(), qualityNames().end(), name);
    return it == qualityNames().end() ? -1 : static_cast<int>(it - qualityNames().begin());
}
} // namespace

int QualityLevel::detailFor(float pixels) const {
    if (!(pixels >= smallestPixels)) return -1; // NaN too: nothing sensible to draw
    if (pixels >= fullDetailPixels) return 0;
    return pixels * 4 >= fullDetailPixels ? 1 : 2;
}

std::pair<int, int> QualityLevel::sceneSize(int width, int height) const {
    if (width <= 0 || height <= 0) return {std::max(0, width), std::max(0, height)};
    double scale = renderScale;
    const double pixels = static_cast<double>(width) * height;
    if (maxScenePixels > 0 && pixels * scale * scale > maxScenePixels) scale = std::sqrt(maxScenePixels / pixels);
    return {std::max(1, static_cast<int>(std::lround(width * scale))), std::max(1, static_cast<int>(std::lround(height * scale)))};
}

const std::vector<std::string>& QualitySettings::names() { return qualityNames(); }

int QualitySettings::level() {
    const int chosen = levelNamed(graphicsQuality.get());
    return chosen >= 0 ? chosen : app().rendererLevel;
}

void QualitySettings::setLevel(int level) {
    const int last = static_cast<int>(qualityNames().size()) - 1;
    const std::string& name = qualityNames()[static_cast<std::size_t>(std::clamp(level, 0, last))];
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
        if (r.find(software) != std::string::npos) return levelNamed("Medium");
    return levelNamed("High");
}

void QualitySettings::useDefaultFor(std::string_view renderer) { app().rendererLevel = defaultLevelFor(renderer); }

bool QualitySettings::chosen() { return graphicsQuality.get() != kAuto; }

void QualitySettings::declareSettings() { Settings::declare(graphicsQuality); }

} // namespace citydrive
