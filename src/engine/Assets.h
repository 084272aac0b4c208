#pragma once
// Where the game's data lives: scenes, templates, sounds (under one assets folder).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace citydrive {

class Assets {
public:
    // The assets folder, set by the driver or else found at first use: the CITYDRIVE_ASSETS
    // environment variable when set; for a game run from its build tree, the source tree's
    // assets folder; else the data installed beside the executable (bin/../share/citydrive),
    // so an installed game runs from any directory and wherever its tree was put.
    static const std::filesystem::path& root();
    static void setRoot(std::filesystem::path root);
    // Why the game cannot start on the assets folder in use (no such folder, or no scenes in
    // it), naming the folder and how to point the game at its data; empty when it can.
    static std::string problem();

    static std::filesystem::path scenePath(std::string_view sceneName);
    static std::filesystem::path templatePath(std::string_view templateName);
    static std::filesystem::path soundPath(std::string_view clipName);
    // A data file by name in a folder of the assets ("roads", "City", ".json"); empty when
    // the name is not a plain file name.
    static std::filesystem::path dataPath(std::string_view folder, std::string_view name, std::string_view extension);
    // Whole file as text; nullopt when it cannot be read.
    static std::optional<std::string> readText(const std::filesystem::path& path);
};

} // namespace citydrive
