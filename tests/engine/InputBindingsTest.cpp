// Key bindings from the settings file: a rebound key code, named axis or named button is what
// the game reads; the key it was bound to before no longer counts; on-screen controls hold
// their key codes whatever the bindings say.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/settings/Settings.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class InputBindings : public WorldTest {
protected:
    // A player's settings.json holding these entries, read as at start.
    void playerSettings(const std::string& entries) {
        std::ofstream(dataDir.path() / "settings.json") << "{" << entries << "}";
        Settings::load(dataDir.path());
    }
    // The key goes down on the device, one frame runs, and it comes up again.
    static void tap(KeyCode k) {
        Input::setKey(k, true);
        step(1);
        Input::setKey(k, false);
    }
};

TEST_F(InputBindings, EveryKeyCodeButtonAndAxisHasABindingInTheSettings) {
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const std::string name = "input.key." + std::string(keyName(static_cast<KeyCode>(k)));
        ASSERT_NE(Settings::find(name), nullptr) << name;
    }
    for (const char* b : {"Jump", "Fire1", "Fire2", "Fire3", "Submit", "Cancel"})
        EXPECT_NE(Settings::find(std::string("input.button.") + b), nullptr) << b;
    for (const char* a : {"Horizontal.negative", "Horizontal.positive", "Vertical.negative", "Vertical.positive"})
        EXPECT_NE(Settings::find(std::string("input.axis.") + a), nullptr) << a;
}

TEST_F(InputBindings, AReboundKeyCodeIsPressedByItsNewKeysOnly) {
    playerSettings(R"("input.key.P": ["Escape", "JoystickButton7"], "input.key.Escape": [])");
    struct Watch : Component {
        int pauses = 0, backs = 0;
        void update() override {
            pauses += Input::getKeyDown(KeyCode::P);
            backs += Input::getKeyDown(KeyCode::Escape);
        }
    };
    auto* w = World::createObject("W")->addComponent<Watch>();
    step(1);
    tap(KeyCode::Escape);
    step(1);
    tap(KeyCode::JoystickButton7);
    step(1);
    tap(KeyCode::P);
    step(1);
    EXPECT_EQ(w->pauses, 2) << "Escape and the pad's Start press P; P itself no longer does";
    EXPECT_EQ(w->backs, 0) << "Escape is bound to nothing";
    // Held down over several frames, the rebound key is one press with one release.
    Input::setKey(KeyCode::Escape, true);
    step(3);
    EXPECT_TRUE(Input::getKey(KeyCode::P));
    Input::setKey(KeyCode::Escape, false);
    EXPECT_TRUE(Input::getKeyUp(KeyCode::P)); // the frame about to run sees it come up
    step(1);
    EXPECT_EQ(w->pauses, 3);
}

TEST_F(InputBindings, ReboundAxesAndButtonsFollowTheirNewKeys) {
    playerSettings(R"("input.axis.Horizontal.positive": ["L"], "input.axis.Horizontal.negative": ["J"],
                      "input.button.Jump": ["E"], "input.button.Fire2": ["Space"])");
    struct Case {
        KeyCode key;
        const char* axis;
        float raw;
    } cases[] = {
        {KeyCode::L, "Horizontal", 1}, {KeyCode::J, "Horizontal", -1}, {KeyCode::RightArrow, "Horizontal", 0},
        {KeyCode::A, "Horizontal", 0}, {KeyCode::E, "Jump", 1},        {KeyCode::Space, "Jump", 0},
        {KeyCode::Space, "Fire2", 1},  {KeyCode::LeftAlt, "Fire2", 0}, {KeyCode::W, "Vertical", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(keyName(c.key)) + " -> " + c.axis);
        Input::setKey(c.key, true);
        step(1);
        EXPECT_EQ(Input::getAxisRaw(c.axis), c.raw);
        if (std::string(c.axis) == "Jump") {
            EXPECT_EQ(Input::getButton("Jump"), c.raw != 0);
        }
        Input::setKey(c.key, false);
        step(1);
    }
}

TEST_F(InputBindings, AnOnScreenControlHoldsItsKeyCodeWhateverTheBindings) {
    playerSettings(R"("input.key.O": ["E"], "input.axis.Vertical.positive": ["UpArrow"])");
    Input::holdKey(KeyCode::O, true);
    Input::holdKey(KeyCode::UpArrow, true);
    step(1);
    EXPECT_TRUE(Input::getKey(KeyCode::O));
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f) << "a held key moves the axes bound to it";
    Input::holdKey(KeyCode::O, false);
    EXPECT_TRUE(Input::getKeyUp(KeyCode::O));
    EXPECT_FALSE(Input::getKey(KeyCode::E));
}

TEST_F(InputBindings, ABindingChangedDuringTheRunTakesEffectAtOnce) {
    Input::setKey(KeyCode::Space, true);
    step(1);
    EXPECT_TRUE(Input::getButton("Jump"));
    ASSERT_EQ(Settings::overrideForRun("input.button.Jump", "B"), "");
    EXPECT_FALSE(Input::getButton("Jump"));
    Input::setKey(KeyCode::B, true);
    EXPECT_TRUE(Input::getButton("Jump"));
}

} // namespace
