// Driving into things: the start point's windows, checkpoints driven through by a car (and
// not by anyone else), and the gate between the city and the airport. The vehicles are
// kinematic bodies with box colliders, teleported through the triggers as a car would drive.
#include <gtest/gtest.h>

#include "MissionScene.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "game/missions/LevelsWAP.h"
#include "game/missions/Waypoint.h"
#include "game/missions/WaypointController.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Adds vehicle moves and window checks to the shared helpers. Each move steps the world itself, so
// its effects can be checked right after it returns.
class StartPointTrigger : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        // Mode 1 is the default for these tests. Those that load a single chain of their own write
        // 2 or 3 over it before they load.
        Prefs::setInt("Mode", 1);
    }
    // Puts a vehicle at a point and lets the physics see it (a frame may hold no fixed step).
    static void driveTo(const std::string& vehicle, const Vec3& point) {
        at(vehicle)->transform().setPosition(point);
        step(2);
    }
    static void driveInto(const std::string& vehicle, const std::string& target) {
        driveTo(vehicle, at(target)->transform().position());
    }
    // Back to the vehicle's own parking spot, far from everything.
    static void driveAway(const std::string& vehicle) {
        // Each vehicle has its own x, ten units from the next, so parked vehicles don't touch. A
        // name that isn't in the list moves nothing.
        const std::pair<const char*, float> spots[] = {
            {"/Car", -1000}, {"/TwinCar", -1010}, {"/Hero", -1020}, {"/Bike", -1030}, {"/Bicycle", -1040}};
        for (const auto& [name, x] : spots)
            if (vehicle == name) driveTo(vehicle, Vec3(x, 0, -1000));
    }
    // The story fixture with the saved story progress at `whichLevel`, after its first frame.
    static void storyAt(int whichLevel) {
        // Progress is saved before the load so that it is already there when the scene's
        // components start.
        Prefs::setInt("WhichLevel", whichLevel);
        loadStory(storyChains());
        step(1);
    }
    // Counts the direct children of /UI by their own flag, whether or not they are windows. The
    // number means little by itself, so callers compare it with a count taken earlier.
    static int shownWindows() {
        int n = 0;
        for (std::size_t i = 0; i < at("/UI")->transform().childCount(); ++i)
            if (at("/UI")->transform().child(i)->gameObject().activeSelf()) ++n;
        return n;
    }
    // Armed means both at once: the trigger can be entered and the marker is visible.
    static bool startPointArmed() {
        Component* trigger = at("/Home")->getComponent("SphereCollider");
        return trigger && trigger->enabled() && shown("/Home/Marker");
    }
};

// Each pass loads the scene anew and goes one window further: the phone alone, then on to the
// introduction, then on to the mission box. Leaving has to work from each of the three.
TEST_F(StartPointTrigger, TheFirstRunRingsThePhoneSilentlyAndDrivingOutClosesTheStory) {
    for (const char* open : {"/UI/Phone", "/UI/Introduction", "/UI/Level1Box"}) {
        SCOPED_TRACE(open);
        loadStory(storyChains());
        step(1);
        // Drops whatever the first frame played, so the check below sees only what the car set
        // off.
        AudioSource::clearPlayed();
        driveInto("/Car", "/Home");
        EXPECT_TRUE(shown("/UI/Phone"));
        EXPECT_TRUE(clipsOn("/Audio").empty()); // no pop-up sound for the call
        if (std::string(open) != "/UI/Phone") {
            call("/Home", "LevelManager", "PhoneToIntroduction");
            if (std::string(open) == "/UI/Level1Box") call("/Home", "LevelManager", "Introduction");
        }
        EXPECT_TRUE(shown(open));
        driveAway("/Car");
        // All three are checked, not just the open one, so a window left behind by an earlier step
        // would show too.
        for (const char* w : {"/UI/Phone", "/UI/Introduction", "/UI/Level1Box"}) EXPECT_FALSE(shown(w)) << w;
    }
}

