#include "app/ScriptFile.h"

#include <cstdio>

#include "engine/Assets.h"

namespace citydrive {

bool loadScriptFile(const Options& o, std::optional<ScriptRunner>& runner) {
    runner.reset();
    if (!o.script) return true;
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
