#include "engine/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/ProcessValue.h"

namespace citydrive {
namespace {
// The folder of the running executable; empty when the system does not say.
std::filesystem::path executableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path findRoot() {
    if (const char* env = std::getenv("CITYDRIVE_ASSETS"); env && *env) return std::filesystem::path(env);
    const std::filesystem::path exe = executableDir();
    std::error_code ec;
    // A game run from its build tree reads the source tree's assets; any other copy is an
    // installed one and reads the data installed beside it, so that a broken installation
    // says so instead of quietly playing the build machine's files.
    if (exe.empty() || std::filesystem::equivalent(exe, CITYDRIVE_BUILD_BIN_DIR, ec))
        return std::filesystem::path(CITYDRIVE_ASSET_DIR);
    return (exe / CITYDRIVE_DATA_FROM_BIN).lexically_normal();
}

// Found once; set back by Engine::resetAll.
ProcessValue<std::filesystem::path>& rootRef() {
    static ProcessValue<std::filesystem::path> r{findRoot()};
    return r;
}
} // namespace

const std::filesystem::path& Assets::root() { return rootRef().get(); }
void Assets::setRoot(std::filesystem::path root) { rootRef() = std::move(root); }

std::string Assets::problem() {
    std::error_code ec;
    const bool fromEnv = std::getenv("CITYDRIVE_ASSETS") && *std::getenv("CITYDRIVE_ASSETS");
    const std::string hint = fromEnv ? "CITYDRIVE_ASSETS names it; point it at the game's data folder or unset it"
                                     : "reinstall the game, or set CITYDRIVE_ASSETS to the folder of its scenes, "
                                       "templates and sounds";
    if (!std::filesystem::is_directory(root(), ec))
        return "no game data: the folder " + root().string() + " is missing (" + hint + ")";
    if (!std::filesystem::is_directory(root() / "scenes", ec))
        return "no game data: " + root().string() + " has no scenes folder (" + hint + ")";
    return "";
}

// Names are file names inside their folder, never paths: a name with a separator or ".."
// cannot reach outside the assets folder.
static bool plainName(std::string_view n) {
    return !n.empty() && n.find('/') == std::string_view::npos && n.find('\\') == std::string_view::npos &&
           n != "." && n != ".." && n.find('\0') == std::string_view::npos;
}

std::filesystem::path Assets::scenePath(std::string_view n) {
    return plainName(n) ? root() / "scenes" / (std::string(n) + ".json") : std::filesystem::path();
}
std::filesystem::path Assets::templatePath(std::string_view n) {
    return plainName(n) ? root() / "templates" / (std::string(n) + ".json") : std::filesystem::path();
}
std::filesystem::path Assets::soundPath(std::string_view n) {
    return plainName(n) ? root() / "sounds" / (std::string(n) + ".wav") : std::filesystem::path();
}

std::filesystem::path Assets::dataPath(std::string_view folder, std::string_view n, std::string_view extension) {
    return plainName(n) && plainName(folder) ? root() / folder / (std::string(n) + std::string(extension))
                                             : std::filesystem::path();
}

std::optional<std::string> Assets::readText(const std::filesystem::path& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace citydrive
