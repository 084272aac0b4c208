// The headless driver, the window and the screenshot end a scripted run by the same rule and
// report it with the same exit status. The window and the screenshot need a display (CI runs
// these under xvfb-run); without one only the headless runs are made.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

using ::testing::HasSubstr;

struct StopCase {
    const char* name;
    const char* script;
    const char* frames; // nullptr: no --frames
    int exitCode;
    const char* says; // on stderr
};

const StopCase kCases[] = {
    {"TheScriptsEndEndsTheRun", "frames 2\n", nullptr, 0, ""},
    {"FramesOutlastAFinishedScript", "frames 2\n", "6", 0, ""},
    {"TheLineAfterTheLastFrameIsStillChecked", "frames 3\nexpect-scene Garage\n", "3", 1, "s.txt:2: expect-scene"},
    {"ButNotAFrameEarlier", "frames 3\nexpect-scene Garage\n", "2", 0, ""},
    {"AFailureEndsTheRun", "frames 1\nexpect-scene Garage\nframes 100000\n", nullptr, 1, "the active scene is"},
    {"AQuitRunsWhatNeedsNoFrames", "press Escape\nexpect-quit\n", nullptr, 0, ""},
    {"AQuitFailsWhatNeedsFrames", "press Escape\nexpect-quit\nwait 1\n", nullptr, 1,
     "s.txt:3: wait: the game has quit"},
};

class DriversAgreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The GL driver keeps allocations until exit, which the sanitizer build's leak check
        // would count against the game; these runs are about how they end.
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    }
    RunResult play(const StopCase& c, const std::vector<std::string>& mode) {
        const auto script = dir.path() / "s.txt";
        std::ofstream(script) << c.script;
        TempDir data;
        std::vector<std::string> args = mode;
        args.push_back("--data-dir");
        args.push_back(data.path().string());
        args.push_back("--script");
        args.push_back(script.string());
        if (c.frames) {
            args.push_back("--frames");
            args.push_back(c.frames);
        }
        return runGame(args);
    }
    TempDir dir;
};

bool noDisplay(const RunResult& r) {
    return r.exitCode == 2 && r.err.find("cannot open a window") != std::string::npos;
}

TEST_F(DriversAgreeTest, HeadlessWindowedAndScreenshotRunsEndAlike) {
    const std::string png = (dir.path() / "shot.png").string();
    const std::vector<std::pair<const char*, std::vector<std::string>>> modes = {
        {"headless", {"--headless"}},
        {"window", {"--size", "320x240"}},
        {"screenshot", {"--screenshot", png, "--size", "320x240"}},
    };
    bool display = true;
    for (const auto& [modeName, mode] : modes) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(modeName) + ": " + c.name);
            const RunResult r = play(c, mode);
            if (noDisplay(r)) {
                display = false;
                break;
            }
            EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
            EXPECT_THAT(r.err, HasSubstr(c.says));
        }
    }
    if (!display) GTEST_SKIP() << "no display: only the headless runs were made";
}

} // namespace
} // namespace citydrive::test
