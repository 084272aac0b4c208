// The graphics quality levels: what each draws, the level a renderer gets by default, and a
// level that was chosen staying chosen.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/settings/Settings.h"
#include "support/Process.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class QualityLevels : public WorldTest {};

TEST_F(QualityLevels, EachLevelDrawsLessThanTheOneAboveItAndHighDrawsAtFullSize) {
    // The game's buttons address levels 1 to 4 (Low to Ultra); Lowest is below them.
    ASSERT_EQ(QualitySettings::names(), (std::vector<std::string>{"Lowest", "Low", "Medium", "High", "Ultra"}));
    const int levels = static_cast<int>(QualitySettings::names().size());
    EXPECT_EQ(QualitySettings::of(3).renderScale, 1.0f);
    EXPECT_EQ(QualitySettings::of(4).renderScale, 1.0f);
    for (int level = 0; level + 1 < levels; ++level) {
        const QualityLevel& q = QualitySettings::of(level);
        const QualityLevel& above = QualitySettings::of(level + 1);
        SCOPED_TRACE(q.name + " below " + above.name);
        EXPECT_EQ(q.name, QualitySettings::names()[static_cast<std::size_t>(level)]);
        EXPECT_EQ(above.name, QualitySettings::names()[static_cast<std::size_t>(level + 1)]);
        EXPECT_LE(q.renderScale, above.renderScale);
        EXPECT_GT(q.renderScale, 0.4f) << "too coarse to read the scene";
        EXPECT_LE(q.shadowMapSize, above.shadowMapSize);
        EXPECT_LT(q.shadowDistance, above.shadowDistance);
        EXPECT_LT(q.drawDistance, above.drawDistance);
        EXPECT_LE(q.pointLights, above.pointLights);
        EXPECT_LE(q.shadowSamples, above.shadowSamples);
        EXPECT_LE(q.blendMipLevels, above.blendMipLevels);
        EXPECT_LE(q.particles, above.particles);
        // Each level costs less than the one above in what a frame spends most on: pixels
        // shaded, or shadow texels.
        EXPECT_TRUE(q.renderScale < above.renderScale || q.shadowMapSize < above.shadowMapSize) << "no cheaper";
    }
    // Lowest draws no sun shadows at all; Low takes the lit shader's cheap path: one shadow
    // sample, no point lights.
    EXPECT_EQ(QualitySettings::of(0).shadowMapSize, 0);
    EXPECT_EQ(QualitySettings::of(0).pointLights, 0);
    EXPECT_GT(QualitySettings::of(1).shadowMapSize, 0);
    EXPECT_EQ(QualitySettings::of(1).shadowSamples, 1);
    EXPECT_EQ(QualitySettings::of(1).pointLights, 0);
    // Ultra sees sharper shadows (more texels a metre) than High, further out.
    const QualityLevel &high = QualitySettings::of(3), &ultra = QualitySettings::of(4);
    EXPECT_GT(ultra.shadowMapSize / ultra.shadowDistance, high.shadowMapSize / high.shadowDistance);
    // Levels out of range are the nearest known one.
    EXPECT_EQ(QualitySettings::of(-3).name, "Lowest");
    EXPECT_EQ(QualitySettings::of(9).name, "Ultra");
}

TEST_F(QualityLevels, TheSettingsFileKeepsLevelsByNameAndSetLevelClamps) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    // A file written before Lowest and Ultra existed keeps its level.
    for (const char* stored : {"Low", "Medium", "High"}) {
        SCOPED_TRACE(stored);
        std::ofstream(file) << nlohmann::json{{"graphics.quality", stored}}.dump();
        ASSERT_EQ(Settings::load(dir.path()).rejectedEntries, 0);
        EXPECT_EQ(QualitySettings::current().name, stored);
        EXPECT_TRUE(QualitySettings::chosen());
    }
    const struct {
        int asked;
        const char* level;
    } cases[] = {{0, "Lowest"}, {1, "Low"}, {2, "Medium"}, {3, "High"}, {4, "Ultra"}, {-1, "Lowest"}, {5, "Ultra"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        QualitySettings::setLevel(c.asked);
        EXPECT_EQ(QualitySettings::current().name, c.level);
        std::ifstream in(file);
        EXPECT_EQ(nlohmann::json::parse(in).at("graphics.quality"), c.level) << "the file holds the level's name";
    }
    Settings::reset();
}

