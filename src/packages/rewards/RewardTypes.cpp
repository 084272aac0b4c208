/*
 * Adds the rewards component and its panel to the type registry, one call for each.
 */
#include "packages/rewards/RewardTypes.h"

#include "engine/TypeBuilder.h"
#include "packages/rewards/DailyRewards.h"
#include "packages/rewards/DailyRewardsPanel.h"

namespace citydrive {
void registerRewardTypes() {
    TypeRegistry::add<DailyRewards>();
    TypeRegistry::add<DailyRewardsPanel>();
}
} // namespace citydrive
