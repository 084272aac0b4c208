// A moving caster's shadow follows it: the per-frame shadow map copies the kept map of the still
// scenery back only where moving casters are and were, so the ground where a caster left must
// come back lit and the ground it reached must darken, also after the kept map was drawn again
// for a caster that came to rest. Skipped where no window can be opened (run under xvfb-run),
// and in the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "platform/PlatformDriver.h"
#include "DrawTest.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

constexpr int kWidth = 160, kHeight = 120;

class MovingShadowDraw : public DrawTest {
protected:
    MovingShadowDraw() : DrawTest(kWidth, kHeight) {}
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped()) return;
        // The level a software rasteriser draws at.
        QualitySettings::setLevel(2);
        ASSERT_EQ(QualitySettings::current().name, "Medium");
        // The sun straight down on a white ground; the casters hang above the camera's view so
        // that only their shadows show. The post stands still (it joins the kept map), the
        // crate moves.
        loadSceneText(R"({"scene": "Shadows", "settings": {"shadows": true, "shadowDistance": 30,
                          "sunDirection": [0, -1, 0], "sunIntensity": 1.2, "ambient": "#181818",
                          "sky": "#000000", "fogDensity": 0},
            "objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 4, 0], "components": [{"type": "Camera"}]},
            {"name": "Ground", "position": [0, -0.1, 10], "components": [{"type": "MeshRenderer", "mesh": "box",
                "size": [60, 0.2, 60], "color": "#ffffffff", "castShadows": false}]},
            {"name": "Post", "position": [0, 12, 10], "components": [{"type": "MeshRenderer", "mesh": "box",
                "size": [1, 1, 1]}]},
            {"name": "Crate", "position": [-3, 12, 10], "components": [{"type": "MeshRenderer", "mesh": "box",
                "size": [3, 1, 3]}]}]})");
    }
    // Draws a frame with the crate at `x` (a hair off on odd frames, so that it keeps moving);
    // the red of the ground 3 m left and right of the middle, 10 m ahead.
    std::pair<int, int> groundAt(float x, int frame) {
        at("/Crate")->transform().setPosition({x + (frame % 2) * 0.01f, 12, 10});
        Image2D image;
        std::string error;
        EXPECT_TRUE(session->renderToImage(kWidth, kHeight, image, error)) << error;
        if (image.rgba.empty()) return {-1, -1};
        // A point (±3, 0, 10) seen from (0, 4, 0) along +z with a 60° vertical field of view
        // (the picture's rows run bottom-up).
        const float focal = 1.7320508f, aspect = static_cast<float>(kWidth) / kHeight;
        const int row = static_cast<int>((1 - focal * 4 / 10) * 0.5f * kHeight);
        const int offset = static_cast<int>(focal / aspect * 3 / 10 * 0.5f * kWidth);
        const auto red = [&](int col) { return image.rgba[(static_cast<std::size_t>(row) * kWidth + col) * 4]; };
        return {red(kWidth / 2 - offset), red(kWidth / 2 + offset)};
    }
};

TEST_F(MovingShadowDraw, TheShadowFollowsTheCasterAndTheGroundItLeftIsLitAgain) {
    // Long enough for the post to come to rest and the kept map to be drawn again with it.
    std::pair<int, int> there{};
    for (int frame = 0; frame < 120; ++frame) there = groundAt(-3, frame);
    ASSERT_GE(there.first, 0);
    const int side = std::abs(there.first - there.second);
    EXPECT_GT(side, 40) << "the crate's shadow darkens one side";
    const bool leftDark = there.first < there.second;
    const int lit = std::max(there.first, there.second), dark = std::min(there.first, there.second);
    // Across the middle to the other side: the shadow goes with it, several times over.
    for (int move = 0; move < 4; ++move) {
        SCOPED_TRACE(move);
        const float x = move % 2 == 0 ? 3.0f : -3.0f;
        std::pair<int, int> now{};
        for (int frame = 0; frame < 3; ++frame) now = groundAt(x, frame);
        const bool shouldBeLeft = (move % 2 == 0) != leftDark;
        const int left = now.first, right = now.second;
        EXPECT_NEAR(shouldBeLeft ? left : right, dark, 4) << "the shadow reached the new place";
        EXPECT_NEAR(shouldBeLeft ? right : left, lit, 4) << "the ground it left is lit again";
    }
}

} // namespace
