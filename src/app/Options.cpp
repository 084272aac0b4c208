#include "app/Options.h"

#include <charconv>
#include <cstdlib>

namespace citydrive {
namespace {
template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

std::filesystem::path defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "citydrive";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/citydrive";
    return std::filesystem::path(".citydrive");
}

std::string usageText() {
    return "Usage: citydrive [options]\n"
           "  --headless            run without a window or audio device, at 1/60 s a frame; prints the game log\n"
           "  --script FILE         play a scripted session (see docs/scripting.md)\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot FILE.png render one frame (after the script) and write it\n"
           "  --size WxH            window or screenshot size (default 1280x720)\n"
           "  --fullscreen          start in borderless fullscreen\n"
           "  --scene NAME          start in another scene than MainMenu\n"
           "  --data-dir DIR        where saved progress lives (default $XDG_DATA_HOME/citydrive)\n"
           "  --seed N              random seed (default 1)\n"
           "  --dump-types          print every component type with its fields and operations (JSON) and exit\n"
           "  --help, --version\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    o.dataDir = defaultDataDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--dump-types") o.dumpTypes = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--frames") {
            if (!value(v)) return r;
            long n = 0;
            if (!parseNumber(v, n) || n < 0) return r.error = "--frames takes a whole number", r;
            o.frames = n;
        } else if (a == "--script") {
            if (!value(v)) return r;
            o.script = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return r;
            o.screenshot = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return r;
            o.dataDir = v;
        } else if (a == "--scene") {
            if (!value(v)) return r;
            o.scene = v;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!parseNumber(v, o.seed)) return r.error = "--seed takes a whole number", r;
        } else if (a == "--size") {
            if (!value(v)) return r;
            const auto x = v.find('x');
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) || !parseNumber(v.substr(x + 1), o.height) ||
                o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192)
                return r.error = "--size takes WIDTHxHEIGHT, e.g. 1280x720", r;
        } else {
            r.error = "unknown option " + a;
            return r;
        }
    }
    return r;
}

} // namespace citydrive
