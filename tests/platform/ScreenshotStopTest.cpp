// A screenshot's run handles no window events, yet the system can still stop it: SIGTERM (a
// terminal's kill, a timeout, a session ending) ends a script that could otherwise run for ever,
// with no picture written and status 1. Skipped where no window can be opened (run under
// xvfb-run).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/PlatformDriver.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class ScreenshotStop : public WorldTest {};

TEST_F(ScreenshotStop, SigtermEndsAScriptThatNeverEnds) {
    {
        std::string error;
        if (!PlatformSession::open(PlatformOptions{}, true, error)) GTEST_SKIP() << "no window: " << error;
    }
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "citydrive-stopped-shot.png";
    std::filesystem::remove(shot);
    PlatformOptions o;
    o.width = 160;
    o.height = 100;
    o.screenshot = shot;
    int frames = 0;
    // A script that never ends by itself; the bound only keeps a broken stop from hanging the suite.
    o.beforeFrame = [&] {
        if (++frames == 3) std::raise(SIGTERM);
        return frames < 600;
    };
    EXPECT_EQ(renderScreenshot(o), 1);
    EXPECT_LE(frames, 4);
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST_F(ScreenshotStop, AScriptThatEndsStillGetsItsPicture) {
    {
        std::string error;
        if (!PlatformSession::open(PlatformOptions{}, true, error)) GTEST_SKIP() << "no window: " << error;
    }
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "citydrive-finished-shot.png";
    std::filesystem::remove(shot);
    PlatformOptions o;
    o.width = 160;
    o.height = 100;
    o.screenshot = shot;
    int frames = 0;
    o.beforeFrame = [&] { return ++frames <= 5; };
    EXPECT_EQ(renderScreenshot(o), 0);
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
}

} // namespace
