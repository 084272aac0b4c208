#include "game/missions/LevelTimer.h"

#include <array>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/missions/MissionObjects.h"
#include "game/state/SavedKeys.h"

namespace citydrive {
namespace {

using Member = Ref<GameObject> LevelTimer::*;

struct MissionRefs {
    const char* checkPointName;
    Member checkPoint;
    const char* loseWindowName;
    Member loseWindow;
};

// Mission N (index N - 1): its presence reference and its lose window.
const std::array<MissionRefs, 10> kMissions = {{
    {"CheckPointForLevelOne", &LevelTimer::CheckPointForLevelOne, "levelOneLoseWindow", &LevelTimer::levelOneLoseWindow},
    {"CheckPointForLevelTwo", &LevelTimer::CheckPointForLevelTwo, "levelTwoLoseWindow", &LevelTimer::levelTwoLoseWindow},
    {"CheckPointForLevelThree", &LevelTimer::CheckPointForLevelThree, "levelThreeLoseWindow",
     &LevelTimer::levelThreeLoseWindow},
    {"CheckPointForLevelFour", &LevelTimer::CheckPointForLevelFour, "levelFourLoseWindow",
     &LevelTimer::levelFourLoseWindow},
    {"CheckPointForLevelFive", &LevelTimer::CheckPointForLevelFive, "levelFiveLoseWindow",
     &LevelTimer::levelFiveLoseWindow},
    {"CheckPointForLevelSix", &LevelTimer::CheckPointForLevelSix, "levelSixLoseWindow", &LevelTimer::levelSixLoseWindow},
    {"CheckPointForLevelSeven", &LevelTimer::CheckPointForLevelSeven, "levelSevenLoseWindow",
     &LevelTimer::levelSevenLoseWindow},
    {"CheckPointForLevelEight", &LevelTimer::CheckPointForLevelEight, "levelEightLoseWindow",
     &LevelTimer::levelEightLoseWindow},
    {"CheckPointForLevelNine", &LevelTimer::CheckPointForLevelNine, "levelNineLoseWindow",
     &LevelTimer::levelNineLoseWindow},
    {"CheckPointForLevelTen", &LevelTimer::CheckPointForLevelTen, "levelTenLoseWindow", &LevelTimer::levelTenLoseWindow},
}};

} // namespace

void LevelTimer::describe(TypeBuilder<LevelTimer>& t) {
    t.field("timerIsRunning", &LevelTimer::timerIsRunning).field("timeText", &LevelTimer::timeText);
    for (const auto& m : kMissions) t.field(m.checkPointName, m.checkPoint);
    for (const auto& m : kMissions) t.field(m.loseWindowName, m.loseWindow);
    t.field("timerObject", &LevelTimer::timerObject).op("DisplayTime", &LevelTimer::DisplayTime);
}

void LevelTimer::start() {
    timerIsRunning = true;
    const int level = Prefs::getInt(keys::WhichLevel, 0);
    if (level == 1 || level == 2) timeRemaining = 200.0f;
}

void LevelTimer::update() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0) {
        timeRemaining = timeRemaining - Time::deltaTime();
        DisplayTime(timeRemaining);
        return;
    }
    // Out of time: the mission being played is the saved one, if the scene knows it. Without
    // a match the same test runs again next frame.
    const int level = Prefs::getInt(keys::WhichLevel, 0);
    for (int n = 1; n <= 10; ++n) {
        const MissionRefs& m = kMissions[n - 1];
        if (!(this->*m.checkPoint) || level != n) continue;
        Log::info("Time has run out!");
        missions::setShown(this->*m.loseWindow, true, *this, m.loseWindowName);
        // Running out ends the attempt: the mission's checkpoint chain is retired, so driving
        // on pays no bonus or reward and raises no story progress until the player retries
        // or leaves through the lose window.
        missions::setShown(this->*m.checkPoint, false, *this, m.checkPointName);
        timeRemaining = 0.0f;
        timerIsRunning = false;
        return;
    }
}

void LevelTimer::DisplayTime(float timeToDisplay) {
    const std::string text = missions::clockText(missions::clockReading(timeToDisplay));
    // Written every frame: a missing label is skipped quietly rather than logged 60 times a second.
    if (auto* label = timeText.get()) label->text = text;
}

} // namespace citydrive
