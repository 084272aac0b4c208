#include "app/Demo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "app/Boot.h"
#include "app/HeadlessDriver.h"
#include "app/Narrator.h"
#include "app/ScriptFile.h"
#include "app/WindowedDriver.h"
#include "engine/Assets.h"
#include "engine/Log.h"

namespace citydrive {
namespace {
constexpr const char* kDemoScript = "demo/story-mission-1.txt";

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

std::string clock(double seconds) {
    const long s = std::lround(std::floor(std::max(0.0, seconds)));
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

std::string closingLine(const Narrator::Tally& t, int status) {
    if (status == 0 && !t.completion.empty() && !t.timeRanOut)
        return fmt::format("Demo done: {} at {} of game time{}, {} checkpoints, {} in bonuses and a reward of {}; "
                           "money {} -> {}",
                           t.completion, clock(t.completedAt),
                           t.lastClock.empty() ? "" : " with " + t.lastClock + " left on the mission clock",
                           t.checkpoints, t.bonuses, t.reward, t.moneyAtStart, t.money);
    const std::string why = t.timeRanOut            ? "the time ran out"
                            : !t.completion.empty() ? "a check of the demo's script failed (see above)"
                            : status != 0           ? "the demo's script stopped (see above)"
                                                    : "the mission was not completed";
    return fmt::format("Demo not finished: {} after {} checkpoints; money {} -> {}", why, t.checkpoints, t.moneyAtStart,
                       t.money);
}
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
    o.script = Assets::root() / kDemoScript;
    o.headless = !o.screenshot;

    // The narration is the demo's output; the game's own warnings and errors go to stderr.
    Log::setEcho(stderr, LogLevel::Warning);
    std::printf("citydrive %s demo: story mission 1 from the main menu, the autopilot at the wheel\n",
                CITYDRIVE_VERSION);
    std::printf("Progress this run goes to %s\n",
                scratch ? "a throw-away folder, removed at the end" : o.dataDir.string().c_str());
    std::fflush(stdout);
    registerAllTypes();
    if (std::string missing = Assets::problem(); !missing.empty()) {
        std::fprintf(stderr, "citydrive: %s\n", missing.c_str());
        return 2;
    }
    std::optional<ScriptRunner> script;
    if (!loadScriptFile(o, script)) return 2;
    if (const std::string err = bootGame(o); !err.empty()) {
        std::fprintf(stderr, "citydrive: %s\n", err.c_str());
        return 2;
    }
    Narrator& narrator = Narrator::begin(stdout);
    const int status = o.headless ? runHeadless(o, &*script) : runWindowedGame(o, &*script);
    const Narrator::Tally tally = narrator.tally();
    shutdownGame();
    std::printf("%s\n", closingLine(tally, status).c_str());
    if (status != 0) return status;
    return tally.completion.empty() || tally.timeRanOut ? 1 : 0;
}

} // namespace citydrive
