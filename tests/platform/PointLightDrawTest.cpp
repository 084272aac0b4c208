// A street lamp lights what stands near it at every quality level that draws lamps: at each
// pixel on High and Ultra, from the vertices on Medium (the software rasteriser's level), and
// not at all on Low and Lowest. Skipped where no window can be opened (run under xvfb-run), and in the sanitizer
// build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/render/Light.h"
#include "platform/PlatformDriver.h"
#include "DrawTest.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

constexpr int kWidth = 160, kHeight = 120;

class PointLightDraw : public DrawTest {
protected:
    PointLightDraw() : DrawTest(kWidth, kHeight) {}
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped()) return;
        // A grey ball in a dark scene, a lamp between it and the camera.
        loadSceneText(R"({"scene": "Lamp", "settings": {"shadows": false, "sunIntensity": 0, "ambient": "#101010",
                          "sky": "#000000", "fogDensity": 0},
            "objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -4], "components": [{"type": "Camera"}]},
            {"name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "sphere", "size": [2, 2, 2],
                                              "color": "#808080ff"}]},
            {"name": "Lamp", "position": [0, 0.5, -1.6], "components": [{"type": "Light", "intensity": 0, "range": 4}]}]})");
    }
    // The red of the picture's centre (the ball's nearest point) with the lamp at `intensity`.
    int centreAt(float intensity) {
        at("/Lamp")->getComponent<Light>()->intensity = intensity;
        Image2D image;
        std::string error;
        EXPECT_TRUE(session->renderToImage(kWidth, kHeight, image, error)) << error;
        if (image.rgba.empty()) return -1;
        return image.rgba[(static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4];
    }
};

TEST_F(PointLightDraw, TheLampLightsTheBallAtEveryLevelThatDrawsLamps) {
    for (int level = 0; level < static_cast<int>(QualitySettings::names().size()); ++level) {
        QualitySettings::setLevel(level);
        const QualityLevel& q = QualitySettings::current();
        SCOPED_TRACE(q.name);
        const int dark = centreAt(0), lit = centreAt(2);
        ASSERT_GE(dark, 0);
        if (q.pointLights > 0)
            EXPECT_GT(lit, dark + 40) << "the lamp shows";
        else
            EXPECT_LE(std::abs(lit - dark), 2) << "the cheap path draws no lamps";
    }
    EXPECT_TRUE(QualitySettings::of(2).pointLightsPerVertex) << "Medium";
    EXPECT_FALSE(QualitySettings::of(3).pointLightsPerVertex) << "High";
}

} // namespace
