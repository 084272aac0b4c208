#pragma once
// Game time. Frame time is the real frame time clamped to 1/3 s, times the time scale;
// physics runs at a fixed 0.02 s step of game time with an accumulator.
namespace citydrive {

class Time {
public:
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    static constexpr float kFixedStep = 0.02f;

    static float deltaTime();          // this frame's game time step (fixedStep() inside fixed steps)
    static float unscaledDeltaTime();  // clamped real frame time
    static float fixedDeltaTime() { return kFixedStep; }
    static double time();              // game time since the engine started (fixed-step time inside fixed steps)
    static double unscaledTime();
    static double timeSinceLevelLoad();
    static float timeScale();
    static void setTimeScale(float scale);
    static long frameCount();
    static bool inFixedStep();

    // Engine internals: advance the clock by one frame / one fixed step.
    static void beginFrame(float realSeconds);
    static void beginFixedStep();
    static void endFixedStep();
    static void markLevelLoaded();
    static void reset();
};

} // namespace citydrive
