/*
 * Keeps the leaderboard address as a setting that is empty by default and has a rule for its
 * values; declareSettings() makes it known to Settings, and url() reads it.
 */
#include "packages/leaderboard/LeaderboardSettings.h"

#include "engine/settings/Settings.h"

namespace citydrive {
namespace {
Setting<std::string> address{"leaderboard.url", "",
                             "Address of the hosted leaderboard the ranking reads (empty: no leaderboard)",
                             webAddressOrEmpty()};
} // namespace

const std::string& LeaderboardSettings::url() { return address.get(); }
void LeaderboardSettings::declareSettings() { Settings::declare(address); }

} // namespace citydrive
