// The gameplay screen: its readouts, the distance it counts and saves, the pause that stops the
// game, its buttons, the stored mode's objects on the real City, and the leaderboard panel.
#include <gtest/gtest.h>

#include <cmath>

#include "ProgressTest.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "game/missions/CheckPointTimer.h"
#include "game/progress/GamePause.h"
#include "game/progress/GamePlayScreen.h"
#include "packages/car/VehicleController.h"
#include "packages/leaderboard/HostedLeaderboard.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

TEST(GamePlayReadouts, SpeedIsWholeKilometresAnHourRightAlignedInFiveAndTheGearInTwo) {
    struct Case {
        float metresPerSecond;
        const char* shown;
    };
    // The magnitude is taken, times 3.6, and rounded to the nearest whole number: 0.13 m/s is
    // 0.468 km/h and shows 0, while 0.14 is 0.504 and shows 1. A reversing car at -10 reads 36
    // without a sign. Five characters is a least width and not a limit, so 30000 m/s comes out
    // whole as the six digits of 108000.
    const Case speeds[] = {{4.2f, "   15"},  {-4.2f, "   15"},    {0, "    0"},   {0.13f, "    0"},
                           {0.14f, "    1"}, {27.7778f, "  100"}, {-10, "   36"}, {30000, "108000"}};
    for (const Case& c : speeds) {
        SCOPED_TRACE(c.metresPerSecond);
        EXPECT_EQ(GamePlayScreen::speedText(c.metresPerSecond), c.shown);
    }
    // The number is padded to two places after "Gear : ", so gear 3 has two blanks before it and
    // gear 12 has one, and the label keeps its length when the gear gets a second digit.
    EXPECT_EQ(GamePlayScreen::gearText(0), "Gear :  0");
    EXPECT_EQ(GamePlayScreen::gearText(3), "Gear :  3");
    EXPECT_EQ(GamePlayScreen::gearText(12), "Gear : 12");
}

// A car gliding at a steady speed with nothing to slow it (no gravity, no drag, its controller
// off), watched by the screen.
const char* const kGlide = R"({"scene": "Glide", "objects": [
 {"name": "Car", "components": [{"type": "Rigidbody", "useGravity": false, "drag": 0},
   {"type": "VehicleController", "enabled": false}]},
 {"name": "Telemetry", "components": [{"type": "VehicleTelemetry", "target": "/Car#VehicleController"}]},
 {"name": "Speed", "components": [{"type": "Text"}]},
 {"name": "Km", "components": [{"type": "RichText"}]},
 {"name": "Pause", "active": false},
 {"name": "Settings", "active": false},
 {"name": "Screen", "components": [{"type": "GamePlayScreen", "vt": "/Telemetry#VehicleTelemetry",
   "speed": "/Speed#Text", "totalKm": "/Km#RichText", "pauseWindown": "/Pause", "settingWindown": "/Settings"}]}]})";

// Gives each test a car at a constant 100 km/h and a distance count that starts at zero, so that
// expected distances can be worked out by hand from the number of frames stepped.
class Glide : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // Stored before the scene loads, so the saved total that trips add to is 3.5: a trip of
        // 1.0 has to give 4.5.
        Prefs::setFloat("SaveKilomater", 3.5f);
        loadSceneText(kGlide);
        step(1);
        screen = at("/Screen")->getComponent<GamePlayScreen>();
        // 100 / 3.6 is about 27.78 metres a second, which the readouts show as 100 km/h.
        at("/Car")->getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 100 / 3.6f));
        step(1); // the car is under way
        // The frame just stepped may already have been counted; clearing it lets a test that steps
        // 60 frames expect 100 within 0.01.
        screen->totalDistance = 0;
    }
    GamePlayScreen* screen = nullptr;
};

