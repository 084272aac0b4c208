#pragma once
// The money of a claimed daily reward: its amount added to "ToatlMoney" and the store flushed at
// once. Paid once per claim, however many listeners of the claim event pay it (the panel and
// DailyRewardIntigration both do): the first marks the claim credited, the others find it so.
// An amount of 0 or less adds nothing.
#include "packages/rewards/DailyRewards.h"

namespace citydrive {

// Returns whether this call paid it.
bool creditDailyReward(RewardClaim& claim);

} // namespace citydrive
