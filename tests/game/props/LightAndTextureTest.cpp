// Light and texture animation in game time: the flashing light's wave in its two modes and its
// glow, the red emission pulse, the flip-book's cell order and offsets, and the spawner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/EmisiionFlash.h"
#include "game/props/LightFlashing.h"
#include "game/props/Test.h"
#include "game/props/Tiled_Texture_Animation.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// A lamp with a light and a glow child, with the given LightFlashing fields.
std::string lampScene(const std::string& fields, bool withLight = true) {
    // The given fields are spliced in after glowGO, so they must start with a comma or be empty.
    // The light's own intensity of 7 lies outside the default wave of -5 to 5, which makes a light
    // that was never written easy to recognise.
    return R"({"scene": "Lamps", "objects": [
        {"name": "Lamp", "components": [)" +
           std::string(withLight ? R"({"type": "Light", "intensity": 7},)" : "") +
           R"({"type": "LightFlashing", "glowGO": "/Lamp/Glow")" + fields + R"(}],
         "children": [{"name": "Glow", "components": [{"type": "MeshRenderer", "mesh": "sphere",
                                                       "tintColor": "#ff800040"}]}]}]})";
}

class LightAndTexture : public WorldTest {
protected:
    static LightFlashing& flashing() { return *at("/Lamp")->getComponent<LightFlashing>(); }
    static Light* light() { return at("/Lamp")->getComponent<Light>(); }
    static Color glow() { return at("/Lamp/Glow")->getComponent<MeshRenderer>()->material().tintColor; }
    static Vec2 offset(const char* path) { return at(path)->getComponent<MeshRenderer>()->material().textureOffset; }
};

// The wave repeats every 2 * length and runs back down in the second half: 25 over 10 wraps to 5,
// and 15 gives 20 - 15 = 5. A negative x wraps upwards, so -5 becomes 15 and gives 5. A length of
// zero or less gives 0.
TEST_F(LightAndTexture, TheTriangleWaveRisesAndFallsWithPeriodTwiceItsLength) {
    struct Case {
        float x, length, expected;
    } cases[] = {{0, 10, 0}, {5, 10, 5}, {10, 10, 10}, {15, 10, 5}, {20, 10, 0}, {25, 10, 5},
                 {-5, 10, 5}, {100, 10, 0}, {0.25f, 0.5f, 0.25f}, {0.5f, 0.5f, 0.5f}, {0.75f, 0.5f, 0.25f},
                 {3, 0, 0}, {3, -2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " over " + std::to_string(c.length));
        EXPECT_NEAR(LightFlashing::PingPong(c.x, c.length), c.expected, 1e-5f);
    }
}

TEST_F(LightAndTexture, AFlashingLampWithoutALightDoesNothingInEitherMode) {
    for (const char* mode : {"", R"(, "useSmooth": true)"}) {
        SCOPED_TRACE(*mode ? "smooth" : "stepped");
        loadSceneText(lampScene(mode, false));
        const Color before = glow();
        // 25 s covers two of the default ten-second steps, so the stepped mode has had its chances
        // to write.
        stepSeconds(25);
        EXPECT_EQ(flashing().m_lightAmount, 0.0f);
        EXPECT_EQ(glow(), before);
    }
}

TEST_F(LightAndTexture, ASteppedLampWithTheDefaultsChangesTenSecondsAfterTheStartAndEveryTenSeconds) {
    loadSceneText(lampScene(""));
    step(1); // the scene starts at game time 1/60
    // A value the wave never gives marks when the lamp writes its light again.
    constexpr float kUnset = 99;
    light()->intensity = kUnset;
    std::vector<double> changes;
    // Stopping at 42 s leaves room for the changes near 10, 20, 30 and 40 s and ends well before a
    // fifth.
    while (Time::time() < 42) {
        step(1);
        if (light()->intensity == kUnset) continue;
        const float t = static_cast<float>(Time::time());
        changes.push_back(t);
        // The default wave has height 10 and is lowered by 5. For a write at t = 10 + 1/60, t * 10
        // is about 100.17, which wraps to 0.17 over the period of 20 and gives about -4.83.
        EXPECT_NEAR(light()->intensity, LightFlashing::PingPong(t * 10, 10) - 5, 1e-3f) << "the wave at " << t;
        light()->intensity = kUnset;
    }
    ASSERT_EQ(changes.size(), 4u);
    // Accepts a change from half a frame before to two and a half frames after each ten-second
    // mark, as the scene starts one frame into game time and a change can only fall on a frame.
    for (std::size_t k = 0; k < changes.size(); ++k) EXPECT_NEAR(changes[k], 10.0 * (k + 1) + kFrame, 1.5 * kFrame) << k;
    EXPECT_EQ(flashing().color.r, 1.0f) << "the stepped lamp took its colour from the glow's tint";
    EXPECT_NEAR(flashing().color.g, 128 / 255.0f, 1e-3f);
}

