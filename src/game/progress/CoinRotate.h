#pragma once
// Spins a coin's model: 5 degrees about its own vertical axis every frame (a step per frame,
// so the spin follows the frame rate).
#include "engine/Component.h"

namespace citydrive {

class CoinRotate : public Component {
public:
    CITYDRIVE_COMPONENT(CoinRotate);
    static constexpr float kDegreesPerFrame = 5;

    static void describe(TypeBuilder<CoinRotate>&) {}

protected:
    void update() override;
};

} // namespace citydrive
