// The game binary run with scripts: the menus end to end on the real scene files, exit codes,
// repeatable logs, and the one stop rule of the headless driver, the window and the screenshot
// (those two need a display: CI runs them under xvfb-run; without one only the headless runs
// are made).
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include "support/Process.h"

using namespace citydrive::test;
using ::testing::HasSubstr;

namespace {

// Googletest builds a new fixture object for each test, so every test starts with its own empty
// script folder and data folder. Within one test, repeated play() calls share the data folder, so
// progress saved by one run is there for the next.
class Scripted : public ::testing::Test {
protected:
    // Writes the text to a file and returns its path for --script. The unnamed stream is destroyed
    // at the end of its statement, so the file is complete before a game can open it. The name
    // matters: the game's messages begin with it, as in "s.txt:3:".
    std::string script(const std::string& name, const std::string& text) {
        const auto p = dir.path() / name;
        std::ofstream(p) << text;
        return p.string();
    }
    RunResult play(const std::string& scriptPath, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--data-dir", (data.path()).string(), "--script", scriptPath};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args);
    }
    TempDir dir, data;
};

const char* kStory = R"(# main menu -> mode selection -> story mode -> the city
frames 1
expect-scene MainMenu
expect-text /Canvas/MainPage/ProgressPanel/Progress 0/10
expect-text /Canvas/MainPage/DistancePanel/TotalKm 0.0 KM
click /Canvas/MainPage/StartButton
expect-scene ModeSelection
click /Canvas/FirstPanel/CityButton
expect-active /Canvas/ModePanel true
click /Canvas/ModePanel/StoryButton
expect-active /Canvas/LoadingScreen true
wait 2
expect-scene City
expect-pref Mode 1
)";

TEST_F(Scripted, StoryModeButtonLoadsTheCityAndStoresTheMode) {
    const auto r = play(script("story.txt", kStory));
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    // The choice is saved: a second run sees it.
    const auto again = play(script("check.txt", "frames 1\nexpect-pref Mode 1\n"));
    EXPECT_EQ(again.exitCode, 0) << again.err;
}

// The second run gets its own data folder because the first one saves the mode: both must start
// from an empty store for their logs to be comparable. The added dump puts the final screen into
// the compared output.
TEST_F(Scripted, SameScriptAndSeedPrintTheSameLog) {
    const auto s = script("story.txt", std::string(kStory) + "dump\n");
    const auto a = play(s, {"--seed", "7"});
    TempDir otherData;
    const auto b = runGame({"--headless", "--data-dir", otherData.path().string(), "--script", s, "--seed", "7"});
    EXPECT_EQ(a.exitCode, 0) << a.err;
    // Two empty outputs would compare equal, so this keeps the comparison below from passing on
    // nothing.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
}

// One script and how its run must end. Exit status 1 stands for a script that was accepted but
// failed while playing, 2 for one refused when it was parsed. The message need only be a part of
// stderr.
struct ExitCase {
    const char* name;
    const char* script;
    int exitCode;
    const char* message;
};

// Test listings show the case's name instead of its bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

// Scripted already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ScriptExit : public Scripted, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ScriptExit, ReportsTheLineAndTheExitStatus) {
    const auto& c = GetParam();
    const auto r = play(script("s.txt", c.script));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message));
}