TEST_F(LightAndTexture, TheGlowsAlphaIsMinTintAtZeroAndMaxTintAtTheWavesHeight) {
    loadSceneText(lampScene(R"(, "useSmooth": true)"));
    step(1);
    LightFlashing& f = flashing();
    // With the defaults the height is 10, which the wave itself never reaches (its top is 5).
    struct Case {
        float v, alpha;
    } cases[] = {{0, 0.1f}, {10, 1.0f}, {5, 0.55f}, {2.5f, 0.325f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v));
        // Called directly with no step in between, so the lamp's own update cannot overwrite the
        // glow before it is read.
        f.GlowUpdate(c.v);
        EXPECT_NEAR(f.m_percent, c.v / 10, 1e-5f);
        EXPECT_NEAR(glow().a, c.alpha, 1e-5f);
    }
}

TEST_F(LightAndTexture, BelowZeroTheLightIsDrawnAsNoLightAndTheGlowKeepsItsTint) {
    loadSceneText(lampScene(R"(, "useSmooth": true, "smoothTime": 1)"));
    // The wave over one period of 20 s: half of it below 0.
    bool sawNegative = false;
    // A negative value means that no frame has been sampled yet, so a first frame below zero has
    // nothing to be compared with.
    float alphaBefore = -1;
    while (Time::time() < 20) {
        step(1);
        const float v = light()->intensity;
        EXPECT_TRUE(std::isfinite(v));
        if (v < 0) {
            sawNegative = true;
            EXPECT_EQ(light()->drawnIntensity(), 0.0f);
            if (alphaBefore >= 0) {
                EXPECT_EQ(glow().a, alphaBefore);
            }
        } else {
            EXPECT_EQ(light()->drawnIntensity(), v);
        }
        // Recorded on frames above zero too, so the first frame below zero is checked against the
        // last tint the wave set.
        alphaBefore = glow().a;
    }
    EXPECT_TRUE(sawNegative);
}

// With equal minimum and maximum the height is 0, and a share of the height would be 0 / 0. With a
// step of 0 s the lamp never writes, so the light keeps the 7 it has in the scene.
TEST_F(LightAndTexture, AWaveOfNoHeightOrAStepOfNoLengthStaysSteadyWithoutNaN) {
    struct Case {
        const char* name;
        const char* fields;
        float steady;
    } cases[] = {{"smooth, equal minimum and maximum", R"(, "useSmooth": true, "minIntensity": 2, "maxIntensity": 2)", 2},
                 {"stepped, equal minimum and maximum", R"(, "time": 1, "minIntensity": 3, "maxIntensity": 3)", 3},
                 {"stepped every 0 s", R"(, "time": 0)", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSceneText(lampScene(c.fields));
        stepSeconds(4);
        EXPECT_EQ(light()->intensity, c.steady);
        EXPECT_FALSE(std::isnan(flashing().m_percent));
        EXPECT_FALSE(std::isnan(glow().a));
    }
}

TEST_F(LightAndTexture, TheEmissionPulsesRedFromBlackToItsBrightestAtHalfASecond) {
    loadSceneText(R"({"scene": "Sign", "objects": [{"name": "Sign", "components": [
        {"type": "MeshRenderer", "mesh": "box"}, {"type": "EmisiionFlash"}]}]})");
    // The pulse peaks at 0.5 in linear light, and the expected colour is that value on the sRGB
    // curve: 1.055 * 0.5^(1/2.4) - 0.055, about 0.7354.
    const float peak = EmisiionFlash::linearToGamma(0.5f);
    EXPECT_NEAR(peak, 0.7354f, 1e-3f);
    // Frames end at whole multiples of 1/60 s: the first frame's game time is 1/60.
    struct Case {
        int frame;
        float expected;
    } cases[] = {{30, peak}, {60, 0}, {15, EmisiionFlash::linearToGamma(0.25f)}, {90, peak}, {120, 0}};
    int done = 0;
    for (const Case& c : cases) {
        if (c.frame < done) continue;
        // Case frames are counted from the scene's start, so only the difference is stepped: from
        // 30 to 60 that is 30 frames.
        step(c.frame - done);
        done = c.frame;
        const Color e = at("/Sign")->getComponent<MeshRenderer>()->material().emissionColor;
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_NEAR(e.r, c.expected, 1e-3f);
        EXPECT_EQ(e.g, 0.0f);
        EXPECT_EQ(e.b, 0.0f);
        // Alpha is pulsed along with red, while green and blue stay at zero.
        EXPECT_NEAR(e.a, c.expected, 1e-3f);
    }
    // The power part of the curve alone would give -0.055 here; black has to stay exactly black.
    EXPECT_EQ(EmisiionFlash::linearToGamma(0), 0.0f);
}

