#pragma once
namespace citydrive {
// Registers the hosted leaderboard client.
void registerLeaderboardTypes();
} // namespace citydrive
