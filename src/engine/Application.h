#pragma once
// Application-wide settings and requests: quit, target frame rate, graphics quality levels,
// network reachability (a setting the driver or a test may change), and whether the game
// runs headless.
#include <string>
#include <vector>

namespace citydrive {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Application {
public:
    static void quit();
    static bool quitRequested();

    static int targetFrameRate();          // -1: the platform's default (vsync)
    static void setTargetFrameRate(int fps);

    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability r);

    static bool headless();
    static void setHeadless(bool headless);

    static void reset();
};

// The graphics quality level: the setting "graphics.quality" (settings.json), so a level the
// game sets is kept for the next run.
class QualitySettings {
public:
    static const std::vector<std::string>& names(); // "Low", "Medium", "High"
    static int level();
    static void setLevel(int level);               // clamped to the known levels
    // Declares "graphics.quality" (the engine's registration calls it).
    static void declareSettings();
};

} // namespace citydrive
