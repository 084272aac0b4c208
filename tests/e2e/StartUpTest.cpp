// The game's start as a player meets it: --help lists every flag on one line and the manual page
// describes each (tests/app/OptionsTest.cpp parses the flags themselves); docs/settings.md
// lists the settings the game declares; a first start says where progress and settings live;
// an unreadable settings file or a damaged store is one line and the game starts; a key
// rebound in the settings file or for one run is the key the game reads.
#include <gmock/gmock.h>

#include <fstream>
#include <set>
#include <sstream>

#include "support/Process.h"

using namespace citydrive::test;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Each test runs the game through runGame and judges it by its exit code, its out and err texts
// and the files it leaves in the data folder. The first two tests compare what the game prints
// about itself with the manual page and settings document, found two levels above the fixtures
// folder. The others plant or inspect files in a data folder that is new for every test. Those
// about rebound keys go through play, which hands the game a script whose expectations count as
// met when the exit code is 0.
const fs::path kSource = fs::path(CITYDRIVE_TEST_FIXTURES) / ".." / "..";

// Binary mode keeps the bytes as they are, so callers can compare whole files exactly. A file that
// can't be opened yields an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A line counts once however often it holds the text, so the size of the result is a number of
// lines, not of matches.
std::vector<std::string> linesWith(const std::string& text, const std::string& what) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(what) != std::string::npos) out.push_back(line);
    return out;
}