// Extra fields in more must start with a comma. Columns and rows are passed on unchecked, which
// lets a test ask for a sheet with none.
std::string sheetScene(int columns, int rows, const std::string& more = "") {
    return R"({"scene": "Sheet", "objects": [{"name": "Sheet", "components": [
        {"type": "MeshRenderer", "mesh": "plane", "texture": "flipbook"},
        {"type": "Tiled_Texture_Animation", "_uvTieX": )" +
           std::to_string(columns) + R"(, "_uvTieY": )" + std::to_string(rows) + more + "}]}]}";
}

TEST_F(LightAndTexture, AFourByTwoSheetPlaysEveryCellOnceThenLoopsFromCellThree) {
    loadSceneText(sheetScene(4, 2));
    step(1);
    const auto& anim = *at("/Sheet")->getComponent<Tiled_Texture_Animation>();
    EXPECT_EQ(anim.mMaxFrames, 8);
    EXPECT_EQ(anim._size, Vec2(0.25f, 0.5f));
    EXPECT_EQ(at("/Sheet")->getComponent<MeshRenderer>()->material().textureScale, Vec2(0.25f, 0.5f));
    // The cell on screen after each 0.1 s tick, read back from the offset.
    std::vector<int> cells;
    Vec2 last = offset("/Sheet");
    cells.push_back(0);
    EXPECT_EQ(last, Vec2(0, 0.5f)) << "cell 0 is drawn at (0, 0.5)";
    while (cells.size() < 16) {
        step(1);
        const Vec2 o = offset("/Sheet");
        // A cell stays up for about six frames, so only a changed offset counts as the next cell.
        if (o == last) continue;
        last = o;
        const int column = static_cast<int>(std::lround(o.x / 0.25f));
        // The exact comparison holds because multiples of 0.5 have no rounding error in a float.
        // An offset of (0.25, 1) reads as column 1, row 1, which is cell 5.
        const int row = o.y == 1.0f ? 1 : 0; // y = 1 for the second row of cells (4 to 7)
        cells.push_back(row * 4 + column);
    }
    // After cell 7 the sheet returns to cell 3, not 0, so the first three cells play once as a
    // lead-in and the loop is five cells long.
    EXPECT_EQ(cells, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 3, 4, 5, 6, 7, 3, 4, 5}));
}

TEST_F(LightAndTexture, OneCellAFrameWhenAFrameSpansSeveralTicks) {
    loadSceneText(sheetScene(4, 2, R"(, "_fps": 100)"));
    step(1);
    const int before = at("/Sheet")->getComponent<Tiled_Texture_Animation>()->mFrameCntr;
    // A tick lasts 0.01 s here and the frame about 0.0167 s, yet the counter moves by one, not by
    // the time that passed.
    step(1); // 1/60 s is more than one tick at 100 cells a second
    EXPECT_EQ(at("/Sheet")->getComponent<Tiled_Texture_Animation>()->mFrameCntr, before + 1);
}

