// A full-screen house ad in a window, played with the devices: touches and clicks on the ad
// never reach the game's buttons under it, and once its close button shows a tap on it, the
// mouse, a gamepad's B or A button or the keyboard's Escape closes it. Events are made by hand;
// no device is needed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "packages/ads/AdServiceSettings.h"
#include "packages/ads/HouseAdView.h"
#include "packages/ads/MobileAds.h"
#include "platform/InputDevices.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

SDL_Event keyEvent(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event mouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

class HouseAdInput : public WorldTest {
public:
    void SetUp() override {
        WorldTest::SetUp();
        Application::setHeadless(false); // a window: the player closes the ad
        AdServiceSettings s;
        s.loadSeconds = 0;
        AdServiceSettings::setForRun(s);
        Canvas::setScreenSize({1280, 720});
        devices.setSizes(1280, 720, 1280, 720);
        // A game button that covers the whole screen, under the ad.
        loadSceneText(R"({"scene": "Game", "objects": [
         {"name": "Canvas", "components": [{"type": "Canvas"},
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
          "children": [{"name": "Everything", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image"}, {"type": "Button"}]}]}]})");
        frame();
        at("/Canvas/Everything")->getComponent<Button>()->onClick.addListener([this] { ++gameClicks; });
    }
    void TearDown() override {
        Application::setHeadless(true);
        WorldTest::TearDown();
    }
    void frame() {
        devices.beginFrame();
        step();
        devices.endFrame();
    }
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
    }
    static HouseAdView* shownAd() {
        GameObject* overlay = at("/HouseAds");
        return overlay ? overlay->getComponentInChildren<HouseAdView>() : nullptr;
    }
    void tap(float x, float y) {
        devices.handle(finger(SDL_FINGERDOWN, 3, x, y));
        frame();
        devices.handle(finger(SDL_FINGERUP, 3, x, y));
        frame();
    }

    InputDevices devices;
    int gameClicks = 0;
};

// The close button's centre, 50 units in from the top-right corner, as fractions of the window
// from its top-left (the way fingers report).
constexpr float kCloseX = 1230.0f / 1280, kCloseY = 50.0f / 720;

TEST_F(HouseAdInput, TheAdTakesTheTouchesAndTheCloseButtonOrAGamepadOrAKeyClosesIt) {
    struct Case {
        const char* how;
        std::function<void(HouseAdInput&)> close;
    };
    const Case cases[] = {
        {"a tap on the close button", [](HouseAdInput& t) { t.tap(kCloseX, kCloseY); }},
        {"a click on the close button", [](HouseAdInput& t) {
             t.devices.handle(mouseButton(true, 1230, 50));
             t.frame();
             t.devices.handle(mouseButton(false, 1230, 50));
             t.frame();
         }},
        {"a gamepad's B", [](HouseAdInput& t) {
             t.devices.handle(padButton(SDL_CONTROLLER_BUTTON_B, true));
             t.frame();
             t.devices.handle(padButton(SDL_CONTROLLER_BUTTON_B, false));
             t.frame();
         }},
        {"a gamepad's A", [](HouseAdInput& t) {
             t.devices.handle(padButton(SDL_CONTROLLER_BUTTON_A, true));
             t.frame();
             t.devices.handle(padButton(SDL_CONTROLLER_BUTTON_A, false));
             t.frame();
         }},
        {"Escape", [](HouseAdInput& t) {
             t.devices.handle(keyEvent(SDLK_ESCAPE, true));
             t.frame();
             t.devices.handle(keyEvent(SDLK_ESCAPE, false));
             t.frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        gameClicks = 0;
        InterstitialAd ad("unit");
        ad.loadAd(AdRequest::Builder().build());
        ad.show();
        ASSERT_NE(shownAd(), nullptr);
        // Before it may be closed: a tap on the ad (and where the close button will be) reaches
        // neither the game nor the ad.
        tap(0.5f, 0.5f);
        tap(kCloseX, kCloseY);
        c.close(*this);
        EXPECT_NE(shownAd(), nullptr) << "not before its countdown is over";
        frames(5);
        ASSERT_TRUE(shownAd()->closable());
        tap(0.5f, 0.5f);
        EXPECT_NE(shownAd(), nullptr) << "a tap beside the close button does not close it";
        c.close(*this);
        EXPECT_EQ(shownAd(), nullptr);
        EXPECT_FALSE(Time::gameTimePaused());
        EXPECT_EQ(gameClicks, 0) << "nothing reached the game's button under the ad";
        tap(0.5f, 0.5f);
        EXPECT_EQ(gameClicks, 1) << "with the ad gone the game takes the taps again";
    }
}

} // namespace