class StartUp : public ::testing::Test {
protected:
    RunResult play(const std::string& script, std::vector<std::string> extra = {}) {
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the script is complete on disk before the game starts.
        std::ofstream(scripts.path() / "s.txt") << script;
        std::vector<std::string> args = {"--headless", "--data-dir", data.path().string(), "--script",
                                         (scripts.path() / "s.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args);
    }
    fs::path settingsFile() const { return data.path() / "settings.json"; }
    TempDir data, scripts;
};

TEST_F(StartUp, HelpListsEveryFlagOnOneLineAndTheManualPageDescribesEach) {
    const RunResult help = runGame({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::string manual = readFile(kSource / "dist/citydrive.6");
    ASSERT_FALSE(manual.empty());
    std::istringstream lines(help.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Usage: citydrive [options]");
    // "  -s, --size WxH           help" or "      --demo              help"
    const auto roff = [](const std::string& flag) { // roff writes a dash as \-
        // For example, --data-dir becomes \-\-data\-dir, which is the spelling searched for in the
        // manual.
        std::string out;
        for (char c : flag) out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };
    std::set<std::string> flags;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        // Columns 0 to 29 hold the flag and the help starts at column 30, so a usable line has at
        // least 31 characters. A blank line or a short continuation line fails here.
        ASSERT_GT(line.size(), 30u) << "not one flag with its help on one line";
        const std::string left = line.substr(0, 30), help = line.substr(30);
        std::istringstream words(left);
        std::string first, flag;
        words >> first;
        // "-s," has three characters with a comma last, so the long flag is the next word.
        // "--demo" fails the size test and is itself the long flag.
        const bool hasShort = first.size() == 3 && first[0] == '-' && first[1] != '-' && first[2] == ',';
        if (hasShort) words >> flag;
        else flag = first;
        ASSERT_EQ(flag.rfind("--", 0), 0u) << "no long flag";
        EXPECT_FALSE(help.empty() || help[0] == ' ') << "the help does not start at its column";
        EXPECT_TRUE(flags.insert(flag).second) << flag << " twice";
        EXPECT_THAT(manual, HasSubstr(roff(flag))) << "the manual page does not describe " << flag;
        // For -s and --size the manual must hold .BR \-s ", " \-\-size, so both spellings have to
        // stand together in one entry.
        if (hasShort) {
            EXPECT_THAT(manual, HasSubstr(".BR \\-" + std::string(1, first[1]) + " \", \" " + roff(flag)));
        }
    }
    // The loop above accepts whatever flags it finds, so only this list notices one that has
    // vanished from the help.
    for (const char* expected :
         {"--help", "--version", "--headless", "--demo", "--script", "--frames", "--screenshot", "--size",
          "--fullscreen", "--set", "--dump-settings", "--dump-types", "--scene", "--data-dir", "--seed"})
        EXPECT_TRUE(flags.count(expected)) << expected;
}

TEST_F(StartUp, TheSettingsDocumentListsEverySettingTheGameDeclares) {
    const RunResult dump = runGame({"--dump-settings"});
    ASSERT_EQ(dump.exitCode, 0);
    const std::string doc = readFile(kSource / "docs/settings.md");
    const std::string begin = "<!-- settings:begin -->\n", end = "<!-- settings:end -->";
    const auto from = doc.find(begin), to = doc.find(end);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << "docs/settings.md lost its markers";
    // The begin marker includes its line break and is 24 characters long. With from at 100 and to
    // at 500, the slice starts at 124 and takes 376 characters, ending just before the end marker.
    EXPECT_EQ(doc.substr(from + begin.size(), to - from - begin.size()), dump.out)
        << "docs/settings.md differs from the settings the game declares: run python3 tools/docs/settings_doc.py";
    // The comparison above would still pass if a setting were gone from both sides; these names
    // pin some that must exist.
    for (const char* name : {"window.width", "window.height", "window.fullscreen", "audio.volume", "graphics.quality",
                             "leaderboard.url", "input.key.Escape", "input.button.Jump", "input.axis.Vertical.positive",
                             "input.gamepad.A", "input.gamepad.LeftStickX"})
        EXPECT_THAT(dump.out, HasSubstr("| `" + std::string(name) + "` |"));
}

TEST_F(StartUp, AFirstStartSaysWhereProgressAndSettingsLiveAndOnlyThen) {
    // The folder does not exist yet, so the game has to create it and can find nothing from an
    // earlier start.
    const fs::path dir = data.path() / "new";
    const RunResult first = runGame({"--headless", "--frames", "2", "--data-dir", dir.string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "citydrive: first start: saved progress and settings live in " + dir.string() +
                             " (prefs.sqlite, settings.json)\n");
    EXPECT_TRUE(fs::exists(dir / "settings.json"));
    const RunResult second = runGame({"--headless", "--frames", "2", "--data-dir", dir.string()});
    EXPECT_EQ(second.err, "");
}

TEST_F(StartUp, AnUnreadableSettingsFileIsOneLineAndTheGameStartsWithoutTouchingIt) {
    // The object breaks off after a comma, so it is not valid JSON.
    std::ofstream(settingsFile()) << "{\"window.width\": 1920,";
    const RunResult r = runGame({"--headless", "--frames", "2", "--data-dir", data.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto said = linesWith(r.out + r.err, "settings.json");
    // The first start message also names settings.json, so a count of one means that it was not
    // printed here either.
    ASSERT_EQ(said.size(), 1u) << r.out << r.err;
    EXPECT_THAT(said[0], HasSubstr("could not be read"));
    EXPECT_EQ(readFile(settingsFile()), "{\"window.width\": 1920,");
}

TEST_F(StartUp, ADamagedStoreIsOneLineAndTheGameStarts) {
    // A block of x lacks the header that every SQLite database file begins with, so it can't be
    // opened as one.
    std::ofstream(data.path() / "prefs.sqlite") << std::string(4096, 'x');
    const RunResult r = runGame({"--headless", "--frames", "2", "--data-dir", data.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto said = linesWith(r.out + r.err, "prefs.sqlite");
    ASSERT_EQ(said.size(), 2u) << r.out << r.err; // the store set aside, and the first start
    EXPECT_THAT(r.out, HasSubstr("moved aside"));
}

// Escape has to do nothing for two frames before Backspace quits, which shows that a rebinding
// replaces the default key and does not add to it.
const char* kBackKey = R"(frames 1
press Escape
frames 2
expect-no-log Application quit
press Backspace
expect-quit
)";

TEST_F(StartUp, AKeyReboundInTheSettingsFileIsTheKeyTheGameReads) {
    std::ofstream(settingsFile()) << R"({"input.key.Escape": ["Backspace"]})";
    const RunResult r = play(kBackKey);
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    // The player's entry stays; the other settings were added beside it.
    const std::string after = readFile(settingsFile());
    EXPECT_THAT(after, HasSubstr(R"("input.key.Escape": ["Backspace"])"));
    EXPECT_THAT(after, HasSubstr(R"("window.width": 1280)"));
}

TEST_F(StartUp, AFlagHoldsASettingForOneRunWithoutWritingIt) {
    // A plain run first lets the game write its settings file, so the comparison below is against
    // a file that already exists.
    ASSERT_EQ(runGame({"--headless", "--frames", "1", "--data-dir", data.path().string()}).exitCode, 0);
    const std::string before = readFile(settingsFile());
    const RunResult r = play(kBackKey, {"--set", "input.key.Escape=Backspace"});
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(readFile(settingsFile()), before);
    // A bad value for a flag stops the game before it starts, naming the setting.
    const RunResult bad = runGame(
        {"--headless", "--frames", "1", "--data-dir", data.path().string(), "--set", "input.key.Escape=Backspcae"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_THAT(bad.err, HasSubstr("\"input.key.Escape\" must be a list of key names (\"Backspcae\" is no key)"));
}

} // namespace
