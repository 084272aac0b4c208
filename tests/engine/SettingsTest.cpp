// The settings file: defaults written on a first start, values read back, malformed and unknown
// entries named and defaulted but kept, an unreadable file left alone, overrides for one run,
// and a write interrupted by a crash leaving the old file.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/AtomicFile.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/settings/Settings.h"
#include "support/TestWorld.h"

using namespace citydrive;
using citydrive::test::TempDir;
using nlohmann::json;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Defined and declared the way the game's modules do theirs.
Setting<int> width{"test.width", 1280, "Window width in pixels", between(64, 8192)};
Setting<bool> fullscreen{"test.fullscreen", false, "Borderless fullscreen at start"};
Setting<float> volume{"test.volume", 1.0f, "Loudness of every sound", between(0.0f, 1.0f)};
Setting<std::string> quality{"test.quality", "High", "Graphics quality", oneOf({"Low", "Medium", "High"})};
Setting<std::string> address{"test.address", "", "Where the scores are read from", webAddressOrEmpty()};
Setting<KeyList> jumpKeys{"test.jump", {KeyCode::Space, KeyCode::JoystickButton0}, "Keys that jump"};
// Defined but never declared: not part of the settings.
Setting<int> undeclared{"test.undeclared", 7, "A setting no registration declares"};

// Registers the same static objects every time, so each fixture can call it before each test.
// Their values outlive a test and have to be cleared with reset.
void declareTestSettings() {
    SettingBase* const all[] = {&width, &fullscreen, &volume, &quality, &address, &jumpKeys};
    for (SettingBase* s : all) Settings::declare(*s);
}

// Reads raw bytes, so a comparison with earlier text is exact. A file that cannot be opened gives
// an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is there for whatever reads
// the file next.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Throws when the text is no valid JSON, so each use also checks that the file was written whole.
json readJson(const fs::path& p) { return json::parse(readFile(p)); }

// The settings and the log are shared by the whole process, so both are cleared before and after
// each test. The folder belongs to one test.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        declareTestSettings();
        Settings::reset();
        Log::clear();
    }
    void TearDown() override {
        Settings::reset();
        Log::clear();
    }
    fs::path file() const { return dir.path() / "settings.json"; }
    // Loads a file holding these entries.
    Settings::LoadResult loadWith(const json& entries) {
        // Goes through real text on disk, so the parser is tested along with the checks on each
        // value.
        writeFile(file(), entries.dump(2));
        return Settings::load(dir.path());
    }
    static std::size_t warningsNaming(const std::string& what) { return Log::count(what); }
    TempDir dir;
};

TEST_F(SettingsFile, FirstStartWritesEverySettingWithItsDefault) {
    // The two missing folders have to be created by load itself. A file that does not exist counts
    // as created and readable, not as a failed read.
    const auto r = Settings::load(dir.path() / "new" / "folder");
    EXPECT_TRUE(r.created);
    EXPECT_TRUE(r.readable);
    const json j = readJson(dir.path() / "new/folder/settings.json");
    EXPECT_EQ(j.at("test.width"), 1280);
    EXPECT_EQ(j.at("test.fullscreen"), false);
    EXPECT_EQ(j.at("test.volume"), 1.0);
    EXPECT_EQ(j.at("test.quality"), "High");
    EXPECT_EQ(j.at("test.jump"), json::parse(R"(["Space", "JoystickButton0"])"));
    // Goes through whatever is registered, so a setting the lines above do not list is checked
    // too.
    for (const SettingBase* s : Settings::all()) EXPECT_TRUE(j.contains(s->name())) << s->name();
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SettingsFile, SavedValuesAreReadBackAndAnEmptyFileCountsAsNone) {
    // Each value differs from its default, so an entry that was skipped would show. A braced pair
    // that starts with a string becomes an object member, while {"E"} becomes an array of one key
    // name.
    loadWith({{"test.width", 1920},
              {"test.fullscreen", true},
              {"test.volume", 0.25},
              {"test.quality", "Low"},
              {"test.address", "https://scores.example/top"},
              {"test.jump", {"E"}}});
    EXPECT_EQ(width.get(), 1920);
    EXPECT_TRUE(fullscreen.get());
    EXPECT_FLOAT_EQ(volume.get(), 0.25f);
    EXPECT_EQ(quality.get(), "Low");
    EXPECT_EQ(address.get(), "https://scores.example/top");
    EXPECT_EQ(jumpKeys.get(), KeyList{KeyCode::E});
    // The message after << is evaluated only when the check fails, and then there is a first line
    // to print.
    EXPECT_TRUE(Log::lines().empty()) << Log::lines().front();

    writeFile(file(), "  \n");
    // There is no reset in between: this load has to replace the 1920 of the load before with the
    // default, and write the defaults over the blank text.
    EXPECT_TRUE(Settings::load(dir.path()).created);
    EXPECT_EQ(width.get(), 1280);
    EXPECT_EQ(readJson(file()).at("test.width"), 1280);
}

