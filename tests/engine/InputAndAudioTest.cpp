// Input edges and named axes; audio sources' play, one-shot and playing time in game time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

using InputTest = WorldTest;

TEST_F(InputTest, KeyDownAndUpLastOneFrameEach) {
    // The watcher reads the edges inside update, where game code would see them. Pressed for two
    // frames and released for two, the key gives down and held, then held, then up, then nothing.
    struct Watch : Component {
        std::vector<std::string> seen;
        void update() override {
            if (Input::getKeyDown(KeyCode::Space)) seen.push_back("down");
            if (Input::getKey(KeyCode::Space)) seen.push_back("held");
            if (Input::getKeyUp(KeyCode::Space)) seen.push_back("up");
        }
    };
    auto* w = World::createObject("W")->addComponent<Watch>();
    step(1);
    Input::setKey(KeyCode::Space, true);
    step(2);
    Input::setKey(KeyCode::Space, false);
    step(2);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"down", "held", "held", "up"}));
}

TEST_F(InputTest, KeyboardAxesEaseTowardsTheKeysAndOverridesWin) {
    Input::setKey(KeyCode::RightArrow, true);
    step(6); // 0.1 s at 3 units a second
    // Six frames of 1/60 s move the axis 3/60 = 0.05 each, so it stands at 0.3 while the raw axis
    // is already at 1.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.3f, 1e-3);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    Input::setKey(KeyCode::RightArrow, false);
    Input::setKey(KeyCode::A, true); // the other way snaps through zero first
    // One frame is enough for the sign to change: the axis drops from 0.3 to zero and then moves
    // to about -0.05. Easing down without the snap would leave it at 0.25.
    step(1);
    EXPECT_LT(Input::getAxis("Horizontal"), 0.0f);
    // Setting and clearing an override both show in the very next read, with no frame run in
    // between.
    Input::setAxisOverride("Horizontal", 0.75f);
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.75f);
    Input::clearAxisOverride("Horizontal");
    EXPECT_LT(Input::getAxis("Horizontal"), 0.0f);
}

// The keyboard ramp in game time (frames of 1/60 s): keys held or let go for `seconds`, then
// the axis read.
struct RampCase {
    const char* what;
    const char* axis;
    // The phases run back to back on the same input state, so a later one starts from the axis
    // value the one before it reached. An empty key list means everything is let go.
    std::vector<std::pair<std::vector<KeyCode>, double>> phases; // keys held, for how long
    float expected;
};

TEST_F(InputTest, KeysMoveTheirNamedAxesAlongTheDocumentedRamp) {
    using K = KeyCode;
    // For example, a second of RightArrow reaches 1, and six frames with no key take off 0.05
    // each, which leaves 0.7. Jump, Fire2 and Fire3 are expected to get all the way in a single
    // frame instead.
    const RampCase cases[] = {
        {"steering rises at 3 a second", "Horizontal", {{{K::RightArrow}, 0.1}}, 0.3f},
        {"full lock after a third of a second", "Horizontal", {{{K::D}, 1.0 / 3}}, 1.0f},
        {"and stays there", "Horizontal", {{{K::RightArrow}, 2}}, 1.0f},
        {"let go, it falls at 3 a second", "Horizontal", {{{K::RightArrow}, 1}, {{}, 0.1}}, 0.7f},
        {"back to straight after a third", "Horizontal", {{{K::RightArrow}, 1}, {{}, 1.0 / 3}}, 0.0f},
        {"reversing snaps through zero", "Horizontal", {{{K::RightArrow}, 1}, {{K::LeftArrow}, 1.0 / 60}}, -0.05f},
        {"both ways at once is straight", "Horizontal", {{{K::RightArrow}, 1}, {{K::A, K::D}, 1}}, 0.0f},
        {"throttle ramps the same", "Vertical", {{{K::UpArrow}, 0.2}}, 0.6f},
        {"reverse too", "Vertical", {{{K::S}, 0.1}}, -0.3f},
        {"Space pulls the handbrake axis in one frame", "Jump", {{{K::Space}, 1.0 / 60}}, 1.0f},
        {"and lets it go in one frame", "Jump", {{{K::Space}, 1}, {{}, 1.0 / 60}}, 0.0f},
        {"a gamepad's A button is Space's second key", "Jump", {{{K::JoystickButton0}, 1.0 / 60}}, 1.0f},
        {"the right mouse button moves Fire2", "Fire2", {{{K::Mouse1}, 1.0 / 60}}, 1.0f},
        {"Left Shift moves Fire3", "Fire3", {{{K::LeftShift}, 1.0 / 60}}, 1.0f},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset a case would begin with the keys and axis value left by the previous
        // one.
        Input::reset();
        step(1);
        for (const auto& [keys, seconds] : c.phases) {
            // Releasing all key codes first makes the phase's list the complete set of keys held,
            // including mouse and gamepad buttons.
            for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) Input::setKey(static_cast<KeyCode>(k), false);
            for (KeyCode k : keys) Input::setKey(k, true);
            // Rounding to the nearest frame keeps a product such as 1.0 / 3 * 60 at 20 frames even
            // if it lands just under the whole number, where a plain cast would lose one.
            step(static_cast<int>(std::lround(seconds * 60)));
        }
        EXPECT_NEAR(Input::getAxis(c.axis), c.expected, 1e-4f);
    }
}

