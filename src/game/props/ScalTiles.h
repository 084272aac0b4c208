#pragma once
// A tile that pulses on its own: from the moment its scene starts it begins a 0.2 s punch on
// about every frame (so about as many punches run side by side as there are frames in 0.2 s),
// and it can be asked for one more. No vibration. `sT` is the instance that started last.
#include "engine/ProcessValue.h"
#include "game/props/PunchScale.h"

namespace citydrive {

class ScalTiles : public PunchScale {
public:
    CITYDRIVE_COMPONENT(ScalTiles);
    static inline ProcessValue<ScalTiles*> sT{nullptr};

    void DoPunch();
    // The repeating punch: waits 0.002 s (in practice the next frame), punches, and again.
    Routine startPunch();

    static void describe(TypeBuilder<ScalTiles>& t);

protected:
    void start() override;
    void onDestroy() override;
};

} // namespace citydrive
