#include "app/Demo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Boot.h"
#include "app/HeadlessDriver.h"
#include "app/ScriptFile.h"
#include "app/WindowedDriver.h"
#include "driver/demo/DemoSession.h"
#include "engine/Assets.h"
#include "engine/Log.h"

namespace citydrive {
namespace {
// A data dir of the demo's own, gone when the demo ends.
class ThrowAwayDir {
public:
    ThrowAwayDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "citydrive-demo-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ThrowAwayDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ThrowAwayDir(const ThrowAwayDir&) = delete;
    ThrowAwayDir& operator=(const ThrowAwayDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
} // namespace

int runDemo(Options o) {
    if (o.script || o.frames || o.scene != "MainMenu") {
        std::fprintf(stderr, "citydrive: --demo plays its own session; it takes no --script, --frames or --scene\n");
        return 2;
    }
    std::optional<ThrowAwayDir> scratch;
    if (!o.dataDirGiven) {
        scratch.emplace();
        if (scratch->path().empty()) {
            std::fprintf(stderr, "citydrive: the demo cannot make a data dir of its own in %s\n",
                         std::filesystem::temp_directory_path().string().c_str());
            return 2;
        }
        o.dataDir = scratch->path();
        o.throwAwayDataDir = true;
    }
    o.headless = !o.screenshot;

    // The narration is the demo's output; the game's own warnings and errors go to stderr.
    Log::setEcho(stderr, LogLevel::Warning);
    DemoSession::introduce(stdout, scratch ? "a throw-away folder, removed at the end" : o.dataDir.string());
    // A broken install says so before the demo's script, which is part of the data, is missed.
    if (std::string missing = Assets::problem(); !missing.empty()) {
        std::fprintf(stderr, "citydrive: %s\n", missing.c_str());
        return 2;
    }
    o.script = DemoSession::script();
    registerAllTypes();
    std::optional<ScriptRunner> script;
    if (!loadScriptFile(o, script)) return 2;
    if (const std::string err = bootGame(o); !err.empty()) {
        std::fprintf(stderr, "citydrive: %s\n", err.c_str());
        return 2;
    }
    DemoSession demo(stdout);
    const int status = o.headless ? runHeadless(o, &*script) : runWindowedGame(o, &*script);
    return endRun(demo.finish(status));
}

} // namespace citydrive
