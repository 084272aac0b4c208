#pragma once
// The best-jump window: each time it is shown it closes itself 2 seconds (of game time) later.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace citydrive {

class BestJumpWindow : public Component {
public:
    CITYDRIVE_COMPONENT(BestJumpWindow);
    static constexpr float kShownSeconds = 2;

    static void describe(TypeBuilder<BestJumpWindow>&) {}

protected:
    void onEnable() override;

private:
    Routine closeLater();
};

} // namespace citydrive
