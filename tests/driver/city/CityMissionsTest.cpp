// The missions as the city scene lays them out: windows and their buttons, the countdown,
// the chains and whether they can be driven in time, lose windows, and the mode switch.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/Teleport.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/city/RoadGraph.h"
#include "game/missions/WaypointController.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

class CityMissionsTest : public WorldTest {
protected:
    static void loadCity(int mode, int whichLevel) {
        Prefs::setInt("Mode", mode);
        Prefs::setInt("WhichLevel", whichLevel);
        loadScene("City");
    }
    static void click(const std::string& path) {
        GameObject* g = at(path);
        ASSERT_NE(g, nullptr) << path;
        ASSERT_TRUE(g->activeInHierarchy()) << path << " is hidden";
        ASSERT_TRUE(g->getComponent<Button>()->click()) << path;
        step(1);
    }
    // How often the checkpoint clip was started on the chain at `path`.
    static int checkpointSounds(const std::string& path) {
        int n = 0;
        for (const PlayedSound& s : AudioSource::played()) n += s.objectPath == path && s.clip == "checkpoint";
        return n;
    }
    static WaypointController* chain(const std::string& path) {
        GameObject* g = at(path);
        return g ? g->getComponent<WaypointController>() : nullptr;
    }
};

struct Mission {
    // Doubles as the stored level and as the suffix of the chain's path, /Missions/Mission1 and so
    // on.
    int number;
    std::vector<std::string> windows; // paged through in order; the last holds the start button
    // Must match both the controller's total after the countdown and the length of its waypoint
    // list.
    int checkpoints;
    // In seconds; used only to judge whether the route can be driven, not to set the game's timer.
    float timeLimit;
};

const Mission kMissions[] = {
    {1, {"Phone", "IntroductionBox", "Level1Box"}, 11, 200},
    {2, {"Level2Box"}, 5, 200},
    {3, {"Level3Box"}, 4, 200},
    {4, {"Level4Box"}, 8, 200},
    {5, {"Level5Box"}, 20, 290},
    {6, {"Level6Box"}, 2, 200},
    {7, {"Level7IntroductionBox", "Level7Box", "Level7PointOne"}, 2, 180},
    {8, {"Level8Box"}, 2, 200},
    {9, {"Level9Box", "Level9Phone", "Level9PointOne"}, 2, 200},
    {10, {"Level10IntroductionBox", "Level10Box"}, 22, 660},
};

TEST_F(CityMissionsTest, EachMissionsWindowsPageToItsStartAndTheCountdownBringsUpItsChain) {
    for (const Mission& m : kMissions) {
        SCOPED_TRACE("mission " + std::to_string(m.number));
        // Mission 1 is offered from the phone call while the story has not begun.
        loadCity(1, m.number == 1 ? 0 : m.number);
        at("/Canvas/" + m.windows[0])->setActive(true);
        // Stops before the last window, whose StartButton is clicked below. Mission 1 pages twice,
        // from Phone to IntroductionBox to Level1Box; a mission with one window skips the loop.
        for (std::size_t w = 0; w + 1 < m.windows.size(); ++w) {
            const std::string win = "/Canvas/" + m.windows[w];
            GameObject* panel = at(win);
            ASSERT_NE(panel, nullptr);
            // The button is found by its component because its name differs from window to window,
            // such as AnswerButton and NextButton. Only direct children are looked at.
            for (std::size_t i = 0; i < panel->transform().childCount(); ++i)
                if (panel->transform().child(i)->gameObject().getComponent<Button>())
                    click(win + "/" + panel->transform().child(i)->gameObject().name());
            EXPECT_FALSE(shown(win));
            EXPECT_TRUE(shown("/Canvas/" + m.windows[w + 1]));
        }
        // Forgets the sounds of paging and of earlier missions, so that the count of four below
        // belongs to this countdown.
        AudioSource::clearPlayed();
        click("/Canvas/" + m.windows.back() + "/StartButton");
        EXPECT_FALSE(shown("/Canvas/" + m.windows.back()));
        EXPECT_TRUE(shown("/Canvas/Countdown"));
        EXPECT_FALSE(shown("/MissionStart/Marker"));
        // Just past the three seconds of the countdown; the chain and its clocks are expected only
        // after it.
        stepSeconds(3.05);
        EXPECT_FALSE(shown("/Canvas/Countdown"));
        const std::string path = "/Missions/Mission" + std::to_string(m.number);
        ASSERT_TRUE(shown(path));
        EXPECT_EQ(chain(path)->TotalWaypoints, m.checkpoints);
        EXPECT_TRUE(shown(path + "/Waypoint 1"));
        // For mission 1 this is "1/11": the counter shows the checkpoint being driven to, not the
        // number passed. Two separate text components show it and must agree.
        const std::string count = "1/" + std::to_string(m.checkpoints);
        EXPECT_EQ(at("/Canvas/Count/CountText")->getComponent<Text>()->text, count);
        EXPECT_EQ(at("/Canvas/Count/CountRich")->getComponent<RichText>()->text, count);
        EXPECT_TRUE(shown("/Canvas/MissionClock"));
        EXPECT_TRUE(shown("/LevelTimer"));
        // The countdown's animation played its four sounds on the countdown's source.
        int countdownSounds = 0;
        for (const PlayedSound& s : AudioSource::played())
            if (s.objectPath == "/Canvas/Countdown") ++countdownSounds;
        EXPECT_EQ(countdownSounds, 4);
    }
}

