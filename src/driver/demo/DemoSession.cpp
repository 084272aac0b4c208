/*
 * Frames a scripted run with text: the opening lines, a narrator that gathers a tally while frames
 * run, and a closing line and exit status drawn from that tally. The session holds the narrator by
 * reference, so finish must come while the narrator's object still exists.
 */
#include "driver/demo/DemoSession.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Assets.h"

namespace citydrive {
namespace {
constexpr const char* kScript = "demo/story-mission-1.txt";

// Drops fractions and clamps negatives to zero: 93.8 gives "01:33", and the tally's unset -1 would
// give "00:00".
std::string clock(double seconds) {
    const long s = std::lround(std::floor(std::max(0.0, seconds)));
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

// A message that time ran out outweighs a completion window, even if both were seen.
bool completed(const Narrator::Tally& t, int runStatus) {
    return runStatus == 0 && !t.completion.empty() && !t.timeRanOut;
}
} // namespace

std::filesystem::path DemoSession::script() { return Assets::root() / kScript; }

void DemoSession::introduce(std::FILE* out, const std::string& whereProgressGoes) {
    std::fprintf(out, "citydrive %s demo: story mission 1 from the main menu, the autopilot at the wheel\n",
                 CITYDRIVE_VERSION);
    std::fprintf(out, "Progress this run goes to %s\n", whereProgressGoes.c_str());
    std::fflush(out);
}

DemoSession::DemoSession(std::FILE* out) : out_(out), narrator_(Narrator::begin(out)) {}

int DemoSession::finish(int runStatus) {
    const Narrator::Tally tally = narrator_.tally();
    std::fprintf(out_, "%s\n", closingLine(tally, runStatus).c_str());
    std::fflush(out_);
    // A failed run keeps its own status; 1 means the script held but the mission did not succeed.
    if (runStatus != 0) return runStatus;
    return completed(tally, runStatus) ? 0 : 1;
}

std::string DemoSession::closingLine(const Narrator::Tally& t, int runStatus) {
    if (completed(t, runStatus))
        return fmt::format("Demo done: {} at {} of game time{}, {} checkpoints, {} in bonuses and a reward of {}; "
                           "money {} -> {}",
                           t.completion, clock(t.completedAt),
                           t.lastClock.empty() ? "" : " with " + t.lastClock + " left on the mission clock",
                           t.checkpoints, t.bonuses, t.reward, t.moneyAtStart, t.money);
    // The order matters: with time not run out, a completion that still lands here can only mean a
    // nonzero run status.
    const std::string why = t.timeRanOut            ? "the time ran out"
                            : !t.completion.empty() ? "a check of the demo's script failed (see above)"
                            : runStatus != 0        ? "the demo's script stopped (see above)"
                                                    : "the mission was not completed";
    return fmt::format("Demo not finished: {} after {} checkpoints; money {} -> {}", why, t.checkpoints, t.moneyAtStart,
                       t.money);
}

} // namespace citydrive
