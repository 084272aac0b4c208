// A checkpoint chain on its own: one checkpoint shown at a time, the arrow that turns towards
// it and is destroyed after the last one, and the proximity advance that runs no handler.
#include <gtest/gtest.h>

#include "MissionScene.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "game/missions/WaypointController.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Most tests here call the controller directly through reach, so they see its own frame-by-frame
// behaviour without cars or triggers.
class WaypointChain : public MissionTest {
protected:
    // Searches the whole world, because an arrow may have been made by the controller or by a
    // test. One already marked for destruction still exists until the frame ends, so it is left
    // out.
    static std::vector<GameObject*> arrows() {
        std::vector<GameObject*> out;
        World::forEachObject([&](GameObject& g) {
            if (g.name() == "Waypoint Arrow" && g.activeInHierarchy() && !g.pendingDestroy()) out.push_back(&g);
        });
        return out;
    }
    // Returns the numbers and not a count, so a comparison fails both for a wrong checkpoint and
    // for two shown at once.
    static std::vector<int> shownCheckpoints(const std::string& chainName, int count) {
        std::vector<int> out;
        for (int k = 1; k <= count; ++k)
            if (shown("/" + chainName + "/Waypoint " + std::to_string(k))) out.push_back(k);
        return out;
    }
    // A free-ride chain of eleven checkpoints, shown with the scene.
    static void loadEleven() {
        Prefs::setInt("Mode", 3);
        loadStory({ChainLayout{"Eleven", 11, 0, true}});
        step(1);
    }
};

TEST_F(WaypointChain, ItsStartTakesTheSavedMoneyAndStarsAndMakesItsArrowTarget) {
    // Saved before loading, because the controller reads both values when it starts.
    Prefs::setInt("ToatlMoney", 4321);
    Prefs::setInt("ExperinceStar", 3);
    loadEleven();
    WaypointController& c = chain("Eleven");
    EXPECT_EQ(c.totalMoney, 4321);
    EXPECT_EQ(c.checkPointBouns, 0);
    EXPECT_EQ(c.experinceStar, 3);
    EXPECT_EQ(c.checkPointCount.get(), nullptr); // "Count" is hidden: a look-up finds only shown objects
    ASSERT_TRUE(c.arrowTarget);
    EXPECT_EQ(c.arrowTarget->gameObject().name(), "Arrow Target");
    EXPECT_EQ(c.arrowTarget->parent(), &c.transform());
}

TEST_F(WaypointChain, ElevenCheckpointsAreShownOneAtATimeAndTheLastStays) {
    loadEleven();
    EXPECT_EQ(shownCheckpoints("Eleven", 11), std::vector<int>{1});
    EXPECT_EQ(chain("Eleven").nextWP, 1);
    EXPECT_EQ(chain("Eleven").TotalWaypoints, 11);
    for (int k = 1; k <= 11; ++k) {
        reach("Eleven", k);
        step(1);
        // Reaching 10 leads to 11, and reaching 11 stays at 11 since the chain has no twelfth.
        const int expected = k < 11 ? k + 1 : 11;
        EXPECT_EQ(shownCheckpoints("Eleven", 11), std::vector<int>{expected}) << k;
        EXPECT_EQ(chain("Eleven").nextWP, expected) << k;
    }
}

TEST_F(WaypointChain, AfterTheLastCheckpointTheArrowIsReplacedTheNextFrame) {
    for (const bool spareShown : {false, true}) {
        SCOPED_TRACE(spareShown ? "a shown arrow is taken" : "a new arrow is made");
        loadEleven();
        ASSERT_EQ(arrows().size(), 1u); // made from the template on the first frame
        Ref<GameObject> first = arrows().front();
        EXPECT_EQ(&chain("Eleven").waypointArrow->gameObject(), first.get());
        // Made only after the controller has its own arrow, so it can't be picked up on the first
        // frame. It lies ready for when that arrow is destroyed.
        Ref<GameObject> spare = spareShown ? Resources::instantiate("Waypoint Arrow") : nullptr;
        for (int k = 1; k <= 11; ++k) reach("Eleven", k);
        step(1); // the destroy takes effect at the end of the frame
        EXPECT_FALSE(first);
        step(1);
        const auto now = arrows();
        // A single arrow in both cases: with a spare about, the controller must take it and make
        // no other.
        ASSERT_EQ(now.size(), 1u);
        ASSERT_TRUE(chain("Eleven").waypointArrow);
        EXPECT_EQ(&chain("Eleven").waypointArrow->gameObject(), now.front());
        if (spareShown) {
            EXPECT_EQ(now.front(), spare.get());
        }
        EXPECT_EQ(shownCheckpoints("Eleven", 11), std::vector<int>{11});
    }
}

