// The checkpoint handler: story missions' counters, bonuses, completion and rewards, the
// checkpoint race's finish with money and experience, and modes that only run action lists.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include <map>
#include <string>
#include <vector>

#include "MissionScene.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/missions/CheckPointTimer.h"
#include "game/missions/WaypointController.h"
#include "game/state/SavedKeys.h"
#include "packages/vibration/Vibration.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Runs checkpoint chains through reach() and checks the money, counters, windows, sounds and saved
// progress that follow. A chain must be shown and given a frame to start before its first
// checkpoint is reached, and checkpoints are reached in rising order. In story missions a bonus is
// credited only when its on-screen count-up ends, so tests step frames before reading the money,
// whereas the completion reward and the race prize are there as soon as reach() returns. Money is
// read from the saved store, which other sources may also change while a chain runs.
class MissionRewards : public MissionTest {
protected:
    static int money() { return Prefs::getInt("ToatlMoney"); }
    // Shows the counter and the chain, as the start routine does, and lets the chain start.
    static void showChain(const std::string& name) {
        // Both objects are shown before the step because the chain looks for the counter when it
        // starts, which happens in that frame.
        at("/UI/Count")->setActive(true);
        at("/" + name)->setActive(true);
        step(1);
    }
    // The counter exists as two text objects, and both must carry the same text.
    static void counterIs(const std::string& text) {
        EXPECT_EQ(textAt("/UI/Count/Label"), text);
        EXPECT_EQ(textAt("/UI/Count/Rich"), text);
    }
};

// The expected course of one story mission; suffix is the part of the counter text after the
// current number.
struct StoryCase {
    int mission;
    int checkpoints;
    const char* suffix;
    int reward;
    const char* title;
    const char* extraObject; // hidden at completion (levelThreeObj), or nullptr
};

// Rewards rise by 50 from 500 for mission 1 to 850 for mission 8, then jump to 950 and 1000. Each
// suffix repeats the checkpoint count, so the two have to be changed together.
const StoryCase kStory[] = {
    {1, 11, "/11", 500, "Level 1 Complete", nullptr},
    {2, 5, "/5", 550, "Level 2 Complete", nullptr},
    {3, 4, "/4", 600, "Level 3 Complete", "/Objects/Level3Object"},
    {4, 8, "/8", 650, "Level 4 Complete", "/Objects/Level4Object"},
    {5, 20, "/20", 700, "Level 5 Complete", nullptr},
    {6, 2, "/2", 750, "Level 6 Complete", "/Objects/Level6Object"},
    {7, 2, "/2", 800, "Level 7 Complete", nullptr},
    {8, 2, "/2", 850, "Level 8 Complete", "/Objects/Level8Object"},
    {9, 2, "/2", 950, "Level 9 Complete", nullptr},
    {10, 22, "/22", 1000, "Level 10 Complete", nullptr},
};