// The count adds up km/h times seconds, not metres: 60 frames are one second, so 100 km/h adds
// 100, although the car itself moves only about 27.8 units. totalDistanceReal is a thousandth of
// the count, 0.1, and that is the figure on the label.
TEST_F(Glide, OneSecondAtAHundredAddsAHundredThatIsATenthOnTheReadout) {
    step(60);
    EXPECT_NEAR(screen->totalDistance, 100, 0.01);
    EXPECT_NEAR(screen->totalDistanceReal, 0.1f, 1e-5);
    EXPECT_EQ(textAt("/Km"), "0.1");
    EXPECT_EQ(textAt("/Speed"), "  100");
}

TEST_F(Glide, ATripSavedTwiceAndThenOnLeavingCountsOnce) {
    screen->totalDistance = 1000; // a trip of 1.0 km
    step(1);
    screen->totalDistance = 1000;
    // totalDistanceReal is worked out during a frame, so setting totalDistance needs a step to
    // show in it. The car is stopped first because one more frame at 100 km/h would add about 1.67
    // and give 1.0017 in place of exactly 1.0.
    at("/Car")->getComponent<Rigidbody>()->setVelocity(Vec3(0));
    step(1);
    ASSERT_FLOAT_EQ(screen->totalDistanceReal, 1.0f);
    screen->OpenPauseWindow();
    // Opening the window saves the trip: 3.5 stored before plus 1.0 driven.
    EXPECT_FLOAT_EQ(Prefs::getFloat("SaveKilomater"), 4.5f);
    screen->ClosePauseWindow();
    screen->OpenPauseWindow();
    EXPECT_FLOAT_EQ(Prefs::getFloat("SaveKilomater"), 4.5f) << "the trip is saved once, not once a save";
    screen->ClosePauseWindow();
    // What is driven after a save is added by the next one.
    screen->totalDistance = 1500;
    step(1);
    screen->OpenSettingWindow();
    // The count now stands for 1.5, of which 1.0 is already stored, so this save adds the
    // remaining 0.5 to 4.5. Adding the whole trip again would give 6.0.
    EXPECT_FLOAT_EQ(Prefs::getFloat("SaveKilomater"), 5.0f);
    EXPECT_FLOAT_EQ(screen->databaseKilomaterSave, 5.0f);
    screen->CloseSettingWindow();
    // Leaving is a save as well; with nothing driven since the last one, the stored total must
    // stay at 5.0.
    screen->GoToMainMenu();
    EXPECT_FLOAT_EQ(Prefs::getFloat("SaveKilomater"), 5.0f);
}

