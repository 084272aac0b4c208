/*
 * Ties the named settings to the fields of AdServiceSettings through one table, kDeclared.
 * Reading, overriding for a run and declaring are loops over that table, so the three cover the
 * same settings. current() builds a fresh copy on each call, so a caller that keeps one does not
 * see later changes.
 */
#include "packages/ads/AdServiceSettings.h"

#include <string>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/settings/Settings.h"

namespace citydrive {
namespace {

Setting<float> loadSeconds{"ads.loadSeconds", 1.0f,
                           "Seconds a house ad takes to load, 0 at once (slow ads for tests)", between(0.0f, 600.0f)};
Setting<float> fillRate{"ads.fillRate", 1.0f,
                        "Share of the house ad requests that get an ad, 0 to 1 (the others find none)",
                        between(0.0f, 1.0f)};
Setting<float> failRate{"ads.failRate", 0.0f, "Share of the house ad requests that fail with a network error, 0 to 1",
                        between(0.0f, 1.0f)};
Setting<float> interstitialSeconds{"ads.interstitialSeconds", 5.0f,
                                   "Seconds a full-screen house ad counts down before it can be closed",
                                   between(0.0f, 600.0f)};
// The range starts at 0.1, so unlike the other times here a video's length cannot be set to 0.
Setting<float> videoSeconds{"ads.videoSeconds", 15.0f, "Length of a house video in seconds", between(0.1f, 600.0f)};
Setting<float> skipAfterSeconds{"ads.skipAfterSeconds", 5.0f,
                                "Seconds before a house video can be closed (closed before its end it pays nothing)",
                                between(0.0f, 600.0f)};

struct Declared {
    Setting<float>* setting;
    float AdServiceSettings::*member;
};

// A new setting needs its Setting object, its field and a row here. Without the row it is not
// declared, and current() leaves the field at the struct's default.
const Declared kDeclared[] = {
    {&loadSeconds, &AdServiceSettings::loadSeconds},
    {&fillRate, &AdServiceSettings::fillRate},
    {&failRate, &AdServiceSettings::failRate},
    {&interstitialSeconds, &AdServiceSettings::interstitialSeconds},
    {&videoSeconds, &AdServiceSettings::videoSeconds},
    {&skipAfterSeconds, &AdServiceSettings::skipAfterSeconds},
};

} // namespace

AdServiceSettings AdServiceSettings::current() {
    AdServiceSettings s;
    for (const Declared& d : kDeclared) s.*d.member = d.setting->get();
    return s;
}

void AdServiceSettings::setForRun(const AdServiceSettings& settings) {
    for (const Declared& d : kDeclared) {
        // The override takes text, so 0.5 is passed as "0.5". A non-empty answer is the reason for
        // a refusal: it is logged and the loop goes on, so the other values are still held.
        const std::string why = Settings::overrideForRun(d.setting->name(), fmt::format("{}", settings.*d.member));
        if (!why.empty()) Log::error("ads: " + d.setting->name() + " not held for the run: " + why);
    }
}

void AdServiceSettings::declareSettings() {
    for (const Declared& d : kDeclared) Settings::declare(*d.setting);
}

} // namespace citydrive
