#include "engine/Application.h"

#include <algorithm>

#include "engine/Log.h"

namespace citydrive {
namespace {
struct AppState {
    bool quit = false;
    int fps = -1;
    NetworkReachability reach = NetworkReachability::ViaLocalAreaNetwork;
    bool headless = false;
    int quality = 2;
};
AppState& app() {
    static AppState s;
    return s;
}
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

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n = {"Low", "Medium", "High"};
    return n;
}
int QualitySettings::level() { return app().quality; }
void QualitySettings::setLevel(int level) { app().quality = std::clamp(level, 0, static_cast<int>(names().size()) - 1); }

} // namespace citydrive