TEST_F(Glide, PausedFramesCountNoDistanceAndOpeningEitherWindowStopsGameTime) {
    screen->OpenPauseWindow();
    EXPECT_TRUE(GamePause::paused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const Vec3 at0 = at("/Car")->transform().position();
    const float counted = screen->totalDistance;
    // Frames go on running during a pause, but with a time scale of 0 they carry no game time. The
    // comparisons after it are therefore exact, with no tolerance for drift.
    step(60);
    EXPECT_EQ(screen->totalDistance, counted);
    EXPECT_EQ(at("/Car")->transform().position(), at0) << "the car stands still";
    EXPECT_EQ(textAt("/Speed"), "  100") << "it keeps its speed for when the game goes on";
    // Settings over the pause window: closing one leaves the game paused until both are closed.
    screen->OpenSettingWindow();
    // Each open window holds the pause separately. Closing the pause window here leaves the
    // settings window's hold in place, and time runs again once that one is released too.
    screen->ClosePauseWindow();
    EXPECT_TRUE(GamePause::paused());
    screen->CloseSettingWindow();
    EXPECT_FALSE(GamePause::paused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    step(60);
    EXPECT_NEAR(screen->totalDistance - counted, 100, 0.01);
    // One second at 27.78 metres a second moves the car about 27.8 units along z; the bound of 25
    // leaves some room below that.
    EXPECT_GT(at("/Car")->transform().position().z, at0.z + 25);
}

TEST_F(Glide, EscapeAndTheGamepadsStartButtonOpenThePauseAndCloseWhatIsOpen) {
    for (const KeyCode key : {KeyCode::Escape, KeyCode::JoystickButton7}) {
        SCOPED_TRACE(static_cast<int>(key));
        // One frame down and one frame up make each call a separate press, so three calls in a row
        // are three presses and not one long one.
        const auto press = [key] {
            Input::setKey(key, true);
            step(1);
            Input::setKey(key, false);
            step(1);
        };
        press();
        EXPECT_TRUE(shown("/Pause"));
        EXPECT_TRUE(GamePause::paused());
        // Settings are opened over the pause window to check the order of closing: the next press
        // closes settings and keeps the game paused, and the one after closes the pause window.
        // Both are shut at the end, so the second key starts its round from the same state.
        screen->OpenSettingWindow();
        press();
        EXPECT_FALSE(shown("/Settings")) << "settings close first";
        EXPECT_TRUE(shown("/Pause"));
        press();
        EXPECT_FALSE(shown("/Pause"));
        EXPECT_FALSE(GamePause::paused());
    }
}

// No frame is stepped after leaving or restarting, so the checks see what the call itself did: the
// pause has to be released by the time it returns. The same screen object can also serve the next
// round and the destruction check.
TEST_F(Glide, LeavingOrRestartingFromThePauseStartsTheNextSceneWithTimeRunning) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart);
        screen->OpenPauseWindow();
        ASSERT_EQ(Time::timeScale(), 0.0f);
        if (restart)
            screen->RestartGame();
        else
            screen->GoToMainMenu();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(GamePause::paused());
    }
    // A screen destroyed while it holds the pause gives it back.
    screen->OpenPauseWindow();
    // The screen pointer is invalid after this line, so what follows looks at the global time
    // scale and not at the screen.
    World::destroyImmediate(&screen->gameObject());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Glide, PauseHooksHearTheGamePauseAndResume) {
    std::vector<bool> heard;
    // The hook writes to a local vector by reference, so its id is kept to remove it before the
    // vector goes out of scope.
    const int id = GamePause::addHook([&](bool p) { heard.push_back(p); });
    screen->OpenPauseWindow();
    screen->OpenPauseWindow(); // already paused: said once
    screen->ClosePauseWindow();
    GamePause::removeHook(id);
    screen->OpenPauseWindow();
    // Four calls are made while the hook is listening or just after: the first pause gives true,
    // the repeated one gives nothing, the resume gives false, and the pause after removal is not
    // heard.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// ---------------------------------------------------------------------------- on the real City

class CityScreen : public ProgressTest {
protected:
    static constexpr const char* kScreen = "/Canvas/GamePlay";
    // Looked up anew on each call, because loading the City again replaces the object and a kept
    // pointer would be left dangling.
    static GamePlayScreen& screen() { return *at(kScreen)->getComponent<GamePlayScreen>(); }
    // The City in `mode`, the player in the car.
    static void loadCity(int mode) {
        // The mode must be stored before the load, since the scene switches its objects by the
        // stored value.
        Prefs::setInt("Mode", mode);
        loadScene("City");
        getIntoCar();
    }
};

// What one stored mode should leave visible. The race flag is about the race objects being shown;
// raceClockRunning is about the clock's value having moved on after a second.
struct ModeCase {
    int mode;
    bool story, race, raceClockRunning, bestTab, home;
};

TEST_F(CityScreen, TheCitySwitchesOnTheObjectsOfTheStoredMode) {
    Prefs::setFloat("BestTime1", 2.35f);
    const ModeCase cases[] = {
        {1, true, false, false, false, true},
        {2, false, true, true, true, false},
        {3, false, false, false, false, false},
        {0, false, false, false, false, false}, // nothing switched: the City as it is made
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        loadCity(c.mode);
        EXPECT_EQ(shown("/MissionStart"), c.story);
        EXPECT_EQ(shown("/MissionArea"), c.story);
        EXPECT_EQ(shown("/Race"), c.race);
        EXPECT_EQ(shown("/Canvas/RaceClock"), c.race);
        EXPECT_EQ(shown("/Canvas/GamePlay/BestTimeTab"), c.bestTab);
        EXPECT_EQ(shown("/NavigationHome"), c.home);
        if (c.bestTab) {
            EXPECT_EQ(textAt("/Canvas/GamePlay/BestTimeTab/Value"), "2.35");
        }
        auto* clock = at("/Race")->getComponent<CheckPointTimer>();
        // In mode 0 the clock component is enabled, but its object is not shown, so it does not
        // advance. Checking both the flag here and the value below tells that case from mode 2,
        // where the clock really runs.
        EXPECT_EQ(clock->enabled(), c.mode != 1 && c.mode != 3);
        stepSeconds(1);
        // Despite its name, timeRemaining counts upwards: after one second of a running race it is
        // past 0.5, and in the other modes it is not.
        EXPECT_EQ(clock->timeRemaining > 0.5f, c.raceClockRunning);
    }
}

TEST_F(CityScreen, TheReadoutsFollowTheCarForwardsAndInReverse) {
    loadCity(3);
    stepSeconds(1);
    auto* car = at("/PlayerCar")->getComponent<VehicleController>();
    Input::setAxisOverride("Vertical", 1);
    stepSeconds(3);
    // The expected text is built from the car's current speed by the same formatter, so the test
    // checks that the label follows this car without depending on how fast it gets in three
    // seconds.
    EXPECT_EQ(textAt("/Canvas/DriveUi/SpeedPanel/Speed"), GamePlayScreen::speedText(car->speed()));
    EXPECT_EQ(textAt("/Canvas/DriveUi/SpeedPanel/Direction"), "N");
    const std::string forward = textAt("/Canvas/DriveUi/SpeedPanel/Gear");
    EXPECT_EQ(forward, GamePlayScreen::gearText(car->currentGear()));
    EXPECT_GE(car->currentGear(), 1);
    // Held back, the car stops and then reverses: "R", and the gear label keeps its last text.
    Input::setAxisOverride("Vertical", -1);
    std::string lastForward = forward;
    // Allows up to eight seconds for braking and changing direction, and ends early at the first
    // negative gear, which is how the controller reports reverse.
    for (int frame = 0; frame < 60 * 8 && car->currentGear() >= 0; ++frame) {
        step(1);
        // The label still changes as the car slows through its gears, so the last text before
        // reverse is recorded on the way and may differ from the one read at speed.
        if (car->currentGear() >= 0) lastForward = GamePlayScreen::gearText(car->currentGear());
    }
    ASSERT_LT(car->currentGear(), 0) << "the car never reversed";
    // Gives the telemetry and then the labels a frame to take up the reverse gear.
    step(2);
    EXPECT_EQ(textAt("/Canvas/DriveUi/SpeedPanel/Direction"), "R");
    EXPECT_EQ(textAt("/Canvas/DriveUi/SpeedPanel/Gear"), lastForward);
    Input::clearAxisOverride("Vertical");
}

TEST_F(CityScreen, TheReadoutsAndTheJumpCounterAreTheChosenCars) {
    // Chosen before the load, so that the City starts with /PlayerCar3 shown in place of
    // /PlayerCar and the readouts bound to it.
    Prefs::setInt("CarSelected", 3);
    loadCity(3);
    ASSERT_TRUE(shown("/PlayerCar3"));
    EXPECT_FALSE(shown("/PlayerCar"));
    EXPECT_NE(at("/PlayerCar3/GroundSensor"), nullptr);
    auto* car = at("/PlayerCar3")->getComponent<VehicleController>();
    Input::setAxisOverride("Vertical", 1);
    stepSeconds(3);
    Input::clearAxisOverride("Vertical");
    // A car standing still would read 0 on the label whichever car the screen watched; requiring
    // more than 5 metres a second makes the comparison below mean something.
    ASSERT_GT(car->speed(), 5.0f);
    EXPECT_EQ(textAt("/Canvas/DriveUi/SpeedPanel/Speed"), GamePlayScreen::speedText(car->speed()));
    EXPECT_GT(screen().unsavedDistance(), 0.0f);
}

TEST_F(CityScreen, PausingStopsTheCarAndEveryClockAndResumingGoesOnAsItWas) {
    loadCity(2);
    Input::setAxisOverride("Vertical", 1);
    stepSeconds(3);
    Input::clearAxisOverride("Vertical");
    auto* body = at("/PlayerCar")->getComponent<Rigidbody>();
    const Vec3 velocity = body->velocity();
    ASSERT_GT(glm::length(velocity), 5.0f);
    click("/Canvas/GamePlay/PauseButton");
    const Vec3 p = at("/PlayerCar")->transform().position();
    const float raceClock = at("/Race")->getComponent<CheckPointTimer>()->timeRemaining;
    step(120);
    // Two seconds of frames have passed, and both the position and the race clock must be exactly
    // equal, not merely close.
    EXPECT_EQ(at("/PlayerCar")->transform().position(), p);
    EXPECT_EQ(at("/Race")->getComponent<CheckPointTimer>()->timeRemaining, raceClock);
    click("/Canvas/GamePlay/PauseWindow/Panel/ResumeButton");
    step(1);
    // The throttle was released before the pause, so the car may lose a little speed in the first
    // frame after it; 1 metre a second allows for that and still rules out a restart from rest.
    EXPECT_NEAR(glm::length(body->velocity()), glm::length(velocity), 1.0f);
    EXPECT_GT(at("/Race")->getComponent<CheckPointTimer>()->timeRemaining, raceClock);
}

TEST_F(CityScreen, QualityButtonsSetLevelsOneToFourAndColourTheChosenOne) {
    loadCity(3);
    // Colours are compared exactly, so this one is built from the same divisions by 255 instead of
    // rounded decimals.
    const Color chosen{36 / 255.0f, 115 / 255.0f, 181 / 255.0f, 1};
    const auto colour = [](int n) {
        return at("/Canvas/GamePlay/SettingsWindow/Panel/Quality" + std::to_string(n))->getComponent<Image>()->color;
    };
    click("/Canvas/GamePlay/PauseButton");
    click("/Canvas/GamePlay/PauseWindow/Panel/SettingsButton");
    // LOW, MEDIUM, HIGH and ULTRA: four levels, each its own.
    const char* const levels[] = {"Low", "Medium", "High", "Ultra"};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        AudioSource::clearPlayed();
        click("/Canvas/GamePlay/SettingsWindow/Panel/Quality" + std::to_string(n));
        // Buttons count from 0 and levels from 1: button 0 sets level 1, Low, and button 3 sets
        // level 4, Ultra. Level 0 has no button.
        EXPECT_EQ(QualitySettings::level(), n + 1);
        EXPECT_EQ(QualitySettings::current().name, levels[n]);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(colour(k) == chosen, k == n) << k;
        EXPECT_EQ(clipsPlayed(), std::vector<std::string>{"click"});
    }
    // Quailtys(4): the click, every button grey, the level left alone.
    QualitySettings::setLevel(0);
    AudioSource::clearPlayed();
    screen().Quailtys(4);
    // The loop above ended on level 4, so the level was put to 0 first; otherwise a call that set
    // level 4 would look like one that left it alone.
    EXPECT_EQ(QualitySettings::level(), 0);
    for (int k = 0; k < 4; ++k) EXPECT_NE(colour(k), chosen) << k;
    EXPECT_EQ(clipsPlayed(), std::vector<std::string>{"click"});
    // The three direct levels, without sound or colours.
    AudioSource::clearPlayed();
    screen().LowQuailty();
    EXPECT_EQ(QualitySettings::current().name, "Low");
    // The method names do not match the level names one for one: HighQuailty selects Medium and
    // BestQuailty selects High. None of the three selects Ultra.
    screen().HighQuailty();
    EXPECT_EQ(QualitySettings::current().name, "Medium");
    screen().BestQuailty();
    EXPECT_EQ(QualitySettings::current().name, "High");
    EXPECT_TRUE(clipsPlayed().empty());
    // Every button was left grey by Quailtys(4), so any colouring done by the direct calls would
    // show here.
    for (int k = 0; k < 4; ++k) EXPECT_NE(colour(k), chosen) << k;
}