TEST_F(MissionRewards, EachStoryMissionCountsPaysAndMovesTheStoryOn) {
    for (const StoryCase& c : kStory) {
        SCOPED_TRACE(c.title);
        Prefs::setInt("Mode", 1);
        Prefs::setInt("WhichLevel", c.mission);
        // Money restarts at 1000 in each row, which lets the sum at the end of the row be exact.
        Prefs::setInt("ToatlMoney", 1000);
        loadStory(storyChains());
        step(1);
        // The start routine does not run here, so the timer objects are shown by hand; without
        // that, the checks that completion hides them would prove nothing.
        for (const char* p : {"/UI/Timer", "/LevelTimer"}) at(p)->setActive(true);
        if (c.extraObject) at(c.extraObject)->setActive(true);
        AudioSource::clearPlayed();
        const std::string name = "Chain" + std::to_string(c.mission);
        showChain(name);
        counterIs("1" + std::string(c.suffix));
        // Money earned elsewhere meanwhile is kept by every later credit.
        SavedProgress::addMoney(300);
        int bonuses = 0;
        // The last checkpoint is left out because it completes the mission and pays the reward
        // instead of a bonus.
        for (int k = 1; k < c.checkpoints; ++k) {
            const int before = money();
            // The window is shown again before each checkpoint so that each one has to hide it.
            at("/UI/MissionArea")->setActive(true);
            reach(name, k);
            EXPECT_TRUE(shown("/Hits/" + name + "/" + std::to_string(k)));
            counterIs(std::to_string(k) + c.suffix);
            EXPECT_TRUE(shown("/UI/Count"));
            EXPECT_FALSE(shown("/UI/MissionArea")) << k;
            stepSeconds(1.0); // the longest count-up takes 25 waits of 0.02 s (two frames each)
            const int bonus = money() - before;
            EXPECT_GE(bonus, 5) << k;
            EXPECT_LE(bonus, 24) << k;
            bonuses += bonus;
            // Comparing with the mission number checks both directions: the story objects must
            // appear in their own mission and stay hidden in the others.
            EXPECT_EQ(shown("/UI/Level6Story"), c.mission == 6) << k;
            EXPECT_EQ(shown("/UI/Level6OneObj"), c.mission == 6) << k;
            EXPECT_EQ(shown("/UI/Level7Story"), c.mission == 7) << k;
            EXPECT_FALSE(shown("/UI/CompleteWindow"));
        }
        // Remembers the number of count-up lines so far; an equal number at the end shows that the
        // completing checkpoint started no further count-up.
        const std::size_t coinLines = Log::count("This is CoinAnimation");
        // A credit after the last bonus: the reward is added to the stored money, not to the
        // chain's own copy of it.
        SavedProgress::addMoney(40);
        // Read after the extra 40, so the difference across the completing checkpoint is the
        // reward alone.
        const int before = money();
        at("/UI/MissionArea")->setActive(true);
        reach(name, c.checkpoints);
        EXPECT_FALSE(shown("/UI/MissionArea"));
        counterIs(std::to_string(c.checkpoints) + c.suffix);
        EXPECT_EQ(money(), before + c.reward);
        EXPECT_EQ(Prefs::getInt("WhichLevel"), c.mission + 1);
        EXPECT_TRUE(shown("/UI/CompleteWindow"));
        EXPECT_EQ(textAt("/UI/CompleteWindow/Title"), c.title);
        EXPECT_EQ(textAt("/UI/CompleteWindow/Money"), "MONEY     " + std::to_string(c.reward) + "$");
        // The total on the window already includes the reward, while the bonus line holds only the
        // sum of the count-ups.
        EXPECT_EQ(textAt("/UI/CompleteWindow/Total"), "TOATLMONEY     " + std::to_string(money()) + "$");
        EXPECT_EQ(textAt("/UI/CompleteWindow/Bonus"), "Bouns      " + std::to_string(bonuses) + "$");
        EXPECT_TRUE(shown("/UI/NavigationHome"));
        EXPECT_TRUE(shown("/Respawn"));
        EXPECT_FALSE(shown("/UI/Count"));
        EXPECT_FALSE(shown("/UI/Timer"));
        EXPECT_FALSE(shown("/LevelTimer"));
        EXPECT_FALSE(shown("/UI/Level6OneObj"));
        if (c.extraObject) {
            EXPECT_FALSE(shown(c.extraObject));
        }
        // One clip per checkpoint, the completing one included: mission 3 must have played four.
        EXPECT_EQ(clipsOn("/" + name), std::vector<std::string>(static_cast<std::size_t>(c.checkpoints), "checkpoint"));
        // The completing checkpoint pays no bonus.
        stepSeconds(1);
        EXPECT_EQ(Log::count("This is CoinAnimation"), coinLines);
        // The full account for the row. In mission 6, for example, a single bonus of 12 would give
        // 1000 + 300 + 40 + 12 + 750 = 2102.
        EXPECT_EQ(money(), 1000 + 300 + 40 + bonuses + c.reward);
    }
}