// The number cases go past one limit each: 4294967297 is 2^32 + 1 and would become 1 if cut to 32
// bits, the 20-digit count does not fit 64 bits, 1e400 exceeds a double and 1e39 a float. Columns
// count from 1: "expect-text " takes 12 characters, so the open quote is at 13. The closing lambda
// turns each case's name into part of the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptExit,
    ::testing::Values(
        ExitCase{"FailedExpectation", "frames 1\n# a comment\nexpect-scene Garage\n", 1,
                 "s.txt:3: expect-scene: expected scene \"Garage\", the active scene is \"MainMenu\""},
        ExitCase{"MissingButton", "frames 1\nclick /Canvas/Nothing\n", 1, "s.txt:2: click: no object at /Canvas/Nothing"},
        ExitCase{"HiddenButton", "frames 1\nclick /Canvas/ExitWindow/Panel/YesButton\n", 1, "is hidden"},
        ExitCase{"NotAButton", "frames 1\nclick /Canvas/MainPage/Title\n", 1, "has no button"},
        ExitCase{"WrongText", "frames 1\nexpect-text /Canvas/MainPage/ProgressPanel/Progress 3/10\n", 1,
                 "shows \"0/10\""},
        ExitCase{"UnknownCommand", "frames 1\njump high\n", 2, "s.txt:2: unknown command \"jump\""},
        ExitCase{"UnknownKey", "press Enterr\n", 2, "s.txt:1: unknown key \"Enterr\""},
        ExitCase{"BadNumber", "wait soon\n", 2, "s.txt:1: wait takes seconds"},
        ExitCase{"MissingArgument", "expect-active /Canvas\n", 2, "s.txt:1: expect-active takes 2 argument(s)"},
        ExitCase{"QuitThenMoreFrames", "frames 1\npress Escape\nexpect-quit\nwait 1\n", 1, "the game has quit"},
        // Hostile scripts: each refused at its line before the game runs.
        ExitCase{"FramesBeyondAnInt", "frames 4294967297\n", 2, "s.txt:1: frames takes a whole number >= 0, not \"4294967297\""},
        ExitCase{"FramesBeyondALong", "frames 99999999999999999999\n", 2, "s.txt:1: frames takes a whole number"},
        ExitCase{"UnterminatedQuote", "frames 1\nexpect-text \"/Canvas/MainPage/Title CITY\n", 2,
                 "s.txt:2: the quote at column 13 is never closed"},
        ExitCase{"NumberBeyondDouble", "wait 1e400\n", 2, "s.txt:1: wait takes seconds"},
        ExitCase{"TeleportBeyondTheWorld", "teleport /PlayerCar 1e19 1 1e19\n", 2,
                 "s.txt:1: (1e+19, 1, 1e+19) is beyond the world's 1000000 m"},
        ExitCase{"TeleportBeyondFloatRange", "teleport /PlayerCar 1e39 1 0\n", 2, "(1e+39, 1, 0) is beyond the world"},
        ExitCase{"TeleportOutsideTheBounds", "teleport /PlayerCar 30000 1 0\n", 2, "is outside the world"},
        ExitCase{"AutopilotBeyondTheWorld", "autopilot to 2e19 0\n", 2, "s.txt:1: (2e+19, 0, 0) is beyond the world"},
        ExitCase{"AutopilotFarBeyondTheWorld", "autopilot to 1e30 1e30\n", 2, "(1e+30, 0, 1e+30) is beyond the world"}),
    [](const auto& info) { return std::string(info.param.name); });

// Scripts that are not lines of text: refused (exit status 2) with a message of bounded size.
TEST_F(Scripted, ADirectoryANulByteAndAHugeLineAreScriptErrorsWithBoundedMessages) {
    // The length is given because a plain C string would end at the NUL: 9 characters for the
    // first line, then "wa", the NUL and "it 1\n" make 9 + 2 + 1 + 5 = 17.
    const auto nul = play(script("n.txt", std::string("frames 1\nwa\0it 1\n", 17)));
    EXPECT_EQ(nul.exitCode, 2) << nul.err;
    EXPECT_THAT(nul.err, HasSubstr("n.txt:2: a NUL byte at column 3"));

    const auto folder = play(dir.path().string());
    EXPECT_EQ(folder.exitCode, 2) << folder.err;
    EXPECT_THAT(folder.err, HasSubstr("is a directory, not a file"));

    // The first two markers follow from 100000 - 80 = 99920: the message quotes 80 characters of
    // the word and counts the rest. The third script parses and fails only when played, and its
    // message is cut in another way.
    const std::pair<std::string, const char*> huge[] = {
        {"frames 1\n" + std::string(100000, 'A') + "\n", "(99920 more characters)"},           // unknown command
        {"press " + std::string(100000, 'B') + "\n", "(99920 more characters)"},                // unknown key
        {"frames 1\nexpect-scene " + std::string(100000, 'C') + "\n", "... (cut)"}};           // failed expectation
    for (const auto& [text, marker] : huge) {
        const auto r = play(script("big.txt", text));
        // Only a nonzero status is asked for, since the list mixes parse errors with a failed
        // expectation, which end with different statuses.
        EXPECT_NE(r.exitCode, 0);
        EXPECT_LT(r.err.size(), 2000u) << "the message quotes at most a bounded part of the line";
        EXPECT_THAT(r.err, HasSubstr(marker));
    }
}

