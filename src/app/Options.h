#pragma once
// Command-line flags of the game: one table (Options.cpp), from which `--help` lists every flag
// with one line, and against which a test checks the manual page.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace citydrive {

struct Options {
    bool help = false;
    bool version = false;
    bool dumpTypes = false;
    bool headless = false;
    bool demo = false;
    bool dumpSettings = false;
    std::optional<long> frames;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> screenshot;
    std::filesystem::path dataDir;
    bool dataDirGiven = false;     // --data-dir was given (the demo uses a throw-away one otherwise)
    bool throwAwayDataDir = false; // the data dir goes at the end of the run: no first-start note
    std::string scene = "MainMenu";
    std::uint64_t seed = 1;
    // Settings held for this run by flags (--size, --fullscreen, --set), in the order given:
    // name and value as text. Checked when the settings are read at start.
    std::vector<std::pair<std::string, std::string>> settings;
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: bad flags (exit 2)
};

// One flag of the table.
struct FlagInfo {
    std::string_view name;  // "--size"
    char shortName = 0;     // 's', or 0
    std::string_view value; // what it takes ("WxH"), or "" for none
    std::string_view help;  // one line
};

ParseResult parseOptions(const std::vector<std::string>& args);
// Every flag, in the order --help lists them.
std::vector<FlagInfo> flagTable();
std::string usageText();
// $XDG_DATA_HOME/citydrive, or ~/.local/share/citydrive.
std::filesystem::path defaultDataDir();

} // namespace citydrive
