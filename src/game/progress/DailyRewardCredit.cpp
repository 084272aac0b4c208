#include "game/progress/DailyRewardCredit.h"

#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"

namespace citydrive {

bool creditDailyReward(RewardClaim& claim) {
    if (claim.credited) return false;
    claim.credited = true;
    if (claim.reward.amount > 0) SavedProgress::addMoney(claim.reward.amount);
    // The package recorded the claim before raising the event: this flush saves both together.
    Prefs::flush();
    return true;
}

} // namespace citydrive
