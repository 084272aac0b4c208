#pragma once
// The demo's session (`citydrive --demo`): story mission 1 played from the main menu by the
// demo's script (assets/demo/story-mission-1.txt, installed with the game's data), the same
// script language and autopilot as any scripted session, and told as it happens by the
// narrator (Narrator.h), then summed up in one closing line:
//
//   Demo done: Level 1 Complete at 01:33 of game time with 02:05 left on the mission clock,
//   11 checkpoints, 114 in bonuses and a reward of 500; money 0 -> 614
//
// The app picks where progress goes and which driver runs the frames; this is what the demo
// plays and says.
#include <cstdio>
#include <filesystem>
#include <string>

#include "driver/demo/Narrator.h"

namespace citydrive {

class DemoSession {
public:
    // The script the demo plays, in the game's data folder.
    static std::filesystem::path script();
    // The opening lines: what is played, and where its progress goes.
    static void introduce(std::FILE* out, const std::string& whereProgressGoes);

    // Starts the narration onto `out`: call once the game is booted, before the first frame.
    explicit DemoSession(std::FILE* out);
    // Call after the last frame, before the game shuts down: prints the closing line and
    // returns the exit status, 0 only when the mission was completed in time and the script
    // held (else 1, or the run's own status when that failed).
    int finish(int runStatus);

    // The closing line for what the narration saw and how the run ended.
    static std::string closingLine(const Narrator::Tally& tally, int runStatus);

private:
    std::FILE* out_;
    Narrator& narrator_;
};

} // namespace citydrive
