// The main menu drawn for real: `citydrive --screenshot` under a display (xvfb-run in CI)
// writes a picture that is not blank and shows the play button in its colour where the
// layout puts it; and the render showcase's objects land where the camera's projection puts
// them. Skipped when no display can be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "PngRead.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class MainMenuScreenshot : public WorldTest {};

TEST_F(MainMenuScreenshot, ShowsThePlayButtonInItsColourWhereTheLayoutPutsIt) {
    // In the sanitizer build the game's own leak check would count what the GL driver and
    // fontconfig keep until exit (reported after the driver is unloaded, so it cannot be
    // suppressed by name); this test is about the picture. Only the child sees the option.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    const std::string file = (dataDir.path() / "menu.png").string();
    const RunResult run = runGame({"--screenshot", file, "--size", "1280x720", "--data-dir", dataDir.path().string()});
    if (run.exitCode == 2 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no display: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture shot;
    ASSERT_TRUE(readPng(file, shot));
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);

    // Not blank: a menu has many colours, not one fill.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < shot.rgb.size(); i += 3 * 97)
        colours.insert(shot.rgb[i] << 16 | shot.rgb[i + 1] << 8 | shot.rgb[i + 2]);
    EXPECT_GT(colours.size(), 50u);

    // Where the scene file lays out the play button, its colour shows (sampled near its left
    // edge, clear of its caption and rounded corners).
    loadScene("MainMenu");
    GameObject* play = at("/Canvas/MainPage/StartButton");
    ASSERT_NE(play, nullptr);
    const Rect r = UiLayout::screenRect(*play->getComponent<RectTransform>(), {1280, 720});
    // The image's colour tinted by the button's normal colour (nothing hovers in a screenshot).
    const Color image = play->getComponent<Image>()->color, tint = play->getComponent<Button>()->normalColor;
    auto byte = [](float a, float b) { return static_cast<std::uint8_t>(a * b * 255 + 0.5f); };
    const std::uint8_t want[3] = {byte(image.r, tint.r), byte(image.g, tint.g), byte(image.b, tint.b)};
    int matching = 0, sampled = 0;
    for (int dy = -10; dy <= 10; dy += 5)
        for (int dx = 14; dx <= 30; dx += 4) {
            const std::uint8_t* p = shot.fromBottom(static_cast<int>(r.x) + dx, static_cast<int>(r.center().y) + dy);
            ++sampled;
            bool near = true;
            for (int k = 0; k < 3; ++k) near = near && std::abs(p[k] - want[k]) <= 6;
            matching += near;
        }
    EXPECT_EQ(matching, sampled) << "the play button at " << r.x << "," << r.y << " is not its colour";
    // And just outside the button, the picture is not that colour.
    const std::uint8_t* outside = shot.fromBottom(static_cast<int>(r.x) - 12, static_cast<int>(r.center().y));
    EXPECT_FALSE(std::abs(outside[0] - want[0]) <= 6 && std::abs(outside[1] - want[1]) <= 6 &&
                 std::abs(outside[2] - want[2]) <= 6);
}

class ShowcaseScreenshot : public WorldTest {};

TEST_F(ShowcaseScreenshot, ObjectsAreDrawnWhereTheCameraProjectsThem) {
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    const std::string fixtures = std::string(CITYDRIVE_TEST_FIXTURES) + "/render";
    setenv("CITYDRIVE_ASSETS", fixtures.c_str(), 1);
    const std::string file = (dataDir.path() / "showcase.png").string();
    const RunResult run = runGame({"--screenshot", file, "--size", "640x360", "--scene", "Showcase", "--data-dir",
                                   dataDir.path().string()});
    unsetenv("CITYDRIVE_ASSETS");
    if (run.exitCode == 2 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no display: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture shot;
    ASSERT_TRUE(readPng(file, shot));

    std::ifstream f(fixtures + "/scenes/Showcase.json");
    std::stringstream text;
    text << f.rdbuf();
    loadSceneText(text.str(), "Showcase");
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    struct Case {
        const char* what;
        Vec3 world;
        int dominant; // 0 red, 2 blue: the channel well above the other two
    } cases[] = {
        {"the orange glowing sphere's centre", at("/Glow")->transform().position(), 0},
        {"the red-tinted cylinder's sunlit top", at("/Tinted")->transform().position() + Vec3(0, 0.8f, 0), 0},
        {"the blue lamp's glowing marker", at("/BlueLamp")->transform().position(), 2},
    };
    for (const Case& c : cases) {
        const Vec3 p = camera->worldToScreenPoint(c.world, {640, 360});
        ASSERT_TRUE(p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 360 && p.z > 0) << c.what << " is off screen";
        const std::uint8_t* px = shot.fromBottom(static_cast<int>(p.x), static_cast<int>(p.y));
        for (int k = 0; k < 3; ++k)
            if (k != c.dominant) {
                EXPECT_GT(px[c.dominant], px[k] + 30) << c.what << " at " << p.x << "," << p.y;
            }
    }
}

// An element drawn turned by its transform, and a mask cutting its children at its edges (the
// minimap's arrow and window): tests/fixtures/render/scenes/UiTurnAndMask.json on a 640x360
// screen. A red bar 300 wide inside a 100 x 100 mask centred at (160, 180); a green bar 200 x 20
// centred at (480, 180), turned a quarter round.
class UiTurnAndMaskScreenshot : public WorldTest {};

TEST_F(UiTurnAndMaskScreenshot, TheMaskCutsItsChildrenAndATurnedElementStandsUp) {
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    const std::string fixtures = std::string(CITYDRIVE_TEST_FIXTURES) + "/render";
    setenv("CITYDRIVE_ASSETS", fixtures.c_str(), 1);
    const std::string file = (dataDir.path() / "ui.png").string();
    const RunResult run = runGame(
        {"--screenshot", file, "--size", "640x360", "--scene", "UiTurnAndMask", "--data-dir", dataDir.path().string()});
    unsetenv("CITYDRIVE_ASSETS");
    if (run.exitCode == 2 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no display: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture shot;
    ASSERT_TRUE(readPng(file, shot));
    const auto red = [&](int x, int y) {
        const auto* p = shot.fromBottom(x, y);
        return p[0] > 200 && p[1] < 40;
    };
    const auto green = [&](int x, int y) {
        const auto* p = shot.fromBottom(x, y);
        return p[1] > 200 && p[0] < 40;
    };
    // Inside the mask the bar shows; beyond its edges (x 110 and 210) it is cut.
    for (const int x : {115, 160, 205}) EXPECT_TRUE(red(x, 180)) << x;
    for (const int x : {100, 60, 220, 300}) EXPECT_FALSE(red(x, 180)) << x;
    // Turned a quarter round, the green bar stands 200 high and 20 wide.
    for (const int y : {90, 180, 270}) EXPECT_TRUE(green(480, y)) << y;
    for (const int x : {400, 560}) EXPECT_FALSE(green(x, 180)) << x;
    EXPECT_FALSE(green(480, 60));
    EXPECT_FALSE(green(480, 300));
}

} // namespace
