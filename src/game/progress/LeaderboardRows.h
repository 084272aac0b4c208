#pragma once
// The rows of the world-wide leaderboard as the gameplay screen and the main menu's ranking
// panel show them, and how a row is known to be the player's.
#include <string>
#include <string_view>

#include "packages/leaderboard/LeaderboardEntry.h"

namespace citydrive::leaderboard_rows {

// Between the name and the score of every row.
inline constexpr std::string_view kGap = "              "; // fourteen spaces

// The ranking panel's row: name, the gap, score.
std::string rankingRow(const LeaderboardEntry& e);
// The gameplay screen's row: name, the gap, score "." seconds " Minutes".
std::string gameplayRow(const LeaderboardEntry& e);
// Whether the entry is the player's: its name equals the stored "PlayerName". A player with no
// name yet has no row (an empty name never matches, even an entry with an empty name).
bool isPlayers(const LeaderboardEntry& e, const std::string& playerName);

} // namespace citydrive::leaderboard_rows
