/*
 * Reads the system clock unless a time has been set, in which case that time stands still until it
 * is changed.
 */
#include "packages/rewards/RewardClock.h"

#include <chrono>
#include <optional>

#include "engine/ProcessValue.h"

namespace citydrive {
namespace {
ProcessValue<std::optional<std::int64_t>>& setClock() {
    static ProcessValue<std::optional<std::int64_t>> v;
    return v;
}
} // namespace

std::int64_t RewardClock::now() {
    // Tests whether a value is present, not its size, so a set time of 0 counts.
    if (const auto& s = setClock().get()) return *s;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void RewardClock::set(std::int64_t seconds) { setClock() = seconds; }
// Also pins the clock when it was running on system time.
void RewardClock::advance(std::int64_t seconds) { setClock() = now() + seconds; }
void RewardClock::useSystemClock() { setClock() = std::nullopt; }

} // namespace citydrive