TEST_F(CityMissionsTest, ChainsStandOnTheRoadsAreDrivableInTimeAndRetireThemselves) {
    loadCity(1, 1);
    ASSERT_NE(RoadGraph::active(), nullptr);
    const RoadNetwork& roads = *RoadGraph::active();
    // A failed ASSERT in a lambda returns from the lambda alone, so one bad chain does not keep
    // the others from being checked.
    auto check = [&](const std::string& path, int count, float timeLimit) {
        SCOPED_TRACE(path);
        GameObject* holder = at(path);
        ASSERT_NE(holder, nullptr);
        WaypointController* wc = holder->getComponent<WaypointController>();
        ASSERT_NE(wc, nullptr);
        ASSERT_EQ(static_cast<int>(wc->waypointList.size()), count);
        // From the start point, heading east, through every checkpoint along the roads.
        Vec3 from = at("/MissionStart")->transform().position();
        Vec3 heading{1, 0, 0};
        // Length of the whole drive, from the start point through every checkpoint. At 30 km/h, or
        // 8.33 m/s, a limit of 200 s allows about 1,666 m.
        float metres = 0;
        for (int n = 0; n < count; ++n) {
            const Waypoint* w = wc->waypointList[n].waypoint.get();
            ASSERT_NE(w, nullptr) << "entry " << n;
            EXPECT_EQ(w->waypointNumber, n + 1);
            const Vec3 p = w->transform().position();
            EXPECT_LT(roads.nearest(p).distance, 0.5f) << "checkpoint " << n + 1 << " is off the road";
            const auto route = roads.route(from, p, &heading);
            // Also protects the lines below, which read the last two points; with fewer, the
            // unsigned index would wrap round.
            ASSERT_GE(route.size(), 2u);
            for (std::size_t i = 1; i < route.size(); ++i) metres += glm::length(route[i] - route[i - 1]);
            // The direction of the last stretch becomes the heading for the next route, so a
            // checkpoint that lies behind the car is charged for the way round instead of a free
            // turn on the spot.
            heading = route.back() - route[route.size() - 2];
            from = p;
        }
        // At an average of 30 km/h (the autopilot's is higher), with the countdown on top.
        EXPECT_LT(metres / (30 / 3.6f), timeLimit) << metres << " m";
        // The last checkpoint's event has a single binding, aimed at the chain's own object with a
        // false argument. This is how a chain takes itself away at its end, as the drive through
        // mission 1 below shows.
        const auto& last = wc->waypointList.back().waypointEvent.bindings();
        ASSERT_EQ(last.size(), 1u);
        EXPECT_EQ(last[0].object.get(), holder);
        EXPECT_EQ(last[0].op, nullptr);
        EXPECT_FALSE(last[0].arg.b);
    };
    for (const Mission& m : kMissions) check("/Missions/Mission" + std::to_string(m.number), m.checkpoints, m.timeLimit);
    // The race has no time limit to meet here; the huge value lets the time check pass, leaving
    // the checks on roads and order.
    check("/Race/Checkpoints", 21, 1e9f);
}

