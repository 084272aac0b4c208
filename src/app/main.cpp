// citydrive: opens at the main menu in a window, runs headless (--headless), or plays the demo
// (--demo).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/Demo.h"
#include "app/HeadlessDriver.h"
#include "app/Options.h"
#include "app/ScriptFile.h"
#include "app/WindowedDriver.h"
#include "engine/Log.h"
#include "engine/TypeDump.h"
#include "engine/settings/Settings.h"

using namespace citydrive;

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "citydrive: %s (citydrive --help lists the options)\n", parsed.error.c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("citydrive %s\n", CITYDRIVE_VERSION);
        return 0;
    }
    if (o.dumpTypes) {
        registerAllTypes();
        std::fputs(dumpTypes().c_str(), stdout);
        return 0;
    }
    if (o.dumpSettings) {
        registerAllTypes();
        std::fputs(Settings::documentation().c_str(), stdout);
        return 0;
    }
    if (o.demo) return runDemo(o);
    if (!o.headless && !windowAvailable()) return runWindowedGame(o, nullptr);
    // The script is read before the game boots: a malformed one costs nothing, and what the
    // first scene plays on loading counts as after the script began.
    registerAllTypes();
    std::optional<ScriptRunner> script;
    if (!loadScriptFile(o, script)) return 2;
    Log::setEcho(stdout);
    if (const std::string err = bootGame(o); !err.empty()) {
        std::fprintf(stderr, "citydrive: %s\n", err.c_str());
        return 2;
    }
    ScriptRunner* runner = script ? &*script : nullptr;
    const int status = o.headless && !o.screenshot ? runHeadless(o, runner) : runWindowedGame(o, runner);
    return endRun(status);
}
