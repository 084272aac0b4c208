/*
 * Makes a ScriptRunner from the script file named in the options, or says on stderr which step
 * failed and returns false.
 */
#include "app/ScriptFile.h"

#include "engine/Assets.h"

#include <cstdio>
#include <filesystem>

namespace citydrive {

bool loadScriptFile(const Options& o, std::optional<ScriptRunner>& runner) {
    // Cleared first, so a failure or a run without a script leaves no runner behind.
    runner.reset();
    if (!o.script) return true;
    std::error_code ec;
    // With an error code a missing path does not throw; it counts as no directory and fails at the
    // read below.
    if (std::filesystem::is_directory(*o.script, ec)) {
        std::fprintf(stderr, "citydrive: the script %s is a directory, not a file\n", o.script->string().c_str());
        return false;
    }
    const auto text = Assets::readText(*o.script);
    if (!text) {
        std::fprintf(stderr, "citydrive: cannot read the script %s\n", o.script->string().c_str());
        return false;
    }
    auto parsed = parseScript(*text, o.script->filename().string());
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "citydrive: %s\n", parsed.error.c_str());
        return false;
    }
    runner.emplace(std::move(parsed.commands), o.script->filename().string(), stdout);
    return true;
}

} // namespace citydrive
