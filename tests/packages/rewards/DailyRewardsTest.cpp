// The daily-rewards package: the reward list in day order, the wall-clock wait between claims,
// its own claim state in the saved store, the claim event and its panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/rewards/DailyRewards.h"
#include "packages/rewards/DailyRewardsPanel.h"
#include "packages/rewards/RewardClock.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Drives DailyRewards and its panel in a scene loaded from text, with RewardClock set by hand in
// place of real time. Tests move that clock with set and advance, while step runs frames for the
// panel to redraw, so waiting and drawing are controlled separately. A claim, made directly or
// through the panel's button, is saved in Prefs first and then told to the listeners, among them
// the fixture's own, which collects the day numbers. Each test starts at the same second with no
// claim made, so later days are reached by claiming and advancing.
constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kMonday = 1700000000; // some wall-clock second

// Three days of rewards and a panel with three tiles.
const char* const kScene = R"({"scene": "Rewards", "objects": [
 {"name": "Rewards", "components": [{"type": "DailyRewards", "hoursBetweenClaims": 24, "rewards": [
    {"unit": "Coins", "amount": 100, "picture": "coin"},
    {"unit": "Coins", "amount": 250, "picture": "coin"},
    {"unit": "Mystery Box", "amount": 0, "picture": "star"}]}]},
 {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
   {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "DailyRewardsPanel",
      "dayTexts": ["Day1#Text", "Day2#Text", "Day3#Text"], "dayPictures": ["Day1#Image", "Day2#Image", "Day3#Image"],
      "dayClaimed": ["Day1/Claimed", "Day2/Claimed", "Day3/Claimed"],
      "dayHighlights": ["Day1#Image", "Day2#Image", "Day3#Image"],
      "claimButton": "Claim#Button", "timerText": "Timer#Text", "rewardPopup": "Popup",
      "rewardImage": "Popup#Image", "rewardText": "Popup/Text#Text"}], "children": [
     {"name": "Day1", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Text"}],
      "children": [{"name": "Claimed", "active": false}]},
     {"name": "Day2", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Text"}],
      "children": [{"name": "Claimed", "active": false}]},
     {"name": "Day3", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Text"}],
      "children": [{"name": "Claimed", "active": false}]},
     {"name": "Claim", "components": [{"type": "RectTransform"}, {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "/Canvas/Panel#DailyRewardsPanel", "op": "Claim"}]}]},
     {"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
     {"name": "Popup", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}],
      "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}
   ]}]}]})";

class DailyRewardsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Set before the scene loads, so whatever reads the clock while loading or in the first
        // frame already gets the fixed time.
        RewardClock::set(kMonday);
        loadSceneText(kScene);
        step(1);
        rewards = at("/Rewards")->getComponent<DailyRewards>();
        // Added before any listener of a test's own, and it records the days in the order they
        // were claimed.
        rewards->addClaimListener([this](RewardClaim& c) { claimed.push_back(c.day); });
    }
    static std::string textAt(const std::string& path) { return at(path)->getComponent<Text>()->text; }
    static bool shown(const std::string& path) { return at(path)->activeInHierarchy(); }

    // Borrowed from the loaded scene, which owns the component; it is looked up afresh for each
    // test and not freed here.
    DailyRewards* rewards = nullptr;
    std::vector<int> claimed;
};

TEST_F(DailyRewardsTest, AClaimADayGivesTheRewardsInDayOrderAndBeginsAgainAfterTheLast) {
    EXPECT_EQ(DailyRewards::find(), rewards);
    const int expected[] = {1, 2, 3, 1, 2};
    for (const int day : expected) {
        SCOPED_TRACE(day);
        EXPECT_TRUE(rewards->available());
        EXPECT_EQ(rewards->nextDay(), day);
        EXPECT_TRUE(rewards->claim());
        EXPECT_EQ(claimed.back(), day);
        EXPECT_FALSE(rewards->available()) << "one claim until the wait is over";
        EXPECT_FALSE(rewards->claim());
        // Exactly one wait passes, enough to open the next day and short of the two waits that
        // would start the list again at day 1.
        RewardClock::advance(kDay);
    }
    // Comparing the whole list also shows that the refused second claims raised no event: five
    // successful claims, five entries.
    EXPECT_EQ(claimed, std::vector<int>(std::begin(expected), std::end(expected)));
}

TEST_F(DailyRewardsTest, TheWaitIsWallClockTimeAndCountsDownToTheSecond) {
    ASSERT_TRUE(rewards->claim());
    // 61 seconds short of the wait gives 00:01:01, so minutes and seconds both show up in the
    // text.
    RewardClock::advance(kDay - 61);
    EXPECT_FALSE(rewards->available());
    EXPECT_EQ(rewards->secondsUntilNext(), 61);
    // The component answers from the clock at once, but the panel's text and button are read after
    // a frame has brought them up to date.
    step(1);
    EXPECT_EQ(textAt("/Canvas/Panel/Timer"), "NEXT REWARD IN 00:01:01");
    EXPECT_FALSE(at("/Canvas/Panel/Claim")->getComponent<Button>()->interactable);
    RewardClock::advance(61);
    EXPECT_TRUE(rewards->available());
    step(1);
    EXPECT_EQ(textAt("/Canvas/Panel/Timer"), "DAY 2 IS READY TO CLAIM");
    EXPECT_TRUE(at("/Canvas/Panel/Claim")->getComponent<Button>()->interactable);
}

