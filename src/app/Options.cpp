/*
 * Turns the command line into an Options value, driven by one table of flags. parseOptions looks
 * each argument up with findFlag, fetches a value if the entry names one, and passes it to the
 * entry's apply function, which stores it or returns what is wrong with it. The first error ends
 * the parsing. The help text and flagTable read the same table, so a new entry is parsed and
 * listed without further code.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace citydrive {
namespace {
// True only when the whole text is a number that fits T, so "", "12x" and " 5" are refused. The
// output may have been written even then: "12x" stores 12 before the leftover x is noticed.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// A flag: what --help says about it, and how it goes into the options ("" or what is wrong
// with its value).
struct Flag {
    FlagInfo info;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they reach
    // the options only through the argument.
    std::string (*apply)(Options& o, const std::string& value);
};

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" fails because
// "720x2" is not wholly a number. The size is kept as two text settings, which bootGame applies in
// the same way as those from --set.
std::string sizeValue(Options& o, const std::string& v) {
    const auto x = v.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) || w < 64 ||
        h < 64 || w > 8192 || h > 8192)
        return "takes WIDTHxHEIGHT from 64x64 to 8192x8192, e.g. 1280x720";
    o.settings.emplace_back("window.width", std::to_string(w));
    o.settings.emplace_back("window.height", std::to_string(h));
    return "";
}

// Splits at the first equals sign: "a=b=c" is the name a with the value "b=c". The value may be
// empty but the name may not. Whether such a setting exists is not checked until bootGame applies
// it.
std::string setValue(Options& o, const std::string& v) {
    const auto eq = v.find('=');
    if (eq == std::string::npos || eq == 0) return "takes NAME=VALUE, e.g. audio.volume=0.5";
    o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    return "";
}

// Built on the first call and kept for the rest of the program, so the pointers findFlag returns
// stay valid. An empty value text marks a flag that takes none, and the order here is the order of
// the help.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> table = {
        {{"--help", 'h', "", "list every flag, one line each, and exit"},
         [](Options& o, const std::string&) { return o.help = true, std::string(); }},
        {{"--version", 0, "", "print the version and exit"},
         [](Options& o, const std::string&) { return o.version = true, std::string(); }},
        {{"--headless", 0, "", "run without a window or sound device, at 1/60 s a frame, printing the game log"},
         [](Options& o, const std::string&) { return o.headless = true, std::string(); }},
        {{"--demo", 0, "",
          "play story mission 1 from the main menu with the autopilot, narrated, then exit (no display needed)"},
         [](Options& o, const std::string&) { return o.demo = true, std::string(); }},
        {{"--script", 0, "FILE", "play a scripted session (see docs/scripting.md)"},
         [](Options& o, const std::string& v) { return o.script = v, std::string(); }},
        {{"--frames", 0, "N", "stop after N frames"},
         [](Options& o, const std::string& v) {
             // Parsed into a local, so a refused value leaves the frame limit unset. Zero is
             // accepted.
             long n = 0;
             if (!parseNumber(v, n) || n < 0) return std::string("takes a whole number");
             o.frames = n;
             return std::string();
         }},
        {{"--screenshot", 0, "FILE.png", "render one frame (after the script) into a PNG; needs a display or xvfb-run"},
         [](Options& o, const std::string& v) { return o.screenshot = v, std::string(); }},
        {{"--size", 's', "WxH", "window or screenshot size this run, e.g. 1280x720"}, sizeValue},
        {{"--fullscreen", 'f', "", "start in borderless fullscreen this run (F11 or Alt+Enter toggle it)"},
         [](Options& o, const std::string&) {
             o.settings.emplace_back("window.fullscreen", "true");
             return std::string();
         }},
        {{"--set", 0, "NAME=VALUE", "hold a setting at VALUE for this run, unsaved (see docs/settings.md)"}, setValue},
        {{"--dump-settings", 0, "", "print the table of every setting, as docs/settings.md lists them, and exit"},
         [](Options& o, const std::string&) { return o.dumpSettings = true, std::string(); }},
        {{"--dump-types", 0, "", "print every component type with its fields and operations (JSON) and exit"},
         [](Options& o, const std::string&) { return o.dumpTypes = true, std::string(); }},
        {{"--scene", 0, "NAME", "start in another scene than MainMenu"},
         [](Options& o, const std::string& v) { return o.scene = v, std::string(); }},
        {{"--data-dir", 0, "DIR", "where saved progress and settings live (default $XDG_DATA_HOME/citydrive)"},
         [](Options& o, const std::string& v) {
             // parseOptions has already filled in the default folder, so the path alone cannot
             // tell whether the flag was given.
             o.dataDir = v;
             o.dataDirGiven = true;
             return std::string();
         }},
        {{"--seed", 0, "N", "random seed (default 1): the same seed and script print the same log"},
         [](Options& o, const std::string& v) {
             // The seed is unsigned, so "-1" is refused here as well.
             return parseNumber(v, o.seed) ? std::string() : std::string("takes a whole number");
         }},
    };
    return table;
}

// A short name matches only as exactly a dash and one letter; "-hf" and "-s1280x720" are unknown
// options.
const Flag* findFlag(const std::string& a) {
    for (const Flag& f : flags()) {
        if (a == f.info.name) return &f;
        if (f.info.shortName && a.size() == 2 && a[0] == '-' && a[1] == f.info.shortName) return &f;
    }
    return nullptr;
}
} // namespace

// A variable that is set but empty counts as unset. With neither variable, the folder is relative
// to the working directory.
std::filesystem::path defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "citydrive";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/citydrive";
    return std::filesystem::path(".citydrive");
}

std::vector<FlagInfo> flagTable() {
    std::vector<FlagInfo> out;
    for (const Flag& f : flags()) out.push_back(f.info);
    return out;
}

std::string usageText() {
    constexpr std::size_t kColumn = 28;
    std::string out = "Usage: citydrive [options]\n";
    for (const Flag& f : flags()) {
        // Four spaces are as wide as "-s, ", which lines the long names up.
        std::string left = f.info.shortName ? std::string("-") + f.info.shortName + ", " : "    ";
        left += std::string(f.info.name);
        if (!f.info.value.empty()) left += " " + std::string(f.info.value);
        // Pads to 28 characters, but leaves at least one space before the help: "-s, --size WxH"
        // has 14 and gets 14 more, while a left part of 28 would grow to 29.
        left.resize(std::max(left.size() + 1, kColumn), ' ');
        out += "  " + left + std::string(f.info.help) + "\n";
    }
    return out;
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    o.dataDir = defaultDataDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::optional<std::string> attached; // --size=1280x720
        // Only arguments with two dashes are split, at the first equals sign:
        // "--set=audio.volume=0.5" becomes --set with the value "audio.volume=0.5".
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.resize(eq);
        }
        const Flag* f = findFlag(a);
        if (!f) {
            r.error = "unknown option " + args[i];
            return r;
        }
        std::string value;
        if (!f->info.value.empty()) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, so "--script --demo" names a
                // file called --demo. Advancing i keeps it from being parsed as a flag too.
                value = args[++i];
            } else {
                r.error = a + " needs a value (" + std::string(f->info.value) + ")";
                return r;
            }
        } else if (attached) {
            r.error = a + " takes no value";
            return r;
        }
        // The message uses the long name even when the short one was typed. Flags applied before
        // an error remain in the options, so callers must look at the error first.
        if (std::string why = f->apply(o, value); !why.empty()) {
            r.error = std::string(f->info.name) + " " + why;
            return r;
        }
    }
    return r;
}

} // namespace citydrive
