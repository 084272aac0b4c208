// Input edges and named axes; audio sources' play, one-shot and playing time in game time.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

using InputTest = WorldTest;

TEST_F(InputTest, KeyDownAndUpLastOneFrameEach) {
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
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.3f, 1e-3);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    Input::setKey(KeyCode::RightArrow, false);
    Input::setKey(KeyCode::A, true); // the other way snaps through zero first
    step(1);
    EXPECT_LT(Input::getAxis("Horizontal"), 0.0f);
    Input::setAxisOverride("Horizontal", 0.75f);
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.75f);
    Input::clearAxisOverride("Horizontal");
    EXPECT_LT(Input::getAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, PressedNamedButtonIsDownForOneFrame) {
    struct Watch : Component {
        int downs = 0, helds = 0;
        void update() override {
            downs += Input::getButtonDown("SwapManToDog");
            helds += Input::getButton("SwapManToDog");
        }
    };
    auto* w = World::createObject("W")->addComponent<Watch>();
    step(1);
    Input::pressButton("SwapManToDog");
    step(3);
    EXPECT_EQ(w->downs, 1);
    EXPECT_EQ(w->helds, 1);
}

std::shared_ptr<AudioClip> toneClip(const std::string& name, int samples) {
    // A minimal 16-bit mono WAV in memory.
    std::string b = "RIFF____WAVEfmt ";
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto put16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff); };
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
    stepSeconds(0.45);
    EXPECT_TRUE(a->isPlaying());
    stepSeconds(0.1);
    EXPECT_FALSE(a->isPlaying());
    a->playOneShot(toneClip("pop", 10));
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

TEST_F(InputTest, NonPcmOrTruncatedWavIsRefused) {
    EXPECT_EQ(AudioClip::fromWav("x", "not a wav"), nullptr);
    auto ok = toneClip("y", 4);
    std::string bytes = "RIFF____WAVEfmt ";
    bytes += std::string("\x10\0\0\0\x03\0\x01\0", 8); // format 3 (float): not 16-bit PCM
    bytes += std::string(8, '\0');
    EXPECT_EQ(AudioClip::fromWav("z", bytes), nullptr);
    EXPECT_NE(ok, nullptr);
}

} // namespace
