#pragma once
// An object whose emission pulses red: every frame its own material's "_EmissionColor" is set
// to pure red (1, 0, 0, 1) times p', all four components, where p = PingPong(t, 0.5) over the
// game time t since the game started and p' is p taken from linear to gamma (sRGB) space.
// Black at 0 s, brightest at 0.5 s, black again at 1 s. An object without a renderer does
// nothing (said once).
#include "engine/Component.h"
#include "engine/render/MeshRenderer.h"

namespace citydrive {

class EmisiionFlash : public Component {
public:
    CITYDRIVE_COMPONENT(EmisiionFlash);

    // The sRGB transfer curve, for values 0..1.
    static float linearToGamma(float linear);

    static void describe(TypeBuilder<EmisiionFlash>& t);

protected:
    void start() override;
    void update() override;

private:
    Ref<MeshRenderer> renderer_;
};

} // namespace citydrive
