// The tween package: an image's fill amount eased over a duration of game time.
#include <gtest/gtest.h>

#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "packages/tween/Tween.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Starts fill tweens on images and steps game time to read the fill along the way. A tween begins
// at the fill the image has when it is called, moves as frames run, and leaves Tween's count when
// it arrives or its image is destroyed. The fixture's bar starts empty, so a test wanting another
// start sets fillAmount before the call. Values midway are compared with a tolerance, arrivals
// exactly.
class TweenTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        bar = World::createObject("Bar")->addComponent<Image>();
        bar->fillAmount = 0;
    }
    Image* bar = nullptr;
};

struct FillCase {
    double at; // seconds of game time after the start
    float fill;
};

TEST_F(TweenTest, FillsInAStraightLineAndArrivesExactlyWhenTheDurationIsOver) {
    Tween::fillAmount(*bar, 0.8f, 2.0f);
    EXPECT_EQ(bar->fillAmount, 0.0f) << "nothing moves before a frame";
    // 0.8 over two seconds is 0.4 a second; the row at 3.0 checks that the fill does not run on
    // past its end.
    const FillCase cases[] = {{0.5, 0.2f}, {1.0, 0.4f}, {1.5, 0.6f}, {2.0, 0.8f}, {3.0, 0.8f}};
    double done = 0;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.at);
        // The table holds times since the start, so only the difference from the last row is
        // stepped.
        stepSeconds(c.at - done);
        done = c.at;
        EXPECT_NEAR(bar->fillAmount, c.fill, 1e-3);
    }
    EXPECT_EQ(bar->fillAmount, 0.8f) << "exactly the value asked for";
    EXPECT_FALSE(Tween::running(*bar));
    EXPECT_EQ(Tween::count(), 0u);
}

TEST_F(TweenTest, GoesDownAsWellAsUpAndStartsFromWhereTheImageIs) {
    bar->fillAmount = 1;
    Tween::fillAmount(*bar, 0.3f, 1.0f);
    stepSeconds(0.5);
    EXPECT_NEAR(bar->fillAmount, 0.65f, 1e-3);
    // A new tween replaces the old one and starts where the fill is now.
    Tween::fillAmount(*bar, 0.9f, 1.0f);
    EXPECT_EQ(Tween::count(), 1u);
    stepSeconds(0.5);
    // Half way from 0.65 to 0.9 is 0.775; starting again from the first tween's 1 would give 0.95.
    EXPECT_NEAR(bar->fillAmount, 0.775f, 1e-3);
    // 0.5 + 0.6 goes past the one-second duration, so the tween must have arrived exactly.
    stepSeconds(0.6);
    EXPECT_EQ(bar->fillAmount, 0.9f);
}

TEST_F(TweenTest, StandsStillWhileGameTimeIsStopped) {
    Tween::fillAmount(*bar, 1.0f, 2.0f);
    stepSeconds(1);
    const float half = bar->fillAmount;
    Time::setTimeScale(0);
    // Frames go on running with the time scale at 0, so the fill must depend on game time and not
    // on the number of frames.
    step(120);
    EXPECT_EQ(bar->fillAmount, half);
    Time::setTimeScale(1);
    stepSeconds(1);
    EXPECT_EQ(bar->fillAmount, 1.0f);
}

TEST_F(TweenTest, AnImageThatGoesTakesItsTweenWithIt) {
    Image* other = World::createObject("Other")->addComponent<Image>();
    Tween::fillAmount(*bar, 1.0f, 2.0f);
    Tween::fillAmount(*other, 1.0f, 2.0f);
    World::destroy(&bar->gameObject());
    // From here on bar points to a destroyed image and must not be used; only the other tween is
    // left to count.
    step(2);
    EXPECT_EQ(Tween::count(), 1u);
    stepSeconds(2);
    EXPECT_EQ(other->fillAmount, 1.0f);
    EXPECT_EQ(Tween::count(), 0u);
}

TEST_F(TweenTest, NoDurationSetsTheFillAtOnceAndAmountsStayWithinZeroToOne) {
    for (const float seconds : {0.0f, -1.0f}) {
        SCOPED_TRACE(seconds);
        Tween::fillAmount(*bar, 0.7f, seconds);
        // No frame has run since the call, so the fill was set within the call itself.
        EXPECT_EQ(bar->fillAmount, 0.7f);
        EXPECT_FALSE(Tween::running(*bar));
    }
    Tween::fillAmount(*bar, 1.5f, 1.0f);
    stepSeconds(2);
    // The target of 1.5 is held to 1, the top of the fill's range.
    EXPECT_EQ(bar->fillAmount, 1.0f);
}

TEST_F(TweenTest, RunsInTheFrameLoopsTweenSlot) {
    Tween::fillAmount(*bar, 1.0f, 1.0f);
    bool found = false;
    for (FrameSystem* s : FrameLoop::systems()) found = found || s->order() == SystemOrder::Tweens;
    EXPECT_TRUE(found);
}

} // namespace
