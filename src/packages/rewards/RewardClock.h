#pragma once
// The wall clock the daily rewards wait on, in whole seconds since 1970 (UTC). Waiting a day
// for the next reward is real time, not game time: it runs while the game is closed. Tests
// (and tools) set the clock; the reset for tests puts the real clock back.
#include <cstdint>

namespace citydrive {

class RewardClock {
public:
    static std::int64_t now();
    // From now on now() reads `seconds` (until advanced, set again or reset).
    static void set(std::int64_t seconds);
    static void advance(std::int64_t seconds);
    // Back to the system clock.
    static void useSystemClock();
};

} // namespace citydrive
