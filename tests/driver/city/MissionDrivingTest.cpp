// How the autopilot drives the real car through the real city: the mission scripts of
// tests/fixtures/scripts, and every story mission started at the start point, play in this
// process frame by frame, so that every frame's car can be watched: never above 70 km/h, on the
// asphalt, upright, never stuck (a stuck car backs up), and done in time.
#include "driver/script/Script.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/city/RoadGraph.h"
#include "game/vehicles/CarSittingSystem.h"
#include "packages/car/VehicleController.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <sstream>

namespace citydrive::test {
namespace {

// What a run showed.
struct Drive {
    float maxKmh = 0;
    float maxOffRoad = 0;     // metres of the car's centre from the nearest road centre line
    float minUp = 1;          // the car's up axis, vertical part
    float backingUp = 0;      // seconds driven backwards faster than 1 km/h
    double chainShownAt = -1; // game time the chain appeared (the countdown ended)
    double doneAt = -1;       // game time the run was complete

    // Looks at the city's car after a frame; false when there is no physics car.
    bool watch() {
        GameObject* car = World::findWithTag("car");
        auto* vc = car ? car->getComponent<VehicleController>() : nullptr;
        if (!vc) return false;
        const float kmh = vc->speedKmh();
        maxKmh = std::max(maxKmh, std::fabs(kmh));
        if (kmh < -1) backingUp += kFrame;
        minUp = std::min(minUp, car->transform().up().y);
        if (const RoadNetwork* roads = RoadGraph::active())
            maxOffRoad = std::max(maxOffRoad, roads->nearest(car->transform().position()).distance);
        return true;
    }
    void print(const std::string& what) const {
        std::cout << what << ": top speed " << maxKmh << " km/h, furthest from a centre line " << maxOffRoad
                  << " m, backing up " << backingUp << " s, run " << (doneAt - chainShownAt) << " s\n";
    }
};

class MissionDrivingTest : public WorldTest {
protected:
    // Plays the script from the main menu until it ends. `chain` is the object that shows
    // when the run begins; `done` says when it is over.
    template <typename Done> static Drive play(const std::string& scriptName, const std::string& chain, Done done) {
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
            if (!d.watch()) {
                ADD_FAILURE() << "no physics car in the city";
                break;
            }
            GameObject* c = at(chain);
            if (d.chainShownAt < 0 && c && c->activeInHierarchy()) d.chainShownAt = Time::time();
            if (d.doneAt < 0 && done()) d.doneAt = Time::time();
        }
        EXPECT_EQ(runner.status(), ScriptRunner::Status::Done) << runner.failure();
        d.print(scriptName);
        return d;
    }

    // The City starts on foot: the hero gets into the car, as its sit button does.
    static void getIn() {
        GameObject* v = at("/Vehicles");
        ASSERT_TRUE(v && v->getComponent<CarSittingSystem>());
        v->getComponent<CarSittingSystem>()->SitButton();
        step(1);
    }

    static void runScriptLine(const std::string& line) {
        auto parsed = parseScript(line + "\n", "t.txt");
        ASSERT_EQ(parsed.error, "");
        ScriptRunner runner(std::move(parsed.commands), "t.txt", nullptr);
        ASSERT_NE(runner.beforeFrame(), ScriptRunner::Status::Failed) << runner.failure();
    }

