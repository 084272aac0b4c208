#include "engine/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/ProcessValue.h"

namespace citydrive {
namespace {
// CITYDRIVE_ASSETS, or the assets folder of the source tree; set back by Engine::resetAll.
ProcessValue<std::filesystem::path>& rootRef() {
    static ProcessValue<std::filesystem::path> r{[] {
        if (const char* env = std::getenv("CITYDRIVE_ASSETS"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(CITYDRIVE_ASSET_DIR);
    }()};
    return r;
}
} // namespace

const std::filesystem::path& Assets::root() { return rootRef().get(); }
void Assets::setRoot(std::filesystem::path root) { rootRef() = std::move(root); }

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
