#pragma once
// The game's own listener of the daily-rewards package: while enabled, every claim of the
// package's instance is logged (the reward's unit, then its amount) and its money paid
// (DailyRewardCredit.h: once per claim, also when the panel pays it too).
#include "engine/Component.h"
#include "packages/rewards/DailyRewards.h"

namespace citydrive {

class DailyRewardIntigration : public Component {
public:
    CITYDRIVE_COMPONENT(DailyRewardIntigration);

    void OnClaimPrizeDailyRewards(RewardClaim& claim);

    static void describe(TypeBuilder<DailyRewardIntigration>&) {}

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void attach();

    Ref<DailyRewards> listeningTo_;
    int listenerId_ = 0;
};

} // namespace citydrive
