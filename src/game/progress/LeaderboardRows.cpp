/*
 * Builds the leaderboard's row texts and tells whether an entry is the player's. The gameplay row
 * extends the ranking row, so a change to the latter alters both.
 */
#include "game/progress/LeaderboardRows.h"

namespace citydrive::leaderboard_rows {

std::string rankingRow(const LeaderboardEntry& e) { return e.name + std::string(kGap) + std::to_string(e.score); }

std::string gameplayRow(const LeaderboardEntry& e) {
    return rankingRow(e) + "." + std::to_string(e.seconds) + " Minutes";
}

bool isPlayers(const LeaderboardEntry& e, const std::string& playerName) {
    return !playerName.empty() && e.name == playerName;
}

} // namespace citydrive::leaderboard_rows
