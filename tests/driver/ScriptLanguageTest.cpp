// The script language: every command is an entry of one table, checked when the script is read;
// the commands that say where things are and what the player hears and feels.
#include "driver/demo/Narrator.h"
#include "driver/script/Script.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"
#include "packages/vibration/Vibration.h"
#include "support/TestWorld.h"

#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

namespace citydrive::test {
namespace {

using ::testing::HasSubstr;

class ScriptLanguageTest : public WorldTest {
protected:
    // Runs a script up to its first wait; the status, and what it printed.
    struct Ran {
        ScriptRunner::Status status;
        std::string failure;
        std::string printed;
    };
    // Calls the runner once, so it suits commands that finish at once: a script with a wait comes
    // back as Running with the rest not run. The parse check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    static Ran runNow(const std::string& text) {
        auto parsed = parseScript(text, "t.txt");
        EXPECT_EQ(parsed.error, "");
        std::FILE* out = std::tmpfile();
        ScriptRunner runner(std::move(parsed.commands), "t.txt", out);
        // Braced initialisers are evaluated left to right, so the script has run by the time its
        // failure is read. The printed text is filled in below.
        Ran r{runner.beforeFrame(), runner.failure(), ""};
        // A stream opened for update needs repositioning between writing and reading.
        std::rewind(out);
        char buf[512];
        while (std::fgets(buf, sizeof buf, out)) r.printed += buf;
        // Closing a tmpfile also deletes it.
        std::fclose(out);
        return r;
    }
};

// A line to be refused and the start of the message expected after the file name and line number.
struct Malformed {
    const char* name;
    const char* line;
    const char* error;
};

TEST_F(ScriptLanguageTest, AMalformedLineIsRefusedWhenReadNamingTheLineAndWhatIsWrong) {
    const Malformed cases[] = {
        {"UnknownCommand", "jump high", "unknown command \"jump\""},
        {"TooFew", "expect-active /Canvas", "expect-active takes 2 argument(s): expect-active PATH true|false"},
        {"TooMany", "dump now", "dump takes 0 argument(s): dump"},
        {"TextNeedsAWord", "expect-log", "expect-log takes at least 1 argument(s): expect-log TEXT"},
        {"NotANumber", "wait soon", "wait takes seconds (a number >= 0), not \"soon\""},
        {"NegativeWait", "wait -1", "wait takes seconds (a number >= 0), not \"-1\""},
        {"InfiniteWait", "wait inf", "wait takes seconds (a number >= 0), not \"inf\""},
        {"HalfAFrame", "frames 1.5", "frames takes a whole number >= 0, not \"1.5\""},
        {"UnknownKey", "press Enterr", "unknown key \"Enterr\""},
        {"AxisTooFar", "axis Horizontal 2", "axis takes a value from -1 to 1, or off, not \"2\""},
        {"NotAChoice", "expect-active /Canvas maybe", "expect-active takes true or false, not \"maybe\""},
        {"NotAKind", "set-pref Mode bool 1", "set-pref takes int, float or string, not \"bool\""},
        {"IntTooBig", "set-pref Mode int 9999999999", "set-pref int takes a 32-bit whole number"},
        {"NotAFloat", "set-pref Speed float fast", "set-pref float takes a number"},
        {"SoundCount", "expect-sound click two", "expect-sound takes COUNT (a whole number >= 0), not \"two\""},
        {"NegativeSoundCount", "expect-sound click -1", "expect-sound takes COUNT (a whole number >= 0), not \"-1\""},
        {"VibrationArgs", "expect-vibration 1 2", "expect-vibration takes 0 to 1 argument(s)"},
        {"NearTooFew", "expect-near /Car 1 2", "expect-near takes 4 argument(s): expect-near PATH X Z RADIUS"},
        {"NegativeRadius", "expect-near /Car 1 2 -3", "expect-near takes RADIUS (a number >= 0), not \"-3\""},
        {"WhereWithoutPath", "where", "where takes 1 argument(s): where PATH"},
        {"TeleportWord", "teleport /Car 1 two 3", "teleport takes Y (a number), not \"two\""},
        {"AutopilotMode", "autopilot maybe", "autopilot takes on, off or to X Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad line stands third, after a good command and a comment, so the expected number 3
        // shows that comment lines are counted too.
        const auto parsed = parseScript(std::string("frames 1\n# a comment\n") + c.line + "\nframes 1\n", "bad.txt");
        EXPECT_THAT(parsed.error, HasSubstr(std::string("bad.txt:3: ") + c.error));
        // One bad line empties the whole result: the good lines around it are not handed over to
        // be run.
        EXPECT_TRUE(parsed.commands.empty());
    }
}

TEST_F(ScriptLanguageTest, EveryCommandIsInTheTableWithItsUsageAndInTheDocs) {
    std::ifstream doc(std::string(CITYDRIVE_SOURCE_DIR) + "/docs/scripting.md");
    std::stringstream text;
    text << doc.rdbuf();
    // A file that could not be opened reads as empty. Stopping here gives one failure instead of
    // one for every command.
    ASSERT_FALSE(text.str().empty());
    // The row looked for begins with the name in backquotes. A command without arguments must have
    // the closing quote right after its name, as in `dump`, and one with arguments a space, so a
    // longer name with the same beginning does not match.
    for (const ScriptCommandEntry* e : ScriptCommands::all()) {
        SCOPED_TRACE(e->name);
        EXPECT_FALSE(e->summary.empty());
        // rfind from position 0 equal to 0 means that the usage starts with the name.
        EXPECT_EQ(e->usage().rfind(e->name, 0), 0u);
        // The command table of docs/scripting.md has a row for it, starting with its usage.
        EXPECT_NE(text.str().find("| `" + e->name + (e->args.empty() ? "`" : " ")), std::string::npos)
            << "docs/scripting.md has no row for " << e->usage();
    }
    // The name is already taken, so adding a second entry has to throw.
    EXPECT_THROW(
        ScriptCommands::add(
            {"wait", {}, [](const ScriptLine&, ScriptContext&) { return ScriptStep::next(); }, "a second wait"}),
        std::logic_error);
}

TEST_F(ScriptLanguageTest, TheLastTextArgumentTakesTheRestOfTheLineAsWritten) {
    // The first line has two spaces before the text, two inside it and one at its end; the ones
    // inside survive. In the second, the quotes are removed and keep the # from starting a
    // comment.
    const auto parsed =
        parseScript("expect-text /Canvas/Label  two  words here \nexpect-log \"quoted # not a comment\"\n", "t.txt");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.commands.size(), 2u);
    // Arguments are numbered from 0 without the command's own name.
    EXPECT_EQ(parsed.commands[0].text(0), "/Canvas/Label");
    EXPECT_EQ(parsed.commands[0].text(1), "two  words here");
    EXPECT_EQ(parsed.commands[1].text(0), "quoted # not a comment");
}

TEST_F(ScriptLanguageTest, WherePrintsTheWorldPositionAndExpectNearChecksItOnTheGround) {
    // The yard's turn of 90 degrees carries the car's local +z onto +x, so its 5 m add to the
    // yard's 10 and give x = 15, z = 0.
    loadSceneText(R"({"objects": [{"name": "Yard", "position": [10, 0, 0], "rotation": [0, 90, 0],
        "children": [{"name": "Car", "position": [0, 1, 5]}]}]})");
    const Ran where = runNow("where /Yard/Car\n");
    EXPECT_EQ(where.status, ScriptRunner::Status::Done) << where.failure;
    EXPECT_EQ(where.printed, "/Yard/Car at 15.00 1.00 0.00\n"); // the child's place turned with its parent

    struct Near {
        const char* line;
        bool holds;
        const char* says;
    };
    // The point (18, 4) is 3 m and 4 m from the car's (15, 0), so 5 m away. Radii of 5.01 and 4.9
    // lie close on either side of it; counting the car's height of 1 would give 5.10 and fail the
    // first.
    const Near cases[] = {
        {"expect-near /Yard/Car 15 0 0.1", true, ""},
        {"expect-near /Yard/Car 18 4 5.01", true, ""}, // 5 m away on the ground; the height does not count
        {"expect-near /Yard/Car 18 4 4.9", false,
         "/Yard/Car is at 15.00 1.00 0.00, 5.00 m from (18, 4), more than 4.9"},
        {"expect-near /Nobody 0 0 1", false, "no object at /Nobody"},
        {"where /Nobody", false, "no object at /Nobody"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Ran r = runNow(std::string(c.line) + "\n");
        EXPECT_EQ(r.status, c.holds ? ScriptRunner::Status::Done : ScriptRunner::Status::Failed);
        // For the rows that hold, the expected text is empty, which matches any failure text; the
        // status is what checks them.
        EXPECT_THAT(r.failure, HasSubstr(c.says));
        // A command that fails while running names its file and line, as one refused on reading
        // does.
        if (!c.holds) {
            EXPECT_THAT(r.failure, HasSubstr("t.txt:1: "));
        }
    }
}

