#pragma once
// Where the hosted leaderboard is read from: the setting "leaderboard.url" (settings.json, or
// CITYDRIVE_LEADERBOARD_URL for one run). Empty when none is configured: no address is built
// into the game.
#include <string>

namespace citydrive {

class LeaderboardSettings {
public:
    static const std::string& url();
    // Declares "leaderboard.url" (the packages' registration calls it).
    static void declareSettings();
};

} // namespace citydrive
