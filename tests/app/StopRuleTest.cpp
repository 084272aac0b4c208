// When a run ends: the one stop rule the headless and windowed drivers share, played here
// through the headless driver on the real main menu (the windowed driver is run against the
// same cases in tests/e2e/DriversAgreeTest.cpp).
#include <gtest/gtest.h>

#include <optional>

#include "app/HeadlessDriver.h"
#include "app/StopRule.h"
#include "driver/script/Script.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

class StopRuleTest : public WorldTest {};

struct RunCase {
    const char* name;
    const char* script; // nullptr: no script
    std::optional<long> frames;
    long framesRun;
    int exitStatus;
};

TEST_F(StopRuleTest, TheScriptAndTheFrameCountEndTheRunAsTheRuleSays) {
    const RunCase cases[] = {
        {"FramesAlone", nullptr, 3, 3, 0},
        {"TheScriptsEndEndsTheRun", "frames 2\n", std::nullopt, 2, 0},
        {"FramesOutlastAFinishedScript", "frames 2\n", 5, 5, 0},
        {"FramesCutAScriptShort", "frames 5\nexpect-scene Garage\n", 3, 3, 0},
        {"TheLineAfterTheLastFrameIsStillChecked", "frames 3\nexpect-scene Garage\n", 3, 3, 1},
        {"ButNotAFrameEarlier", "frames 3\nexpect-scene Garage\n", 2, 2, 0},
        {"AFailureEndsTheRunAtOnce", "expect-scene Garage\nframes 5\n", std::nullopt, 0, 1},
        {"AQuitRunsWhatNeedsNoFrames", "press Escape\nexpect-quit\n", std::nullopt, 1, 0},
        {"AQuitFailsWhatNeedsFrames", "press Escape\nexpect-quit\nwait 1\n", std::nullopt, 1, 1},
        {"AQuitEndsTheRunWithFramesLeft", "press Escape\n", 100, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::resetAll();
        loadScene("MainMenu");
        std::optional<ScriptRunner> runner;
        if (c.script) {
            auto parsed = parseScript(c.script, "s.txt");
            ASSERT_EQ(parsed.error, "");
            runner.emplace(std::move(parsed.commands), "s.txt", nullptr);
        }
        Options o;
        o.headless = true;
        o.frames = c.frames;
        const long before = Time::frameCount();
        EXPECT_EQ(runHeadless(o, runner ? &*runner : nullptr), c.exitStatus);
        EXPECT_EQ(Time::frameCount() - before, c.framesRun);
    }
}

TEST_F(StopRuleTest, AScreenshotWithoutScriptOrFrameCountRunsOneFrame) {
    loadScene("MainMenu");
    StopRule rule(nullptr, std::nullopt, true);
    long frames = 0;
    while (rule.beforeFrame()) {
        FrameLoop::runFrame(kFrame);
        ++frames;
        if (!rule.afterFrame()) break;
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(rule.exitStatus(0), 0);
    // Without the screenshot the same run goes on until the game quits.
    StopRule playing(nullptr, std::nullopt);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(playing.beforeFrame() && playing.afterFrame());
}

} // namespace
} // namespace citydrive::test
