#pragma once
// One row of the hosted leaderboard as the client hands it to the game: the player's name
// (plain text, already made safe to show: see LeaderboardReply.h), a score and seconds.
#include <string>

namespace citydrive {

struct LeaderboardEntry {
    std::string name;
    int score = 0;
    int seconds = 0;

    bool operator==(const LeaderboardEntry&) const = default;
};

} // namespace citydrive