struct FirstWindowCase {
    int whichLevel;
    const char* window; // nullptr: nothing opens
};

TEST_F(StartPointTrigger, ACarOpensTheCurrentMissionsFirstWindowWithThePopUpSound) {
    // Missions 7 and 10 begin with an introduction instead of a box. With 1 saved the box opens at
    // once, whereas the test above, which saves no level, gets the phone first. The values -1, 11
    // and 12 lie outside the ten missions and open nothing.
    const FirstWindowCase cases[] = {
        {1, "/UI/Level1Box"},  {2, "/UI/Level2Box"},     {3, "/UI/Level3Box"}, {4, "/UI/Level4Box"},
        {5, "/UI/Level5Box"},  {6, "/UI/Level6Box"},     {7, "/UI/Level7Intro"}, {8, "/UI/Level8Box"},
        {9, "/UI/Level9Box"},  {10, "/UI/Level10Intro"}, {11, nullptr},        {-1, nullptr},
        {12, nullptr},
    };
    for (const FirstWindowCase& c : cases) {
        SCOPED_TRACE(c.whichLevel);
        storyAt(c.whichLevel);
        AudioSource::clearPlayed();
        // Taken after loading but before the drive, so that one more child proves the expected
        // window opened and no other did.
        const int before = shownWindows();
        driveInto("/Car", "/Home");
        if (c.window) {
            EXPECT_TRUE(shown(c.window));
            EXPECT_EQ(shownWindows(), before + 1);
            EXPECT_EQ(clipsOn("/Audio"), std::vector<std::string>{"popup"});
            driveAway("/Car");
            EXPECT_FALSE(shown(c.window));
        } else {
            EXPECT_EQ(shownWindows(), before);
            EXPECT_TRUE(clipsOn("/Audio").empty());
        }
    }
}

TEST_F(StartPointTrigger, NobodyButACarOpensOrClosesTheWindows) {
    for (const char* other : {"/Hero", "/Bike", "/Bicycle"}) {
        SCOPED_TRACE(other);
        storyAt(2);
        driveInto(other, "/Home");
        EXPECT_FALSE(shown("/UI/Level2Box"));
        // Opened by hand, because the vehicle's arrival opened nothing and there would be no
        // window for its departure to leave alone.
        at("/UI/Level2Box")->setActive(true);
        driveAway(other);
        EXPECT_TRUE(shown("/UI/Level2Box"));
    }
}

// Driving out closes the mission's first window, not those reached from it. On the next arrival
// the introduction opens again beside the window that stayed, so both are shown at the end.
TEST_F(StartPointTrigger, MissionSevensLaterWindowsStayWhenTheCarDrivesOut) {
    storyAt(7);
    driveInto("/Car", "/Home");
    call("/Home", "LevelManager", "LevelSevenIntrduction");
    call("/Home", "LevelManager", "LevelSevenPointOne");
    driveAway("/Car");
    EXPECT_TRUE(shown("/UI/Level7PointOne"));
    EXPECT_FALSE(shown("/UI/Level7Intro"));
    driveInto("/Car", "/Home");
    EXPECT_TRUE(shown("/UI/Level7Intro"));
    EXPECT_TRUE(shown("/UI/Level7PointOne"));
}

