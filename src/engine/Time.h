#pragma once
// Game time. Frame time is the real frame time clamped to 1/3 s, times the time scale;
// physics runs at a fixed 0.02 s step of game time with an accumulator.
//
// Unscaled time is the clamped real frame time, whatever the time scale or a pause: what
// runs while the game stands still (a full-screen ad's own countdown) counts on it. Headless,
// the real frame time is the driver's fixed frame time, so unscaled time advances by exactly
// that every frame, as deterministically as game time.
//
// Game time can be paused as a phone pauses an app under a full-screen ad: while paused, a
// frame's game time step is 0 whatever the time scale, so routines, fixed steps (physics),
// clocks and animations stand still; unscaled time goes on. Pauses nest (each pauseGameTime
// is given back by one resumeGameTime) and leave the time scale alone, so a game that set its
// own scale finds it as it was.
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
    static void pauseGameTime();
    static void resumeGameTime(); // a resume without a pause does nothing
    static bool gameTimePaused();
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
