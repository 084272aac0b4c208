#include "packages/rewards/DailyRewards.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "packages/rewards/RewardClock.h"

namespace citydrive {
namespace {
// A stored second count, or -1 when the text is not one.
std::int64_t parseSeconds(const std::string& text) {
    std::int64_t v = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return -1;
    return v;
}
} // namespace

void DailyRewards::describe(TypeBuilder<DailyRewards>& t) {
    using D = DailyRewards;
    t.field("rewards", &D::rewards)
        .field("hoursBetweenClaims", &D::hoursBetweenClaims)
        .field("resetWhenMissed", &D::resetWhenMissed)
        .op("Claim", &D::Claim)
        .op("DebugNextDay", &D::DebugNextDay)
        .op("DebugResetClock", &D::DebugResetClock);
}

void DailyRewards::awake() { instance = Ref<DailyRewards>(this); }

DailyRewards* DailyRewards::find() {
    if (DailyRewards* d = instance.get().get()) return d;
    return World::findObjectOfType<DailyRewards>();
}

std::int64_t DailyRewards::now() const {
    const float debug = Prefs::getFloat(kDebugTime, 0);
    return RewardClock::now() + (std::isfinite(debug) ? static_cast<std::int64_t>(debug) : 0);
}

std::int64_t DailyRewards::waitSeconds() const {
    const float hours = std::isfinite(hoursBetweenClaims) ? std::max(0.0f, hoursBetweenClaims) : 24.0f;
    return static_cast<std::int64_t>(std::llround(static_cast<double>(hours) * 3600.0));
}

int DailyRewards::lastClaimedDay() const { return Prefs::getInt(kLastReward, 0); }

std::optional<std::int64_t> DailyRewards::sinceLastClaim() const {
    if (lastClaimedDay() <= 0) return std::nullopt;
    const std::int64_t at = parseSeconds(Prefs::getString(kLastRewardTime, ""));
    if (at < 0) return std::nullopt;
    return now() - at;
}

bool DailyRewards::available() const {
    if (rewards.empty()) return false;
    const auto since = sinceLastClaim();
    // No readable claim yet: the first reward is there. A clock put back waits until it has
    // passed the last claim by a whole wait again.
    return !since || *since >= waitSeconds();
}

int DailyRewards::nextDay() const {
    const int count = static_cast<int>(rewards.size());
    if (count == 0) return 0;
    const int last = lastClaimedDay();
    const auto since = sinceLastClaim();
    if (last <= 0 || last > count || !since) return 1;
    if (resetWhenMissed && waitSeconds() > 0 && *since >= 2 * waitSeconds()) return 1;
    return last % count + 1;
}

std::int64_t DailyRewards::secondsUntilNext() const {
    if (available()) return 0;
    return waitSeconds() - sinceLastClaim().value_or(0);
}

const DailyReward* DailyRewards::reward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
    return &rewards[static_cast<std::size_t>(day - 1)];
}

bool DailyRewards::claim() {
    if (!available()) return false;
    RewardClaim c;
    c.day = nextDay();
    c.reward = *reward(c.day);
    // The record first: a listener's flush then saves it with whatever the listener paid.
    Prefs::setInt(kLastReward, c.day);
    Prefs::setString(kLastRewardTime, std::to_string(now()));
    Log::info("Daily reward claimed: day " + std::to_string(c.day));
    // By id, looked up again before each call: a listener may add or remove listeners (one
    // removed meanwhile is not called, one added meanwhile waits for the next claim).
    std::vector<int> ids;
    for (const Entry& e : listeners_) ids.push_back(e.id);
    for (const int id : ids) {
        const auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == listeners_.end()) continue;
        const Listener call = it->listener; // the entry may go while it runs
        call(c);
    }
    return true;
}

void DailyRewards::DebugNextDay() {
    Prefs::setFloat(kDebugTime, Prefs::getFloat(kDebugTime, 0) + static_cast<float>(waitSeconds()));
}

void DailyRewards::DebugResetClock() { Prefs::setFloat(kDebugTime, 0); }

int DailyRewards::addClaimListener(Listener listener) {
    const int id = nextListenerId_++;
    listeners_.push_back(Entry{id, std::move(listener)});
    return id;
}

void DailyRewards::removeClaimListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

} // namespace citydrive
