#pragma once
// The daily-rewards package: a list of rewards in day order (day d is entry d - 1), one of
// which the player may claim at a time, the next one `hoursBetweenClaims` of wall-clock time
// (RewardClock.h) after the last claim. After the last day the list begins again at day 1, and
// with `resetWhenMissed` a player who lets more than two waits go by without claiming starts
// again at day 1 too.
//
// Its claim state is its own, in the saved store under its own keys (the game never reads or
// writes them): "LastReward" (int: the day last claimed, 0 before the first claim),
// "LastRewardTime" (text: the wall-clock second of that claim, in decimal) and "DebugTime"
// (float: seconds the package's debug control has moved its clock ahead).
//
// A claim (Claim(), bound to the panel's claim button) writes the claim state first and then
// raises the claim event with the day number, so that whatever the listeners save or flush
// includes the record of the claim: a claim credited and flushed can never be claimed again,
// whatever happens after. The event hands every listener the same RewardClaim; `credited` is
// how listeners that each could pay it agree to pay it once.
//
// The instance that woke last is the package's single instance (`instance`).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/ProcessValue.h"

namespace citydrive {

struct DailyReward {
    std::string unit = "Coins"; // what is given, as the player reads it
    int amount = 0;
    std::string picture = "coin"; // a sprite name

    static void describe(StructBuilder<DailyReward>& s) {
        s.field("unit", &DailyReward::unit)
            .field("amount", &DailyReward::amount)
            .field("picture", &DailyReward::picture);
    }
};

struct RewardClaim {
    int day = 0; // 1 to the number of rewards
    DailyReward reward;
    bool credited = false; // set by the listener that paid it
};

class DailyRewards : public Component {
public:
    CITYDRIVE_COMPONENT(DailyRewards);
    static inline ProcessValue<Ref<DailyRewards>> instance{};
    // The package's saved keys.
    static constexpr std::string_view kLastReward = "LastReward";
    static constexpr std::string_view kLastRewardTime = "LastRewardTime";
    static constexpr std::string_view kDebugTime = "DebugTime";

    std::vector<DailyReward> rewards;
    float hoursBetweenClaims = 24;
    bool resetWhenMissed = true;

    // The single instance, or the first live one when none has woken yet (nullptr: none).
    static DailyRewards* find();

    // The wall clock as the package reads it: RewardClock plus "DebugTime".
    std::int64_t now() const;
    // The day last claimed (0: none yet).
    int lastClaimedDay() const;
    // Whether a reward can be claimed now, which day it is, and how long until the next one
    // (0 when one is there to claim).
    bool available() const;
    int nextDay() const;
    std::int64_t secondsUntilNext() const;
    // The reward of day `day` (1-based); nullptr outside the list.
    const DailyReward* reward(int day) const;

    // Claims the reward that is there (nothing when none is): records it, then raises the
    // claim event. Returns whether a reward was claimed. Claim() is the button's form.
    bool claim();
    void Claim() { claim(); }
    // The package's debug control: moves its clock one wait ahead / back to the wall clock.
    void DebugNextDay();
    void DebugResetClock();

    using Listener = std::function<void(RewardClaim&)>;
    // Listeners run in the order they were added; the returned id removes one.
    int addClaimListener(Listener listener);
    void removeClaimListener(int id);
    std::size_t claimListenerCount() const { return listeners_.size(); }

    static void describe(TypeBuilder<DailyRewards>& t);

protected:
    void awake() override;

private:
    std::int64_t waitSeconds() const;
    // Seconds since the last claim (negative when the clock was put back since); none when
    // there is no claim with a readable time.
    std::optional<std::int64_t> sinceLastClaim() const;

    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextListenerId_ = 1;
};

} // namespace citydrive
