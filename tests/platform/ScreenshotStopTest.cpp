// A screenshot's run handles no window events, yet the system can still stop it: SIGTERM (a
// terminal's kill, a timeout, a session ending) ends a script that could otherwise run for ever,
// with no picture written and status 1. Skipped where no window can be opened (run under
// xvfb-run).
#include "platform/PlatformDriver.h"
#include "support/TestWorld.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace citydrive;
using namespace citydrive::test;

namespace {

class ScreenshotStop : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::string error;
        if (!PlatformSession::open(PlatformOptions{}, true, error)) GTEST_SKIP() << "no window: " << error;
        std::filesystem::remove(shot);
        options.width = 160;
        options.height = 100;
        options.screenshot = shot;
    }
    void TearDown() override {
        std::filesystem::remove(shot);
        WorldTest::TearDown();
    }
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "citydrive-screenshot-stop.png";
    PlatformOptions options;
    int frames = 0;
};

TEST_F(ScreenshotStop, SigtermEndsAScriptThatNeverEnds) {
    // A script that never ends by itself; the bound only keeps a broken stop from hanging the suite.
    options.beforeFrame = [&] {
        if (++frames == 3) std::raise(SIGTERM);
        return frames < 600;
    };
    EXPECT_EQ(renderScreenshot(options), 1);
    EXPECT_LE(frames, 4);
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST_F(ScreenshotStop, AScriptThatEndsStillGetsItsPicture) {
    options.beforeFrame = [&] { return ++frames <= 5; };
    EXPECT_EQ(renderScreenshot(options), 0);
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

} // namespace
