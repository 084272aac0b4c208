// Asset validator: every scene and template under the assets folder loads, every object in
// them lies inside the world bounds, and no template contains itself. Run by CI over assets/;
// prints one line per file and a closing count, exits 1 when any file fails.
//
//   validate_assets [--assets DIR]
#include "app/Boot.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/WorldBounds.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace citydrive;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Every object of the tree whose world position is outside the world bounds.
void outside(const GameObject& g, std::vector<std::string>& found) {
    const Vec3 p = g.transform().position();
    if (!WorldBounds::inside(p))
        found.push_back(g.path() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                        std::to_string(p.z) + ")");
    for (std::size_t i = 0; i < g.transform().childCount(); ++i) outside(g.transform().child(i)->gameObject(), found);
}

struct Tally {
    int passed = 0;
    int failed = 0;
    void report(const std::string& what, const std::vector<std::string>& problems) {
        if (problems.empty()) {
            ++passed;
            std::printf("ok   %s\n", what.c_str());
            return;
        }
        ++failed;
        std::printf("FAIL %s\n", what.c_str());
        for (const std::string& p : problems) std::printf("     %s\n", p.c_str());
    }
};

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--assets") Assets::setRoot(argv[i + 1]);
    registerAllTypes();
    Tally tally;
    for (const std::string& name : namesIn(Assets::root() / "templates")) {
        Log::clear();
        std::vector<std::string> problems;
        const GameObject* proto = Resources::loadTemplate(name);
        if (proto == nullptr) {
            problems = Log::lines(); // why (a broken file, a cycle)
            if (problems.empty()) problems.push_back("does not load");
        } else {
            outside(*proto, problems);
        }
        tally.report("template " + name, problems);
    }
    for (const std::string& name : namesIn(Assets::root() / "scenes")) {
        Log::clear();
        std::vector<std::string> problems;
        try {
            const auto scene = SceneLoader::loadFile(name);
            for (GameObject* root : scene->roots()) outside(*root, problems);
        } catch (const SceneError& e) {
            problems.push_back(e.what());
        }
        tally.report("scene " + name, problems);
    }
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    return tally.failed == 0 ? 0 : 1;
}
