/*
 * Picks the address in effect: one held for the run wins over the environment variable, and the
 * choice is checked each time it is read. A refused address yields an empty string and a warning.
 */
#include "packages/leaderboard/LeaderboardAddress.h"

#include <cstdlib>
#include <optional>

#include "engine/Log.h"
#include "engine/ProcessValue.h"

namespace citydrive {
namespace {
constexpr std::size_t kMaxLength = 2048;

ProcessValue<std::optional<std::string>>& heldForRun() {
    static ProcessValue<std::optional<std::string>> v;
    return v;
}
// The address last warned about, so repeated reads of the same one don't fill the log.
ProcessValue<std::string>& refusedLogged() {
    static ProcessValue<std::string> v;
    return v;
}
} // namespace

bool LeaderboardAddress::acceptable(const std::string& url) {
    if (url.size() > kMaxLength) return false;
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
    // negative.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    return true;
}

std::string LeaderboardAddress::url() {
    std::string given;
    if (const auto& held = heldForRun().get())
        given = *held;
    else if (const char* env = std::getenv("CITYDRIVE_LEADERBOARD_URL"))
        given = env;
    if (given.empty() || acceptable(given)) return given;
    if (refusedLogged().get() != given) {
        refusedLogged() = given;
        Log::warning("Leaderboard: the address is not an http:// or https:// address of printable characters; "
                     "the world-wide ranking stays offline");
    }
    return "";
}

// Stores without checking, as url() does that. Empty clears the hold, so the environment counts
// again.
void LeaderboardAddress::setForRun(std::string url) {
    if (url.empty())
        heldForRun() = std::nullopt;
    else
        heldForRun() = std::move(url);
}

} // namespace citydrive