TEST_F(QualityLevels, ASoftwareRasteriserGetsMediumAndAGraphicsCardHigh) {
    const struct {
        const char* renderer;
        const char* level;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "Medium"},
        {"softpipe", "Medium"},
        {"Software Rasterizer", "Medium"},
        {"GDI Generic", "Medium"},
        {"Microsoft Basic Render Driver (WARP)", "Medium"},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "High"},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "High"},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", "High"},
        {"", "High"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(QualitySettings::names()[static_cast<std::size_t>(QualitySettings::defaultLevelFor(c.renderer))],
                  c.level);
    }
}

TEST_F(QualityLevels, TheRenderersDefaultNeverOverridesAChosenLevel) {
    EXPECT_FALSE(QualitySettings::chosen());
    QualitySettings::useDefaultFor("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(QualitySettings::current().name, "Medium");
    EXPECT_FALSE(QualitySettings::chosen()) << "a default is not a choice";
    QualitySettings::setLevel(3);
    QualitySettings::useDefaultFor("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(QualitySettings::current().name, "High");
    EXPECT_TRUE(QualitySettings::chosen());
    // A fresh process state forgets the choice.
    Engine::resetAll();
    EXPECT_FALSE(QualitySettings::chosen());
    EXPECT_EQ(QualitySettings::current().name, "High");
}

TEST_F(QualityLevels, TheSettingNamesALevelOrLeavesItToTheRenderer) {
    const struct {
        const char* setting;
        const char* renderer;
        const char* level;
        bool chosen;
    } cases[] = {
        {"Auto", "llvmpipe (LLVM 15.0.6, 256 bits)", "Medium", false},
        {"Auto", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "High", false},
        {"Low", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "Low", true},
        {"High", "llvmpipe (LLVM 15.0.6, 256 bits)", "High", true},
        {"Medium", "", "Medium", true},
        {"Lowest", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "Lowest", true},
        {"Ultra", "llvmpipe (LLVM 15.0.6, 256 bits)", "Ultra", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " on " + c.renderer);
        Engine::resetAll();
        ASSERT_EQ(Settings::overrideForRun("graphics.quality", c.setting), "");
        QualitySettings::useDefaultFor(c.renderer);
        EXPECT_EQ(QualitySettings::current().name, c.level);
        EXPECT_EQ(QualitySettings::chosen(), c.chosen);
    }
    Engine::resetAll();
    EXPECT_NE(Settings::overrideForRun("graphics.quality", "Best"), "") << "an unknown level is refused";
    EXPECT_NE(Settings::overrideForRun("graphics.quality", "2"), "") << "levels are named, not numbered";
    EXPECT_EQ(QualitySettings::current().name, "High") << "Auto, before any window opened";
}

TEST_F(QualityLevels, ALargeScreenDrawsTheSceneNoLargerThanTheLevelAllows) {
    const struct {
        int level, width, height, sceneWidth, sceneHeight;
    } cases[] = {
        // At 1280x720 and below: the level's render scale.
        {2, 1280, 720, 960, 540},
        {2, 640, 360, 480, 270},
        {1, 1280, 720, 768, 432},
        {0, 1280, 720, 640, 360},
        // Larger: no more pixels than at 1280x720, the same shape.
        {2, 1920, 1080, 960, 540},
        {2, 2560, 1440, 960, 540},
        {1, 1920, 1080, 768, 432},
        {0, 1920, 1080, 640, 360},
        {2, 1080, 1920, 540, 960},
        // High and Ultra have no limit; a window of no size draws nothing, a sliver at least a pixel.
        {3, 3840, 2160, 3840, 2160},
        {4, 3840, 2160, 3840, 2160},
        {2, 0, 0, 0, 0},
        {2, 1, 1, 1, 1},
        {2, 4000, 1, 3000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QualitySettings::names()[static_cast<std::size_t>(c.level)] + ": " + std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto [w, h] = QualitySettings::of(c.level).sceneSize(c.width, c.height);
        EXPECT_EQ(w, c.sceneWidth);
        EXPECT_EQ(h, c.sceneHeight);
    }
}

} // namespace
