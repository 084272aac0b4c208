// The mission start point's windows and start buttons, the start routines' countdown and what
// they bring up, and the countdown's voice, on the story fixture.
#include <gtest/gtest.h>

#include "MissionScene.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "game/missions/LevelManager.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/WaypointController.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Drives the mission start point by calling LevelManager's methods by name on /Home, then steps
// simulated frames and checks which objects are shown, what was saved and which clips played. A
// press shows the countdown at once, while the mission itself is brought up by a routine three
// seconds later, so a test must step frames before it looks for the chain. The window and start
// tables reload the story scene for each row, but saved preferences outlive a reload, so the
// routine table sets WhichLevel for each row.
class MissionController : public MissionTest {
protected:
    // Mode is written after the base set-up, so nothing done there can overwrite it.
    void SetUp() override {
        MissionTest::SetUp();
        Prefs::setInt("Mode", 1);
    }
    static void press(const std::string& op) { call("/Home", "LevelManager", op); }
};

// One button that swaps windows: the window it closes and the one it opens in its place.
struct PagingCase {
    const char* op;
    const char* hides;
    const char* shows; // nullptr: nothing
};

// The method names are looked up as strings, so their spelling here has to match the registered
// names letter for letter.
const PagingCase kPaging[] = {
    {"PhoneToIntroduction", "/UI/Phone", "/UI/Introduction"},
    {"Introduction", "/UI/Introduction", "/UI/Level1Box"},
    {"LevelSevenIntrduction", "/UI/Level7Intro", "/UI/Level7Box"},
    {"LevelSevenPointOne", "/UI/Level7Box", "/UI/Level7PointOne"},
    {"LevelNineToPhone", "/UI/Level9Box", "/UI/Level9Phone"},
    {"LevelNinePhoneToNinePointOne", "/UI/Level9Phone", "/UI/Level9PointOne"},
    {"LevelTenIntrduction", "/UI/Level10Intro", "/UI/Level10Box"},
    {"LevelSixPointOneToTwo", "/UI/Level6PointOne", "/UI/Level6PointTwo"},
    {"LevelSixPointTwoToThree", "/UI/Level6PointTwo", "/UI/Level6PointThree"},
    {"LevelSixPointThreeClose", "/UI/Level6PointThree", nullptr},
};

TEST_F(MissionController, PagingButtonsSwapTheirWindowsWithOneClick) {
    for (const PagingCase& c : kPaging) {
        SCOPED_TRACE(c.op);
        loadStory(storyChains());
        step(1);
        // The window is shown by hand first; otherwise the check that the press hides it could
        // pass without the press doing anything.
        at(c.hides)->setActive(true);
        AudioSource::clearPlayed();
        press(c.op);
        EXPECT_FALSE(shown(c.hides));
        if (c.shows) {
            EXPECT_TRUE(shown(c.shows));
        }
        // Comparing the whole list demands exactly one clip, so a second click or a different
        // sound fails too.
        EXPECT_EQ(clipsOn("/Audio"), std::vector<std::string>{"click"});
    }
}

// A start button and the windows around it, split into those it must close and those it must leave
// alone.
struct StartCase {
    int mission;
    const char* op;
    std::vector<std::string> closes;     // shown before the press, hidden by it
    std::vector<std::string> untouched;  // shown before the press, left shown
};

// Mission 7 closes both its box and the page after it but leaves the intro, while mission 9 closes
// only its last page and leaves the two before it.
const StartCase kStarts[] = {
    {1, "LevelOneStart", {"/UI/Level1Box"}, {}},
    {2, "LevelTwoStart", {"/UI/Level2Box"}, {}},
    {3, "LevelThreeStart", {"/UI/Level3Box"}, {}},
    {4, "LevelFourStart", {"/UI/Level4Box"}, {}},
    {5, "LevelFiveStart", {"/UI/Level5Box"}, {}},
    {6, "LevelSixStart", {"/UI/Level6Box"}, {}},
    {7, "LevelSevenStart", {"/UI/Level7Box", "/UI/Level7PointOne"}, {"/UI/Level7Intro"}},
    {8, "LevelEightStart", {"/UI/Level8Box"}, {}},
    {9, "LevelNineStart", {"/UI/Level9PointOne"}, {"/UI/Level9Box", "/UI/Level9Phone"}},
    {10, "LevelTenStart", {"/UI/Level10Box"}, {"/UI/Level10Intro"}},
};

