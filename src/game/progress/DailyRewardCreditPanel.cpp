/*
 * Answers a claimed reward by opening the popup, crediting the money and showing the prize.
 */
#include "game/progress/DailyRewardCreditPanel.h"

#include "engine/TypeBuilder.h"
#include "game/progress/DailyRewardCredit.h"

namespace citydrive {

void DailyRewardCreditPanel::describe(TypeBuilder<DailyRewardCreditPanel>& t) { describePanel(t); }

void DailyRewardCreditPanel::onClaimPrize(RewardClaim& claim) {
    showPopup();
    // The result is ignored: the prize is shown even if another listener paid first.
    creditDailyReward(claim);
    showPrize(claim.reward);
}

} // namespace citydrive
