/*
 * Ties the game to the daily-rewards package through one claim listener, which is registered on
 * enable or, if no package instance is found yet, on a later frame, and removed on disable.
 */
#include "game/progress/DailyRewardIntigration.h"

#include <string>

#include "engine/Log.h"
#include "game/progress/DailyRewardCredit.h"

namespace citydrive {

void DailyRewardIntigration::onEnable() { attach(); }

void DailyRewardIntigration::attach() {
    // update() calls this every frame, so this guard keeps the listener from being added again and
    // a claim from being handled twice.
    if (listeningTo_) return;
    DailyRewards* rewards = DailyRewards::find();
    if (!rewards) return;
    listeningTo_ = rewards;
    listenerId_ = rewards->addClaimListener([this](RewardClaim& c) { OnClaimPrizeDailyRewards(c); });
}

// Enabled before the package's instance woke, it listens from its first frame.
void DailyRewardIntigration::update() { attach(); }

void DailyRewardIntigration::onDisable() {
    if (DailyRewards* r = listeningTo_.get()) r->removeClaimListener(listenerId_);
    listeningTo_.reset();
}

void DailyRewardIntigration::OnClaimPrizeDailyRewards(RewardClaim& claim) {
    Log::info(claim.reward.unit);
    Log::info(std::to_string(claim.reward.amount));
    creditDailyReward(claim);
}

} // namespace citydrive
