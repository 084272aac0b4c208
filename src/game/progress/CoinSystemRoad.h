#pragma once
// A coin on the road. A collider of an object tagged "car" entering the coin's trigger collects
// it: the coin's audio source plays `checkpointSound`, the coin's value `moneyPower` is paid into
// the saved money at once, the value counts up on the shared label `checkPointMoney` (0+, 1+, ...
// each for 0.02 s, with a 30 ms buzz after each), and the coin hides (its renderers and its
// collider off) for 10 seconds before it can be collected again.
//
// Paid once per pass: a car whose several colliders enter together collects the coin once. A
// negative value pays nothing. A coin hidden when its object is switched off (the routine that
// would bring it back stops with the object) comes back when its object is shown again. The
// label stays on while any coin's count-up on it still runs.
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Text.h"

namespace citydrive {

class CoinSystemRoad : public Component {
public:
    CITYDRIVE_COMPONENT(CoinSystemRoad);
    AudioClipPtr checkpointSound;
    Ref<Text> checkPointMoney;
    int moneyPower = 0;

    static constexpr float kStepSeconds = 0.02f;
    static constexpr float kHiddenSeconds = 10;
    static constexpr int kBuzzMilliseconds = 30;

    bool hidden() const { return hidden_; }
    // Count-ups running on `label` (any coin's).
    static int countingOn(const Text& label);

    void onTriggerEnter(Collider& other) override;

    static void describe(TypeBuilder<CoinSystemRoad>& t);

protected:
    void onEnable() override;

private:
    Routine countUp(int value);
    Routine hideForAWhile();
    void setShown(bool shown);

    bool hidden_ = false;
};

} // namespace citydrive
