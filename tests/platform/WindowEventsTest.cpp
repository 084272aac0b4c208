// The window's own events: focus and background pause the game (and only one pause for
// several reasons, lifted when every reason is gone), F11 and Alt+Enter toggle borderless
// fullscreen without the game seeing the key, the close button quits, and everything else is
// input. The pause mutes the sound device: sounds playing stop being heard, one started while
// paused waits, and both come back on resume (SDL's dummy audio driver, no sound card needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "platform/MixerAudioOutput.h"
#include "platform/WindowEvents.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

struct RecordedEffects : WindowEvents::Effects {
    std::vector<std::string> calls;
    void setPaused(bool p) override { calls.push_back(p ? "pause" : "resume"); }
    void setFullscreen(bool on) override { calls.push_back(on ? "fullscreen" : "windowed"); }
    void resized() override { calls.push_back("resized"); }
    void deliverInput(const SDL_Event& e) override {
        calls.push_back(e.type == SDL_KEYDOWN ? std::string("input key ") + SDL_GetKeyName(e.key.keysym.sym) : "input");
    }
};

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}
SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}
SDL_Event keyDown(SDL_Keycode k, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(WindowEvents, FocusAndBackgroundPauseUntilEveryReasonIsGone) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        bool paused;
        std::vector<std::string> calls;
    } cases[] = {
        {"focus lost", {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, true, {"pause"}},
        {"focus lost and back",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, false, {"pause", "resume"}},
        {"focus lost twice pauses once",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, true, {"pause"}},
        {"minimised, then focused while still minimised",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         true, {"pause"}},
        {"minimised and restored, focus back",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         false, {"pause", "resume"}},
        {"restored but not focused",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_RESTORED)},
         true, {"pause"}},
        {"phone app to the background and back",
         {appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERBACKGROUND),
          appEvent(SDL_APP_WILLENTERFOREGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)},
         false, {"pause", "resume"}},
        {"resized", {windowEvent(SDL_WINDOWEVENT_RESIZED)}, false, {"resized"}},
    };
    for (const Case& c : cases) {
        RecordedEffects fx;
        WindowEvents events(fx, false);
        for (const SDL_Event& e : c.events) events.handle(e);
        EXPECT_EQ(events.paused(), c.paused) << c.name;
        EXPECT_EQ(fx.calls, c.calls) << c.name;
    }
}

TEST(WindowEvents, F11AndAltEnterToggleFullscreenAndTheGameDoesNotSeeThem) {
    RecordedEffects fx;
    WindowEvents events(fx, false);
    events.handle(keyDown(SDLK_F11));
    EXPECT_TRUE(events.fullscreen());
    events.handle(keyDown(SDLK_F11, KMOD_NONE, true)); // held down: no toggling back and forth
    EXPECT_TRUE(events.fullscreen());
    events.handle(keyDown(SDLK_RETURN, KMOD_LALT));
    EXPECT_FALSE(events.fullscreen());
    events.handle(keyDown(SDLK_RETURN)); // plain Enter is the game's
    events.handle(keyDown(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_TRUE(events.fullscreen());
    const std::vector<std::string> want = {"fullscreen", "windowed", "input key Return", "fullscreen"};
    EXPECT_EQ(fx.calls, want);
}

TEST(WindowEvents, AWindowMadeFullscreenTogglesBackToAWindow) {
    RecordedEffects fx;
    WindowEvents events(fx, false);
    events.setFullscreenState(true);
    EXPECT_TRUE(fx.calls.empty());
    events.handle(keyDown(SDLK_F11));
    EXPECT_FALSE(events.fullscreen());
    EXPECT_EQ(fx.calls, std::vector<std::string>{"windowed"});
}

TEST(WindowEvents, TheCloseButtonQuitsAndOtherEventsAreInput) {
    RecordedEffects fx;
    WindowEvents events(fx, false);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    events.handle(motion);
    EXPECT_FALSE(events.closed());
    events.handle(appEvent(SDL_QUIT));
    EXPECT_TRUE(events.closed());
    EXPECT_EQ(fx.calls, std::vector<std::string>{"input"});
}

class PausedSound : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!audio.open()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
        // The mixer marks a channel paused with the tick count, so a pause in SDL's very first
        // millisecond would not hold: a test process starts there, a game never pauses there.
        while (SDL_GetTicks64() == 0) SDL_Delay(1);
        clip.sampleRate = 44100;
        clip.samples.assign(44100, 1000); // one second, looped
        loadSceneText(R"({"scene": "Sound", "objects": [
            {"name": "Engine", "components": [{"type": "AudioSource", "loop": true}]},
            {"name": "Horn", "components": [{"type": "AudioSource"}]}]})");
    }
    void TearDown() override {
        audio.close();
        unsetenv("SDL_AUDIODRIVER");
        WorldTest::TearDown();
    }
    static AudioSource& source(const char* path) { return *at(path)->getComponent<AudioSource>(); }
    MixerAudioOutput audio;
    AudioClip clip;
};

TEST_F(PausedSound, PausingMutesWhatPlaysAndWhatStartsUntilTheResume) {
    audio.play(source("/Engine"), clip, false, 1);
    EXPECT_EQ(audio.audibleChannels(), 1);
    audio.setPaused(true);
    EXPECT_EQ(audio.playingChannels(), 1) << "paused, not stopped";
    EXPECT_EQ(audio.audibleChannels(), 0);
    audio.play(source("/Horn"), clip, false, 1);
    audio.play(source("/Horn"), clip, true, 1); // a one-shot too
    EXPECT_EQ(audio.playingChannels(), 3);
    EXPECT_EQ(audio.audibleChannels(), 0) << "a sound started while paused waits";
    audio.setPaused(false);
    EXPECT_EQ(audio.audibleChannels(), 3);
}

TEST_F(PausedSound, TheGamesListenerAndTheWindowPauseEachHoldTheSoundUntilBothLetGo) {
    AudioSource::setOutput(&audio);
    audio.play(source("/Engine"), clip, false, 1);
    AudioListener::pause(); // a full-screen ad over the game
    EXPECT_EQ(audio.playingChannels(), 1) << "paused, not stopped";
    EXPECT_EQ(audio.audibleChannels(), 0);
    audio.play(source("/Horn"), clip, true, 1);
    EXPECT_EQ(audio.audibleChannels(), 0) << "a sound started under the ad waits";
    audio.setPaused(true); // the window loses focus while the ad shows
    AudioListener::resume(); // the ad closes in the background
    EXPECT_EQ(audio.audibleChannels(), 0) << "the window's pause still holds";
    audio.setPaused(false);
    EXPECT_EQ(audio.audibleChannels(), 2);
    AudioSource::setOutput(nullptr);
}

} // namespace