TEST_F(MissionRewards, TheBonusCountsUpOnScreenAndIsCreditedAtTheEnd) {
    Prefs::setInt("Mode", 1);
    Prefs::setInt("WhichLevel", 1);
    Prefs::setInt("ToatlMoney", 50);
    loadStory(storyChains());
    step(1);
    showChain("Chain1");
    // Serves as the starting point for the gap before the first buzz.
    const double startedAt = Time::time();
    reach("Chain1", 1);
    EXPECT_TRUE(shown("/UI/CheckPointMoney"));
    EXPECT_TRUE(Vibration::requests().empty()); // the first buzz follows the first wait
    std::vector<std::string> seen{textAt("/UI/CheckPointMoney")};
    int frames = 0;
    bool externalDone = false;
    // The cap of 200 frames is far above the 50 or so that the longest count-up needs, so it only
    // ends a count-up that is stuck.
    while (shown("/UI/CheckPointMoney") && frames < 200) {
        // The expected amount moves from 50 to 150 with the outside credit, and no part of the
        // bonus may show in it while the text is still counting.
        EXPECT_EQ(money(), externalDone ? 150 : 50) << "credited before the count-up ended";
        step(1);
        ++frames;
        if (!externalDone) {
            SavedProgress::addMoney(100); // a road coin or a video, during the count-up
            externalDone = true;
        }
        // A value stays on screen for more than one frame, so only changes are recorded.
        if (shown("/UI/CheckPointMoney") && textAt("/UI/CheckPointMoney") != seen.back())
            seen.push_back(textAt("/UI/CheckPointMoney"));
    }
    // The list starts at "0+", so its last index is the bonus. With a bonus of 7 it holds eight
    // texts, the money ends at 157, and there are eight log lines and eight buzzes.
    const int j = static_cast<int>(seen.size()) - 1;
    ASSERT_GE(j, 5);
    ASSERT_LE(j, 24);
    for (int i = 0; i <= j; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], std::to_string(i) + "+");
    EXPECT_EQ(money(), 150 + j);
    // The chain's own copy must have picked up the outside 100 as well, not just added the bonus
    // to the 50 it started with.
    EXPECT_EQ(chain("Chain1").totalMoney, 150 + j);
    EXPECT_EQ(chain("Chain1").checkPointBouns, j);
    EXPECT_EQ(Log::count("This is CoinAnimation"), static_cast<std::size_t>(j + 1));
    // One value every 0.02 s at least: the whole count-up takes (j + 1) waits.
    EXPECT_GE(frames * kFrame, (j + 1) * 0.02f - 1e-4f);
    // A 30 ms buzz after each value's wait: j + 1 of them, 0.02 s or more apart.
    const auto& buzzes = Vibration::requests();
    // A wrong count stops the test here, before the spacing of the buzzes is examined.
    ASSERT_EQ(buzzes.size(), static_cast<std::size_t>(j + 1));
    double previous = startedAt;
    for (const Vibration::Request& b : buzzes) {
        EXPECT_EQ(b.milliseconds, 30);
        EXPECT_GE(b.time - previous, 0.02 - 1e-6);
        previous = b.time;
    }
}

// Bounds alone would not catch a draw that never reaches an end, or one that never varies: a
// few hundred seeded bonuses, each measured by the money it pays, take every value from 5 to 24.
TEST_F(MissionRewards, BonusesTakeEveryAmountFromFiveToTwentyFour) {
    Prefs::setInt("Mode", 1);
    Prefs::setInt("WhichLevel", 10);
    Prefs::setInt("ToatlMoney", 0);
    loadStory(storyChains());
    step(1);
    showChain("Chain10");
    // Seeding right before the draws makes the sequence repeatable. The rounds give 15 x 21 = 315
    // bonuses, about 16 for each of the twenty amounts.
    Random::seed(2024);
    std::map<int, int> paid;    // amount -> how many bonuses paid it
    constexpr int kRounds = 15; // 21 bonuses a round: mission 10's checkpoints before its last
    for (int round = 0; round < kRounds; ++round) {
        chain("Chain10").Reset(); // back to the first checkpoint; the story stays on mission 10
        // Stopping at 21 keeps the mission unfinished; reaching 22 would pay the reward and move
        // the story to mission 11.
        for (int k = 1; k < 22; ++k) {
            const int before = money();
            reach("Chain10", k);
            // The popup disappears when the bonus is credited, so waiting for that gives one clean
            // payment per measurement.
            for (int frames = 0; shown("/UI/CheckPointMoney") && frames < 100; ++frames) step(1);
            ASSERT_FALSE(shown("/UI/CheckPointMoney")) << "the count-up did not end";
            ++paid[money() - before];
        }
    }
    // The map yields its keys in rising order, so the two lists can be compared directly, and an
    // amount outside the range fails as surely as a missing one.
    std::vector<int> amounts, everyAmount;
    std::string seen;
    for (const auto& [amount, times] : paid) {
        amounts.push_back(amount);
        seen += std::to_string(amount) + " x" + std::to_string(times) + ", ";
    }
    for (int amount = 5; amount <= 24; ++amount) everyAmount.push_back(amount);
    EXPECT_EQ(amounts, everyAmount) << "bonuses paid: " << seen;
    EXPECT_EQ(Prefs::getInt("WhichLevel"), 10);
}

