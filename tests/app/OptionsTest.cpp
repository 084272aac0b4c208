// The flags as the app reads them: short and long forms alike, --size, --fullscreen and --set
// holding settings for the run, and each setting a flag holds one the game declares.
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "engine/settings/Settings.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

using ::testing::HasSubstr;

TEST(Flags, ShortAndLongFormsAreTheSameAndSizeAndFullscreenHoldTheirSettings) {
    using Held = std::vector<std::pair<std::string, std::string>>;
    // Each row spells one flag three ways. The last two rows have no third spelling, so they
    // repeat the long form to fill the array.
    const std::vector<std::string> forms[][3] = {
        {{"-s", "800x600"}, {"--size", "800x600"}, {"--size=800x600"}},
        {{"-f"}, {"--fullscreen"}, {"--fullscreen"}},
        {{"-h"}, {"--help"}, {"--help"}},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form[0][0]);
        const auto a = parseOptions(form[0]), b = parseOptions(form[1]), c = parseOptions(form[2]);
        EXPECT_EQ(a.error, "");
        EXPECT_EQ(a.options.settings, b.options.settings);
        EXPECT_EQ(a.options.settings, c.options.settings);
        EXPECT_EQ(a.options.help, b.options.help);
    }
    // The comparisons above would also hold if every form parsed to nothing, so the exact settings
    // are pinned here. One size flag becomes two settings, width before height.
    EXPECT_EQ(parseOptions({"-s", "800x600"}).options.settings,
              (Held{{"window.width", "800"}, {"window.height", "600"}}));
    EXPECT_EQ(parseOptions({"-f"}).options.settings, (Held{{"window.fullscreen", "true"}}));
    EXPECT_EQ(parseOptions({"--set", "audio.volume=0.5"}).options.settings, (Held{{"audio.volume", "0.5"}}));
    // Each entry pairs bad arguments with a fragment of the error, leaving the rest of the wording
    // free. 12x12 has the right shape and is still refused, with the same message as a size
    // lacking its height.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"-s", "12x12"}, "--size takes WIDTHxHEIGHT"},
        {{"--size=800"}, "--size takes WIDTHxHEIGHT"},
        {{"-s"}, "-s needs a value (WxH)"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--set", "volume"}, "--set takes NAME=VALUE"},
        {{"-x"}, "unknown option -x"},
    };
    for (const auto& [args, says] : refused) EXPECT_THAT(parseOptions(args).error, HasSubstr(says)) << args[0];
}

class FlagSettings : public WorldTest {};

TEST_F(FlagSettings, EverySettingAFlagHoldsIsOneTheGameDeclaresAndTakesTheFlagsValue) {
    const std::vector<std::string> flags[] = {{"-s", "800x600"}, {"-f"}, {"--set", "audio.volume=0.5"}};
    for (const auto& args : flags) {
        SCOPED_TRACE(args[0]);
        const ParseResult parsed = parseOptions(args);
        ASSERT_EQ(parsed.error, "");
        // With nothing held, the loop below would check nothing and the test would pass.
        ASSERT_FALSE(parsed.options.settings.empty());
        for (const auto& [name, value] : parsed.options.settings) {
            SCOPED_TRACE(name);
            const SettingBase* s = Settings::find(name);
            // Fatal, because s is dereferenced below.
            ASSERT_NE(s, nullptr) << "no module declares the setting the flag holds";
            // An empty string means the value was accepted; the setting must then also report
            // itself as overridden.
            EXPECT_EQ(Settings::overrideForRun(name, value), "");
            EXPECT_TRUE(s->isOverridden());
        }
    }
}

} // namespace
} // namespace citydrive::test
