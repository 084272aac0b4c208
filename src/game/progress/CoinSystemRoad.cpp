#include "game/progress/CoinSystemRoad.h"

#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProcessValue.h"
#include "engine/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/SavedKeys.h"
#include "packages/vibration/Vibration.h"

namespace citydrive {
namespace {
// Count-ups running per label, by the label's id (emptied between tests).
std::map<std::uintptr_t, int>& counting() {
    static ProcessValue<std::map<std::uintptr_t, int>> m;
    return m.ref();
}

// Holds the shared label on for as long as it lives; the last one to go turns it off. It lives
// in the count-up routine, so a routine that is stopped (its coin switched off) lets go too.
class LabelHold {
public:
    explicit LabelHold(Text* label) : label_(label), id_(label ? label->instanceId() : 0) {
        if (!label) return;
        ++counting()[id_];
        label->gameObject().setActive(true);
    }
    ~LabelHold() {
        if (!id_) return;
        auto& m = counting();
        if (auto it = m.find(id_); it != m.end() && --it->second <= 0) {
            m.erase(it);
            if (Text* l = label_.get()) l->gameObject().setActive(false);
        }
    }
    LabelHold(const LabelHold&) = delete;
    LabelHold& operator=(const LabelHold&) = delete;

private:
    Ref<Text> label_;
    std::uintptr_t id_;
};
} // namespace

void CoinSystemRoad::describe(TypeBuilder<CoinSystemRoad>& t) {
    t.field("checkpointSound", &CoinSystemRoad::checkpointSound)
        .field("checkPointMoney", &CoinSystemRoad::checkPointMoney)
        .field("moneyPower", &CoinSystemRoad::moneyPower);
}

int CoinSystemRoad::countingOn(const Text& label) {
    const auto it = counting().find(label.instanceId());
    return it == counting().end() ? 0 : it->second;
}

void CoinSystemRoad::onTriggerEnter(Collider& other) {
    if (hidden_ || !other.compareTag("car")) return;
    // Hidden at once: the car's other colliders entering in the same step find it taken.
    hidden_ = true;
    if (auto* source = getComponent<AudioSource>(); source && checkpointSound) source->playOneShot(checkpointSound);
    const int value = moneyPower;
    if (value > 0) SavedProgress::addMoney(value);
    startRoutine(countUp(value));
    startRoutine(hideForAWhile());
}

Routine CoinSystemRoad::countUp(int value) {
    LabelHold hold(checkPointMoney.get());
    for (int i = 0; i <= value; ++i) {
        Log::info("This is CoinAnimation");
        if (Text* label = checkPointMoney.get()) label->text = std::to_string(i) + "+";
        co_await waitSeconds(kStepSeconds);
        Vibration::vibrate(kBuzzMilliseconds);
    }
}

Routine CoinSystemRoad::hideForAWhile() {
    setShown(false);
    co_await waitSeconds(kHiddenSeconds);
    setShown(true);
}

void CoinSystemRoad::setShown(bool shown) {
    hidden_ = !shown;
    for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>(true)) r->setEnabled(shown);
    if (auto* collider = getComponent<Collider>()) collider->setEnabled(shown);
}

void CoinSystemRoad::onEnable() {
    // Switched off while hidden, the routine that would bring it back was stopped: back now.
    if (hidden_) setShown(true);
}

} // namespace citydrive
