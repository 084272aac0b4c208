// `citydrive --demo`: story mission 1 played by the autopilot from the main menu, narrated,
// ending with one closing line and exit 0; its progress goes to the data dir it is given, or to
// a throw-away one, never into the player's.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "support/Process.h"

using namespace citydrive::test;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Every file under a folder with its bytes, to tell whether anything changed.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream f(e.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << f.rdbuf();
        files[fs::relative(e.path(), dir).string()] = bytes.str();
    }
    return files;
}

// Sets environment variables for the runs of one test and puts them back after.
class Environment {
public:
    void set(const char* name, const std::string& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Demo, NarratesStoryMissionOneAndEndsWithItsSummary) {
    TempDir data;
    const RunResult r = runGame({"--demo", "--data-dir", data.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_FALSE(lines.empty());
    // What a person follows, in the order it happens.
    const char* story[] = {
        "] Screen: the main menu",
        "] Screen: choosing a mode",
        "] Screen: the city",
        "] Window \"Phone\": INCOMING CALL",
        "] Window \"Level1Box\": MISSION 1",
        "] Window \"Countdown\"",
        "] Checkpoint 1/11, the mission clock at ",
        "] Bonus: +",
        "] Checkpoint 10/11, the mission clock at ",
        "] Checkpoint 11/11, the mission clock at ",
        "] Window \"LevelCompleteWindow\": Level 1 Complete · MONEY 500$",
        "] Reward: +500, money ",
        "] The story moves on to mission 2",
        // The ads' countdown runs out at 150 s of play and a video plays to its end: no lost
        // mission, and its pay is not counted as a bonus.
        "] Window \"AdsNotice\": Ads In 05",
        "] The ads' countdown is over: a video is due",
        "] A video watched to its end: +200",
    };
    std::size_t at = 0;
    for (const char* expected : story) {
        while (at < lines.size() && lines[at].find(expected) == std::string::npos) ++at;
        ASSERT_LT(at, lines.size()) << "missing, or out of order: " << expected << "\n" << r.out;
    }
    EXPECT_THAT(lines.back(), StartsWith("Demo done: Level 1 Complete at "));
    EXPECT_THAT(lines.back(), HasSubstr("11 checkpoints"));
    EXPECT_THAT(lines.back(), HasSubstr("a reward of 500"));
    // The narration is the output: the game's own chatter ("This is CoinAnimation") is not.
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("CoinAnimation")));
    // The data dir it was given holds the progress it made.
    TempDir scripts;
    std::ofstream(scripts.path() / "check.txt") << "frames 1\nexpect-pref WhichLevel 2\n";
    const RunResult check = runGame(
        {"--headless", "--data-dir", data.path().string(), "--script", (scripts.path() / "check.txt").string()});
    EXPECT_EQ(check.exitCode, 0) << check.err;
}

TEST(Demo, LeavesThePlayersDataDirUntouchedAndCleansUpAfterItself) {
    TempDir home, tmp;
    const fs::path player = home.path() / "data" / "citydrive";
    Environment env;
    env.set("HOME", home.path().string());
    env.set("XDG_DATA_HOME", (home.path() / "data").string());
    env.set("TMPDIR", tmp.path().string());
    // The player has played before: saved progress and settings of their own.
    const RunResult first = runGame({"--headless", "--frames", "2", "--set", "audio.volume=0.5"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(fs::exists(player / "prefs.sqlite"));
    ASSERT_TRUE(fs::exists(player / "settings.json"));
    const auto before = snapshot(player);

    const RunResult demo = runGame({"--demo"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err << demo.out;
    EXPECT_THAT(linesOf(demo.out).back(), StartsWith("Demo done: "));
    EXPECT_EQ(snapshot(player), before);
    EXPECT_TRUE(fs::is_empty(tmp.path())) << "the demo's own data dir is removed";
    EXPECT_THAT(demo.out, HasSubstr("a throw-away folder"));
    EXPECT_THAT(demo.err, ::testing::Not(HasSubstr("first start")));
}

// The demo's progress goes where --data-dir says; when it cannot be written there, the demo says
// so as any run does (the store here is a link outside the data dir, which is not followed).
TEST(Demo, ProgressItCouldNotWriteIsReportedWithStatusThree) {
    TempDir data, elsewhere;
    std::ofstream(elsewhere.path() / "victim") << "not the game's";
    fs::create_symlink(elsewhere.path() / "victim", data.path() / "prefs.sqlite");
    const RunResult r = runGame({"--demo", "--data-dir", data.path().string()});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_THAT(linesOf(r.out).back(), StartsWith("Demo done: "));
    EXPECT_THAT(r.err, HasSubstr("to the saved progress could not be written and"));
}

TEST(Demo, PlaysOnlyItsOwnSession) {
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--script", "mine.txt"},
                                                  std::vector<std::string>{"--frames", "10"},
                                                  std::vector<std::string>{"--scene", "Garage"}}) {
        std::vector<std::string> args = {"--demo"};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = runGame(args);
        EXPECT_EQ(r.exitCode, 2) << extra[0];
        EXPECT_THAT(r.err, HasSubstr("--demo plays its own session")) << extra[0];
    }
}

// Under a (virtual) display the demo also draws its finish. Nobody is there to close the city's
// timed video, which holds game time while it shows: the demo's script lets it play to its end,
// so the mission's wait goes on and the picture is written. Skipped without a display (CI runs
// it under xvfb-run).
TEST(Demo, DrawsItsFinishUnderADisplay) {
    Environment env;
    // The GL driver keeps allocations until exit, which the sanitizer build's leak check would
    // count against the game.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.set("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0");
    TempDir dir;
    const fs::path png = dir.path() / "finish.png";
    const RunResult r = runGame({"--demo", "--screenshot", png.string(), "--size", "320x240"});
    if (r.exitCode == 2 && r.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no display";
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_THAT(r.out, HasSubstr("A video watched to its end: +200"));
    EXPECT_THAT(linesOf(r.out).back(), StartsWith("Demo done: Level 1 Complete"));
    EXPECT_TRUE(fs::exists(png));
}

} // namespace
