#pragma once
// A tile that punches once on request (0.1 s) and buzzes the device for 30 ms: the on-foot
// controls punch it on every shot through `sT`, the instance whose scene started last (cleared
// when that instance goes, so that a shot never reaches a destroyed tile).
#include "engine/ProcessValue.h"
#include "game/props/PunchScale.h"

namespace citydrive {

class ScaleTiles : public PunchScale {
public:
    CITYDRIVE_COMPONENT(ScaleTiles);
    static inline ProcessValue<ScaleTiles*> sT{nullptr};

    void DoPunch();

    static void describe(TypeBuilder<ScaleTiles>& t);

protected:
    void start() override;
    void onDestroy() override;
};

} // namespace citydrive