TEST_F(CityScreen, TheSettingsWindowStartsWithTheLevelInUseColoured) {
    const Color chosen{36 / 255.0f, 115 / 255.0f, 181 / 255.0f, 1};
    const struct {
        const char* setting;
        const char* renderer; // the window's, telling the level Auto stands for
        int button;           // -1: none (Lowest is no button's)
    } cases[] = {
        {"Auto", "llvmpipe (LLVM 15.0.6, 256 bits)", 1},    {"Auto", "NVIDIA GeForce RTX 3060/PCIe/SSE2", 2},
        {"Low", "NVIDIA GeForce RTX 3060/PCIe/SSE2", 0},    {"Ultra", "llvmpipe (LLVM 15.0.6, 256 bits)", 3},
        {"Lowest", "llvmpipe (LLVM 15.0.6, 256 bits)", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " on " + c.renderer);
        ASSERT_EQ(Settings::overrideForRun("graphics.quality", c.setting), "");
        // The setting comes first, then the level it gives for this renderer, and the City last,
        // because the window is coloured from the level in use when the scene starts. An explicit
        // setting wins over the renderer; Auto gives button 1 or 2 depending on it.
        QualitySettings::useDefaultFor(c.renderer);
        loadCity(3);
        step(1);
        for (int k = 0; k < 4; ++k) {
            const Color shownColour =
                at("/Canvas/GamePlay/SettingsWindow/Panel/Quality" + std::to_string(k))->getComponent<Image>()->color;
            // With button at -1 no k matches, so this requires all four buttons to be uncoloured.
            EXPECT_EQ(shownColour == chosen, k == c.button) << k;
        }
    }
}