TEST_F(ScriptLanguageTest, ExpectSoundCountsTheClipsStartedSinceTheScriptBegan) {
    loadSceneText(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "click"}]},
                                  {"name": "Horn", "components": [{"type": "AudioSource", "clip": "coin"}]}]})");
    step(1);
    auto* speaker = at("/Speaker")->getComponent<AudioSource>();
    auto* horn = at("/Horn")->getComponent<AudioSource>();
    speaker->play(); // before the script: not counted
    auto parsed = parseScript(R"(frames 1
expect-sound click 0
frames 1
expect-sound click
expect-sound click 2
expect-sound coin 1
frames 1
expect-sound click 3
)",
                              "t.txt");
    ASSERT_EQ(parsed.error, "");
    ScriptRunner runner(std::move(parsed.commands), "t.txt", nullptr);
    // Runs as far as the first wait. The script has begun by now, with the earlier click behind
    // it.
    ASSERT_EQ(runner.beforeFrame(), ScriptRunner::Status::Running);
    step(1);
    ASSERT_EQ(runner.beforeFrame(), ScriptRunner::Status::Running) << runner.failure(); // none yet
    speaker->play();
    speaker->playOneShot(speaker->clip); // a one-shot is a start too
    horn->play();
    step(1);
    ASSERT_EQ(runner.beforeFrame(), ScriptRunner::Status::Running) << runner.failure();
    step(1);
    EXPECT_EQ(runner.beforeFrame(), ScriptRunner::Status::Failed);
    // The two clicks are the play and the one-shot. The list in brackets names each clip once,
    // however often it was started.
    EXPECT_EQ(runner.failure(), "t.txt:8: expect-sound: \"click\" was started 2 times since the script began, expected "
                                "3 times (sounds started: click, coin)");

    struct Heard {
        const char* line;
        const char* says;
    };
    // A new script begins now: nothing has been started since.
    for (const Heard& h :
         {Heard{"expect-sound click", "\"click\" was not started since the script began (no sound was started)"},
          Heard{"expect-sound click 1", "was not started since the script began, expected 1 time"}}) {
        // Each runNow makes its own runner, so the sounds played above do not count here.
        SCOPED_TRACE(h.line);
        const Ran r = runNow(std::string(h.line) + "\n");
        EXPECT_EQ(r.status, ScriptRunner::Status::Failed);
        EXPECT_THAT(r.failure, HasSubstr(h.says));
    }
    // A count of 0 asks for silence and holds when nothing was started.
    EXPECT_EQ(runNow("expect-sound click 0\n").status, ScriptRunner::Status::Done);
}