struct BadEntry {
    const char* name;
    const char* entry; // JSON text of the value
    const char* says;  // what the log line says about it
};

TEST_F(SettingsFile, AMalformedEntryIsNamedInOneLineDefaultedAndKeptAsWritten) {
    // The rows also fix which check speaks first. 99999999999 does not fit an int, so the message
    // gives the limits of the type and not 64 to 8192. 1e300 parses as a double but is too large
    // for a float, so the float limit is named before the range 0.0 to 1.0. A null is a wrong
    // value, not a missing one, and one misspelled key rejects the whole list.
    const BadEntry cases[] = {
        {"test.width", R"("wide")", R"("test.width" must be a whole number, not "wide")"},
        {"test.width", "12.5", R"("test.width" must be a whole number, not 12.5)"},
        {"test.width", "10", R"("test.width" must be from 64 to 8192, not 10)"},
        {"test.width", "99999999999", R"("test.width" must be a whole number from -2147483648 to 2147483647)"},
        {"test.fullscreen", "1", R"("test.fullscreen" must be true or false, not 1)"},
        {"test.volume", "1e300", R"("test.volume" must be a number no larger than 3.4e38, not 1e+300)"},
        {"test.volume", "-0.5", R"("test.volume" must be from 0.0 to 1.0, not -0.5)"},
        {"test.volume", "null", R"("test.volume" must be a number, not null)"},
        {"test.quality", R"("Ultra")", R"("test.quality" must be "Low", "Medium" or "High", not "Ultra")"},
        {"test.address", R"x("javascript:alert(1)")x",
         R"("test.address" must be empty, or an http:// or https:// address)"},
        {"test.address", R"("https://a b")", R"(must be empty, or an http:// or https:// address, not "https://a b")"},
        {"test.jump", R"(["Space", "Spcae"])", R"x("test.jump" must be a list of key names ("Spcae" is no key))x"},
        {"test.jump", R"("Space")", R"("test.jump" must be a list of key names, not "Space")"},
    };
    for (const BadEntry& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.entry);
        // Without a fresh state, lines or values from the row before could satisfy the checks
        // below, or break the count of exactly one line.
        Settings::reset();
        Log::clear();
        const json entry = json::parse(c.entry);
        const auto r = loadWith({{c.name, entry}});
        EXPECT_EQ(r.rejectedEntries, 1);
        // Has to stop the test on failure, because the lines below index the first entry.
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_THAT(Log::lines()[0], HasSubstr(c.says));
        EXPECT_THAT(Log::lines()[0], HasSubstr(file().string()));
        EXPECT_THAT(Log::lines()[0], HasSubstr("using the default"));
        const SettingBase* s = Settings::find(c.name);
        // Compared as JSON through the base class, so one check serves settings of every type in
        // the table.
        EXPECT_EQ(s->effectiveJson(), s->defaultJson());
        // The rewrite that adds the missing settings keeps the player's entry as it was.
        const json after = readJson(file());
        // Compares parsed values, so 1e300 may come back spelled as 1e+300 and still match.
        EXPECT_EQ(after.at(c.name), entry);
        // Except in the row that writes it, this entry was not in the loaded file, so finding it
        // proves that the file really was rewritten.
        EXPECT_TRUE(after.contains("test.quality"));
    }
}

TEST_F(SettingsFile, AnUnknownEntryIsNamedAndKeptInTheFile) {
    // The misspelled name sits beside the right one, to show that it neither changes the width nor
    // causes a second line.
    loadWith({{"test.widht", 1920}, {"test.width", 1600}});
    EXPECT_EQ(width.get(), 1600);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_THAT(Log::lines()[0], HasSubstr("unknown setting \"test.widht\" is ignored"));
    // An empty string from set means the value was accepted. This set also rewrites the file,
    // which is where an entry unknown to the program could get lost.
    ASSERT_EQ(volume.set(0.5f), "");
    const json after = readJson(file());
    EXPECT_EQ(after.at("test.widht"), 1920);
    EXPECT_EQ(after.at("test.volume"), 0.5);
}

