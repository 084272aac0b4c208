// A window on a machine whose sound device cannot be opened: one line of the game's own says
// that sound is off, and the sound libraries' complaints stay off stderr. ALSA is pointed at a
// device that does not exist, so the case is the same on every machine. Skipped without a
// display (run under xvfb-run).
#include <gmock/gmock.h>

#include <cstdlib>

#include "support/Process.h"

using namespace citydrive::test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(SoundOff, IsOneLineOfTheGameAndNoLibraryNoise) {
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "citydrive-no-such-device", 1);
    TempDir data;
    const RunResult run = runGame({"--frames", "5", "--size", "320x200", "--data-dir", data.path().string()});
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("AUDIODEV");
    if (run.exitCode == 2 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no display: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(countOf(run.out, "Sound is off"), 1u) << run.out;
    EXPECT_THAT(run.out, HasSubstr("Sound is off: no sound device could be opened (ALSA:"));
    EXPECT_THAT(run.err, Not(HasSubstr("ALSA"))) << run.err;
    // stderr holds the game's own first-start note and nothing else.
    EXPECT_EQ(run.err, "citydrive: first start: saved progress and settings live in " + data.path().string() +
                           " (prefs.sqlite, settings.json)\n");
}

} // namespace