TEST_F(InputTest, GamepadAndTouchValuesPassUnrampedOverTheKeys) {
    Input::setKey(KeyCode::RightArrow, true);
    step(3);
    Input::setAxisOverride("Horizontal", -0.37f); // a stick held a little left
    step(1);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.37f);
    Input::setAxisOverride("Jump", 0.4f); // a touch handbrake held part-way
    EXPECT_FLOAT_EQ(Input::getAxis("Jump"), 0.4f);
    step(10);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.37f);
    // Let go of the stick: the keys, which kept ramping underneath, have the axis again.
    Input::clearAxisOverride("Horizontal");
    // RightArrow has been down for 3 + 1 + 10 = 14 frames, so the ramp stands at 0.7 although the
    // override hid it for the last 11.
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 14 * 3.0f / 60);
}

TEST_F(InputTest, PressedNamedButtonIsDownForOneFrame) {
    struct Watch : Component {
        int downs = 0, helds = 0;
        void update() override {
            // The bool adds 0 or 1, so the totals are the number of frames in which the button
            // read as down or held.
            downs += Input::getButtonDown("SwapManToDog");
            helds += Input::getButton("SwapManToDog");
        }
    };
    auto* w = World::createObject("W")->addComponent<Watch>();
    step(1);
    // Nothing releases the button here: the press ends by itself, so of the three frames that
    // follow just one counts it.
    Input::pressButton("SwapManToDog");
    step(3);
    EXPECT_EQ(w->downs, 1);
    EXPECT_EQ(w->helds, 1);
}

// The clip is silent, as its samples are all zero bytes; what matters is its length, samples /
// 1000 seconds.
std::shared_ptr<AudioClip> toneClip(const std::string& name, int samples) {
    // A minimal 16-bit mono WAV in memory.
    std::string b = "RIFF____WAVEfmt ";
    // WAV numbers are little-endian, so the lowest byte goes first.
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto put16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff); };
    // The format chunk in order: 16 bytes long, PCM, one channel, 1000 samples a second, 2000
    // bytes a second, 2 bytes a sample frame, 16 bits a sample.
    put32(16);
    put16(1);
    put16(1);
    put32(1000);
    put32(2000);
    put16(2);
    put16(16);
    b += "data";
    put32(static_cast<std::uint32_t>(samples * 2));
    b += std::string(static_cast<std::size_t>(samples) * 2, '\0');
    return AudioClip::fromWav(name, b);
}

TEST_F(InputTest, AudioSourcePlaysForTheClipLengthInGameTime) {
    auto clip = toneClip("beep", 500); // 0.5 s at 1000 Hz
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    auto* a = World::createObject("Speaker")->addComponent<AudioSource>();
    a->clip = clip;
    step(1);
    a->play();
    EXPECT_TRUE(a->isPlaying());
    // The two waits fall on either side of the clip's 0.5 s end, at 0.45 s and about 0.55 s.
    stepSeconds(0.45);
    EXPECT_TRUE(a->isPlaying());
    stepSeconds(0.1);
    EXPECT_FALSE(a->isPlaying());
    a->playOneShot(toneClip("pop", 10));
    // The list of played sounds keeps the finished beep, so the one-shot is its second entry.
    ASSERT_EQ(AudioSource::played().size(), 2u);
    EXPECT_EQ(AudioSource::played()[0].clip, "beep");
    EXPECT_EQ(AudioSource::played()[1].clip, "pop");
    EXPECT_TRUE(AudioSource::played()[1].oneShot);
    EXPECT_EQ(AudioSource::played()[1].objectPath, "/Speaker");
    // A switched-off source plays nothing.
    a->gameObject().setActive(false);
    a->play();
    EXPECT_EQ(AudioSource::played().size(), 2u);
}

TEST_F(InputTest, PausingTheListenerSilencesTheOutputOnceAndADeviceOpenedLaterIsTold) {
    // Records just the pause notices; the other overrides are there because the interface calls
    // for them.
    struct Output : AudioOutput {
        std::vector<bool> told;
        void play(AudioSource&, const AudioClip&, bool, float) override {}
        void stop(AudioSource&) override {}
        void update(AudioSource&) override {}
        void setListenerPaused(bool paused) override { told.push_back(paused); }
    };
    Output device, later;
    AudioSource::setOutput(&device);
    AudioListener::pause();
    AudioListener::pause(); // a second holder: the device is already silent
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_EQ(device.told, std::vector<bool>{true});
    AudioSource::setOutput(&later);
    EXPECT_EQ(later.told, std::vector<bool>{true}) << "a device opened while paused starts silent";
    AudioListener::resume();
    // Two pauses need two resumes, so after the first the output has still not been told anything
    // new.
    EXPECT_TRUE(AudioListener::paused());
    AudioListener::resume();
    AudioListener::resume(); // one too many changes nothing
    EXPECT_FALSE(AudioListener::paused());
    EXPECT_EQ(later.told, (std::vector<bool>{true, false}));
    EXPECT_EQ(device.told, std::vector<bool>{true}) << "the device no longer in use hears nothing more";
    // Both outputs are locals of this test, so the audio source must let go of the pointer before
    // they are destroyed.
    AudioSource::setOutput(nullptr);
}

TEST_F(InputTest, NonPcmOrTruncatedWavIsRefused) {
    EXPECT_EQ(AudioClip::fromWav("x", "not a wav"), nullptr);
    auto ok = toneClip("y", 4);
    std::string bytes = "RIFF____WAVEfmt ";
    // The explicit length is needed because the literal contains zero bytes, at the first of which
    // a plain C string would end.
    bytes += std::string("\x10\0\0\0\x03\0\x01\0", 8); // format 3 (float): not 16-bit PCM
    // The chunk announces 16 bytes but 12 follow, and there is no data chunk, so these bytes are
    // cut short too.
    bytes += std::string(8, '\0');
    EXPECT_EQ(AudioClip::fromWav("z", bytes), nullptr);
    // The control case: the same kind of header with format 1 and its samples in place is
    // accepted.
    EXPECT_NE(ok, nullptr);
}

} // namespace