TEST_F(SettingsFile, AnUnreadableFileIsNamedOnceAndNeverOverwritten) {
    // Cut short, not an object, trailing text, a number beyond any the game can hold.
    const char* texts[] = {"{\"test.width\": 1920,", "[1, 2, 3]", "\"just text\"", "{\"test.width\": 1920} trailing",
                           "{\"test.volume\": 1e999}"};
    // 1e999 is beyond a double, whose largest value is about 1.8e308, so parsing fails and the
    // whole file is refused. 1e300 in the table of malformed entries still parses, and costs only
    // its own entry.
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Settings::reset();
        Log::clear();
        writeFile(file(), text);
        const auto r = Settings::load(dir.path());
        EXPECT_FALSE(r.readable);
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_THAT(Log::lines()[0], HasSubstr("could not be read"));
        EXPECT_THAT(Log::lines()[0], HasSubstr("leaves the file as it is"));
        EXPECT_EQ(width.get(), 1280);
        // Changing a setting this run stays in memory: the player's file is not replaced.
        EXPECT_EQ(width.set(800), "");
        EXPECT_EQ(width.get(), 800);
        // The set above returned an empty string, which says the value was accepted and not that
        // it was stored. Even an explicit save is refused after a failed read.
        EXPECT_FALSE(Settings::save());
        // Compared as bytes, since this text cannot be parsed.
        EXPECT_EQ(readFile(file()), text);
    }
}

TEST_F(SettingsFile, AFileThatCannotBeOpenedIsLeftAlone) {
    // A folder in place of the file cannot be read as a file under any user, while removed
    // permissions would not stop root.
    fs::create_directory(file());
    writeFile(file() / "notes.txt", "mine");
    const auto r = Settings::load(dir.path());
    EXPECT_FALSE(r.readable);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_THAT(Log::lines()[0], HasSubstr("cannot be opened"));
    EXPECT_FALSE(Settings::save());
    EXPECT_EQ(readFile(file() / "notes.txt"), "mine");
}

TEST_F(SettingsFile, SettingsMissingFromAnOlderFileAreAddedWithTheirDefaults) {
    // Neither set nor save is called here, so it is the load that adds the missing entries.
    loadWith({{"test.width", 1024}});
    const json after = readJson(file());
    EXPECT_EQ(after.at("test.width"), 1024);
    EXPECT_EQ(after.at("test.quality"), "High");
    EXPECT_EQ(after.at("test.jump"), json::parse(R"(["Space", "JoystickButton0"])"));
}

TEST_F(SettingsFile, SetWritesAtOnceAndRefusesWhatTheCheckRefuses) {
    // The load gives the settings a file to write to. Without it, set would change only the value
    // in memory, as the test of reset shows.
    Settings::load(dir.path());
    EXPECT_EQ(quality.set("Medium"), "");
    EXPECT_EQ(readJson(file()).at("test.quality"), "Medium");
    EXPECT_THAT(quality.set("Ultra"), HasSubstr("must be \"Low\", \"Medium\" or \"High\""));
    EXPECT_THAT(volume.set(2.0f), HasSubstr("must be from 0.0 to 1.0, not 2.0"));
    // A refused value leaves both the value in use and the file at the last accepted state.
    EXPECT_EQ(quality.get(), "Medium");
    EXPECT_EQ(readJson(file()).at("test.volume"), 1.0);
    // A float is written as its shortest text.
    EXPECT_EQ(volume.set(0.8f), "");
    // 0.8f widened to a double is about 0.800000011920929. The comma in the pattern shows that the
    // number ends right after 0.8.
    EXPECT_THAT(readFile(file()), HasSubstr("\"test.volume\": 0.8,"));
}

// The text is in plain form, not JSON: Low has no quotes and keys are separated by commas. Only
// the expected result is JSON.
struct OverrideCase {
    const char* name;
    const char* text;
    const char* effective; // JSON of the value in effect afterwards, or nullptr when refused
};