TEST_F(ScriptLanguageTest, ExpectVibrationCountsTheBuzzesSinceTheScriptBegan) {
    Vibration::vibrate(40); // before the script: not counted
    auto parsed = parseScript(
        "expect-vibration 0\nframes 1\nexpect-vibration\nexpect-vibration 2\nexpect-vibration 3\n", "t.txt");
    ASSERT_EQ(parsed.error, "");
    ScriptRunner runner(std::move(parsed.commands), "t.txt", nullptr);
    ASSERT_EQ(runner.beforeFrame(), ScriptRunner::Status::Running) << runner.failure();
    Vibration::vibrate(40);
    // A vibration of length 0 is counted as well, which makes the total 2.
    Vibration::vibrate(0);
    step(1);
    EXPECT_EQ(runner.beforeFrame(), ScriptRunner::Status::Failed);
    EXPECT_EQ(runner.failure(),
              "t.txt:5: expect-vibration: the device vibrated 2 times since the script began, expected 3 times");
    // The new runner counts from its own start, so the two buzzes above are not seen.
    const Ran none = runNow("expect-vibration\n");
    EXPECT_EQ(none.failure, "t.txt:1: expect-vibration: the device did not vibrate since the script began");
}

// Reads the whole stream from its beginning, whatever the current position. The caller keeps the
// stream and closes it.
std::string readBack(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) text += buf;
    return text;
}

