#include "packages/ads/AdServiceSettings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/ProcessValue.h"

namespace citydrive {
namespace {

// CITYDRIVE_ and the name in capitals, '.' as '_' ("ads.loadSeconds" -> CITYDRIVE_ADS_LOADSECONDS).
std::string environmentName(std::string_view name) {
    std::string e = "CITYDRIVE_";
    for (char c : name) e += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return e;
}

AdServiceSettings fromEnvironment() {
    AdServiceSettings s;
    for (const auto& e : AdServiceSettings::entries()) {
        const std::string var = environmentName(e.name);
        const char* text = std::getenv(var.c_str());
        if (!text) continue;
        const std::string_view v(text);
        float value = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
        if (ec != std::errc() || end != v.data() + v.size() || !(value >= e.lowest && value <= e.highest)) {
            Log::warning(fmt::format("setting \"{}\" ({}): \"{}\" is not a number from {} to {}; using the default",
                                     e.name, var, v, e.lowest, e.highest));
            continue;
        }
        s.*e.member = value;
    }
    return s;
}

// Read once a run (the environment does not change), or what the run set.
ProcessValue<std::optional<AdServiceSettings>>& inEffect() {
    static ProcessValue<std::optional<AdServiceSettings>> s{std::nullopt};
    return s;
}

} // namespace

const std::vector<AdServiceSettings::Entry>& AdServiceSettings::entries() {
    static const std::vector<Entry> e = {
        {"ads.loadSeconds", &AdServiceSettings::loadSeconds, 0, 600},
        {"ads.fillRate", &AdServiceSettings::fillRate, 0, 1},
        {"ads.failRate", &AdServiceSettings::failRate, 0, 1},
        {"ads.interstitialSeconds", &AdServiceSettings::interstitialSeconds, 0, 600},
        {"ads.videoSeconds", &AdServiceSettings::videoSeconds, 0.1f, 600},
        {"ads.skipAfterSeconds", &AdServiceSettings::skipAfterSeconds, 0, 600},
    };
    return e;
}

AdServiceSettings AdServiceSettings::current() {
    auto& s = inEffect().ref();
    if (!s) s = fromEnvironment();
    return *s;
}

void AdServiceSettings::setForRun(const AdServiceSettings& settings) { inEffect() = settings; }

} // namespace citydrive
