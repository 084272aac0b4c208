// The graphics quality levels: what each draws, the level a renderer gets by default, and a
// level that was chosen staying chosen.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/settings/Settings.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class QualityLevels : public WorldTest {};

TEST_F(QualityLevels, EachLevelDrawsLessThanTheOneAboveItAndHighDrawsAtFullSize) {
    ASSERT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    const QualityLevel& high = QualitySettings::of(2);
    EXPECT_EQ(high.renderScale, 1.0f);
    for (int level = 0; level < 2; ++level) {
        const QualityLevel& q = QualitySettings::of(level);
        const QualityLevel& above = QualitySettings::of(level + 1);
        SCOPED_TRACE(q.name + " below " + above.name);
        EXPECT_EQ(q.name, QualitySettings::names()[static_cast<std::size_t>(level)]);
        EXPECT_LT(q.renderScale, above.renderScale);
        EXPECT_GT(q.renderScale, 0.4f) << "too coarse to read the scene";
        EXPECT_LE(q.shadowMapSize, above.shadowMapSize);
        EXPECT_LT(q.shadowDistance, above.shadowDistance);
        EXPECT_LT(q.drawDistance, above.drawDistance);
        EXPECT_LE(q.pointLights, above.pointLights);
        EXPECT_LE(q.softShadows, above.softShadows);
    }
    // Low takes the lit shader's cheap path: one shadow sample, no point lights.
    EXPECT_FALSE(QualitySettings::of(0).softShadows);
    EXPECT_EQ(QualitySettings::of(0).pointLights, 0);
    // Levels out of range are the nearest known one.
    EXPECT_EQ(QualitySettings::of(-3).name, "Low");
    EXPECT_EQ(QualitySettings::of(9).name, "High");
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
        EXPECT_EQ(QualitySettings::names()[static_cast<std::size_t>(QualitySettings::defaultLevelFor(c.renderer))], c.level);
    }
}

TEST_F(QualityLevels, TheRenderersDefaultNeverOverridesAChosenLevel) {
    EXPECT_FALSE(QualitySettings::chosen());
    QualitySettings::useDefaultFor("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(QualitySettings::current().name, "Medium");
    EXPECT_FALSE(QualitySettings::chosen()) << "a default is not a choice";
    QualitySettings::setLevel(2);
    QualitySettings::useDefaultFor("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(QualitySettings::current().name, "High");
    EXPECT_TRUE(QualitySettings::chosen());
    // A fresh process state forgets the choice.
    Engine::resetAll();
    EXPECT_FALSE(QualitySettings::chosen());
    EXPECT_EQ(QualitySettings::level(), 2);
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
    EXPECT_NE(Settings::overrideForRun("graphics.quality", "Ultra"), "") << "an unknown level is refused";
    EXPECT_EQ(QualitySettings::current().name, "High") << "Auto, before any window opened";
}

} // namespace
