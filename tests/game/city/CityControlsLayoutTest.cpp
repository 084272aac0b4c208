// The City's on-screen controls as the player sees them, on a desktop screen and on a phone's:
// every control of the car's, the bikes' and the on-foot layers stands on the screen, clear of
// the ad banner along its bottom, and none covers another, the minimap or the mission counter.
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/ads/AdScene.h"
#include "packages/ads/AdServiceSettings.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace citydrive::test {
namespace {

// What a player touches or reads on the screen, in pixels: round when it is drawn as a disc.
struct Shape {
    std::string path;
    Rect r;
    bool round = false;
};

bool overlap(const Shape& a, const Shape& b) {
    constexpr float kTouching = 0.5f; // shapes that only touch do not cover each other
    if (a.round && b.round) {
        const float d = glm::length(a.r.center() - b.r.center());
        return d < (a.r.width + b.r.width) * 0.5f - kTouching;
    }
    if (a.round || b.round) {
        const Shape& c = a.round ? a : b;
        const Rect& q = a.round ? b.r : a.r;
        const Vec2 m = c.r.center();
        const Vec2 nearest(std::clamp(m.x, q.x, q.x + q.width), std::clamp(m.y, q.y, q.y + q.height));
        return glm::length(m - nearest) < c.r.width * 0.5f - kTouching;
    }
    return a.r.x + kTouching < b.r.x + b.r.width && b.r.x + kTouching < a.r.x + a.r.width &&
           a.r.y + kTouching < b.r.y + b.r.height && b.r.y + kTouching < a.r.y + a.r.height;
}

// One screenful: a controls layer as it shows, with what the gameplay screen shows over it.
struct Layer {
    const char* name;
    std::vector<std::string> controls;
};

const std::vector<std::string> kScreen = {"/Canvas/GamePlay/PauseButton", "/Canvas/GamePlay/Minimap", "/Canvas/Count",
                                          "/Canvas/MissionClock"};

std::vector<Layer> layers() {
    const std::string car = "/Canvas/GameControls/", ui = "/Canvas/DriveUi/", bike = "/Canvas/BikeControls/",
                      foot = "/Canvas/PlayerControls/";
    const std::vector<std::string> carHud = {car + "Brake",      car + "Throttle",     car + "GetOutButton",
                                             ui + "SpeedPanel",  ui + "RotaionButton", ui + "HomeDistance",
                                             ui + "PauseButton", ui + "VideoOffer"};
    const std::vector<std::string> bikeHud = {bike + "Left",
                                              bike + "Right",
                                              bike + "Brake",
                                              bike + "Throttle",
                                              bike + "FrontBrake",
                                              bike + "LeanBack",
                                              bike + "GetOffButton",
                                              bike + "Gauges/Panel",
                                              bike + "Gauges/Nitrous",
                                              bike + "Gauges/RecoverButton",
                                              bike + "ChooseBikeButton",
                                              bike + "BikeChoice"};
    const std::vector<std::string> footHud = {foot + "Joystick",     foot + "JumpButton",   foot + "ShootButton",
                                              foot + "PunchButton",  foot + "CrouchButton", foot + "Magazine",
                                              foot + "SitBikeButton"};
    std::vector<Layer> out = {{"car with arrows", carHud},
                              {"car with the wheel", carHud},
                              {"bike", bikeHud},
                              {"hero", footHud},
                              {"dog", footHud}};
    out[0].controls.insert(out[0].controls.end(), {car + "ArrowSet/Left", car + "ArrowSet/Right"});
    out[1].controls.push_back(car + "WheelSet/Wheel");
    // The swap buttons share a place, and so do the car's and the bicycle's sit buttons.
    out[3].controls.insert(out[3].controls.end(), {foot + "DogButton", foot + "SitCarButton"});
    out[4].controls.insert(out[4].controls.end(), {foot + "HeroButton", foot + "SitBicycleButton"});
    for (Layer& l : out) l.controls.insert(l.controls.end(), kScreen.begin(), kScreen.end());
    // The bike's gauges stand where the mission counter does: missions and the race are driven
    // in the car.
    std::erase(out[2].controls, "/Canvas/Count");
    return out;
}

class CityControlsLayout : public WorldTest, public ::testing::WithParamInterface<Vec2> {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        adsLoadAtOnce();
        Canvas::setScreenSize(GetParam());
    }
    static Shape shape(const std::string& path) {
        GameObject* g = at(path);
        EXPECT_NE(g, nullptr) << path;
        if (!g) return {path, {}, false};
        const Rect r = UiLayout::screenRect(*g->getComponent<RectTransform>(), Canvas::screenSize());
        const auto* image = g->getComponent<Image>();
        const bool round = image && image->sprite == "circle" && std::fabs(r.width - r.height) < 0.5f;
        return {path, r, round};
    }
};

TEST_P(CityControlsLayout, EveryControlIsOnTheScreenAboveTheBannerAndCoversNoOther) {
    const Vec2 screen = GetParam();
    loadScene("City");
    step(3);
    GameObject* banner = at("/HouseAds/HouseAdBanner");
    ASSERT_TRUE(banner && banner->activeInHierarchy()) << "the City shows its banner at the bottom";
    const Rect strip = UiLayout::screenRect(*banner->getComponent<RectTransform>(), screen);
    ASSERT_NEAR(strip.y, 0, 0.5f);
    ASSERT_NEAR(strip.width, screen.x, 0.5f);
    const float bannerTop = strip.y + strip.height;
    ASSERT_GT(bannerTop, 30.0f) << "a strip a finger can see";

    for (const Layer& layer : layers()) {
        SCOPED_TRACE(layer.name);
        std::vector<Shape> shapes;
        for (const std::string& path : layer.controls) shapes.push_back(shape(path));
        for (const Shape& s : shapes) {
            EXPECT_GE(s.r.y, bannerTop - 0.5f) << s.path << " reaches down under the banner (its bottom at " << s.r.y
                                               << " px, the banner's top at " << bannerTop << ")";
            EXPECT_GE(s.r.x, -0.5f) << s.path;
            EXPECT_LE(s.r.x + s.r.width, screen.x + 0.5f) << s.path;
            EXPECT_LE(s.r.y + s.r.height, screen.y + 0.5f) << s.path;
        }
        for (std::size_t i = 0; i < shapes.size(); ++i)
            for (std::size_t j = i + 1; j < shapes.size(); ++j)
                EXPECT_FALSE(overlap(shapes[i], shapes[j])) << shapes[i].path << " covers " << shapes[j].path;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CityControlsLayout, ::testing::Values(Vec2(1280, 720), Vec2(800, 480)),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

} // namespace
} // namespace citydrive::test