TEST_F(MissionRewards, TwoOverlappingBonusesBothCredit) {
    Prefs::setInt("Mode", 1);
    Prefs::setInt("WhichLevel", 1);
    Prefs::setInt("ToatlMoney", 0);
    loadStory(storyChains());
    step(1);
    showChain("Chain1");
    reach("Chain1", 1);
    // Three frames are about 0.05 seconds, while even the smallest bonus needs six waits of 0.02
    // seconds, so the first count-up is still running when the second begins.
    step(3);
    reach("Chain1", 2);
    stepSeconds(1.5);
    const int both = chain("Chain1").checkPointBouns;
    EXPECT_GE(both, 10);
    EXPECT_LE(both, 48);
    EXPECT_EQ(money(), both);
    // Each count-up logs one line more than its amount because it also shows zero. Bonuses of 7
    // and 12 give 8 + 13 = 21 lines, which is their sum of 19 plus 2.
    EXPECT_EQ(Log::count("This is CoinAnimation"), static_cast<std::size_t>(both + 2));
    EXPECT_EQ(Vibration::requests().size(), static_cast<std::size_t>(both + 2));
    EXPECT_FALSE(shown("/UI/CheckPointMoney"));
}

// Hiding the chain's object ends its running count-up, and the bonus must then be paid immediately
// and only once. Disabling just the component must leave the count-up to finish normally.
TEST_F(MissionRewards, RetiringTheChainDuringACountUpPaysTheBonusAtOnce) {
    Prefs::setInt("Mode", 1);
    Prefs::setInt("WhichLevel", 2);
    Prefs::setInt("ToatlMoney", 0);
    ChainLayout retiring{"Chain2", 5, 2};
    retiring.retires = true;
    std::vector<ChainLayout> chains = storyChains();
    // Replaces mission 2's ordinary chain with the retiring one; the other missions keep their
    // layouts.
    chains[1] = retiring;
    loadStory(chains);
    step(1);
    showChain("Chain2");
    for (int k = 1; k <= 3; ++k) {
        reach("Chain2", k);
        stepSeconds(1);
    }
    // The first three bonuses have finished by now, so whatever is added later comes from the
    // fourth bonus and the reward.
    const int settled = money();
    reach("Chain2", 4);
    step(2);
    EXPECT_TRUE(shown("/UI/CheckPointMoney"));
    reach("Chain2", 5); // its action list hides the chain: the running count-up is cut short
    EXPECT_FALSE(shown("/Chain2"));
    EXPECT_FALSE(shown("/UI/CheckPointMoney"));
    // Only two frames were stepped since the fourth checkpoint, yet its bonus is already in the
    // money. With 40 settled and 601 now, it would be 11.
    const int fourth = money() - settled - 550;
    EXPECT_GE(fourth, 5);
    EXPECT_LE(fourth, 24);
    // Money began at zero, so taking off the reward leaves all four bonuses. The window must
    // therefore count the one that was cut short.
    EXPECT_EQ(textAt("/UI/CompleteWindow/Bonus"), "Bouns      " + std::to_string(money() - 550) + "$");
    stepSeconds(1);
    EXPECT_EQ(money(), settled + fourth + 550); // paid once
    // Switching only the component off keeps the count-up running; it pays once when it ends.
    Prefs::setInt("WhichLevel", 1);
    loadStory(storyChains());
    step(1);
    showChain("Chain1");
    // The store still holds the first half's money, so this half measures only the change.
    const int before = money();
    reach("Chain1", 1);
    chain("Chain1").setEnabled(false);
    stepSeconds(1);
    EXPECT_EQ(money() - before, chain("Chain1").checkPointBouns);
    EXPECT_GE(chain("Chain1").checkPointBouns, 5);
    EXPECT_LE(chain("Chain1").checkPointBouns, 24);
    EXPECT_FALSE(shown("/UI/CheckPointMoney"));
}