TEST_F(SettingsFile, OverridesHoldForTheRunAndAreNeverWritten) {
    // An empty text is no number but is a valid list without keys. A number has to use the whole
    // text, so 19x20 is refused instead of read as 19. Not a number needs care in a range check,
    // since it compares false with both bounds.
    const OverrideCase cases[] = {
        {"test.width", "1920", "1920"},
        {"test.width", "19x20", nullptr},
        {"test.width", "", nullptr},
        {"test.width", "63", nullptr},
        {"test.fullscreen", "on", "true"},
        {"test.fullscreen", "0", "false"},
        {"test.fullscreen", "maybe", nullptr},
        {"test.volume", "0.5", "0.5"},
        {"test.volume", "nan", nullptr},
        {"test.volume", "inf", nullptr},
        {"test.quality", "Low", "\"Low\""},
        {"test.jump", "E, JoystickButton3", R"(["E", "JoystickButton3"])"},
        {"test.jump", "", "[]"},
        {"test.jump", "E,Nope", nullptr},
        {"test.nothing", "1", nullptr},
    };
    Settings::load(dir.path());
    const std::string before = readFile(file());
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.text);
        // Loading again drops the override of the row before. After "0" for test.fullscreen, the
        // refused "maybe" must find the setting not overridden.
        Settings::load(dir.path());
        const std::string why = Settings::overrideForRun(c.name, c.text);
        if (!c.effective) {
            EXPECT_FALSE(why.empty());
            // The row for test.nothing has no setting to look at, so find returns null there.
            if (const SettingBase* s = Settings::find(c.name)) {
                EXPECT_FALSE(s->isOverridden());
            }
            continue;
        }
        EXPECT_EQ(why, "");
        const SettingBase* s = Settings::find(c.name);
        EXPECT_EQ(s->effectiveJson(), json::parse(c.effective));
        // The saved value is kept apart from the one in effect. Save writes the saved one, so the
        // file stays the same to the byte.
        EXPECT_EQ(s->savedJson(), s->defaultJson());
        EXPECT_TRUE(Settings::save());
        EXPECT_EQ(readFile(file()), before);
    }
    // A choice made in the game ends the override and is saved.
    ASSERT_EQ(Settings::overrideForRun("test.width", "1920"), "");
    EXPECT_EQ(width.set(1600), "");
    EXPECT_EQ(width.get(), 1600);
    EXPECT_EQ(readJson(file()).at("test.width"), 1600);
}

TEST_F(SettingsFile, TheEnvironmentOverridesTheFileAndABadValueIsNamed) {
    // The variable is derived from the name: a CITYDRIVE_ prefix, upper case, and an underscore
    // for the dot.
    EXPECT_EQ(width.environmentName(), "CITYDRIVE_TEST_WIDTH");
    writeFile(file(), R"({"test.width": 1024, "test.volume": 0.5})");
    ::setenv("CITYDRIVE_TEST_WIDTH", "800", 1);
    ::setenv("CITYDRIVE_TEST_VOLUME", "loud", 1);
    // The environment is read during the load, so both variables can be removed right after it,
    // before they reach another test. The override stays in effect.
    Settings::load(dir.path());
    ::unsetenv("CITYDRIVE_TEST_WIDTH");
    ::unsetenv("CITYDRIVE_TEST_VOLUME");
    EXPECT_EQ(width.get(), 800);
    // The bad variable falls back to the 0.5 in the file, not to the default of 1.0.
    EXPECT_FLOAT_EQ(volume.get(), 0.5f);
    ASSERT_EQ(Log::count("CITYDRIVE_TEST_VOLUME"), 1u);
    EXPECT_THAT(Log::lines().back(), HasSubstr("\"test.volume\" must be a number, not \"loud\""));
    // The load had settings to add to this file, and still wrote 1024 and not the 800 in effect.
    EXPECT_EQ(readJson(file()).at("test.width"), 1024);
}

TEST_F(SettingsFile, ResetForgetsTheFileTheValuesAndTheOverrides) {
    loadWith({{"test.width", 1024}});
    ASSERT_EQ(Settings::overrideForRun("test.volume", "0.1"), "");
    // Taken just before the reset, so the increase comes from the reset and not from the load or
    // the override.
    const auto generation = Settings::generation();
    Settings::reset();
    EXPECT_GT(Settings::generation(), generation);
    EXPECT_EQ(width.get(), 1280);
    EXPECT_FLOAT_EQ(volume.get(), 1.0f);
    EXPECT_TRUE(Settings::path().empty());
    // Nothing is written once the file is forgotten.
    EXPECT_EQ(width.set(700), "");
    EXPECT_EQ(readJson(file()).at("test.width"), 1024);
}

TEST_F(SettingsFile, TheDocumentationHasARowForEverySetting) {
    const std::string doc = Settings::documentation();
    // Fixes the column order: name, kind, default as JSON, allowed values, description. A setting
    // without a check shows "any".
    EXPECT_THAT(doc, HasSubstr("| `test.width` | whole number | `1280` | from 64 to 8192 | Window width in pixels |"));
    EXPECT_THAT(doc, HasSubstr("| `test.jump` | keys | `[\"Space\",\"JoystickButton0\"]` | any | Keys that jump |"));
    // The closing backtick keeps a name from matching a longer one that starts the same way.
    for (const SettingBase* s : Settings::all()) EXPECT_THAT(doc, HasSubstr("| `" + s->name() + "` |"));
}