TEST_F(ScriptLanguageTest, SayPrintsItsTextWithTheGameClockAmongTheNarratorsLines) {
    EXPECT_THAT(parseScript("say\n", "t.txt").error, HasSubstr("t.txt:1: say takes at least 1 argument(s): say TEXT"));
    loadSceneText(R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Phone", "active": false, "children": [{"name": "Title", "components": [
            {"type": "Text", "text": "INCOMING   CALL"}]}]}]}]})");
    // 61.5 s is shown as 01:01: the half second is dropped, not rounded up.
    stepSeconds(61.5);
    // No narrator: on the script's own output, the clock in minutes and seconds.
    const Ran alone = runNow("say The demo presses   Start\n");
    EXPECT_EQ(alone.status, ScriptRunner::Status::Done) << alone.failure;
    // The run of spaces inside the text is printed as written.
    EXPECT_EQ(alone.printed, "[01:01] The demo presses   Start\n");

    // With a narrator: among its lines, in the order things happen.
    std::FILE* told = std::tmpfile();
    Narrator::begin(told);
    // This step has the narrator tell the screen before the window opens, which fixes the order of
    // the first two lines.
    step(1);
    at("/Canvas/Phone")->setActive(true);
    step(1);
    // This say goes to the narrator's stream, so the runner's own output, checked next, stays
    // empty.
    const Ran among = runNow("say The demo answers the phone\n");
    EXPECT_EQ(among.printed, "");
    // The window's text has its run of spaces squeezed to one, unlike the text of a say.
    EXPECT_EQ(readBack(told), "[01:01] Screen: Fixture\n"
                              "[01:01] Window \"Phone\": INCOMING CALL\n"
                              "[01:01] The demo answers the phone\n");
    World::reset(); // the narrator goes before its output
    EXPECT_EQ(Narrator::current(), nullptr);
    std::fclose(told);
}

// "Time has run out!" is logged by a mission's clock and by the ads' countdown alike: only a lose
// window opening loses the mission; the money a finished video pays is neither bonus nor reward.
TEST_F(ScriptLanguageTest, TheNarratorTellsALostMissionFromTheAdsCountdownAndAVideosPay) {
    loadSceneText(R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Level3LoseWindow", "active": false}]}]})");
    std::FILE* told = std::tmpfile();
    Narrator& narrator = Narrator::begin(told);
    // Lets the screen be told first, so that what follows is news to the narrator.
    step(1);
    Log::info("Time has run out!");
    Log::warning("you got reward.");
    // The money goes up in the same frame as the reward message, and the two are told as one line.
    // The total of 200 in that line means the balance started at 0.
    Prefs::setInt(keys::ToatlMoney, Prefs::getInt(keys::ToatlMoney, 0) + 200);
    step(1);
    // With no lose window open, the message was the ads' countdown and must leave the tally alone.
    EXPECT_FALSE(narrator.tally().timeRanOut);
    EXPECT_EQ(narrator.tally().bonuses, 0);
    // The same message again, but this time the window opens before the next step, and the
    // narrator takes the two together.
    Log::info("Time has run out!");
    at("/Canvas/Level3LoseWindow")->setActive(true);
    step(1);
    EXPECT_TRUE(narrator.tally().timeRanOut);
    // The window is told before the lost mission, although the message was logged before the
    // window opened.
    EXPECT_EQ(readBack(told), "[00:00] Screen: Fixture\n"
                              "[00:00] The ads' countdown is over: a video is due\n"
                              "[00:00] A video watched to its end: +200, money 200\n"
                              "[00:00] Window \"Level3LoseWindow\"\n"
                              "[00:00] The time has run out: the mission is lost\n");
    // The world is reset before the stream is closed, as the narrator is still writing to it until
    // then.
    World::reset();
    std::fclose(told);
}

} // namespace
} // namespace citydrive::test