TEST_F(StartPointTrigger, AStartDisarmsThePointUntilThreeSecondsAfterTheCompletion) {
    storyAt(8);
    driveInto("/Car", "/Home");
    call("/Home", "LevelManager", "LevelEightStart");
    EXPECT_FALSE(startPointArmed());
    driveAway("/Car");
    // Longer than the three seconds of the re-arming delay, to show that the delay doesn't count
    // from the mission's start.
    stepSeconds(3.1);
    // Driving through the disarmed point opens nothing.
    driveInto("/Car", "/Home");
    EXPECT_FALSE(shown("/UI/Level8Box"));
    EXPECT_FALSE(shown("/UI/Level9Box"));
    driveAway("/Car");
    // Mission 8 is played through its two checkpoints by the car.
    driveInto("/Car", "/Chain8/Waypoint 1");
    driveAway("/Car");
    stepSeconds(1);
    driveInto("/Car", "/Chain8/Waypoint 2");
    driveAway("/Car");
    EXPECT_EQ(Prefs::getInt("WhichLevel"), 9);
    // Just short of three seconds after the second checkpoint completed the mission. The half
    // second further down carries the total past three.
    stepSeconds(2.8);
    EXPECT_FALSE(startPointArmed());
    driveInto("/Car", "/Home");
    EXPECT_FALSE(shown("/UI/Level9Box"));
    // The car leaves while the point is still disarmed, so the last check is made by a new
    // arrival.
    driveAway("/Car");
    stepSeconds(0.5);
    EXPECT_TRUE(startPointArmed());
    driveInto("/Car", "/Home");
    EXPECT_TRUE(shown("/UI/Level9Box"));
}

TEST_F(StartPointTrigger, BumpingIntoTheStartPointWithACarLogsOnly) {
    for (const char* who : {"/Car", "/Hero"}) {
        SCOPED_TRACE(who);
        storyAt(3);
        // Cleared after the scene has loaded, so only lines from the bump are counted.
        Log::clear();
        at("/Home")->addComponent(TypeRegistry::create("BoxCollider")); // something solid to bump into
        // A moving body, so that the touch is a collision.
        at(who)->getComponent<Rigidbody>()->setKinematic(false);
        driveTo(who, Vec3(0, 0, 2));
        EXPECT_EQ(logCount("This IS lOG1"), std::string(who) == "/Car" ? 1 : 0);
    }
}

// Checkpoints driven through.

class CheckpointTrigger : public StartPointTrigger {};

TEST_F(CheckpointTrigger, ACarDrivesAnElevenCheckpointChainToItsEnd) {
    Prefs::setInt("WhichLevel", 1);
    Prefs::setInt("ToatlMoney", 0);
    loadStory(storyChains());
    step(1);
    call("/Home", "LevelManager", "LevelOneStart");
    stepSeconds(3.1);
    // The label shows 1/11 before anything is reached and k/11 after checkpoint k. The first
    // checkpoint therefore leaves it as it is, and the second makes it 2/11.
    EXPECT_EQ(textAt("/UI/Count/Label"), "1/11");
    // Held from before the drive, because the controller's own reference points to another arrow
    // by the end. This one turns empty once its object is destroyed.
    Ref<GameObject> arrow = chain("Chain1").waypointArrow ? &chain("Chain1").waypointArrow->gameObject() : nullptr;
    ASSERT_TRUE(arrow);
    for (int k = 1; k <= 11; ++k) {
        const std::string cp = "/Chain1/Waypoint " + std::to_string(k);
        ASSERT_TRUE(shown(cp)) << k;
        driveInto("/Car", cp);
        driveAway("/Car");
        EXPECT_EQ(textAt("/UI/Count/Label"), std::to_string(k) + "/11");
        // The last checkpoint stays shown when reached, so it is left out here and checked after
        // the loop.
        if (k < 11) {
            EXPECT_FALSE(shown(cp)) << k;
        }
        // After checkpoint 11 this also gives the old arrow time to go and the controller time to
        // get another.
        stepSeconds(1);
    }
    EXPECT_TRUE(shown("/Chain1/Waypoint 11"));
    EXPECT_FALSE(arrow);
    ASSERT_TRUE(chain("Chain1").waypointArrow); // found or made again
    EXPECT_EQ(Prefs::getInt("WhichLevel"), 2);
    // The saved money started at 0, so the sum is the 500 plus the bonus that the controller
    // gathered on the way.
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 500 + chain("Chain1").checkPointBouns);
    EXPECT_EQ(textAt("/UI/CompleteWindow/Title"), "Level 1 Complete");
}