// No frame is stepped after the press, so everything checked here has to happen inside the button
// call itself, before the start routine's wait is over.
TEST_F(MissionController, AStartButtonShowsTheCountdownAndDisarmsTheStartPoint) {
    for (const StartCase& c : kStarts) {
        SCOPED_TRACE(c.op);
        loadStory(storyChains());
        step(1);
        for (const auto& p : c.closes) at(p)->setActive(true);
        for (const auto& p : c.untouched) at(p)->setActive(true);
        AudioSource::clearPlayed();
        press(c.op);
        EXPECT_EQ(clipsOn("/Audio"), std::vector<std::string>{"click"});
        EXPECT_TRUE(shown("/UI/Countdown"));
        for (const auto& p : c.closes) EXPECT_FALSE(shown(p)) << p;
        for (const auto& p : c.untouched) EXPECT_TRUE(shown(p)) << p;
        EXPECT_FALSE(shown("/Home/Marker"));
        EXPECT_FALSE(shown("/UI/NavigationHome"));
        // The chain waits for the countdown.
        EXPECT_FALSE(shown("/Chain" + std::to_string(c.mission)));
    }
}

// What one start routine must have brought up once the countdown is gone; limit is in seconds.
struct RoutineCase {
    int mission;
    const char* op;
    float limit;
    std::vector<std::string> appear; // besides the chain, counter, clock and time limit
    const char* counter;             // the chain's counter text once it has started
};

// Most missions get 200 seconds; missions 5, 7 and 10 differ, with 290, 180 and 660. An empty
// appear list means that no arrow or object of its own is expected.
const RoutineCase kRoutines[] = {
    {1, "LevelOneStart", 200, {"/Arrows/Arrow1"}, "1/11"},
    {2, "LevelTwoStart", 200, {"/Arrows/Arrow2"}, "1/5"},
    {3, "LevelThreeStart", 200, {"/Arrows/Arrow3", "/Objects/Level3Object"}, "1/4"},
    {4, "LevelFourStart", 200, {"/Arrows/Arrow4", "/Objects/Level4Object"}, "1/8"},
    {5, "LevelFiveStart", 290, {"/Arrows/Arrow5"}, "1/20"},
    {6, "LevelSixStart", 200, {"/Arrows/Arrow6", "/Objects/Level6Object"}, "1/2"},
    {7, "LevelSevenStart", 180, {}, "1/2"},
    {8, "LevelEightStart", 200, {"/Objects/Level8Object"}, "1/2"},
    {9, "LevelNineStart", 200, {}, "1/2"},
    {10, "LevelTenStart", 660, {"/Arrows/Arrow10"}, "1/22"},
};

TEST_F(MissionController, TheCountdownGivesWayToTheMissionInOneFrameAfterThreeSeconds) {
    // Missions 7, 8 and 9 have no entry because their rows expect no arrow.
    const std::vector<std::string> arrows = {"/Arrows/Arrow1", "/Arrows/Arrow2", "/Arrows/Arrow3", "/Arrows/Arrow4",
                                             "/Arrows/Arrow5", "/Arrows/Arrow6", "/Arrows/Arrow10"};
    for (const RoutineCase& c : kRoutines) {
        SCOPED_TRACE(c.op);
        // Mission 1 starts from 0, so the later check for 1 proves that its routine writes the
        // value. For the others the check proves that the routine leaves the saved mission as it
        // was.
        Prefs::setInt("WhichLevel", c.mission == 1 ? 0 : c.mission);
        loadStory(storyChains());
        step(1);
        const std::string chainPath = "/Chain" + std::to_string(c.mission);
        const double pressedAt = Time::time();
        press(c.op);
        int frames = 0;
        // At 60 frames a second the countdown takes about 180 frames; the cap of 400 turns a
        // countdown that never ends into a failure instead of a hang.
        while (shown("/UI/Countdown") && frames < 400) {
            EXPECT_FALSE(shown(chainPath));
            EXPECT_FALSE(shown("/UI/Count"));
            EXPECT_FALSE(shown("/UI/Timer"));
            EXPECT_FALSE(shown("/LevelTimer"));
            step(1);
            ++frames;
        }
        // Gone in the very frame everything else appears, 3 seconds (within a frame) later.
        EXPECT_NEAR(Time::time() - pressedAt, 3.0, kFrame * 1.01);
        EXPECT_TRUE(shown(chainPath));
        EXPECT_TRUE(shown("/UI/Count"));
        EXPECT_TRUE(shown("/UI/Timer"));
        EXPECT_TRUE(shown("/LevelTimer"));
        // The full limit is still there because the time limit has not counted a frame yet; one
        // step later it would be lower by kFrame.
        EXPECT_FLOAT_EQ(LevelTimer::timeRemaining, c.limit);
        for (const auto& p : c.appear) EXPECT_TRUE(shown(p)) << p;
        // An arrow missing from the row must be hidden, so for mission 7, which lists none, all of
        // them are checked.
        for (const auto& a : arrows) {
            if (std::find(c.appear.begin(), c.appear.end(), a) == c.appear.end()) {
                EXPECT_FALSE(shown(a)) << a;
            }
        }
        EXPECT_EQ(Prefs::getInt("WhichLevel"), c.mission);
        step(1); // the chain starts and finds the counter
        EXPECT_EQ(textAt("/UI/Count/Label"), c.counter);
        EXPECT_EQ(textAt("/UI/Count/Rich"), c.counter);
        EXPECT_EQ(chain("Chain" + std::to_string(c.mission)).nextWP, 1);
    }
}