TEST_F(WaypointChain, TheArrowTurnsTowardsTheShownCheckpoint) {
    loadEleven();
    // The arrow turns gradually, so it needs time to settle before its direction is checked.
    stepSeconds(3);
    const Transform& arrow = *chain("Eleven").waypointArrow;
    const Vec3 checkpoint = at("/Eleven/Waypoint 1")->transform().position();
    const Vec3 towards = glm::normalize(checkpoint - arrow.position());
    // For unit vectors a product above 0.99 means an angle of about 8 degrees or less.
    EXPECT_GT(glm::dot(arrow.forward(), towards), 0.99f);
    // The aim follows the next checkpoint once the chain has moved on.
    reach("Eleven", 1);
    stepSeconds(3);
    const Vec3 second = at("/Eleven/Waypoint 2")->transform().position();
    EXPECT_GT(glm::dot(arrow.forward(), glm::normalize(second - arrow.position())), 0.99f);
}

struct ProximityCase {
    float distance;
    bool advances;
};

TEST_F(WaypointChain, ThePlayerWithinRadiusAdvancesTheChainWithoutTheHandler) {
    // The radius is 10 and the limit itself doesn't count: 9.9 advances and exactly 10 does not.
    for (const ProximityCase& c : {ProximityCase{9.9f, true}, ProximityCase{10.0f, false}}) {
        SCOPED_TRACE(c.distance);
        Prefs::setInt("Mode", 1);
        Prefs::setInt("WhichLevel", 1);
        Prefs::setInt("ToatlMoney", 100);
        loadStory({ChainLayout{"Near", 11, 0, false, 10, true}});
        step(1);
        // Shown before the chain starts, so that the controller finds the counter and the
        // unchanged label below means something.
        at("/UI/Count")->setActive(true);
        at("/Near")->setActive(true);
        step(1);
        AudioSource::clearPlayed();
        const Vec3 checkpoint = at("/Near/Waypoint 1")->transform().position();
        // Checkpoints stand 40 apart, so at 9.9 past the first the player is still 30.1 from the
        // second. Two frames therefore advance the chain once, not twice.
        at("/Player")->transform().setPosition(checkpoint + Vec3(0, 0, c.distance));
        step(2);
        EXPECT_EQ(chain("Near").nextWP, c.advances ? 2 : 1);
        EXPECT_EQ(shownCheckpoints("Near", 11), std::vector<int>{c.advances ? 2 : 1});
        // No handler: no action list, no sound, no counter change, no bonus.
        EXPECT_FALSE(shown("/Hits/Near/1"));
        EXPECT_TRUE(clipsOn("/Near").empty());
        EXPECT_EQ(textAt("/UI/Count/Label"), "1/11");
        EXPECT_FALSE(Log::contains("This is CoinAnimation"));
        // Leaves time for a bonus paid with a delay, which would show in the saved money.
        stepSeconds(1);
        EXPECT_EQ(Prefs::getInt("ToatlMoney"), 100);
    }
}

TEST_F(WaypointChain, ANumberOutsideTheListRunsNothing) {
    loadEleven();
    // 0 and 12 lie just outside the valid 1 to 11. Only the handler is called, without the
    // advance, so nextWP could move only if the handler moved it.
    for (const int n : {0, 12, -3}) {
        chain("Eleven").WaypointEvent(n);
        for (int k = 1; k <= 11; ++k) EXPECT_FALSE(shown("/Hits/Eleven/" + std::to_string(k))) << n;
    }
    EXPECT_EQ(chain("Eleven").nextWP, 1);
}

TEST_F(WaypointChain, ResetShowsTheFirstCheckpointAgain) {
    loadEleven();
    // Leaves the chain at checkpoint 5, so the reset has to hide that one as well as show the
    // first.
    for (int k = 1; k <= 4; ++k) reach("Eleven", k);
    call("/Eleven", "WaypointController", "Reset");
    step(1);
    EXPECT_EQ(shownCheckpoints("Eleven", 11), std::vector<int>{1});
    EXPECT_EQ(chain("Eleven").nextWP, 1);
}

} // namespace
