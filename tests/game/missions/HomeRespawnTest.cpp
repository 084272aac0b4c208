// The home respawn re-arms the start point 3 seconds after a completed mission.
#include <gtest/gtest.h>

#include "MissionScene.h"
#include "engine/Time.h"
#include "engine/prefs/Prefs.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Plays a mission to its end, then times how long the respawn object takes to show the home marker
// again and hide itself. The shared set-up must leave the marker hidden and the respawn showing;
// the tests then let the wait run, interrupt it, or run it without a home.
class HomeRespawnTest : public MissionTest {
protected:
    // Plays mission 6 (two checkpoints) from its start button to its completion.
    static void completeMissionSix() {
        Prefs::setInt("Mode", 1);
        Prefs::setInt("WhichLevel", 6);
        loadStory(storyChains());
        step(1);
        call("/Home", "LevelManager", "LevelSixStart");
        stepSeconds(3.1);
        reach("Chain6", 1);
        stepSeconds(1);
        // The marker has to be gone before the completion, or its return would prove nothing.
        ASSERT_FALSE(shown("/Home/Marker"));
        reach("Chain6", 2);
        ASSERT_TRUE(shown("/Respawn"));
    }
};

TEST_F(HomeRespawnTest, TheStartPointComesBackThreeSecondsAfterTheCompletion) {
    completeMissionSix();
    const double completedAt = Time::time();
    // Ends at the first frame that shows the marker; the 5 s limit stops a wait that never ends.
    while (!shown("/Home/Marker") && Time::time() - completedAt < 5) {
        EXPECT_TRUE(shown("/Respawn"));
        step(1);
    }
    // Time moves a frame at a time, so the end of the wait can be seen up to one frame off 3 s;
    // the extra 1% takes up rounding.
    EXPECT_NEAR(Time::time() - completedAt, 3.0, kFrame * 1.01);
    EXPECT_TRUE(shown("/Home"));
    EXPECT_FALSE(shown("/Respawn"));
    EXPECT_EQ(Prefs::getInt("WhichLevel"), 7);
}

TEST_F(HomeRespawnTest, HidingTheRespawnDuringItsWaitLeavesTheStartPointDisarmed) {
    completeMissionSix();
    stepSeconds(1);
    at("/Respawn")->setActive(false);
    // 1 s before and 5 s after the hiding go well past the 3 s, so a wait that ran on while hidden
    // would show here.
    stepSeconds(5);
    EXPECT_FALSE(shown("/Home/Marker"));
    // Shown again, it starts a new wait of its own.
    at("/Respawn")->setActive(true);
    // Had the first second of the old wait counted, the marker would be back after 2 s. It comes
    // between 2.9 and 3.1 s, a full new wait.
    stepSeconds(2.9);
    EXPECT_FALSE(shown("/Home/Marker"));
    stepSeconds(0.2);
    EXPECT_TRUE(shown("/Home/Marker"));
}

TEST_F(HomeRespawnTest, AMissingHomeStillHidesTheRespawn) {
    loadSceneText(R"({"scene": "S", "objects": [
        {"name": "Respawn", "components": [{"type": "HomeRespawn"}]}]})",
                  "S");
    stepSeconds(3.1);
    EXPECT_FALSE(shown("/Respawn"));
}

} // namespace
