#pragma once
// The daily-rewards package's panel as the game changes it: a claim shows the reward pop-up and
// pays the reward's money (DailyRewardCredit.h) while it shows the reward.
#include "packages/rewards/DailyRewardsPanel.h"

namespace citydrive {

class DailyRewardCreditPanel : public DailyRewardsPanel {
public:
    CITYDRIVE_COMPONENT(DailyRewardCreditPanel);
    static void describe(TypeBuilder<DailyRewardCreditPanel>& t);

protected:
    void onClaimPrize(RewardClaim& claim) override;
};

} // namespace citydrive