TEST_F(DailyRewardsTest, MissingDaysStartsAgainAtDayOneUnlessTheListIsToldToWait) {
    ASSERT_TRUE(rewards->claim());
    RewardClock::advance(kDay);
    ASSERT_TRUE(rewards->claim()); // day 2
    // The limit is two waits after the last claim: one second before it day 3 is still next, and
    // at exactly 2 * kDay the list starts again.
    RewardClock::advance(2 * kDay - 1);
    EXPECT_EQ(rewards->nextDay(), 3) << "within two waits the next day is kept";
    RewardClock::advance(1);
    EXPECT_EQ(rewards->nextDay(), 1);
    rewards->resetWhenMissed = false;
    // Day 3 comes back without a new claim, so the restart at day 1 was worked out when asked for
    // and had not been written over the saved state.
    EXPECT_EQ(rewards->nextDay(), 3);
}

TEST_F(DailyRewardsTest, ItsStateLivesInItsOwnKeysAndIsWrittenBeforeTheEventIsRaised) {
    EXPECT_FALSE(Prefs::hasKey("LastReward"));
    // -1 is no day number, so the check below fails both when the listener never ran and when the
    // key was not yet written.
    int recordedAtEvent = -1;
    std::string timeAtEvent;
    rewards->addClaimListener([&](RewardClaim&) {
        recordedAtEvent = Prefs::getInt("LastReward", -1);
        timeAtEvent = Prefs::getString("LastRewardTime", "");
    });
    ASSERT_TRUE(rewards->claim());
    EXPECT_EQ(recordedAtEvent, 1);
    EXPECT_EQ(timeAtEvent, std::to_string(kMonday));
    // The debug control moves the package's own clock a wait ahead, in its own key.
    rewards->DebugNextDay();
    // The key holds a float; 86400 is well below 2^24, so a whole day in seconds is stored
    // exactly.
    EXPECT_FLOAT_EQ(Prefs::getFloat("DebugTime", 0), static_cast<float>(kDay));
    EXPECT_TRUE(rewards->available());
    rewards->DebugResetClock();
    // Resetting takes back the added time but not the claim, so the wait from that claim is on
    // again.
    EXPECT_FALSE(rewards->available());
}

TEST_F(DailyRewardsTest, AClockPutBackWaitsAndAnUnreadableClaimTimeCountsAsNoClaim) {
    ASSERT_TRUE(rewards->claim());
    RewardClock::set(kMonday - 3 * kDay);
    EXPECT_FALSE(rewards->available());
    // The claim stands at kMonday and the next is due one day after it; seen from three days
    // before kMonday that is 3 + 1 = 4 days.
    EXPECT_EQ(rewards->secondsUntilNext(), 4 * kDay);
    // The text must be a number from end to end: 12x may not pass as 12, and the long row of nines
    // is too large for 64 bits.
    for (const char* stored : {"", "soon", "12x", "99999999999999999999999"}) {
        SCOPED_TRACE(stored);
        Prefs::setString("LastRewardTime", stored);
        EXPECT_TRUE(rewards->available());
        // The claim above recorded day 1, which would make day 2 next; an unreadable time makes
        // that record count for nothing as well.
        EXPECT_EQ(rewards->nextDay(), 1);
    }
}

TEST_F(DailyRewardsTest, AListenerRemovedDuringAClaimIsNotCalledForIt) {
    int second = 0;
    int secondId = 0;
    // The id is captured by reference because it is known only after the next line. This listener
    // is added first, so it removes the other while the same claim is still being told around.
    rewards->addClaimListener([&](RewardClaim&) { rewards->removeClaimListener(secondId); });
    secondId = rewards->addClaimListener([&](RewardClaim&) { ++second; });
    ASSERT_TRUE(rewards->claim());
    EXPECT_EQ(second, 0);
    EXPECT_EQ(claimed.size(), 1u);
}

TEST_F(DailyRewardsTest, ThePanelShowsTheDaysWhatIsClaimedAndThePrizeOfAClaim) {
    step(1);
    EXPECT_EQ(textAt("/Canvas/Panel/Day1"), "DAY 1\n100 Coins");
    // The scene gives this reward an amount of 0, so the tile leaves the number out instead of
    // showing 0 Mystery Box.
    EXPECT_EQ(textAt("/Canvas/Panel/Day3"), "DAY 3\nMystery Box");
    EXPECT_EQ(at("/Canvas/Panel/Day3")->getComponent<Image>()->sprite, "star");
    EXPECT_FALSE(shown("/Canvas/Panel/Popup"));
    // The click takes the route wired in the scene, from onClick to the panel's Claim. No frame
    // runs before the checks below, so the claim itself has to open the pop-up.
    at("/Canvas/Panel/Claim")->getComponent<Button>()->click();
    EXPECT_TRUE(shown("/Canvas/Panel/Popup"));
    EXPECT_EQ(textAt("/Canvas/Panel/Popup/Text"), "You got 100 Coins!");
    // The tiles' claimed marks are looked at only after a frame, unlike the pop-up.
    step(1);
    EXPECT_TRUE(shown("/Canvas/Panel/Day1/Claimed"));
    EXPECT_FALSE(shown("/Canvas/Panel/Day2/Claimed"));
    at("/Canvas/Panel")->getComponent<DailyRewardsPanel>()->ClosePopup();
    EXPECT_FALSE(shown("/Canvas/Panel/Popup"));
    // Day 3's reward has no amount: the pop-up names it alone.
    EXPECT_EQ(DailyRewardsPanel::prizeText(*rewards->reward(3)), "You got Mystery Box!");
    // A hidden panel does not listen.
    at("/Canvas/Panel")->setActive(false);
    RewardClock::advance(kDay);
    ASSERT_TRUE(rewards->claim());
    // This was day 2's claim, worth 250 Coins; the text left from day 1 shows that the hidden
    // panel did not handle it.
    EXPECT_EQ(textAt("/Canvas/Panel/Popup/Text"), "You got 100 Coins!");
}

} // namespace