// The key must be absent, not merely zero, until the countdown ends. Checks at 2.9 and 3.1 seconds
// bracket the three-second wait.
TEST_F(MissionController, TheStoryBeginsAtTheEndOfTheFirstCountdownNotAtThePress) {
    loadStory(storyChains());
    step(1);
    press("LevelOneStart");
    stepSeconds(2.9);
    EXPECT_FALSE(Prefs::hasKey("WhichLevel"));
    stepSeconds(0.2);
    EXPECT_EQ(Prefs::getInt("WhichLevel"), 1);
}

TEST_F(MissionController, AStartRoutineIsMadeUnstartedAndRunsWhenHandedToTheController) {
    Prefs::setInt("WhichLevel", 3);
    loadStory(storyChains());
    step(1);
    auto* controller = static_cast<LevelManager*>(at("/Home")->getComponent("LevelManager"));
    // The routine object stays alive for the whole four seconds, longer than the countdown, so the
    // chain stays hidden because nothing started the routine and not because it was destroyed.
    Routine unstarted = controller->StartLevel3();
    stepSeconds(4);
    EXPECT_FALSE(shown("/Chain3"));
    // A second, fresh routine is handed over without a button press; its three seconds count from
    // here, not from when the first was made.
    controller->startRoutine(controller->StartLevel3());
    stepSeconds(2.9);
    EXPECT_FALSE(shown("/Chain3"));
    stepSeconds(0.2);
    EXPECT_TRUE(shown("/Chain3"));
    EXPECT_TRUE(shown("/Objects/Level3Object"));
}

TEST_F(MissionController, LeavingTheSceneDuringTheCountdownLeavesTheStoryUnbegun) {
    loadStory(storyChains());
    step(1);
    press("LevelOneStart");
    stepSeconds(1);
    // The scene is replaced one second into the countdown. The four seconds after it run well past
    // the moment the routine would have saved mission 1.
    loadSceneText(R"({"scene": "Elsewhere", "objects": [{"name": "Nothing"}]})", "Elsewhere");
    stepSeconds(4);
    EXPECT_FALSE(Prefs::hasKey("WhichLevel"));
}

TEST_F(MissionController, SceneStartLogsTheStoryProgressAndHidesAShownArrow) {
    Prefs::setInt("WhichLevel", 7);
    Prefs::setInt("ToatlMoney", 345);
    // Only /Controls is wired to the manager; no field points at the arrow, yet it must be hidden
    // when the scene starts.
    loadSceneText(R"({"scene": "S", "objects": [
        {"name": "Controls"},
        {"name": "Waypoint Arrow"},
        {"name": "Home", "components": [{"type": "LevelManager", "playerControllerUi": "/Controls"}]}]})",
                  "S");
    step(1);
    EXPECT_EQ(logCount("7"), 1);
    EXPECT_FALSE(shown("/Waypoint Arrow"));
    EXPECT_TRUE(shown("/Controls"));
}

// A nearly bare scene shows that a reference left unset skips its own step and lets the steps
// after it run.
TEST_F(MissionController, AMissingWindowEndsOnlyThatStepOfTheButton) {
    loadSceneText(R"({"scene": "S", "objects": [
        {"name": "Box", "active": true},
        {"name": "Home", "components": [{"type": "LevelManager", "IntroductionBox": "/Box"}],
         "children": [{"name": "Marker"}]}]})",
                  "S");
    step(1);
    call("/Home", "LevelManager", "Introduction"); // no click source, no mission 1 box
    EXPECT_FALSE(shown("/Box"));
    call("/Home", "LevelManager", "LevelOneStart"); // nothing but the marker is set
    EXPECT_FALSE(shown("/Home/Marker"));
    // The routine outlasts its countdown even with no countdown window or chain to show, and still
    // saves mission 1.
    stepSeconds(3.5);
    EXPECT_EQ(Prefs::getInt("WhichLevel"), 1);
    EXPECT_TRUE(Log::contains("clickButtonAudioSource is not set"));
}

struct VoiceCase {
    const char* op;
    const char* clip;
};

// One scene serves all four clips, so the played list is cleared before each call to leave only
// that call's sound.
TEST_F(MissionController, TheCountdownsVoicePlaysEachClipOnce) {
    loadStory(storyChains());
    step(1);
    // The fixture gives each of the four clips a different sound, so a swapped clip shows.
    for (const VoiceCase& c : {VoiceCase{"PlayThree", "popup"}, VoiceCase{"PlayTwo", "click"},
                               VoiceCase{"PlayOne", "countdown_beep"}, VoiceCase{"Playgo", "countdown_go"}}) {
        AudioSource::clearPlayed();
        call("/CountdownVoice", "CountDownSound", c.op);
        EXPECT_EQ(clipsOn("/CountdownVoice"), std::vector<std::string>{c.clip}) << c.op;
    }
}

} // namespace
