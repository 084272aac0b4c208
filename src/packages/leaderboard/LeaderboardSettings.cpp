#include "packages/leaderboard/LeaderboardSettings.h"

#include "engine/settings/Setting.h"

namespace citydrive {
namespace {
Setting<std::string> address{"leaderboard.url", "",
                             "Address of the hosted leaderboard the ranking reads (empty: no leaderboard)",
                             webAddressOrEmpty()};
} // namespace

const std::string& LeaderboardSettings::url() { return address.get(); }

} // namespace citydrive
