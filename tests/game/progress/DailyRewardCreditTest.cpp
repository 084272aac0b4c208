// The daily reward's money on the main menu: a claim pays once though the panel and the game's
// listener both listen, the claim is on disk with its payment, and a reward without an amount
// pays nothing.
#include <gtest/gtest.h>

#include "ProgressTest.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/progress/DailyRewardCredit.h"
#include "game/progress/DailyRewardIntigration.h"
#include "packages/rewards/DailyRewards.h"
#include "packages/rewards/RewardClock.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class DailyCredit : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        RewardClock::set(1700000000);
        Prefs::setInt("ToatlMoney", 40);
        loadScene("MainMenu");
    }
    static DailyRewards& rewards() { return *at("/DailyRewards")->getComponent<DailyRewards>(); }
    static void openPanel() {
        click("/Canvas/MainPage/DailyButton");
        step(1);
    }
};

TEST_F(DailyCredit, AClaimWithThePanelAndTheListenerBothListeningPaysOnce) {
    ASSERT_TRUE(at("/RewardListener")->getComponent<DailyRewardIntigration>()->isActiveAndEnabled());
    openPanel();
    EXPECT_EQ(rewards().claimListenerCount(), 2u);
    click("/Canvas/DailyWindow/Panel/ClaimButton");
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 140) << "day 1 pays 100, once";
    EXPECT_TRUE(shown("/Canvas/DailyWindow/Popup"));
    EXPECT_EQ(textAt("/Canvas/DailyWindow/Popup/Box/Text"), "You got 100 Coins!");
    // The listener logs the unit and then the amount.
    const auto& lines = Log::lines();
    const auto unit = std::find(lines.begin(), lines.end(), "Coins");
    ASSERT_NE(unit, lines.end());
    ASSERT_NE(unit + 1, lines.end());
    EXPECT_EQ(*(unit + 1), "100");
    // Another claim the same day is not there to make: the button is off.
    click("/Canvas/DailyWindow/Popup/Box/OkButton");
    step(1);
    EXPECT_FALSE(at("/Canvas/DailyWindow/Panel/ClaimButton")->getComponent<Button>()->click());
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 140);
}

TEST_F(DailyCredit, TheClaimIsOnDiskWithItsPaymentTheMomentItIsPaid) {
    openPanel();
    step(1); // whatever the frames wrote is committed
    bool flushedTogether = false;
    // After every listener, nothing the claim wrote waits for the end of the frame: the
    // package's record was written before the flush, so a kill now cannot make it claimable.
    rewards().addClaimListener([&](RewardClaim&) { flushedTogether = !Prefs::store().hasPendingChanges(); });
    click("/Canvas/DailyWindow/Panel/ClaimButton");
    EXPECT_TRUE(flushedTogether);
    EXPECT_FALSE(Prefs::store().hasPendingChanges());
    EXPECT_EQ(Prefs::getInt("LastReward"), 1);
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 140);
}

TEST_F(DailyCredit, OnlyTheListenerPaysWhenThePanelIsClosed) {
    rewards().claim();
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 140);
    // Without the game's listener either, nobody pays.
    at("/RewardListener")->setActive(false);
    RewardClock::advance(24 * 3600);
    rewards().claim();
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 140);
    EXPECT_EQ(Prefs::getInt("LastReward"), 2);
}

TEST_F(DailyCredit, ARewardWithoutAnAmountAddsNothingAndCreditingTwiceIsOnce) {
    RewardClaim zero{3, DailyReward{"Mystery Box", 0, "star"}};
    EXPECT_TRUE(creditDailyReward(zero));
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 40);
    RewardClaim hundred{1, DailyReward{"Coins", 100, "coin"}};
    EXPECT_TRUE(creditDailyReward(hundred));
    EXPECT_FALSE(creditDailyReward(hundred));
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 140);
    RewardClaim negative{1, DailyReward{"Debt", -500, "coin"}};
    creditDailyReward(negative);
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 140) << "a reward never takes money";
}

} // namespace