TEST_F(LightAndTexture, SheetsLoopStartsAndWaitsFollowTheirRules) {
    // A sheet of one cell has no cell 3 to loop from, so its loop starts at 0.
    loadSceneText(sheetScene(1, 1));
    step(1);
    EXPECT_EQ(at("/Sheet")->getComponent<Tiled_Texture_Animation>()->mLoopStartFrame, 0);

    loadSceneText(sheetScene(4, 2, R"(, "mWaitBeforeStart": 2)"));
    step(1);
    const Vec2 first = offset("/Sheet");
    EXPECT_EQ(first, Vec2(0, 0.5f)) << "the top-left cell, set when the scene starts";
    // With the first frame this comes to about 1.92 s, just short of the wait. The 0.4 s further
    // down passes 2 s with time for several ticks.
    stepSeconds(1.9);
    EXPECT_EQ(offset("/Sheet"), first);
    EXPECT_EQ(at("/Sheet")->getComponent<Tiled_Texture_Animation>()->mFrameCntr, 0);
    stepSeconds(0.4);
    EXPECT_GT(at("/Sheet")->getComponent<Tiled_Texture_Animation>()->mFrameCntr, 0) << "it moves after 2 s";
}

TEST_F(LightAndTexture, ASheetOfNoTilesIsReadAsOneAndASheetWithoutARendererSwitchesOff) {
    loadSceneText(sheetScene(0, -3));
    step(3);
    const auto& anim = *at("/Sheet")->getComponent<Tiled_Texture_Animation>();
    // The fields themselves are raised to 1, so the size, 1 / tiles, can be neither infinite nor
    // negative.
    EXPECT_EQ(anim._uvTieX, 1);
    EXPECT_EQ(anim._uvTieY, 1);
    EXPECT_EQ(anim._size, Vec2(1, 1));
    EXPECT_EQ(anim.mMaxFrames, 1);
    EXPECT_TRUE(std::isfinite(offset("/Sheet").x) && std::isfinite(offset("/Sheet").y));

    loadSceneText(R"({"scene": "Bare", "objects": [{"name": "Bare", "components": [
        {"type": "Tiled_Texture_Animation", "_uvTieX": 4}]}]})");
    step(1);
    EXPECT_FALSE(at("/Bare")->getComponent<Tiled_Texture_Animation>()->enabled());
}

TEST_F(LightAndTexture, TheSpaceKeyDropsACopyOfTheTestObjectThatGoesFiveSecondsLater) {
    loadSceneText(R"({"scene": "Try", "objects": [
        {"name": "Crate", "active": false, "components": [{"type": "MeshRenderer", "mesh": "box"}]},
        {"name": "Spawner", "components": [{"type": "Test", "testObject": "/Crate"}]}]})");
    step(1);
    auto copies = [] {
        std::vector<GameObject*> out;
        World::forEachObject([&](GameObject& g) {
            // Copies keep the template's name, so the template is told apart by its address.
            if (g.name() == "Crate" && !g.pendingDestroy() && &g != at("/Crate")) out.push_back(&g);
        });
        return out;
    };
    step(5);
    EXPECT_TRUE(copies().empty()) << "nothing without the key";
    for (int drop = 0; drop < 3; ++drop) {
        // The key is down for one frame and up for the next, which makes each round a fresh press
        // and gives one copy per round.
        Input::setKey(KeyCode::Space, true);
        step(1);
        Input::setKey(KeyCode::Space, false);
        step(1);
    }
    const auto dropped = copies();
    ASSERT_EQ(dropped.size(), 3u);
    for (GameObject* g : dropped) {
        const Vec3 p = g->transform().position();
        EXPECT_EQ(p, glm::round(p)) << "whole-numbered";
        // Each range includes its lower end but not its upper: x runs over whole numbers from -20
        // to 19.
        EXPECT_TRUE(p.x >= -20 && p.x < 20 && p.y >= -15 && p.y < 15 && p.z >= 0 && p.z < 30);
        EXPECT_EQ(g->transform().rotation(), math::identity());
    }
    // The drops are two frames apart. The oldest copy is now about 4.88 s old, so all three
    // remain; 0.3 s later the youngest is about 5.12 s old, so all are gone.
    stepSeconds(4.8);
    EXPECT_EQ(copies().size(), 3u);
    stepSeconds(0.3);
    EXPECT_TRUE(copies().empty()) << "each copy is removed 5 s after it was dropped";
}

} // namespace
