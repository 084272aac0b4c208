/*
 * Hands the leaderboard client component to the type registry in one call.
 */
#include "packages/leaderboard/LeaderboardTypes.h"

#include "engine/TypeBuilder.h"
#include "packages/leaderboard/HostedLeaderboard.h"

namespace citydrive {
void registerLeaderboardTypes() { TypeRegistry::add<HostedLeaderboard>(); }
} // namespace citydrive
