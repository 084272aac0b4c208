#pragma once
// Where the game's data lives: scenes, templates, sounds (under one assets folder).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace citydrive {

class Assets {
public:
    // The assets folder: set by the driver; defaults to the source tree's assets folder, or
    // the CITYDRIVE_ASSETS environment variable when set.
    static const std::filesystem::path& root();
    static void setRoot(std::filesystem::path root);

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
