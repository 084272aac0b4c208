#pragma once
// A story mission's time limit: counts the remaining time down every frame while its object
// is shown, shows it as minutes and seconds one second ahead, and when it has run out shows
// the lose window of the mission being played, retires that mission's checkpoint chain (its
// CheckPointForLevel reference) and stops for good.
#include "engine/Component.h"
#include "engine/ProcessValue.h"
#include "engine/ui/Text.h"

namespace citydrive {

class LevelTimer : public Component {
public:
    CITYDRIVE_COMPONENT(LevelTimer);
    // Seconds left; loaded by the mission start routines just before they show the timer.
    static inline ProcessValue<float> timeRemaining{10.0f};

    bool timerIsRunning = false;
    Ref<RichText> timeText;
    Ref<GameObject> CheckPointForLevelOne, CheckPointForLevelTwo, CheckPointForLevelThree, CheckPointForLevelFour,
        CheckPointForLevelFive, CheckPointForLevelSix, CheckPointForLevelSeven, CheckPointForLevelEight,
        CheckPointForLevelNine, CheckPointForLevelTen;
    Ref<GameObject> levelOneLoseWindow, levelTwoLoseWindow, levelThreeLoseWindow, levelFourLoseWindow,
        levelFiveLoseWindow, levelSixLoseWindow, levelSevenLoseWindow, levelEightLoseWindow, levelNineLoseWindow,
        levelTenLoseWindow;
    Ref<GameObject> timerObject;

    void DisplayTime(float timeToDisplay);

    static void describe(TypeBuilder<LevelTimer>& t);

protected:
    void start() override;
    void update() override;
};

} // namespace citydrive
