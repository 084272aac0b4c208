// Location indicators: a marker above its target while it is in view, pinned to the screen's
// edge on the line towards it while it is not (behind the camera too), the car indicator's
// choice of the saved car, and the marker's colour and removal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/props/Indicator.h"
#include "game/props/LocationIndicator.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// The literals further down follow from this size: the centre is (640, 360), and nine tenths of
// the half-sizes are 576 and 324.
const Vec2 kScreen{1280, 720};

// A camera at the origin looking along +Z, a marker named `name` and its targets.
std::string indicatorScene(const std::string& name, const std::string& target, const std::string& more = "") {
    // The JSON is one raw string cut open where `name`, `target` and `more` go in. `more` lands
    // straight after the UiStational value, so it has to start with a comma. The marker is
    // anchored to all four corners with no size delta, so it fills the canvas, while Body and
    // Arrow are its separately placed children.
    return R"({"scene": "Markers", "objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 500}]},
        {"name": "Home", "position": [0, -4, 50]},
        {"name": "Cars", "children": [{"name": "Car0", "position": [0, -4, 30]}, {"name": "Car1", "position": [5, -4, 30]},
                                      {"name": "Car2", "position": [-8, -4, 40]}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"name": ")" +
           name + R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "LocationIndicator", "TargetToIndicate": ")" +
           target + R"(", "UiRotational": "Arrow", "UiStational": "Body")" + more + R"(},
                {"type": "Indicator", "onScreenName": "Body/Name", "imageRenders": ["Body", "Arrow"]}], "children": [
                {"name": "Body", "components": [{"type": "RectTransform", "sizeDelta": [64, 64]}, {"type": "Image"}],
                 "children": [{"name": "Name", "components": [{"type": "RectTransform"}, {"type": "RichText", "text": "HOME"}]}]},
                {"name": "Arrow", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image", "sprite": "pointer"}]}]}]}]})";
}

class Markers : public WorldTest {
protected:
    // The base set-up runs first. The canvas then gets the same size that `pixel` converts with;
    // with two different sizes the expected pixels would not match.
    void SetUp() override {
        WorldTest::SetUp();
        Canvas::setScreenSize(kScreen);
    }
    // Both the lookup and the component are dereferenced unchecked, so a scene holding that marker
    // must already be loaded.
    static LocationIndicator& marker(const std::string& name) {
        return *at("/Canvas/" + name)->getComponent<LocationIndicator>();
    }
    static Vec2 pixel(const std::string& path) {
        return UiLayout::screenPoint(*at(path)->getComponent<RectTransform>(), kScreen);
    }
    static float turn(const std::string& path) { return UiLayout::screenTurn(*at(path)->getComponent<RectTransform>()); }
};

// The tolerance applies to each axis separately, not to the distance between the points.
void expectNear(const Vec2& a, const Vec2& b, float tolerance = 0.05f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// Home lies 4 below the camera, yet the expected heights are counted from the screen's centre: 360
// + 100 and 360 + 200. The marker therefore aims at a point 4 above the target's position.
TEST_F(Markers, ATargetStraightAheadHasTheBodyAHundredAndTheArrowTwoHundredPixelsAboveIt) {
    loadSceneText(indicatorScene("ScreenIndicatorHome", "/Home"));
    step(2);
    EXPECT_TRUE(marker("ScreenIndicatorHome").isOnScreen);
    expectNear(pixel("/Canvas/ScreenIndicatorHome/Body"), {640, 460});
    expectNear(pixel("/Canvas/ScreenIndicatorHome/Arrow"), {640, 560});
    // Half a turn may come back as 180 or -180, hence the absolute value. At zero turn the arrow
    // points up.
    EXPECT_NEAR(std::abs(turn("/Canvas/ScreenIndicatorHome/Arrow")), 180, 1e-3f) << "pointing down at it";
}

// Points exactly on 0, 1280, 720, the near plane 0.3 or the far plane 500 count as out of view;
// the two points a fraction inside count as in view.
TEST_F(Markers, TheInViewTestIsStrictOnEveryBorderAndClipPlane) {
    struct Case {
        Vec3 p;
        bool inView;
    } cases[] = {{{640, 360, 10}, true},  {{0, 360, 10}, false},   {{1280, 360, 10}, false}, {{640, 0, 10}, false},
                 {{640, 720, 10}, false}, {{0.01f, 0.01f, 10}, true}, {{640, 360, 0.3f}, false}, {{640, 360, 500}, false},
                 {{640, 360, -10}, false}, {{1279.9f, 719.9f, 499}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + ", " + std::to_string(c.p.y) + ", " + std::to_string(c.p.z));
        EXPECT_EQ(LocationIndicator::inView(c.p, kScreen, 0.3f, 500), c.inView);
    }
}

// Where the ray from the centre along (dx, dy) leaves a rectangle of half-sizes (bx, by).
Vec2 rayMeetsEdge(float dx, float dy, float bx, float by) {
    // The side reached first has the smaller factor. For the point (2000, 560), dx = 1360 and dy =
    // 200 give min(0.471, 1.8), so the ray leaves on the right at about (1280, 454). A zero
    // component gets a huge factor instead of a division by zero, so the other axis decides.
    const float t = std::min(dx != 0 ? bx / std::abs(dx) : 1e30f, dy != 0 ? by / std::abs(dy) : 1e30f);
    return Vec2(640 + dx * t, 360 + dy * t);
}

TEST_F(Markers, OutOfViewTheMarkerIsPinnedToTheEdgeOnTheLineTowardsTheTarget) {
    struct Case {
        const char* name;
        Vec3 p;
        float k;
    } cases[] = {
        {"far right at the centre's height", {5000, 360, 10}, 1},
        {"far left", {-5000, 360, 10}, 1},
        {"above the view", {820, 1080, 10}, 1},
        {"below the view", {640, -2000, 10}, 1},
        {"up and right, on the right edge", {2000, 560, 10}, 1},
        {"down and left, on the bottom edge", {500, -900, 10}, 1},
        {"behind the camera, right of and above the centre", {900, 500, -10}, 1},
        {"behind the camera, just above the centre", {650, 900, -10}, 1},
        {"ninety per cent", {5000, 360, 10}, 0.9f},
        {"ninety per cent, above", {700, 2000, 10}, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float degrees = 0;
        const Vec2 at = LocationIndicator::edgePlacement(c.p, kScreen, c.k, degrees);
        // Behind the camera the offsets from the centre are negated first.
        const float sign = c.p.z < 0 ? -1.0f : 1.0f;
        // For (900, 500, -10) the offsets 260 and 140 become -260 and -140. The factor is 640 /
        // 260 = 2.46, which puts the marker at about (0, 15).
        const float dx = (c.p.x - 640) * sign, dy = (c.p.y - 360) * sign;
        expectNear(at, rayMeetsEdge(dx, dy, 640 * c.k, 360 * c.k), 0.05f);
        // atan2 measures from the rightward axis while the unturned arrow points up, so 90 is
        // taken off. The result is compared without wrapping: the case above expects about -241.7,
        // and the equivalent 118.3 would fail.
        float expectedTurn = std::atan2(dy, dx) * math::kRad2Deg - 90;
        EXPECT_NEAR(degrees, expectedTurn, 1e-2f);
    }
    // The two cases written out: the middle of the right edge, the arrow turned -90 degrees;
    // behind and up-right ends on the left edge near the bottom.
    float degrees = 0;
    expectNear(LocationIndicator::edgePlacement({5000, 360, 10}, kScreen, 1, degrees), {1280, 360}, 1e-3f);
    EXPECT_NEAR(degrees, -90, 1e-4f);
    const Vec2 behind = LocationIndicator::edgePlacement({900, 500, -10}, kScreen, 1, degrees);
    EXPECT_NEAR(behind.x, 0, 1e-3f);
    EXPECT_LT(behind.y, 360);
}

TEST_F(Markers, WithAnEdgeOfNinetyPerCentThePinnedMarkerStaysInsideItsRectangle) {
    // Seventy-two steps of 5 degrees make a full circle.
    for (int i = 0; i < 72; ++i) {
        const float a = static_cast<float>(i) * 5 * math::kDeg2Rad;
        // At a radius of 3000 each point lies far outside the rectangle. Odd steps are in front of
        // the camera and even ones behind, so both signs of depth are met all the way round.
        const Vec3 p(640 + 3000 * std::cos(a), 360 + 3000 * std::sin(a), i % 2 ? 10.0f : -10.0f);
        float degrees = 0;
        const Vec2 at = LocationIndicator::edgePlacement(p, kScreen, 0.9f, degrees);
        SCOPED_TRACE(i);
        EXPECT_LE(std::abs(at.x - 640), 576 + 0.01f);
        EXPECT_LE(std::abs(at.y - 360), 324 + 0.01f);
        // The two limits above would also accept a point in the middle of the screen; this one
        // requires at least one axis to lie on its side.
        EXPECT_TRUE(std::abs(std::abs(at.x - 640) - 576) < 0.01f || std::abs(std::abs(at.y - 360) - 324) < 0.01f)
            << "on the rectangle's edge";
    }
}

TEST_F(Markers, AnOffScreenTargetPinsBodyAndArrowTogetherWithTheArrowTurnedTowardsIt) {
    loadSceneText(indicatorScene("ScreenIndicatorHome", "/Home"));
    at("/Home")->transform().setPosition(Vec3(400, -4, 50)); // far to the right, at eye height
    step(2);
    EXPECT_FALSE(marker("ScreenIndicatorHome").isOnScreen);
    // Both parts share one point here: the 100 and 200 pixel lifts used in view do not apply at
    // the edge.
    expectNear(pixel("/Canvas/ScreenIndicatorHome/Body"), {1280, 360}, 0.5f);
    expectNear(pixel("/Canvas/ScreenIndicatorHome/Arrow"), {1280, 360}, 0.5f);
    EXPECT_NEAR(turn("/Canvas/ScreenIndicatorHome/Arrow"), -90, 0.5f);
    // Behind the camera and to its right: the projection mirrors it to the left of the centre,
    // the negated offsets bring the marker back to the right edge.
    at("/Home")->transform().setPosition(Vec3(20, -4, -50));
    step(2);
    EXPECT_FALSE(marker("ScreenIndicatorHome").isOnScreen);
    EXPECT_GT(pixel("/Canvas/ScreenIndicatorHome/Body").x, 1279);
}

TEST_F(Markers, TheCarIndicatorFollowsTheChildAtTheSavedCarIndex) {
    struct Case {
        int saved;
        const char* expected;
    } cases[] = {{2, "Car2"}, {0, "Car0"}, {7, "Car0"}, {-1, "Car0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The index is saved before the scene is loaded, so a marker that reads it as it starts
        // finds this case's value. With three cars, 7 and -1 are out of range and fall back to the
        // first child.
        Prefs::setInt("CarSelected", c.saved);
        loadSceneText(indicatorScene("ScreenIndicatorCar", "/Cars"));
        step(1);
        ASSERT_TRUE(marker("ScreenIndicatorCar").targetTransform);
        EXPECT_EQ(marker("ScreenIndicatorCar").targetTransform->gameObject().name(), c.expected);
    }
    // Any other name follows the container itself.
    Prefs::setInt("CarSelected", 2);
    // The target and saved index would give Car2 under the other name, so only the marker's name
    // makes the difference.
    loadSceneText(indicatorScene("ScreenIndicatorHome", "/Cars"));
    step(1);
    EXPECT_EQ(marker("ScreenIndicatorHome").targetTransform->gameObject().name(), "Cars");
}

TEST_F(Markers, AMissingTargetIsSaidOnceEachTimeItGoesAndItsPlacementSkipped) {
    // Counts whole lines equal to the message over the entire log, so the totals below add up
    // across both scenes.
    auto said = [] {
        int n = 0;
        for (const std::string& line : Log::lines())
            if (line == "Attached to ScreenIndicatorHome") ++n;
        return n;
    };
    loadSceneText(indicatorScene("ScreenIndicatorHome", "/Home"));
    step(3);
    EXPECT_EQ(said(), 0);
    const Vec2 before = pixel("/Canvas/ScreenIndicatorHome/Body");
    World::destroy(at("/Home"));
    // Thirty frames without a target must add one line, not thirty, and leave the body where it
    // was.
    step(30);
    EXPECT_EQ(said(), 1);
    expectNear(pixel("/Canvas/ScreenIndicatorHome/Body"), before, 1e-3f);
    // A marker given no target at all says so too.
    loadSceneText(indicatorScene("ScreenIndicatorHome", "/Home"));
    // Cleared before the first step, so this marker never has a target to lose. Its single line
    // raises the total from 1 to 2.
    at("/Canvas/ScreenIndicatorHome")->getComponent<LocationIndicator>()->TargetToIndicate = nullptr;
    step(10);
    EXPECT_EQ(said(), 2);
}

TEST_F(Markers, TheIndicatorColoursItsImagesAndNameAndHidesItselfOnDeath) {
    loadSceneText(indicatorScene("ScreenIndicatorHome", "/Home"));
    step(1);
    Indicator& ind = *at("/Canvas/ScreenIndicatorHome")->getComponent<Indicator>();
    // The scene text gives the marker no position, so this value is set at run time.
    EXPECT_EQ(ind.transform().position(), Vec3(0, 0, 8000));
    ind.ChangeColorNamed("#ff800080");
    // The digits are read in pairs as red, green, blue and alpha: ff is 255 / 255 = 1, 80 is 128 /
    // 255, 00 is 0, and the last 80 is the alpha.
    const Color expected{1, 128 / 255.0f, 0, 128 / 255.0f};
    EXPECT_EQ(at("/Canvas/ScreenIndicatorHome/Body")->getComponent<Image>()->color, expected);
    EXPECT_EQ(at("/Canvas/ScreenIndicatorHome/Arrow")->getComponent<Image>()->color, expected);
    // The name is reached through the `onScreenName` path and the two images through the
    // `imageRenders` list, so both routes are checked.
    EXPECT_EQ(at("/Canvas/ScreenIndicatorHome/Body/Name")->getComponent<RichText>()->color, expected);
    ind.ChangeColorNamed("orange");
    EXPECT_EQ(at("/Canvas/ScreenIndicatorHome/Body")->getComponent<Image>()->color, expected) << "not a colour: unchanged";
    // The object is deactivated rather than destroyed, so it can still be looked up by path
    // afterwards.
    ind.OnDeath();
    EXPECT_FALSE(at("/Canvas/ScreenIndicatorHome")->activeSelf());
}

} // namespace
