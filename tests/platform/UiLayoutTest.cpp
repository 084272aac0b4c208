// Interface layout on phones and desktops: a 1280x720 canvas scaled to the screen with its
// anchors kept, and buttons hit and clicked by mouse and touch through the pointer handling
// (press and release inside clicks; the topmost element wins; hidden and disabled buttons do
// not take clicks).
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "platform/UiPointer.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Every test loads this one scene afresh through the fixture, runs a step, and then asks about it
// in one of three ways: UiLayout::screenRect for rectangles, UiLayout::hitTest for the button at a
// point, or a UiPointer whose calls change button states and fire clicks. Positions count from the
// bottom-left corner with y growing upwards. The expected numbers in the tests are worked out by
// hand from the anchors, offsets and sizes here, so a change to the scene changes them too. Child
// order matters as well: Cover comes after Under and therefore lies on top of it.
const char* const kScene = R"({"scene": "Layout", "objects": [
 {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]},
   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
  "children": [
   {"name": "Corner", "components": [
     {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-90, -60], "sizeDelta": [140, 64]},
     {"type": "Image", "color": "#d9443fff"}, {"type": "Button"}]},
   {"name": "Bottom", "components": [
     {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 150], "sizeDelta": [360, 96]},
     {"type": "Image", "color": "#ffb400ff"}, {"type": "Button"}]},
   {"name": "Inset", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]}]},
   {"name": "Under", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [150, 0], "sizeDelta": [200, 100]},
     {"type": "Image"}, {"type": "Button"}]},
   {"name": "Cover", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [100, 0], "sizeDelta": [100, 100]},
     {"type": "Image", "raycastTarget": true}]},
   {"name": "Hidden", "active": false, "components": [
     {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [100, 100]},
     {"type": "Image"}, {"type": "Button"}]},
   {"name": "Disabled", "components": [
     {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -100], "sizeDelta": [100, 60]},
     {"type": "Image"}, {"type": "Button", "interactable": false}]}
  ]}]})";

class UiLayoutTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        loadSceneText(kScene);
        step();
    }
    // The screen size is an argument, so one loaded scene can be measured at several sizes without
    // being reloaded. The path must name an object that has a RectTransform, because the result is
    // dereferenced unchecked.
    static Rect rectOf(const std::string& path, const Vec2& screen) {
        return UiLayout::screenRect(*at(path)->getComponent<RectTransform>(), screen);
    }
    static Button* button(const std::string& path) { return at(path)->getComponent<Button>(); }
};

// The tolerance of 0.05 pixels absorbs float rounding and the six-digit scale used for the 800x480
// cases. The label tells which table row failed, since all rows share these four checks.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
    EXPECT_NEAR(got.width, want.width, 0.05f) << what;
    EXPECT_NEAR(got.height, want.height, 0.05f) << what;
}

TEST_F(UiLayoutTest, AnchorsHoldAtPhoneDesktopAndLargeScreens) {
    // The scale blends width and height ratios evenly: at 800x480 it is
    // sqrt(800/1280 * 480/720) = 0.645497, at 2560x1440 exactly 2.
    const float s = 0.645497f;
    // An offset places the centre of an element relative to its anchor. Corner at 1280x720 has its
    // centre at 1280 - 90 = 1190 and 720 - 60 = 660, so its rectangle starts at 1190 - 70 = 1120
    // and 660 - 32 = 628. Inset is stretched between its anchors, so a size of -40 takes 20 units
    // off each side.
    struct Case {
        Vec2 screen;
        const char* path;
        Rect want;
    } cases[] = {
        {{1280, 720}, "/Canvas/Corner", {1120, 628, 140, 64}},
        {{1280, 720}, "/Canvas/Bottom", {460, 102, 360, 96}},
        {{1280, 720}, "/Canvas/Inset", {20, 20, 1240, 680}},
        {{2560, 1440}, "/Canvas/Corner", {2240, 1256, 280, 128}},
        {{2560, 1440}, "/Canvas/Bottom", {920, 204, 720, 192}},
        {{2560, 1440}, "/Canvas/Inset", {40, 40, 2480, 1360}},
        // The corner button keeps 20 units to the right edge and 28 to the top, scaled.
        {{800, 480}, "/Canvas/Corner", {800 - 160 * s, 480 - 92 * s, 140 * s, 64 * s}},
        // The bottom button stays centred, 102 units up.
        {{800, 480}, "/Canvas/Bottom", {400 - 180 * s, 102 * s, 360 * s, 96 * s}},
        {{800, 480}, "/Canvas/Inset", {20 * s, 20 * s, 800 - 40 * s, 480 - 40 * s}},
    };
    for (const Case& c : cases)
        expectRect(rectOf(c.path, c.screen), c.want, std::string(c.path) + " at " + std::to_string(int(c.screen.x)));
}