TEST_F(CityMissionsTest, TheStoredModeDecidesWhatTheCityShows) {
    struct Case {
        int mode;
        bool story, race;
    };
    // Modes 0 and 3 show neither the story nor the race. Both flags are checked in every mode, so
    // a leftover from the previous load would be noticed.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, false, false}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        loadCity(c.mode, 0);
        EXPECT_EQ(shown("/MissionStart"), c.story);
        EXPECT_EQ(shown("/NavigationHome"), c.story);
        EXPECT_EQ(shown("/Race/Checkpoints"), c.race);
        EXPECT_EQ(shown("/Canvas/RaceClock"), c.race);
        EXPECT_EQ(shown("/Canvas/Count"), c.race);
        if (c.race) {
            EXPECT_TRUE(shown("/Race/Checkpoints/Waypoint 1"));
        }
    }
}

TEST_F(CityMissionsTest, RunningOutOfTimeShowsTheMissionsLoseWindowWhoseRetryReloadsTheCity) {
    loadCity(1, 3);
    at("/Canvas/Level3Box")->setActive(true);
    click("/Canvas/Level3Box/StartButton");
    stepSeconds(3.05 + 200.5);
    EXPECT_TRUE(shown("/Canvas/Level3LoseWindow"));
    // The same line for the mission's limit and for the ad timer's first countdown (150 s).
    EXPECT_EQ(Log::count("Time has run out!"), 2u);
    click("/Canvas/Level3LoseWindow/RetryButton");
    step(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "City");
    EXPECT_FALSE(shown("/Canvas/Level3LoseWindow"));
    EXPECT_FALSE(shown("/Missions/Mission3"));
    // The other way out is the main menu.
    at("/Canvas/Level3LoseWindow")->setActive(true);
    click("/Canvas/Level3LoseWindow/MenuButton");
    step(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
}

// A stand-in car (kinematic body tagged "car") carried through the real triggers.
GameObject* probeCar() {
    GameObject* g = World::createObject("ProbeCar");
    g->setTag("car");
    auto* body = g->addComponent<Rigidbody>();
    // Kinematic, so gravity and collisions don't move it and it stays exactly where a test puts
    // it.
    body->setKinematic(true);
    g->addComponent<BoxCollider>()->setSize({1.8f, 1.4f, 4.2f});
    return g;
}

TEST_F(CityMissionsTest, TheStartPointAndMissionOnesCheckpointsAreRealTriggers) {
    loadCity(1, 0);
    GameObject* car = probeCar();
    teleportObject(*car, {-250, 0.8f, -200}, 90.0f);
    // The physics needs frames to notice the body inside the trigger; a teleport alone raises
    // nothing.
    step(3);
    EXPECT_TRUE(shown("/Canvas/Phone"));
    teleportObject(*car, {-250, 0.8f, -150}, 90.0f); // out of the start point: the call closes
    step(3);
    EXPECT_FALSE(shown("/Canvas/Phone"));
    // Coming back must open the call again, so leaving has not used up the start point.
    teleportObject(*car, {-250, 0.8f, -200}, 90.0f);
    step(3);
    click("/Canvas/Phone/AnswerButton");
    click("/Canvas/IntroductionBox/NextButton");
    click("/Canvas/Level1Box/StartButton");
    stepSeconds(3.1);
    auto* wc = chain("/Missions/Mission1");
    ASSERT_NE(wc, nullptr);
    AudioSource::clearPlayed();
    for (int n = 1; n <= 11; ++n) {
        // Follows the chain's own current waypoint instead of the list, so each round also depends
        // on the previous checkpoint having moved the chain on.
        ASSERT_TRUE(wc->currentWaypoint) << n;
        const Vec3 p = wc->currentWaypoint->position();
        teleportObject(*car, p + Vec3(0, 0.8f, 0), wc->currentWaypoint->eulerAngles().y);
        step(3);
        // Eight metres ahead takes the 4.2 m long body out of the trigger before the next jump.
        teleportObject(*car, p + Vec3(0, 0.8f, 0) + wc->currentWaypoint->forward() * 8.0f);
        stepSeconds(0.7); // past the trigger, and the bonus count-up ends
    }
    // The story started at level 0, and finishing mission 1 stores 2 as the next to play.
    EXPECT_EQ(Prefs::getInt("WhichLevel"), 2);
    EXPECT_TRUE(shown("/Canvas/LevelCompleteWindow"));
    EXPECT_FALSE(shown("/Missions/Mission1")); // retired by its last checkpoint
    // Every checkpoint sounded once on the chain's source, the one that completed it too.
    EXPECT_EQ(checkpointSounds("/Missions/Mission1"), 11);
    EXPECT_FALSE(shown("/Canvas/MissionClock"));
    EXPECT_TRUE(shown("/NavigationHome"));
    stepSeconds(3.2);
    EXPECT_TRUE(shown("/MissionStart/Marker")); // the home respawn re-armed the start point
}

TEST_F(CityMissionsTest, AMissionWhoseTimeRanOutPaysNothingAndRaisesNothingWhenDrivenOn) {
    loadCity(1, 3);
    Prefs::setInt("ToatlMoney", 300);
    GameObject* car = probeCar();
    teleportObject(*car, {-250, 0.8f, -150}, 90.0f); // away from the start point
    at("/Canvas/Level3Box")->setActive(true);
    click("/Canvas/Level3Box/StartButton");
    stepSeconds(3.05 + 200.5);
    ASSERT_TRUE(shown("/Canvas/Level3LoseWindow"));
    auto* wc = chain("/Missions/Mission3");
    ASSERT_NE(wc, nullptr);
    AudioSource::clearPlayed();
    // The player ignores the lose window and drives on through where the chain led.
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(wc->currentWaypoint) << n;
        const Vec3 p = wc->currentWaypoint->position();
        teleportObject(*car, p + Vec3(0, 0.8f, 0), wc->currentWaypoint->eulerAngles().y);
        step(3);
        teleportObject(*car, p + Vec3(0, 0.8f, 0) + wc->currentWaypoint->forward() * 8.0f);
        stepSeconds(0.7);
    }
    EXPECT_EQ(Prefs::getInt("WhichLevel"), 3);
    // Only the timed video at 150 s, watched to its end (headless), paid: 200.
    EXPECT_EQ(Log::count("you got reward."), 1u);
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 300 + 200);
    EXPECT_FALSE(shown("/Canvas/LevelCompleteWindow"));
    EXPECT_FALSE(shown("/HomeRespawn"));
    EXPECT_TRUE(shown("/Canvas/Level3LoseWindow"));
    EXPECT_EQ(checkpointSounds("/Missions/Mission3"), 0);
    EXPECT_EQ(Log::count("This is CoinAnimation"), 0u);
    // Retrying starts the mission over in a fresh city.
    click("/Canvas/Level3LoseWindow/RetryButton");
    step(1);
    EXPECT_FALSE(shown("/Canvas/Level3LoseWindow"));
    EXPECT_FALSE(shown("/Missions/Mission3"));
}

TEST_F(CityMissionsTest, TheAirportGateSwapsTheAreasForACar) {
    // Mode 3 keeps both the story and the race out of the way.
    loadCity(3, 0);
    GameObject* car = probeCar();
    // Starts short of the gate and jumps to x = 420 facing east, which must bring up the airport
    // and put the city away.
    teleportObject(*car, {400, 0.8f, 0}, 90.0f);
    step(2);
    teleportObject(*car, {420, 0.8f, 0}, 90.0f);
    step(2);
    EXPECT_TRUE(shown("/AirportArea"));
    EXPECT_FALSE(shown("/CityArea"));
    // Goes beyond the gate and returns to the same x = 420 facing west. The place is the same as
    // before, so the opposite result comes from the side and direction the car arrives from.
    teleportObject(*car, {440, 0.8f, 0}, 90.0f);
    step(2);
    teleportObject(*car, {420, 0.8f, 0}, 270.0f);
    step(2);
    EXPECT_FALSE(shown("/AirportArea"));
    EXPECT_TRUE(shown("/CityArea"));
}

} // namespace
} // namespace citydrive::test
