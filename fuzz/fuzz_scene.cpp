// Fuzz target: the scene and template loader. The input is a scene file, or a template file
// when it starts with {"object" (instanced twice from a scene as the template "Fuzz"). A scene that
// loads is made live and run for a few frames, so that what it sets reaches the components and
// the physics. Any crash, sanitizer report or escaping exception is a finding.
#include "FuzzSupport.h"
#include "engine/Assets.h"
#include "engine/FrameLoop.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace citydrive;
namespace fs = std::filesystem;

namespace {

// The real templates, plus the input as "Fuzz", in an assets folder of this process.
const fs::path& assetsWithFuzzTemplate() {
    static const fs::path root = [] {
        const fs::path real = Assets::root();
        const fs::path mine = fuzz::scratch() / "assets";
        fs::create_directories(mine / "templates");
        fs::create_directory_symlink(real / "scenes", mine / "scenes");
        fs::create_directory_symlink(real / "sounds", mine / "sounds");
        for (const auto& entry : fs::directory_iterator(real / "templates"))
            fs::create_symlink(entry.path(), mine / "templates" / entry.path().filename());
        return mine;
    }();
    return root;
}

// {"object" with any white space around the brace.
bool isTemplate(const std::string& s) {
    const char* const space = " \t\r\n";
    const auto brace = s.find_first_not_of(space);
    if (brace == std::string::npos || s[brace] != '{') return false;
    const auto key = s.find_first_not_of(space, brace + 1);
    return key != std::string::npos && s.compare(key, 8, "\"object\"") == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bringUp();
    static const fs::path root = assetsWithFuzzTemplate();
    Assets::setRoot(root);
    fuzz::freshEngine();
    Resources::clearCache();
    std::string input = fuzz::text(data, size);
    if (isTemplate(input)) {
        std::ofstream(root / "templates" / "Fuzz.json", std::ios::binary | std::ios::trunc) << input;
        input = R"({"objects": [{"template": "Fuzz", "name": "Copy"}, {"template": "Fuzz", "position": [5, 0, 5]}]})";
    }
    try {
        World::replaceActiveScene(SceneLoader::loadText("Fuzz", "fuzz.json", input));
        for (int frame = 0; frame < 3; ++frame) FrameLoop::runFrame(1.0f / 60);
    } catch (const SceneError& e) {
        // A clear load error is the right answer to a broken file.
        if (std::getenv("CITYDRIVE_FUZZ_VERBOSE") != nullptr) std::fprintf(stderr, "%s\n", e.what());
    }
    return 0;
}
