#pragma once
// A light whose intensity runs up and down a triangle wave between minIntensity and
// maxIntensity, with a glow object whose tint alpha follows it: smoothly every frame
// (useSmooth) or in steps every `time` seconds. The mode is chosen when the scene starts.
//
//   wave  v = PingPong(t * speed, maxIntensity - minIntensity) + minIntensity, t the game time
//         since the game started, speed smoothTime (smooth) or time (stepped)
//   glow  m_percent = |v| / (maxIntensity - minIntensity); below 0 the glow keeps its tint,
//         otherwise its "_TintColor" alpha is minTint + m_percent * (maxTint - minTint)
// The light itself is drawn with no light while v is below 0 (Light::drawnIntensity).
//
// Without a light nothing happens in either mode. A wave of no height (equal minimum and
// maximum) holds the light at minIntensity with the glow at minTint, and a stepped light with
// an interval of 0 or less never steps: both stay steady rather than reach a division by zero.
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace citydrive {

class LightFlashing : public Component {
public:
    CITYDRIVE_COMPONENT(LightFlashing);
    float time = 10;
    float minIntensity = -5;
    float maxIntensity = 5;
    float minTint = 0.1f;
    float maxTint = 1;
    bool useSmooth = false;
    float smoothTime = 5;
    float m_lightAmount = 0;
    float m_percent = 0;
    Ref<GameObject> glowGO;
    Color color{1, 1, 1, 1};

    // L - |r - L| with r = x wrapped into 0..2L: rises 0 -> L and falls back with period 2L
    // (0 for a length of 0 or less).
    static float PingPong(float x, float length);

    // The two updates (the frame and the step routine call them; public for the scenes' use).
    void SmoothUpdate();
    void SteppedUpdate();
    // The glow for an intensity v (the updates call it after setting the light).
    void GlowUpdate(float v);

    static void describe(TypeBuilder<LightFlashing>& t);

protected:
    void start() override;
    void update() override;

private:
    void setIntensity(float v);
    Routine stepEvery(float seconds);

    Ref<Light> light_;
    Ref<MeshRenderer> glowRenderer_;
};

} // namespace citydrive