// At 1280x720 the scale is 1, so the points can be read off the scene. Under spans x 50 to 250 and
// Cover x 50 to 150, both at y 310 to 410: x 230 meets Under alone, while x 100 meets Cover first,
// which has no Button. Inset comes after Corner and Bottom and spans them both, but it has no
// Image and must not block them.
TEST_F(UiLayoutTest, HitTestFindsTheTopmostLiveInteractableButton) {
    const Vec2 screen{1280, 720};
    struct Case {
        Vec2 point;
        const char* want; // nullptr: no button
    } cases[] = {
        {{1190, 660}, "/Canvas/Corner"},
        {{1120, 628}, "/Canvas/Corner"}, // the corner pixel itself is inside
        {{1119, 627}, nullptr},
        {{640, 150}, "/Canvas/Bottom"},
        {{230, 360}, "/Canvas/Under"},   // the right half of Under is not covered
        {{100, 360}, nullptr},           // the image on top swallows the press
        {{640, 360}, nullptr},           // hidden button
        {{640, 620}, nullptr},           // not interactable
    };
    for (const Case& c : cases) {
        Button* got = UiLayout::hitTest(c.point, screen);
        // Buttons are compared by address, so a hit on a different button with equal settings
        // still fails.
        Button* want = c.want ? button(c.want) : nullptr;
        EXPECT_EQ(got, want) << c.point.x << "," << c.point.y;
    }
}

TEST_F(UiLayoutTest, AClickNeedsPressAndReleaseInsideTheSameButton) {
    const Vec2 screen{800, 480};
    int clicks = 0;
    // The listener is added once, before the loop, so a click counts once in both passes. It holds
    // a reference to the local counter.
    button("/Canvas/Bottom")->onClick.addListener([&] { ++clicks; });
    const Vec2 inside = rectOf("/Canvas/Bottom", screen).center();
    // The button's centre is at about (400, 97) and its top edge at about y 128, so 200 pixels
    // higher, at y 297, the point is clear of it and of every other live button.
    const Vec2 outside{inside.x, inside.y + 200};
    UiPointer pointer;

    // The mouse and a touch finger go through the same steps on the same UiPointer, so the first
    // pass must leave no press behind that could disturb the second.
    for (int finger : {UiPointer::kMouse, 3}) {
        clicks = 0;
        pointer.pressed(finger, inside, screen);
        EXPECT_EQ(button("/Canvas/Bottom")->state(), ButtonState::Pressed);
        EXPECT_EQ(clicks, 0) << "no click on press";
        // The return value names the button that was clicked, and nullptr means the release
        // clicked nothing.
        EXPECT_EQ(pointer.released(finger, inside, screen), button("/Canvas/Bottom"));
        EXPECT_EQ(clicks, 1);

        // Three sequences that must not click follow. The counter is read once after them all and
        // must still hold the 1 from the full click above.
        pointer.pressed(finger, inside, screen);
        EXPECT_EQ(pointer.released(finger, outside, screen), nullptr) << "dragged off before release";
        pointer.pressed(finger, outside, screen);
        EXPECT_EQ(pointer.released(finger, inside, screen), nullptr) << "pressed elsewhere";
        pointer.pressed(finger, inside, screen);
        // After a cancel the press is forgotten, so even a release over the same button does
        // nothing.
        pointer.cancel(finger);
        EXPECT_EQ(pointer.released(finger, inside, screen), nullptr) << "a cancelled touch";
        EXPECT_EQ(clicks, 1) << "finger " << finger;
    }
}

TEST_F(UiLayoutTest, TheMouseHighlightsTheButtonUnderIt) {
    const Vec2 screen{1280, 720};
    UiPointer pointer;
    // Both points used in this test are button centres at scale 1: Bottom at (640, 150) and Corner
    // at (1190, 660).
    pointer.moved(UiPointer::kMouse, {640, 150}, screen);
    EXPECT_EQ(button("/Canvas/Bottom")->state(), ButtonState::Highlighted);
    EXPECT_EQ(button("/Canvas/Corner")->state(), ButtonState::Normal);
    pointer.moved(UiPointer::kMouse, {1190, 660}, screen);
    // Moving on to another button has to clear the highlight of the one left behind, with no
    // separate leave call.
    EXPECT_EQ(button("/Canvas/Bottom")->state(), ButtonState::Normal);
    EXPECT_EQ(button("/Canvas/Corner")->state(), ButtonState::Highlighted);
    // Two fingers hold two buttons at once; each shows pressed until it lifts.
    pointer.pressed(1, {640, 150}, screen);
    pointer.pressed(2, {1190, 660}, screen);
    EXPECT_EQ(button("/Canvas/Bottom")->state(), ButtonState::Pressed);
    EXPECT_EQ(button("/Canvas/Corner")->state(), ButtonState::Pressed);
    pointer.released(1, {640, 150}, screen);
    // Only the end of the pressed state is required here; which state Bottom falls back to is left
    // open. Corner must stay pressed, because finger 2 has not lifted.
    EXPECT_NE(button("/Canvas/Bottom")->state(), ButtonState::Pressed);
    EXPECT_EQ(button("/Canvas/Corner")->state(), ButtonState::Pressed);
}

} // namespace
