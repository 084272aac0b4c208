#include "game/missions/CheckPointTimer.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/missions/MissionObjects.h"
#include "game/missions/WaypointController.h"
#include "game/state/SavedKeys.h"

namespace citydrive {

namespace {
// Stored when no best time exists yet; every real run is lower.
constexpr float kNoBestTime = 9878;
} // namespace

void CheckPointTimer::describe(TypeBuilder<CheckPointTimer>& t) {
    using C = CheckPointTimer;
    t.field("timeRemaining", &C::timeRemaining)
        .field("timerIsRunning", &C::timerIsRunning)
        .field("timeText", &C::timeText)
        .field("minutes", &C::minutes)
        .field("seconds", &C::seconds)
        .field("onetime", &C::onetime)
        .field("completeTimeText", &C::completeTimeText)
        .field("bestTimeText", &C::bestTimeText)
        .field("besttime", &C::besttime)
        .op("DisplayTime", &C::DisplayTime);
}

void CheckPointTimer::awake() {
    // The finished flag outlives scenes; a clock waking with a new gameplay scene begins a new
    // race, which must not read as finished before its first frame.
    WaypointController::stopgametime = false;
}

void CheckPointTimer::start() {
    checkPoint = Ref<CheckPointTimer>(this);
    timerIsRunning = true;
}

void CheckPointTimer::update() {
    if (WaypointController::stopgametime && !onetime) record();
    if (timerIsRunning && !WaypointController::stopgametime) {
        timeRemaining += Time::deltaTime();
        DisplayTime(timeRemaining);
    }
}

void CheckPointTimer::record() {
    const auto show = [](const Ref<RichText>& label, float value) {
        if (auto* l = label.get()) l->text = missions::floatText(value);
    };
    if (Prefs::hasKey(keys::BestTime1)) {
        besttime = Prefs::getFloat(keys::BestTime1, 0);
        show(bestTimeText, Prefs::getFloat(keys::BestTime1, 0));
    } else {
        Prefs::setFloat(keys::BestTime1, kNoBestTime);
        besttime = Prefs::getFloat(keys::BestTime1, 0);
    }
    // Computed in double and rounded once, so that 1 min 36 s is exactly the float 1.36 and
    // prints as "1.36" (a float sum would round twice and could print 1.3600001).
    const float total = static_cast<float>(static_cast<double>(minutes) + static_cast<double>(seconds) / 100.0);
    Log::info("Total Time" + missions::floatText(total));
    show(completeTimeText, total);
    if (besttime > total) {
        Prefs::setFloat(keys::BestTime1, total);
        show(bestTimeText, Prefs::getFloat(keys::BestTime1, 0));
    }
    onetime = true;
}

void CheckPointTimer::DisplayTime(float timeToDisplay) {
    const missions::ClockReading r = missions::clockReading(timeToDisplay);
    minutes = static_cast<float>(r.minutes);
    seconds = static_cast<float>(r.seconds);
    if (auto* label = timeText.get()) label->text = missions::clockText(r);
}

} // namespace citydrive
