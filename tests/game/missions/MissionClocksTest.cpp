// The mission time limit and the checkpoint race clock: their display one second ahead, the
// loss of a mission, the record of a race and the saved best time.
#include <gtest/gtest.h>

#include "MissionScene.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/missions/CheckPointTimer.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/WaypointController.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class MissionClocks : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        Prefs::setInt("Mode", 1);
    }
    static LevelTimer& levelTimer() { return *at("/LevelTimer")->getComponent<LevelTimer>(); }
    static CheckPointTimer& raceClock() { return *at("/RaceClock")->getComponent<CheckPointTimer>(); }
    // Plays mission `n` from its start button to the frame its time limit has appeared.
    static void startMission(int n, const char* op) {
        Prefs::setInt("WhichLevel", n);
        loadStory(storyChains());
        step(1);
        call("/Home", "LevelManager", op);
        while (!shown("/LevelTimer")) step(1);
    }
};

struct DisplayCase {
    float seconds;
    const char* text;
};

TEST_F(MissionClocks, BothClocksReadOneSecondAheadInMinutesAndSeconds) {
    const DisplayCase cases[] = {
        {199.98f, "03:20"}, {0.5f, "00:01"}, {-0.01f, "00:00"}, {659.9833f, "11:00"},
        {58.99f, "00:59"},  {59.0f, "01:00"}, {125.3f, "02:06"}, {5999.5f, "100:00"},
    };
    loadStory(storyChains(), true);
    step(1);
    for (const DisplayCase& c : cases) {
        levelTimer().DisplayTime(c.seconds);
        EXPECT_EQ(textAt("/UI/Timer"), c.text) << c.seconds;
        raceClock().DisplayTime(c.seconds);
        EXPECT_EQ(textAt("/UI/RaceTexts/Clock"), c.text) << c.seconds;
    }
}

TEST_F(MissionClocks, MissionTenShowsElevenMinutesOnItsFirstFrame) {
    startMission(10, "LevelTenStart");
    EXPECT_EQ(textAt("/UI/Timer"), "--:--");
    step(1);
    EXPECT_EQ(textAt("/UI/Timer"), "11:00");
    EXPECT_NEAR(LevelTimer::timeRemaining, 660 - kFrame, 1e-4);
}

TEST_F(MissionClocks, MissionThreeRunningOutLosesOnceAndStopsForGood) {
    startMission(3, "LevelThreeStart");
    stepSeconds(199.9);
    EXPECT_FALSE(shown("/UI/LoseWindows/Lose3"));
    EXPECT_EQ(logCount("Time has run out!"), 0);
    EXPECT_TRUE(shown("/Chain3"));
    stepSeconds(0.2);
    EXPECT_EQ(logCount("Time has run out!"), 1);
    EXPECT_TRUE(shown("/UI/LoseWindows/Lose3"));
    EXPECT_FALSE(shown("/Chain3")) << "the attempt is over: its chain takes no more checkpoints";
    const std::string last = textAt("/UI/Timer");
    EXPECT_TRUE(last == "00:00" || last == "00:01") << last;
    EXPECT_EQ(LevelTimer::timeRemaining, 0.0f);
    EXPECT_FALSE(levelTimer().timerIsRunning);
    // Closing the window does not bring the loss back, and the count does not resume.
    at("/UI/LoseWindows/Lose3")->setActive(false);
    LevelTimer::timeRemaining = 50;
    stepSeconds(2);
    EXPECT_EQ(logCount("Time has run out!"), 1);
    EXPECT_FALSE(shown("/UI/LoseWindows/Lose3"));
    EXPECT_EQ(textAt("/UI/Timer"), last);
    for (int n = 1; n <= 10; ++n) {
        if (n != 3) {
            EXPECT_FALSE(shown("/UI/LoseWindows/Lose" + std::to_string(n))) << n;
        }
    }
}

TEST_F(MissionClocks, RunningOutWithoutAMatchingMissionWaitsQuietly) {
    startMission(3, "LevelThreeStart");
    World::destroyImmediate(at("/Chain3")); // CheckPointForLevelThree is gone
    LevelTimer::timeRemaining = 0.01f;
    stepSeconds(1);
    EXPECT_EQ(logCount("Time has run out!"), 0);
    EXPECT_TRUE(levelTimer().timerIsRunning);
    // The same test runs every frame: once the saved mission matches a present reference,
    // the loss shows.
    Prefs::setInt("WhichLevel", 4);
    step(1);
    EXPECT_EQ(logCount("Time has run out!"), 1);
    EXPECT_TRUE(shown("/UI/LoseWindows/Lose4"));
}

struct StartStepCase {
    int whichLevel;
    const char* firstFrame; // with 10 s loaded before the time limit starts
};

