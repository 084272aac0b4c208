// The main menu drawn at each graphics quality level in a real (hidden) window: below full
// render scale the 3D scene is drawn smaller and scaled up, while the interface is drawn at
// the picture's own size, pixel for pixel the same at every level; the renderer goes from
// level to level (shadow maps resized or not drawn at all) and back. Skipped where no window
// can be opened (run under xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "platform/PlatformDriver.h"
#include "platform/PngWriter.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

constexpr int kWidth = 640, kHeight = 360;

class QualityLevelScreenshot : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::string error;
        PlatformOptions o;
        o.width = kWidth;
        o.height = kHeight;
        session = PlatformSession::open(o, true, error);
        if (!session) GTEST_SKIP() << "no window: " << error;
        loadScene("MainMenu");
        session->setDrawing(false);
        session->frame(1.0f / 60);
    }
    void TearDown() override {
        session.reset();
        WorldTest::TearDown();
    }
    Image2D shotAt(int level) {
        QualitySettings::setLevel(level);
        Image2D image;
        std::string error;
        EXPECT_TRUE(session->renderToImage(kWidth, kHeight, image, error)) << error;
        if (const char* dir = std::getenv("CITYDRIVE_TEST_SHOTS"))
            writePng(std::string(dir) + "/menu-" + QualitySettings::names()[static_cast<std::size_t>(level)] + ".png",
                     image, error);
        return image;
    }
    static int differingPixels(const Image2D& a, const Image2D& b, const Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                // Rows of the picture run from the bottom; the layout's from the top.
                const std::size_t at = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
                for (int k = 0; k < 3; ++k)
                    if (std::abs(a.rgba[at + k] - b.rgba[at + k]) > 2) {
                        ++n;
                        break;
                    }
            }
        return n;
    }
    std::unique_ptr<PlatformSession> session;
};

TEST_F(QualityLevelScreenshot, TheInterfaceIsDrawnAtFullSizeWhateverTheRenderScale) {
    const int high = 3;
    ASSERT_EQ(QualitySettings::names()[high], "High");
    ASSERT_EQ(QualitySettings::of(high).renderScale, 1.0f);
    const Image2D full = shotAt(high);

    // The play button and its caption: opaque interface.
    GameObject* play = at("/Canvas/MainPage/StartButton");
    ASSERT_NE(play, nullptr);
    const Rect button = UiLayout::screenRect(*play->getComponent<RectTransform>(), {kWidth, kHeight});
    ASSERT_GT(button.width, 20);
    const Rect inside{button.x + 8, button.y + 8, button.width - 16, button.height - 16};
    // The turning car on its podium (the 3D scene).
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    GameObject* podium = at("/Podium");
    const Vec3 centre = camera->worldToScreenPoint(podium ? podium->transform().position() : Vec3(0), {kWidth, kHeight});
    const Rect scene{centre.x - 60, static_cast<float>(kHeight) - centre.y - 40, 120, 60};

    // Every level, Ultra's large shadow map and Lowest's none among them, and back to High.
    for (int level = 0; level < static_cast<int>(QualitySettings::names().size()); ++level) {
        const QualityLevel& q = QualitySettings::of(level);
        SCOPED_TRACE(q.name);
        const Image2D shot = shotAt(level);
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
        EXPECT_EQ(differingPixels(full, shot, inside), 0) << "the interface changed with the level";
        // Below full size the scene is drawn from a smaller picture: its edges land on other
        // pixels; it is drawn all the same.
        const int changed = differingPixels(full, shot, scene);
        if (q.renderScale < 1.0f) {
            EXPECT_GT(changed, 20) << "the 3D scene looks the same at a lower render scale";
        }
        EXPECT_LT(changed, static_cast<int>(scene.width * scene.height)) << "the 3D scene was not drawn";
    }
    EXPECT_EQ(differingPixels(full, shotAt(high), scene), 0) << "High after the other levels draws as before";
}

} // namespace