// The counter begins at 1 with nothing reached and shows the number of the last checkpoint
// afterwards, so the first one leaves the text the same.
TEST_F(MissionRewards, MissionEightReadsOneOfTwoBeforeAndAfterItsFirstCheckpoint) {
    Prefs::setInt("Mode", 1);
    Prefs::setInt("WhichLevel", 8);
    loadStory(storyChains());
    step(1);
    showChain("Chain8");
    counterIs("1/2");
    reach("Chain8", 1);
    counterIs("1/2");
}

struct OnlyActionsCase {
    int mode;
    int whichLevel;
};

TEST_F(MissionRewards, OutsideTheStoryAndTheRaceCheckpointsRunOnlyTheirActionLists) {
    // The rows cover two other modes with a valid mission, and story mode with a mission just past
    // the last and just before the first.
    for (const OnlyActionsCase& c : {OnlyActionsCase{3, 2}, OnlyActionsCase{1, 11}, OnlyActionsCase{1, 0},
                                     OnlyActionsCase{0, 2}}) {
        SCOPED_TRACE(testing::Message() << "Mode " << c.mode << ", WhichLevel " << c.whichLevel);
        Prefs::setInt("Mode", c.mode);
        Prefs::setInt("WhichLevel", c.whichLevel);
        Prefs::setInt("ToatlMoney", 70);
        loadStory(storyChains());
        step(1);
        AudioSource::clearPlayed();
        showChain("Chain2");
        // The text the scene loaded with must survive, which shows that the chain writes no
        // counter here.
        counterIs("scene");
        for (int k = 1; k <= 5; ++k) {
            reach("Chain2", k);
            EXPECT_TRUE(shown("/Hits/Chain2/" + std::to_string(k)));
            step(1);
        }
        // Leaves time for a count-up to finish, since a bonus wrongly started would reach the
        // money only at its end.
        stepSeconds(1);
        counterIs("scene");
        EXPECT_TRUE(clipsOn("/Chain2").empty());
        EXPECT_EQ(money(), 70);
        EXPECT_EQ(Prefs::getInt("WhichLevel"), c.whichLevel);
        EXPECT_FALSE(shown("/UI/CompleteWindow"));
        EXPECT_FALSE(shown("/UI/RankingWindow"));
        EXPECT_FALSE(Log::contains("This is CoinAnimation"));
        EXPECT_TRUE(shown("/Chain2/Waypoint 5"));
    }
}

// The checkpoint race.

struct RaceCase {
    // This value is not written by the test but expected from the race before it, so the rows
    // depend on their order.
    float experienceBefore;
    float experienceAfter;
    int starsAfter;
    const char* starsText;
};

