#pragma once
// Command-line flags of the game.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace citydrive {

struct Options {
    bool help = false;
    bool version = false;
    bool dumpTypes = false;
    bool headless = false;
    bool fullscreen = false;
    std::optional<long> frames;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> screenshot;
    std::filesystem::path dataDir;
    std::string scene = "MainMenu";
    std::uint64_t seed = 1;
    int width = 1280;
    int height = 720;
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: bad flags (exit 2)
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();
// $XDG_DATA_HOME/citydrive, or ~/.local/share/citydrive.
std::filesystem::path defaultDataDir();

} // namespace citydrive
