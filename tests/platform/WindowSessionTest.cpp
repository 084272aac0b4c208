// A real (hidden) game window fed events through SDL's own queue, as the player's desktop
// delivers them: focus loss pauses the game and lets go of held keys, focus back resumes it,
// F11 goes to borderless fullscreen and back, and the close button ends the run. Skipped
// where no window can be opened (run under xvfb-run). In the sanitizer build the leak check
// leaves the GL driver, fontconfig and D-Bus to tests/lsan.supp (see KeepDriversLoaded.cpp).
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Input.h"
#include "platform/PlatformDriver.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class WindowSession : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::string error;
        PlatformOptions o;
        o.width = 320;
        o.height = 200;
        session = PlatformSession::open(o, true, error);
        if (!session) GTEST_SKIP() << "no window: " << error;
    }
    void TearDown() override {
        session.reset();
        WorldTest::TearDown();
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void pushWindow(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        push(e);
    }
    static void pushKey(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        push(e);
    }
    std::unique_ptr<PlatformSession> session;
};

TEST_F(WindowSession, FocusLossPausesAndLetsGoOfHeldKeys) {
    pushKey(SDLK_w, true);
    ASSERT_TRUE(session->pumpEvents());
    ASSERT_TRUE(Input::getKey(KeyCode::W));
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(session->pumpEvents());
    EXPECT_TRUE(session->paused());
    EXPECT_FALSE(Input::getKey(KeyCode::W)) << "nothing stays held while away";
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(session->pumpEvents());
    EXPECT_FALSE(session->paused());
}

TEST_F(WindowSession, F11TogglesBorderlessFullscreen) {
    ASSERT_FALSE(session->fullscreen());
    pushKey(SDLK_F11, true);
    pushKey(SDLK_F11, false);
    ASSERT_TRUE(session->pumpEvents());
    EXPECT_TRUE(session->fullscreen());
    EXPECT_FALSE(Input::getKey(KeyCode::F11)) << "the toggle is the window's, not the game's";
    pushKey(SDLK_F11, true);
    ASSERT_TRUE(session->pumpEvents());
    EXPECT_FALSE(session->fullscreen());
}

TEST_F(WindowSession, TheCloseButtonEndsTheRun) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(session->pumpEvents());
}

} // namespace