TEST_F(CheckpointTrigger, TheHeroAndTheBikesPassThroughCheckpointsWithoutEffect) {
    Prefs::setInt("Mode", 2);
    loadStory({ChainLayout{"Race", 21}});
    step(1);
    // Shown before the chain, since the controller looks the counter up when it starts and finds
    // only shown objects. In the other order the car's pass could not change the label.
    at("/UI/Count")->setActive(true);
    at("/Race")->setActive(true);
    step(1);
    for (const char* other : {"/Hero", "/Bike", "/Bicycle"}) {
        driveInto(other, "/Race/Waypoint 1");
        driveAway(other);
    }
    EXPECT_EQ(chain("Race").nextWP, 1);
    EXPECT_FALSE(shown("/Hits/Race/1"));
    // Still the text from before any checkpoint was passed. The car's handler is what turns it
    // into 1/21 below.
    EXPECT_EQ(textAt("/UI/Count/Label"), "scene");
    driveInto("/Car", "/Race/Waypoint 1");
    EXPECT_EQ(chain("Race").nextWP, 2);
    EXPECT_TRUE(shown("/Hits/Race/1"));
    EXPECT_EQ(textAt("/UI/Count/Label"), "1/21");
}

TEST_F(CheckpointTrigger, ACheckpointWithANumberOutsideItsChainDoesNothing) {
    Prefs::setInt("Mode", 3);
    loadStory({ChainLayout{"Odd", 3, 0, true}});
    step(1);
    // One past the end of a chain of three. Neither the handler nor the advance may act on it: the
    // chain stays at 1, the checkpoint stays shown and no mark appears.
    at("/Odd/Waypoint 1")->getComponent<Waypoint>()->waypointNumber = 4;
    driveInto("/Car", "/Odd/Waypoint 1");
    EXPECT_EQ(chain("Odd").nextWP, 1);
    EXPECT_TRUE(shown("/Odd/Waypoint 1"));
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(shown("/Hits/Odd/" + std::to_string(k)));
}

// The gate between the city and the airport.

TEST_F(StartPointTrigger, EveryVehiclePassingTheGateSwapsTheAreas) {
    loadStory(storyChains());
    step(1);
    struct Pass {
        const char* who;
        bool airport;
    };
    // The passes share one scene, so each result builds on the one before and the order matters.
    // The car leads to the airport, the hero changes nothing, the bike leads back to the city, the
    // bicycle to the airport and the car back again.
    const Pass passes[] = {{"/Car", true}, {"/Hero", true}, {"/Bike", false}, {"/Bicycle", true}, {"/Car", false}};
    for (const Pass& p : passes) {
        driveInto(p.who, "/Gate");
        driveAway(p.who);
        EXPECT_EQ(shown("/Airport"), p.airport) << p.who;
        EXPECT_EQ(shown("/CityArea"), !p.airport) << p.who;
    }
    // A car whose two tagged colliders both enter flips the gate twice.
    driveInto("/TwinCar", "/Gate");
    driveAway("/TwinCar");
    // The passes above ended in the city, and two flips from there end in the city again.
    EXPECT_FALSE(shown("/Airport"));
    EXPECT_TRUE(shown("/CityArea"));
}

struct GateBumpCase {
    const char* who;
    int logged; // "This IS lOG1" lines
};

TEST_F(StartPointTrigger, BumpingIntoTheGateWithACarOrTheMotorbikeLogsOnly) {
    // The bicycle differs from its drive through the gate above: it swaps the areas there, but its
    // bump logs nothing.
    for (const GateBumpCase& c : {GateBumpCase{"/Car", 1}, GateBumpCase{"/Bike", 1}, GateBumpCase{"/Bicycle", 0},
                                  GateBumpCase{"/Hero", 0}}) {
        SCOPED_TRACE(c.who);
        loadStory(storyChains());
        step(1);
        Log::clear();
        // A solid gate post to bump into, away from the gate's trigger.
        GameObject* post = World::createObject("Post");
        post->transform().setPosition(Vec3(-300, 0, 40));
        post->addComponent(TypeRegistry::create("BoxCollider"));
        auto* gate = post->addComponent<LevelsWAP>();
        // A gate added in code gets no references from the scene. With both areas set, a bump
        // wrongly taken for a pass would show the airport and fail the last check.
        gate->airport = at("/Airport");
        gate->city = at("/CityArea");
        at(c.who)->getComponent<Rigidbody>()->setKinematic(false);
        // One unit from the post's centre, near enough for the two bodies to touch.
        driveTo(c.who, Vec3(-300, 0, 41));
        EXPECT_EQ(logCount("This IS lOG1"), c.logged);
        EXPECT_FALSE(shown("/Airport")); // a bump is no pass
    }
}

