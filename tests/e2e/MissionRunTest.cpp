// End to end through the game binary: the scripts of tests/fixtures/scripts play story
// mission 1 and the checkpoint race on the real city from the main menu, the autopilot driving
// the car through the real triggers; then the saved progress is read back from the store.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "FixtureScripts.h"
#include "support/Process.h"

namespace citydrive::test {
namespace {

// The whole number in a money line such as "Bouns      123$"; -1 when there is none.
long moneyIn(const std::optional<std::string>& text, const std::string& caption) {
    if (!text || text->rfind(caption, 0) != 0 || text->back() != '$') return -1;
    const std::string digits = text->substr(caption.size(), text->size() - caption.size() - 1);
    const auto first = digits.find_first_not_of(' ');
    if (first == std::string::npos || digits.find_first_not_of("0123456789", first) != std::string::npos) return -1;
    return std::stol(digits.substr(first));
}

std::string tail(const std::string& s) { return s.substr(s.size() > 3000 ? s.size() - 3000 : 0); }

TEST(MissionRunTest, StoryMissionOneIsPlayedByAutopilotFromTheStartPointToCompletion) {
    TempDir data;
    const RunResult r = playScript(data, "mission1_autopilot.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);

    // The completion window's lines: the reward, the bonuses the ten checkpoints before the
    // last paid (5 to 24 each), and the new total.
    const std::string window = "/Canvas/LevelCompleteWindow/";
    EXPECT_EQ(dumped(r.out, window + "Title"), "Level 1 Complete");
    const long reward = moneyIn(dumped(r.out, window + "Money"), "MONEY");
    const long bonus = moneyIn(dumped(r.out, window + "Bonus"), "Bouns");
    const long total = moneyIn(dumped(r.out, window + "Total"), "TOATLMONEY");
    EXPECT_EQ(reward, 500);
    EXPECT_GE(bonus, 10 * 5);
    EXPECT_LE(bonus, 10 * 24);

    // The script saved 1200 before playing: the reward and the bonuses shown were added to it.
    PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    EXPECT_EQ(store.getInt("WhichLevel", -1), 2);
    EXPECT_EQ(store.getInt("ToatlMoney", -1), 1200 + 500 + bonus);
    EXPECT_EQ(total, store.getInt("ToatlMoney", -1));
    // The timed video came 150 s into the city and, as the script chose, failed: it paid nothing.
    EXPECT_NE(r.out.find("warning: The ad did not finish due to an error."), std::string::npos) << tail(r.out);
}

TEST(MissionRunTest, TheCheckpointRaceIsFinishedByAutopilotAndSetsTheBestTime) {
    TempDir data;
    const RunResult r = playScript(data, "race_autopilot.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);

    // The run's time as the ranking window shows it (minutes, a point, seconds: "2.1" is
    // 2 min 10 s) and as the log records it.
    const auto shown = dumped(r.out, "/Canvas/RankingWindow/CompleteTime");
    ASSERT_TRUE(shown.has_value()) << tail(r.out);
    EXPECT_NE(r.out.find("Total Time" + *shown + "\n"), std::string::npos);
    const float run = std::stof(*shown);
    const float minutes = std::floor(run);
    const float seconds = std::round((run - minutes) * 100);
    EXPECT_LT(seconds, 60.0f);
    // 21 checkpoints across the city at city speeds: between one and four minutes.
    EXPECT_GE(minutes * 60 + seconds, 60.0f);
    EXPECT_LE(minutes * 60 + seconds, 240.0f);

    // No best time before: the run's time is the best one now, and shown as such.
    PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    EXPECT_FLOAT_EQ(store.getFloat("BestTime1", -1), run);
    EXPECT_EQ(dumped(r.out, "/Canvas/RankingWindow/BestTime"), *shown);
    EXPECT_EQ(store.getInt("ToatlMoney", -1), 500);
    EXPECT_NE(r.out.find("warning: The ad did not finish due to an error."), std::string::npos) << tail(r.out);
}

} // namespace
} // namespace citydrive::test