TEST_F(MissionClocks, MissionsOneAndTwoCountFromTwoHundredSecondsWhateverWasLoaded) {
    EXPECT_FLOAT_EQ(LevelTimer::timeRemaining, 10.0f); // what a fresh process holds
    EXPECT_FALSE(WaypointController::stopgametime);
    for (const StartStepCase& c : {StartStepCase{1, "03:20"}, StartStepCase{2, "03:20"}, StartStepCase{3, "00:10"},
                                   StartStepCase{0, "00:10"}}) {
        Prefs::setInt("WhichLevel", c.whichLevel);
        loadStory(storyChains());
        step(1);
        LevelTimer::timeRemaining = 10;
        at("/LevelTimer")->setActive(true);
        step(1);
        EXPECT_EQ(textAt("/UI/Timer"), c.firstFrame) << c.whichLevel;
    }
}

TEST_F(MissionClocks, TheCountPausesWhileHiddenAndANewStartReloadsTheLimit) {
    startMission(2, "LevelTwoStart");
    stepSeconds(10);
    const float left = LevelTimer::timeRemaining;
    at("/LevelTimer")->setActive(false);
    stepSeconds(5);
    EXPECT_EQ(LevelTimer::timeRemaining, left);
    Prefs::setInt("WhichLevel", 3);
    call("/Home", "LevelManager", "LevelThreeStart");
    stepSeconds(3.05);
    step(1);
    EXPECT_EQ(textAt("/UI/Timer"), "03:20");
    EXPECT_LT(LevelTimer::timeRemaining, 200.0f);
}

// The race clock.

class RaceClock : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        Prefs::setInt("Mode", 2);
    }
    static CheckPointTimer& clock() { return *at("/RaceClock")->getComponent<CheckPointTimer>(); }
    // Finishes a race whose clock has counted `elapsed` seconds before its last frame.
    static void finishAfter(float elapsed) {
        loadStory(storyChains(), true);
        clock().timeRemaining = elapsed - kFrame;
        step(1);
        WaypointController::stopgametime = true;
        step(1);
    }
};

TEST_F(RaceClock, AFirstRunOfNinetyFiveSecondsIsRecordedAsOneThirtySix) {
    loadStory(storyChains(), true);
    step(5700); // 95 s of frames
    EXPECT_NEAR(clock().timeRemaining, 95.0f, 0.01f); // summed in floats, as the clock does
    EXPECT_EQ(textAt("/UI/RaceTexts/Clock"), "01:36");
    WaypointController::stopgametime = true;
    step(1);
    EXPECT_EQ(logCount("Total Time1.36"), 1);
    EXPECT_EQ(textAt("/UI/RaceTexts/Complete"), "1.36");
    EXPECT_FLOAT_EQ(Prefs::getFloat("BestTime1"), 1.36f);
    EXPECT_EQ(textAt("/UI/RaceTexts/Best"), "1.36");
    EXPECT_FLOAT_EQ(clock().besttime, 9878.0f);
    // Recorded once; the clock no longer counts.
    step(60);
    EXPECT_EQ(logCount("Total Time1.36"), 1);
    EXPECT_EQ(textAt("/UI/RaceTexts/Clock"), "01:36");
}

struct BestCase {
    float storedBest;
    float elapsed;
    const char* total;
    float bestAfter;
    const char* bestText;
};

TEST_F(RaceClock, OnlyAStrictlyLowerRunReplacesTheBestTime) {
    const BestCase cases[] = {
        {2.59f, 184.5f, "3.05", 2.59f, "2.59"}, // 3 min 5 s is slower
        {2.59f, 177.2f, "2.58", 2.58f, "2.58"}, // 2 min 58 s is faster
        {2.59f, 178.0f, "2.59", 2.59f, "2.59"}, // equal: kept
        {9878, 59.5f, "1", 1.0f, "1"},          // a whole minute prints without decimals
    };
    for (const BestCase& c : cases) {
        SCOPED_TRACE(c.total);
        Prefs::setFloat("BestTime1", c.storedBest);
        finishAfter(c.elapsed);
        EXPECT_EQ(textAt("/UI/RaceTexts/Complete"), c.total);
        EXPECT_FLOAT_EQ(Prefs::getFloat("BestTime1"), c.bestAfter);
        EXPECT_EQ(textAt("/UI/RaceTexts/Best"), c.bestText);
        EXPECT_FLOAT_EQ(clock().besttime, c.storedBest);
    }
}

TEST_F(RaceClock, ADisabledClockNeitherCountsNorRecords) {
    loadStory(storyChains(), true);
    clock().setEnabled(false);
    step(60);
    WaypointController::stopgametime = true;
    step(2);
    EXPECT_EQ(clock().timeRemaining, 0.0f);
    EXPECT_FALSE(Prefs::hasKey("BestTime1"));
    EXPECT_FALSE(Log::contains("Total Time"));
}

TEST_F(RaceClock, ANewGameplaySceneBeginsWithTheRaceUnfinished) {
    WaypointController::stopgametime = true; // left over from the previous race
    loadStory(storyChains(), true);
    step(30);
    EXPECT_FALSE(WaypointController::stopgametime);
    EXPECT_NEAR(clock().timeRemaining, 0.5f, 1e-4);
    EXPECT_FALSE(Log::contains("Total Time"));
    EXPECT_EQ(CheckPointTimer::checkPoint.get().get(), &clock());
}

} // namespace