TEST_F(CheckpointTrigger, TheAuthoringAidMakesCheckpointsFromTheTemplateAndTrimsThem) {
    Prefs::setInt("Mode", 3);
    loadStory({ChainLayout{"Authored", 2, 0, true}});
    step(1);
    WaypointController& c = chain("Authored");
    // Both authoring calls depend on this switch; the next test shows them doing nothing without
    // it.
    c.configureMode = Switch::On;
    c.TotalWaypoints = 4;
    Waypoint* second = at("/Authored/Waypoint 2")->getComponent<Waypoint>();
    // Empties the list entry but leaves the child in the scene, so the controller has to find
    // "Waypoint 2" by name. The same component must come back, not a copy.
    c.waypointList[1].waypoint.reset();
    c.CalculateWaypoints();
    EXPECT_EQ(c.waypointList[1].waypoint.get(), second);
    ASSERT_EQ(c.waypointList.size(), 4u);
    EXPECT_EQ(c.waypointList[2].waypointName, "Waypoint 3");
    ASSERT_TRUE(c.waypointList[3].waypoint);
    EXPECT_EQ(c.waypointList[3].waypoint->waypointNumber, 4);
    EXPECT_EQ(c.waypointList[3].waypoint->transform().parent(), &c.transform());
    EXPECT_EQ(c.waypointList[3].waypoint->waypointController.get(), &c);
    EXPECT_FALSE(c.waypointList[3].waypoint->gameObject().activeSelf()); // hidden until the chain shows it
    EXPECT_EQ(logCount("Waypoint Controller created a new Waypoint: Waypoint 4"), 1);
    // The existing child of that name is taken, not copied.
    EXPECT_EQ(logCount("Waypoint Controller created a new Waypoint: Waypoint 2"), 0);
    // With three entries left, "Waypoint 4" is a child without an entry and goes, while "Waypoint
    // 3" stays. No frame runs before the check, so look-ups must miss it at once.
    c.waypointList.resize(3);
    c.CleanUpWaypoints();
    EXPECT_EQ(at("/Authored/Waypoint 4"), nullptr);
    EXPECT_NE(at("/Authored/Waypoint 3"), nullptr);
}

TEST_F(CheckpointTrigger, TheAuthoringAidLeavesAChainAloneOutsideConfigureMode) {
    Prefs::setInt("Mode", 3);
    loadStory({ChainLayout{"Authored", 2, 0, true}});
    step(1);
    WaypointController& c = chain("Authored");
    ASSERT_EQ(c.configureMode, Switch::Off);
    // Asks for two more than the list holds, which in configure mode would add Waypoints 3 and 4.
    c.TotalWaypoints = 4;
    c.CalculateWaypoints();
    EXPECT_EQ(c.waypointList.size(), 2u);
    EXPECT_EQ(at("/Authored/Waypoint 3"), nullptr);
    EXPECT_EQ(Log::count("Waypoint Controller created a new Waypoint"), 0u);
    // Trimming would take the second checkpoint away from a list cut to one entry.
    c.waypointList.resize(1);
    c.CleanUpWaypoints();
    EXPECT_NE(at("/Authored/Waypoint 2"), nullptr);
    EXPECT_EQ(Log::count("configure mode is on"), 0u);
}

} // namespace
