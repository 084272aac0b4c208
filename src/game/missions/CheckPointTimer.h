#pragma once
// The checkpoint race clock: counts the elapsed time up from its first frame and shows it as
// minutes and seconds one second ahead; once the race is finished it records the run, once,
// in record form (minutes + seconds / 100) and keeps the lowest run in the saved best time.
#include "engine/Component.h"
#include "engine/ProcessValue.h"
#include "engine/ui/Text.h"

namespace citydrive {

class CheckPointTimer : public Component {
public:
    CITYDRIVE_COMPONENT(CheckPointTimer);
    // The clock that started last.
    static inline ProcessValue<Ref<CheckPointTimer>> checkPoint{};

    float timeRemaining = 0; // elapsed seconds: it counts up
    bool timerIsRunning = false;
    Ref<RichText> timeText;
    float minutes = 0;
    float seconds = 0;
    bool onetime = false;
    Ref<RichText> completeTimeText;
    Ref<RichText> bestTimeText;
    float besttime = 0;

    void DisplayTime(float timeToDisplay);

    static void describe(TypeBuilder<CheckPointTimer>& t);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void record();
};

} // namespace citydrive