// A tampered store (counters at their limits, experience not a number) finishes a race with
// every counter in range: no wrap to a negative sum, no NaN reaching the bar.
TEST_F(MissionRewards, ATamperedStoreKeepsEveryCounterInRange) {
    struct Case {
        const char* name;
        int money;
        float experience;
        int stars;
        int moneyAfter;
        float experienceAfter;
        int starsAfter;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int top = std::numeric_limits<int>::max();
    // Full counters stay at the top instead of wrapping. Experience that is not finite counts as
    // zero, so the race leaves 50, and adding 50 to the largest float rounds back to the same
    // number.
    const Case cases[] = {
        {"every counter at its top", top, 50, top, top, 0, top},
        {"experience not a number", 0, nan, 3, 500, 50, 3},
        {"experience infinite", 0, inf, 3, 500, 50, 3},
        {"experience at the largest float", 0, std::numeric_limits<float>::max(), 3, 500,
         std::numeric_limits<float>::max(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::setInt("Mode", 2);
        Prefs::setInt("ToatlMoney", c.money);
        Prefs::setFloat("Experince", c.experience);
        Prefs::setInt("ExperinceStar", c.stars);
        loadStory({ChainLayout{"Race", 21}}, true);
        step(1);
        showChain("Race");
        // No frames are stepped between checkpoints, as a race has no count-ups to wait for.
        for (int k = 1; k <= 21; ++k) reach("Race", k);
        EXPECT_EQ(money(), c.moneyAfter);
        EXPECT_FLOAT_EQ(Prefs::getFloat("Experince"), c.experienceAfter);
        EXPECT_EQ(Prefs::getInt("ExperinceStar"), c.starsAfter);
        const float bar = at("/UI/RaceTexts/Slider")->getComponent<Slider>()->value();
        EXPECT_TRUE(std::isfinite(bar));
    }
}

// Fifty experience is added per race, and reaching 100 turns into a star and resets it: 0 becomes
// 50, then 50 becomes 0 with one star, then 0 becomes 50 again.
TEST_F(MissionRewards, EachFinishedRaceEarnsFiftyExperienceAndEverySecondAStar) {
    Prefs::setInt("Mode", 2);
    // Set once before the loop, so money builds up over the races: 1525, 2050 and 2575 after the
    // three of them.
    Prefs::setInt("ToatlMoney", 1000);
    int expectedMoney = 1000;
    for (const RaceCase& c :
         {RaceCase{0, 50, 0, "EX LEVEL   0"}, RaceCase{50, 0, 1, "EX LEVEL   1"}, RaceCase{0, 50, 1, "EX LEVEL   1"}}) {
        SCOPED_TRACE(c.experienceBefore);
        EXPECT_FLOAT_EQ(Prefs::getFloat("Experince"), c.experienceBefore);
        loadStory({ChainLayout{"Race", 21}}, true);
        step(1);
        AudioSource::clearPlayed();
        showChain("Race");
        // Unlike a story mission, a race leaves the counter alone until its first checkpoint.
        counterIs("scene");
        for (int k = 1; k <= 20; ++k) {
            reach("Race", k);
            counterIs(std::to_string(k) + "/21");
        }
        // Money earned during the race is kept by the race's own credit.
        SavedProgress::addMoney(25);
        expectedMoney += 25;
        // The finish flag and the ranking window must wait for checkpoint 21, even with twenty
        // already reached.
        EXPECT_FALSE(WaypointController::stopgametime);
        EXPECT_FALSE(shown("/UI/RankingWindow"));
        reach("Race", 21);
        expectedMoney += 500;
        counterIs("21/21");
        EXPECT_TRUE(WaypointController::stopgametime);
        EXPECT_TRUE(shown("/UI/RankingWindow"));
        EXPECT_FALSE(shown("/UI/GameController"));
        EXPECT_FALSE(shown("/UI/GamePlayUi"));
        EXPECT_EQ(money(), expectedMoney);
        EXPECT_EQ(textAt("/UI/RaceTexts/Money"), std::to_string(expectedMoney));
        EXPECT_FLOAT_EQ(Prefs::getFloat("Experince"), c.experienceAfter);
        EXPECT_EQ(Prefs::getInt("ExperinceStar"), c.starsAfter);
        EXPECT_EQ(textAt("/UI/RaceTexts/Stars"), c.starsText);
        EXPECT_FLOAT_EQ(at("/UI/RaceTexts/Slider")->getComponent<Slider>()->value(), c.experienceAfter);
        // No sound, no bonus in a race; the clock records the run in the next frame.
        step(1);
        EXPECT_TRUE(clipsOn("/Race").empty());
        EXPECT_FALSE(Log::contains("This is CoinAnimation"));
        EXPECT_EQ(Log::count("Total Time"), 1u);
        // Without clearing, the next race would find this race's total in the log and count two.
        Log::clear();
    }
}

} // namespace
