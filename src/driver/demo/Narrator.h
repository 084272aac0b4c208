#pragma once
// What a person watching the game would say, one line at a time, each with the game clock
// ("[02:41] Checkpoint 3/11, the mission clock at 02:05"): each screen, each window as it opens
// with its words, a mission's counter and clock at each checkpoint, the money as it moves
// (bonuses, then the reward), the story moving on, and the game's own notes from its log (the
// time running out). It only looks: it reads the scene, the saved progress and the game log
// and changes nothing. A mission is lost when its lose window opens; the same log line
// without one is the ads' countdown ending. Money that comes with the ad service's "you got
// reward." is a video's pay, neither bonus nor reward. The demo (DemoSession.h) prints it, with
// its script's `say` lines in between.
//
// It watches the interface of the active scene's "Canvas": every child that opens is a window,
// except the pieces of the driving screen it reads instead: the checkpoint counter ("Count"),
// the mission clock ("MissionClock") and the bonus count-up ("CheckPointMoney").
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace citydrive {

class Narrator : public Component {
public:
    CITYDRIVE_COMPONENT(Narrator);
    // What the narration saw, for the demo's closing line.
    struct Tally {
        int checkpoints = 0;     // counter changes seen
        std::string lastCounter; // "11/11"
        std::string lastClock;   // the mission clock at the last checkpoint, "02:05"
        std::string completion;  // the title of the completion window, once shown
        double completedAt = -1; // game time it showed
        int bonuses = 0;         // money credited before the completion
        int reward = 0;          // money credited with the completion
        int moneyAtStart = 0;
        int money = 0;
        bool timeRanOut = false;
    };

    // Starts narrating onto `out`: an object that survives scene loads carries the narrator.
    static Narrator& begin(std::FILE* out);
    // The narrator begun last, or nullptr.
    static Narrator* current();

    // One line with the game clock.
    void say(std::string_view line);
    // The same onto any output: "[01:33] line", the game clock in minutes and seconds.
    static void sayOnto(std::FILE* out, std::string_view line);
    const Tally& tally() const { return tally_; }

protected:
    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void watchScreen();
    void watchWindows();
    void watchCounter();
    void watchMoney();
    void watchStory();

    std::FILE* out_ = stdout;
    std::string scene_;
    std::map<std::string, bool> shown_; // the Canvas children seen, by name, and whether shown
    Ref<Text> counter_;
    Ref<RichText> clock_;
    std::string counterText_;
    bool completedThisFrame_ = false;
    bool lostThisFrame_ = false;
    bool heardTimeRanOut_ = false; // "Time has run out!" logged since the last look
    bool heardVideoPaid_ = false;  // "you got reward." logged since the last look
    int story_ = -1;
    bool started_ = false;
    Tally tally_;
};

} // namespace citydrive
