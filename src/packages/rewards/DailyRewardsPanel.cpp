/*
 * Shows the state of DailyRewards and passes the player's claim on to it. The button's Claim()
 * calls DailyRewards::claim(), which records the claim and then calls back into onClaimPrize()
 * through the listener added in onEnable(). The tiles, button and timer do not wait for that
 * event: update() reads them afresh from the component every frame.
 */
#include "packages/rewards/DailyRewardsPanel.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

void DailyRewardsPanel::describe(TypeBuilder<DailyRewardsPanel>& t) { describePanel(t); }

void DailyRewardsPanel::onEnable() {
    DailyRewards* rewards = DailyRewards::find();
    if (!rewards) return;
    listeningTo_ = rewards;
    // The callback captures this panel, so onDisable() has to remove it before the panel goes
    // away.
    listenerId_ = rewards->addClaimListener([this](RewardClaim& c) { onClaimPrize(c); });
}

void DailyRewardsPanel::onDisable() {
    if (DailyRewards* r = listeningTo_.get()) r->removeClaimListener(listenerId_);
    // Clearing the reference also lets the next onEnable() or update() subscribe again without a
    // double entry.
    listeningTo_.reset();
    listenerId_ = 0;
}

void DailyRewardsPanel::Claim() {
    if (DailyRewards* r = DailyRewards::find()) r->claim();
}

void DailyRewardsPanel::ClosePopup() {
    if (GameObject* p = rewardPopup.get()) p->setActive(false);
}

std::string DailyRewardsPanel::prizeText(const DailyReward& reward) {
    if (reward.amount > 0) return fmt::format("You got {0} {1}!", reward.amount, reward.unit);
    return fmt::format("You got {0}!", reward.unit);
}

void DailyRewardsPanel::onClaimPrize(RewardClaim& claim) {
    showPopup();
    showPrize(claim.reward);
}

void DailyRewardsPanel::showPopup() {
    if (GameObject* p = rewardPopup.get()) p->setActive(true);
}

void DailyRewardsPanel::showPrize(const DailyReward& reward) {
    if (Image* i = rewardImage.get()) i->sprite = reward.picture;
    if (Text* t = rewardText.get()) t->text = prizeText(reward);
}

void DailyRewardsPanel::update() {
    // A panel enabled before the package's instance woke listens from its first frame.
    if (!listeningTo_) onEnable();
    if (const DailyRewards* r = listeningTo_.get()) refresh(*r);
}

void DailyRewardsPanel::refresh(const DailyRewards& rewards) {
    const bool available = rewards.available();
    const int next = rewards.nextDay();
    const int last = rewards.lastClaimedDay();
    for (int d = 1; d <= static_cast<int>(rewards.rewards.size()); ++d) {
        const auto i = static_cast<std::size_t>(d - 1);
        const DailyReward& reward = rewards.rewards[i];
        // While waiting, days up to the last claimed are marked; once a reward is ready, only
        // those before it. With 7 days and day 7 just claimed, all 7 stay marked until the wait
        // ends, then next is 1 and none are.
        const bool claimed = available ? d < next : d <= last;
        if (i < dayTexts.size())
            if (Text* t = dayTexts[i].get())
                t->text = reward.amount > 0 ? fmt::format("DAY {}\n{} {}", d, reward.amount, reward.unit)
                                            : fmt::format("DAY {}\n{}", d, reward.unit);
        if (i < dayPictures.size())
            if (Image* p = dayPictures[i].get()) p->sprite = reward.picture;
        if (i < dayClaimed.size())
            if (GameObject* g = dayClaimed[i].get()) g->setActive(claimed);
        // After the last day, next is already 1 while day 1 still counts as claimed, so no tile is
        // highlighted until the new round opens.
        if (i < dayHighlights.size())
            if (Image* h = dayHighlights[i].get()) h->color = d == next && !claimed ? highlightColor : tileColor;
    }
    if (Button* b = claimButton.get()) b->interactable = available;
    if (Text* t = timerText.get()) {
        if (available) {
            t->text = fmt::format("DAY {} IS READY TO CLAIM", next);
        } else {
            const std::int64_t s = rewards.secondsUntilNext();
            // Hours are not wrapped at a day: 90061 seconds reads 25:01:01.
            t->text = fmt::format("NEXT REWARD IN {:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
        }
    }
}

} // namespace citydrive
