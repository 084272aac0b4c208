// How the autopilot drives the real car through the real city while the mission scripts of
// tests/fixtures/scripts play: the scripts run in this process, frame by frame, so that every
// frame's car can be watched: never above 70 km/h, on the asphalt, upright, never stuck (a
// stuck car backs up), and done in time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/Script.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/drive/RoadGraph.h"
#include "packages/car/VehicleController.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

// What a run showed.
struct Drive {
    float maxKmh = 0;
    float maxOffRoad = 0;    // metres of the car's centre from the nearest road centre line
    float minUp = 1;         // the car's up axis, vertical part
    float backingUp = 0;     // seconds driven backwards faster than 1 km/h
    double chainShownAt = -1; // game time the chain appeared (the countdown ended)
    double doneAt = -1;       // game time the run was complete
};

class MissionDrivingTest : public WorldTest {
protected:
    // Plays the script from the main menu until it ends. `chain` is the object that shows
    // when the run begins; `done` says when it is over.
    template <typename Done>
    static Drive play(const std::string& scriptName, const std::string& chain, Done done) {
        std::ifstream in(std::string(CITYDRIVE_TEST_FIXTURES) + "/scripts/" + scriptName);
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = parseScript(text.str(), scriptName);
        EXPECT_EQ(parsed.error, "");
        // The scripts end with a dump of the screen, which this test does not read.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(std::tmpfile(), &std::fclose);
        ScriptRunner runner(std::move(parsed.commands), scriptName, sink.get());
        loadScene("MainMenu");
        Drive d;
        for (int frame = 0; frame < 60 * 400; ++frame) {
            const auto status = runner.beforeFrame();
            EXPECT_NE(status, ScriptRunner::Status::Failed) << runner.failure();
            if (status != ScriptRunner::Status::Running) break;
            step(1);
            if (SceneManager::activeSceneName() != "City") continue;
            GameObject* car = World::findWithTag("car");
            auto* vc = car ? car->getComponent<VehicleController>() : nullptr;
            if (!vc) {
                ADD_FAILURE() << "no real car in the city";
                break;
            }
            const float kmh = vc->speedKmh();
            d.maxKmh = std::max(d.maxKmh, std::fabs(kmh));
            if (kmh < -1) d.backingUp += kFrame;
            d.minUp = std::min(d.minUp, car->transform().up().y);
            if (RoadGraph* roads = RoadGraph::find())
                d.maxOffRoad = std::max(d.maxOffRoad, roads->network().nearest(car->transform().position()).distance);
            GameObject* c = at(chain);
            if (d.chainShownAt < 0 && c && c->activeInHierarchy()) d.chainShownAt = Time::time();
            if (d.doneAt < 0 && done()) d.doneAt = Time::time();
        }
        EXPECT_EQ(runner.status(), ScriptRunner::Status::Done) << runner.failure();
        std::cout << scriptName << ": top speed " << d.maxKmh << " km/h, furthest from a centre line " << d.maxOffRoad
                  << " m, backing up " << d.backingUp << " s, run " << (d.doneAt - d.chainShownAt) << " s\n";
        return d;
    }

    static void expectCleanDriving(const Drive& d) {
        EXPECT_LE(d.maxKmh, 70.0f);
        EXPECT_GT(d.maxKmh, 55.0f); // it does use the long straights
        // The roads are 12 m wide and the car 1.8 m: its centre within 5 m of the line keeps
        // it on the asphalt, clear of the kerbs.
        EXPECT_LT(d.maxOffRoad, 5.0f);
        EXPECT_GT(d.minUp, 0.9f);
        EXPECT_EQ(d.backingUp, 0.0f) << "the car got stuck and backed up";
    }
};

TEST_F(MissionDrivingTest, StoryMissionOneIsDrivenCleanlyAndInTime) {
    const Drive d = play("mission1_autopilot.txt", "/Missions/Mission1", [] { return Prefs::getInt("WhichLevel", 0) == 2; });
    ASSERT_GT(d.chainShownAt, 0);
    ASSERT_GT(d.doneAt, 0) << "mission 1 was not completed";
    EXPECT_LT(d.doneAt - d.chainShownAt, 200.0);
    expectCleanDriving(d);
}

TEST_F(MissionDrivingTest, TheCheckpointRaceIsDrivenCleanly) {
    const Drive d = play("race_autopilot.txt", "/Race/Checkpoints", [] {
        GameObject* w = at("/Canvas/RankingWindow");
        return w && w->activeInHierarchy();
    });
    ASSERT_GT(d.chainShownAt, 0);
    ASSERT_GT(d.doneAt, 0) << "the race was not finished";
    expectCleanDriving(d);
}

} // namespace
} // namespace citydrive::test