TEST_F(Scripted, BackKeyOnTheMainMenuQuits) {
    const auto r = play(script("q.txt", "frames 1\npress Escape\nexpect-quit\n"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Application quit"));
}

// A change the game could never write is not lost in silence: stderr says so and the exit
// status is 3. Here the store is a link to a file outside the data dir, which is not followed.
TEST_F(Scripted, ProgressThatCannotBeWrittenIsReportedAtExitWithStatusThree) {
    TempDir elsewhere;
    { std::ofstream(elsewhere.path() / "victim") << "not the game's"; }
    // The link has to be in place before the run, so that the game finds it where its store file
    // belongs.
    std::filesystem::create_symlink(elsewhere.path() / "victim", data.path() / "prefs.sqlite");
    const auto r = play(script("p.txt", "frames 1\nset-pref ToatlMoney int 5\nframes 2\n"));
    // The script itself succeeds here; the status comes from the lost change alone.
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_THAT(r.err, HasSubstr("1 change to the saved progress could not be written and is lost"));
    EXPECT_THAT(r.out, HasSubstr("outside the data dir; not followed"));
    // Reading the target back proves that nothing was written through the link.
    std::ifstream in(elsewhere.path() / "victim");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not the game's");
}

// Bad usage, whether an unknown flag, a frame count that is no number or a scene that does not
// exist, ends with status 2, the same as a refused script.
TEST_F(Scripted, FlagsAndHelp) {
    EXPECT_EQ(runGame({"--help"}).exitCode, 0);
    const auto v = runGame({"--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_THAT(v.out, HasSubstr("citydrive "));
    EXPECT_EQ(runGame({"--frobnicate"}).exitCode, 2);
    EXPECT_EQ(runGame({"--headless", "--frames", "x"}).exitCode, 2);
    const auto noScene =
        runGame({"--headless", "--data-dir", data.path().string(), "--scene", "Nowhere", "--frames", "1"});
    EXPECT_EQ(noScene.exitCode, 2);
    EXPECT_THAT(noScene.err, HasSubstr("Nowhere"));
    // With no script, --frames alone ends the run, and reaching that count is a success.
    const auto frames = runGame({"--headless", "--data-dir", data.path().string(), "--frames", "3"});
    EXPECT_EQ(frames.exitCode, 0) << frames.err;
}

// A script with an optional frame limit, and the ending that every way of running the game must
// give it.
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
        // Options already set are kept and the new one is joined with a colon: "a=1" becomes
        // "a=1:detect_leaks=0", an unset variable just "detect_leaks=0". The change is made to
        // this process's environment, which the games it starts inherit.
        setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    }
    // Each call uses a fresh data folder, so no case sees progress saved by another. The script
    // file is rewritten under the same name each time, which the expected "s.txt:" messages rely
    // on.
    RunResult play(const StopCase& c, const std::vector<std::string>& mode) {
        const auto script = dir.path() / "s.txt";
        std::ofstream(script) << c.script;
        TempDir data;
        std::vector<std::string> args = mode;
        args.push_back("--data-dir");
        args.push_back(data.path().string());
        args.push_back("--script");
        args.push_back(script.string());
        // A null pointer must not reach push_back, which would build a std::string from it.
        if (c.frames) {
            args.push_back("--frames");
            args.push_back(c.frames);
        }
        return runGame(args);
    }
    TempDir dir;
};

// Both conditions are needed: status 2 alone also reports refused scripts and bad flags, and those
// must fail the test rather than count as a missing display.
bool noDisplay(const RunResult& r) {
    return r.exitCode == 2 && r.err.find("cannot open a window") != std::string::npos;
}

TEST_F(DriversAgreeTest, HeadlessWindowedAndScreenshotRunsEndAlike) {
    const std::string png = (dir.path() / "shot.png").string();
    // Headless comes first, so its cases are checked whether or not a window can be opened later.
    const std::vector<std::pair<const char*, std::vector<std::string>>> modes = {
        {"headless", {"--headless"}},
        {"window", {"--size", "320x240"}},
        {"screenshot", {"--screenshot", png, "--size", "320x240"}},
    };
    bool display = true;
    for (const auto& [modeName, mode] : modes) {
        for (const auto& c : kCases) {
            // Failures inside the loops all point to the same lines; the trace adds which mode and
            // case was running.
            SCOPED_TRACE(std::string(modeName) + ": " + c.name);
            const RunResult r = play(c, mode);
            if (noDisplay(r)) {
                display = false;
                // Leaves only the loop over the cases: the remaining cases of this mode would meet
                // the same lack of a display, while the next mode is still tried.
                break;
            }
            EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
            EXPECT_THAT(r.err, HasSubstr(c.says));
        }
    }
    // GTEST_SKIP returns from the test at once, so it waits until all modes have been tried. An
    // expectation that failed earlier still makes the test fail rather than show as skipped.
    if (!display) GTEST_SKIP() << "no display: only the headless runs were made";
}

} // namespace