TEST_F(CityScreen, TheSteeringStyleSwapsTheArrowsForTheWheelAndTheButtonsPictures) {
    loadCity(3);
    const auto sprite = [](const char* button) {
        return at(std::string("/Canvas/GamePlay/SettingsWindow/Panel/") + button)->getComponent<Image>()->sprite;
    };
    EXPECT_TRUE(shown("/Canvas/GameControls/ArrowSet"));
    EXPECT_FALSE(shown("/Canvas/GameControls/WheelSet"));
    screen().CarArrowToStreeing();
    EXPECT_FALSE(shown("/Canvas/GameControls/ArrowSet"));
    EXPECT_TRUE(shown("/Canvas/GameControls/WheelSet"));
    // The suffix _on marks the chosen style's picture. Both buttons are checked after each switch,
    // since choosing one must also put the other back.
    EXPECT_EQ(sprite("ArrowsButton"), "steer_arrows");
    EXPECT_EQ(sprite("WheelButton"), "steer_wheel_on");
    screen().CarStreeingToArrow();
    EXPECT_TRUE(shown("/Canvas/GameControls/ArrowSet"));
    EXPECT_FALSE(shown("/Canvas/GameControls/WheelSet"));
    EXPECT_EQ(sprite("ArrowsButton"), "steer_arrows_on");
    EXPECT_EQ(sprite("WheelButton"), "steer_wheel");
}

