#pragma once
// Where the hosted leaderboard is read from. No address is built into the game: it is the
// player's (or the operator's) setting, CITYDRIVE_LEADERBOARD_URL for a run, and empty when
// none is given, which leaves the ranking offline. Only http:// and https:// addresses of
// printable characters without spaces are taken; anything else counts as none (logged once).
#include <string>

namespace citydrive {

class LeaderboardAddress {
public:
    // The address in effect ("" for none).
    static std::string url();
    // Holds an address for this run (tests, tools), over the environment; "" clears it.
    static void setForRun(std::string url);
    // Whether `url` is an address the client takes.
    static bool acceptable(const std::string& url);
};

} // namespace citydrive