    static void expectCleanDriving(const Drive& d) {
        EXPECT_LE(d.maxKmh, 70.0f);
        EXPECT_GT(d.maxKmh, 50.0f); // it does use the straights
        // The roads are 12 m wide and the car 1.8 m: its centre within 5 m of the line keeps
        // it on the asphalt, clear of the kerbs.
        EXPECT_LT(d.maxOffRoad, 5.0f);
        EXPECT_GT(d.minUp, 0.9f);
        EXPECT_EQ(d.backingUp, 0.0f) << "the car got stuck and backed up";
    }
};

TEST_F(MissionDrivingTest, StoryMissionOneIsDrivenCleanlyAndInTime) {
    const Drive d =
        play("mission1_autopilot.txt", "/Missions/Mission1", [] { return Prefs::getInt("WhichLevel", 0) == 2; });
    ASSERT_GT(d.chainShownAt, 0);
    ASSERT_GT(d.doneAt, 0) << "mission 1 was not completed";
    EXPECT_LT(d.doneAt - d.chainShownAt, 200.0);
    expectCleanDriving(d);
}

TEST_F(MissionDrivingTest, TheCheckpointRaceIsDrivenCleanlyAndTheBestTimeIsTheRunsTime) {
    const Drive d = play("race_autopilot.txt", "/Race/Checkpoints", [] {
        GameObject* w = at("/Canvas/RankingWindow");
        return w && w->activeInHierarchy();
    });
    ASSERT_GT(d.chainShownAt, 0);
    ASSERT_GT(d.doneAt, 0) << "the race was not finished";
    expectCleanDriving(d);
    // The race clock runs from the city's first frame, as the chain shows, and reads one second
    // ahead; the best time keeps it as minutes + seconds / 100.
    const float best = Prefs::getFloat("BestTime1", 0);
    const float minutes = std::floor(best);
    const float seconds = std::round((best - minutes) * 100);
    EXPECT_LT(seconds, 60.0f) << best;
    const double run = d.doneAt - d.chainShownAt;
    EXPECT_GE(minutes * 60 + seconds, run - 0.5) << best << " for a run of " << run << " s";
    EXPECT_LE(minutes * 60 + seconds, run + 1.5) << best << " for a run of " << run << " s";
}

// Every story mission, as a player starts it at the mission start point by the home: the
// windows paged through with their one button each, the start button, then the autopilot
// through the chain. A window the mission opens on the way is read and closed, as a player does.
struct StoryRun {
    int number;
    std::vector<std::string> windows; // in order; the last one's button is the start button
    int checkpoints;
    double timeLimit; // seconds after the countdown
    int reward;       // the mission's money, paid at completion
};

// Test listings (and so ctest's test names) show the mission instead of the run's bytes.
void PrintTo(const StoryRun& m, std::ostream* os) { *os << "Mission" << m.number; }

const StoryRun kStoryRuns[] = {
    {1, {"Phone/AnswerButton", "IntroductionBox/NextButton", "Level1Box/StartButton"}, 11, 200, 500},
    {2, {"Level2Box/StartButton"}, 5, 200, 550},
    {3, {"Level3Box/StartButton"}, 4, 200, 600},
    {4, {"Level4Box/StartButton"}, 8, 200, 650},
    {5, {"Level5Box/StartButton"}, 20, 290, 700},
    {6, {"Level6Box/StartButton"}, 2, 200, 750},
    {7, {"Level7IntroductionBox/NextButton", "Level7Box/NextButton", "Level7PointOne/StartButton"}, 2, 180, 800},
    {8, {"Level8Box/StartButton"}, 2, 200, 850},
    {9, {"Level9Box/NextButton", "Level9Phone/AnswerButton", "Level9PointOne/StartButton"}, 2, 200, 950},
    {10, {"Level10IntroductionBox/NextButton", "Level10Box/StartButton"}, 22, 660, 1000},
};

// Windows a mission opens while it runs, each closed (or paged on) by its one button.
const char* const kWindowsOnTheWay[] = {"Level6StoryWindow/ReadButton", "Level6NoteOne/NextButton",
                                        "Level6NoteTwo/NextButton", "Level6NoteThree/OkButton",
                                        "Level7StoryWindow/OkButton"};

class StoryMissionDrivingTest : public MissionDrivingTest, public ::testing::WithParamInterface<StoryRun> {
protected:
    static void click(const std::string& path) {
        GameObject* g = at(path);
        ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not shown";
        ASSERT_NE(g->getComponent<Button>(), nullptr) << path;
        ASSERT_TRUE(g->getComponent<Button>()->click()) << path;
        step(1);
    }
    static long money(const std::string& path) {
        // "MONEY     500$", "Bouns      123$": the number before the dollar sign.
        const std::string& t = at(path)->getComponent<Text>()->text;
        const auto end = t.rfind('$');
        const auto start = t.find_last_not_of("0123456789", end == std::string::npos ? 0 : end - 1);
        if (end == std::string::npos || start == std::string::npos || start + 1 >= end) return -1;
        return std::stol(t.substr(start + 1, end - start - 1));
    }
};

TEST_P(StoryMissionDrivingTest, IsDrivenFromTheStartPointToCompletionWithinItsTimeLimit) {
    const StoryRun& m = GetParam();
    Prefs::setInt("Mode", 1);
    Prefs::setInt("WhichLevel", m.number == 1 ? 0 : m.number); // mission 1 comes with the phone call
    Prefs::setInt("ToatlMoney", 300);
    loadScene("City");
    getIn();
    runScriptLine("autopilot to -250 -200");
    const std::string first = "/Canvas/" + m.windows[0].substr(0, m.windows[0].find('/'));
    for (int frame = 0; frame < 60 * 20 && !shown(first); ++frame) step(1);
    ASSERT_TRUE(shown(first)) << "the start point did not open " << first;
    for (const std::string& button : m.windows) click("/Canvas/" + button);
    runScriptLine("autopilot on");
    AudioSource::clearPlayed();

    Drive d;
    const double started = Time::time();
    const auto done = [&] { return Prefs::getInt("WhichLevel", 0) == m.number + 1; };
    for (int frame = 0; frame < 60 * (m.timeLimit + 20) && !done(); ++frame) {
        step(1);
        ASSERT_TRUE(d.watch()) << "no physics car in the city";
        for (const char* w : kWindowsOnTheWay)
            if (shown(std::string("/Canvas/") + w)) click(std::string("/Canvas/") + w);
    }
    d.chainShownAt = started + 3; // after the countdown
    d.doneAt = Time::time();
    d.print("mission " + std::to_string(m.number));
    ASSERT_TRUE(done()) << "not completed";
    EXPECT_LE(d.doneAt - d.chainShownAt, m.timeLimit);
    // Its time limit did not run out (the ad timer writes the same line at each timed video).
    EXPECT_FALSE(shown("/Canvas/Level" + std::to_string(m.number) + "LoseWindow"));
    expectCleanDriving(d);
    // Every checkpoint sounded once on its chain, the completing one too.
    const std::string chainPath = "/Missions/Mission" + std::to_string(m.number);
    int sounds = 0;
    for (const PlayedSound& s : AudioSource::played()) sounds += s.objectPath == chainPath && s.clip == "checkpoint";
    EXPECT_EQ(sounds, m.checkpoints);

    // Paid as the completion window says: the reward and the bonuses on the 300 saved.
    ASSERT_TRUE(shown("/Canvas/LevelCompleteWindow"));
    const long reward = money("/Canvas/LevelCompleteWindow/Money"), bonus = money("/Canvas/LevelCompleteWindow/Bonus");
    EXPECT_EQ(reward, m.reward);
    // Every checkpoint before the last paid a bonus of 5 to 24.
    EXPECT_GE(bonus, 5 * (m.checkpoints - 1));
    EXPECT_LE(bonus, 24 * (m.checkpoints - 1));
    // A long mission also sees timed videos (150 s into the city, then every 103 s), each
    // watched to its end headless and paid 200 on top.
    const long videos = static_cast<long>(Log::count("you got reward."));
    const double inCity = Time::timeSinceLevelLoad();
    EXPECT_EQ(videos, inCity < 150 ? 0 : 1 + static_cast<long>((inCity - 150) / 103)) << inCity << " s in the city";
    EXPECT_EQ(Prefs::getInt("ToatlMoney", 0), 300 + reward + bonus + 200 * videos);
    EXPECT_EQ(money("/Canvas/LevelCompleteWindow/Total"), 300 + reward + bonus + 200 * videos);
}

INSTANTIATE_TEST_SUITE_P(Missions, StoryMissionDrivingTest, ::testing::ValuesIn(kStoryRuns),
                         [](const auto& info) { return "Mission" + std::to_string(info.param.number); });

} // namespace
} // namespace citydrive::test