TEST_F(SettingsFile, OnlyDeclaredSettingsArePartOfTheGameAndDeclaringAgainChangesNothing) {
    const std::size_t before = Settings::all().size();
    declareTestSettings();
    EXPECT_EQ(Settings::all().size(), before);
    // Compares addresses: find returns the declared object itself, not a copy.
    EXPECT_EQ(Settings::find("test.width"), &width);
    // A setting no registration declared is in no file, no override and no docs; it reads as
    // its default.
    EXPECT_EQ(Settings::find("test.undeclared"), nullptr);
    Settings::load(dir.path());
    EXPECT_FALSE(readJson(file()).contains("test.undeclared"));
    EXPECT_THAT(Settings::overrideForRun("test.undeclared", "8"), HasSubstr("no setting is named \"test.undeclared\""));
    EXPECT_THAT(Settings::documentation(), ::testing::Not(HasSubstr("test.undeclared")));
    EXPECT_EQ(undeclared.get(), 7);
}

// Declares the first width itself, so the clash does not depend on earlier tests. Declaring the
// same object twice is harmless; a different object under a used name is fatal. It is static
// because the registry hands out pointers to declared objects.
void declareASecondWidth() {
    declareTestSettings();
    static Setting<int> another{"test.width", 640, "A second width"};
    Settings::declare(another);
}

TEST(SettingsDeclaration, TwoSettingsOfOneNameStopTheGameNamingIt) {
    // In this style the child runs the test program again from its start, instead of carrying on
    // from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(declareASecondWidth(), "the setting \"test.width\" is declared twice");
}

// A write is a temporary file flushed to the disk and renamed over the old one.
class AtomicWrite : public ::testing::Test {
protected:
    // Only the crash test loads settings, so that test does its own reset.
    void SetUp() override { declareTestSettings(); }
    fs::path file() const { return dir.path() / "settings.json"; }
    // Lists leftover temporary files too. Sorted, because a directory is read in no fixed order.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir.path())) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
    TempDir dir;
};

TEST_F(AtomicWrite, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
    writeFile(file(), R"({"test.width": 1024})");
    // A child process dies once the new text is on the disk, before the rename.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The hook runs after the text is written and before the rename. _exit skips destructors,
        // so the child does not delete the folder the parent still uses. Status 3 proves the hook
        // was reached; 0 would mean the write went through.
        AtomicFile::write(file(), R"({"test.width": 2048})", [] { ::_exit(3); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    EXPECT_EQ(readFile(file()), R"({"test.width": 1024})");
    // The dead process's temporary file is there, and the next start clears it and reads the old file.
    ASSERT_EQ(names().size(), 2u);
    // Stands in for a new start of the game, with nothing remembered from before.
    Settings::reset();
    Settings::load(dir.path());
    EXPECT_EQ(width.get(), 1024);
    EXPECT_EQ(names(), std::vector<std::string>{"settings.json"});
    // This fixture has no cleanup of its own, and the settings would go on pointing into a folder
    // that is about to vanish.
    Settings::reset();
}

TEST_F(AtomicWrite, ARenamedWriteReplacesTheWholeFileAndKeepsItsPermissions) {
    // Far longer than the new text, so a write over the start of the old file would leave a tail
    // of x behind.
    writeFile(file(), std::string(10000, 'x'));
    // Narrower than what a new file usually gets, so permissions that were not carried over would
    // show.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(AtomicFile::write(file(), "short"), "");
    EXPECT_EQ(readFile(file()), "short");
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names(), std::vector<std::string>{"settings.json"});
}

TEST_F(AtomicWrite, AFileBehindALinkIsReplacedWhereTheLinkPoints) {
    fs::create_directory(dir.path() / "dotfiles");
    writeFile(dir.path() / "dotfiles/settings.json", "old");
    fs::create_symlink(dir.path() / "dotfiles/settings.json", file());
    EXPECT_EQ(AtomicFile::write(file(), "new"), "");
    // A rename onto the link's own path would turn it into a plain file and leave the old text in
    // dotfiles, so both ends are checked.
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(readFile(dir.path() / "dotfiles/settings.json"), "new");
}

TEST_F(AtomicWrite, AWriteThatCannotBeMadeSaysWhyAndLeavesNothing) {
    // Unlike Settings::load, the write does not create a missing folder.
    EXPECT_THAT(AtomicFile::write(dir.path() / "missing/settings.json", "x"), HasSubstr("cannot create"));
    EXPECT_TRUE(names().empty());
}

} // namespace