TEST_F(CityScreen, RestartReloadsTheCityAndMainMenuLeavesForIt) {
    loadCity(3);
    click("/Canvas/GamePlay/PauseButton");
    click("/Canvas/GamePlay/PauseWindow/Panel/RestartButton");
    // The scene change takes effect in the next frame, so the active scene is looked at after a
    // step.
    step(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "City");
    EXPECT_FALSE(shown("/Canvas/GamePlay/PauseWindow"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    click("/Canvas/GamePlay/PauseButton");
    click("/Canvas/GamePlay/PauseWindow/Panel/MenuButton");
    step(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
}

// The leaderboard panel, from lists handed to the client as its worker would.
LeaderboardReply replyOf(std::vector<LeaderboardEntry> entries) {
    LeaderboardReply r;
    r.ok = true;
    r.entries = std::move(entries);
    return r;
}

TEST_F(CityScreen, TheLeaderboardRowsFillFromTheLowestScoreAsFarAsThereAreEntries) {
    // The name must match an entry for the ranking to be logged: K42 has the lowest score of the
    // three, 12, and so is ranked 1.
    Prefs::setString("PlayerName", "K42");
    loadCity(3);
    const std::string row = "/Canvas/GamePlay/LeaderboardWindow/Panel/Row";
    EXPECT_EQ(textAt("/Canvas/GamePlay/LeaderboardWindow/Panel/Header"), "Name              Minutes");
    at("/Leaderboard")
        ->getComponent<HostedLeaderboard>()
        ->takeReply(replyOf({{"A1", 30, 5}, {"K42", 12, 40}, {"C3", 20, 7}}));
    // Two frames and not one, so that a ranking line written every frame would be counted twice
    // below.
    step(2);
    // The two numbers are joined by a point as they are, without padding: 12 and 40 give 12.40,
    // while 20 and 7 give 20.7. The run of blanks after the name has a fixed length, so the
    // numbers do not line up under names of different lengths.
    EXPECT_EQ(textAt(row + "1/Name"), "K42              12.40 Minutes");
    EXPECT_EQ(textAt(row + "2/Name"), "C3              20.7 Minutes");
    EXPECT_EQ(textAt(row + "3/Name"), "A1              30.5 Minutes");
    EXPECT_EQ(textAt(row + "4/Name"), "---") << "rows beyond the entries keep their text";
    EXPECT_EQ(textAt(row + "5/Name"), "---");
    EXPECT_EQ(Log::count("You Ranking in worldwide is1"), 1u) << "said once for the list, not every frame";
}

TEST_F(CityScreen, TheLeaderboardButtonOpensTheBoardOnlyWhenItCanBeRead) {
    loadCity(3);
    auto* board = at("/Leaderboard")->getComponent<HostedLeaderboard>();
    // A client without an address has no list to show, which is why the first attempt must end in
    // the error window.
    ASSERT_EQ(board->state(), LeaderboardState::NoAddress);
    screen().ShowLeaderBoad();
    EXPECT_TRUE(shown("/Canvas/GamePlay/NoNetworkWindow"));
    EXPECT_FALSE(shown("/Canvas/GamePlay/LeaderboardWindow"));
    at("/Canvas/GamePlay/NoNetworkWindow")->setActive(false);
    // A reply handed over directly makes the board readable without any request being sent.
    board->takeReply(replyOf({{"A1", 30, 5}}));
    screen().ShowLeaderBoad();
    EXPECT_TRUE(shown("/Canvas/GamePlay/LeaderboardWindow"));
    EXPECT_FALSE(shown("/Canvas/GamePlay/NoNetworkWindow"));
    // No network on the device: the error window, whatever the client holds.
    at("/Canvas/GamePlay/LeaderboardWindow")->setActive(false);
    Application::setInternetReachability(NetworkReachability::NotReachable);
    screen().ShowLeaderBoad();
    EXPECT_TRUE(shown("/Canvas/GamePlay/NoNetworkWindow"));
    EXPECT_FALSE(shown("/Canvas/GamePlay/LeaderboardWindow"));
}

} // namespace
