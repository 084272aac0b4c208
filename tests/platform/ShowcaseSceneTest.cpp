// The render showcase fixture (tests/fixtures/render/scenes/Showcase.json, the scene the
// renderer's screenshots are looked at with) loads and runs headless: its particles fly, its
// trail is laid as the comet turns, and its immediate-mode debug button sits in the top-right
// corner on any screen, clicked by the pointer or by its label.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugButton.h"
#include "engine/ui/Gui.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

std::string fixtureText() {
    std::ifstream f(std::string(CITYDRIVE_TEST_FIXTURES) + "/render/scenes/Showcase.json");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class ShowcaseScene : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        const std::string text = fixtureText();
        ASSERT_FALSE(text.empty()) << "no showcase fixture";
        loadSceneText(text, "Showcase");
    }
    static DebugButton* debugButton() { return at("/Debug")->getComponent<DebugButton>(); }
};

TEST_F(ShowcaseScene, ParticlesFlyAndTheTrailIsLaidBehindTheTurningComet) {
    step(60);
    const auto* fountain = at("/Fountain")->getComponent<ParticleSystem>();
    ASSERT_NE(fountain, nullptr);
    EXPECT_GT(fountain->particles().size(), 20u);
    const auto* trail = at("/Spinner/Comet")->getComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    ASSERT_GT(trail->points().size(), 5u);
    // The comet turns on a circle: its trail bends instead of lying on one line.
    const Vec3 a = trail->points().front().position, b = trail->points()[trail->points().size() / 2].position,
               c = trail->points().back().position;
    const Vec3 ab = b - a, bc = c - b;
    EXPECT_GT(std::abs(ab.x * bc.z - ab.z * bc.x), 0.01f);
}

TEST_F(ShowcaseScene, TheDebugButtonStaysInTheTopRightCornerOnEveryScreen) {
    struct Case {
        Vec2 screen;
    } cases[] = {{{800, 480}}, {{1280, 720}}, {{2560, 1440}}};
    for (const Case& c : cases) {
        Canvas::setScreenSize(c.screen);
        step();
        const auto& drawn = Gui::elements();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].kind, GuiElement::Kind::Button);
        EXPECT_EQ(drawn[0].text, "Add 1000");
        const Rect want{c.screen.x - 190, c.screen.y - 60, 170, 44};
        EXPECT_EQ(drawn[0].rect, want) << "on " << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(ShowcaseScene, TheDebugButtonClicksOnPressAndReleaseInsideOrByLabel) {
    Canvas::setScreenSize({1280, 720});
    step();
    const Vec2 inside{1280 - 100, 720 - 40}, outside{1280 - 300, 720 - 40};
    // Pressed inside, let go outside: no click.
    Gui::pointerDown(inside);
    Gui::pointerUp(outside);
    step();
    EXPECT_EQ(debugButton()->clicks(), 0);
    Gui::pointerDown(inside);
    Gui::pointerUp(inside);
    step();
    EXPECT_EQ(debugButton()->clicks(), 1);
    EXPECT_EQ(Log::count("Debug button: Add 1000"), 1u);
    Gui::clickLabel("Add 1000");
    step();
    EXPECT_EQ(debugButton()->clicks(), 2);
    // A click is taken once.
    step();
    EXPECT_EQ(debugButton()->clicks(), 2);
}

} // namespace
