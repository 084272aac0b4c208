// Materials changed by game code through the shader property names: "_Color",
// "_EmissionColor" and "_TintColor" colours (a tint's alpha makes the object see-through),
// "_MainTex" texture offset and scale; unknown names are logged and change nothing; and every
// renderer's material is its own, even for objects copied from one template.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Object A brings a texture, a scale and a tint from the scene, while B names only its mesh, so B
// shows the defaults that the tests then change.
class MaterialProperties : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        loadSceneText(R"({"scene": "Materials", "objects": [
            {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "box", "texture": "bricks",
                                           "textureScale": [2, 3], "tintColor": "#ff000080"}]},
            {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})");
        step();
    }
    // Gives a reference into the live renderer, so writes through it change the object itself. The
    // path must name an object with a MeshRenderer, as neither lookup is checked for null.
    static Material& material(const char* path) { return at(path)->getComponent<MeshRenderer>()->material(); }
};

// Compares all four channels, alpha included, each to within 0.001, so float rounding does not
// fail a test.
bool same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

TEST_F(MaterialProperties, ColoursAreSetAndReadByPropertyName) {
    struct Case {
        const char* property;
        Color value;
        // A pointer to the public field the name should reach. Reading it directly proves that
        // setColor wrote that field, which a matching getColor alone would not.
        Color Material::*field;
    } cases[] = {{"_Color", {0.2f, 0.4f, 0.6f, 1}, &Material::color},
                 {"_EmissionColor", {1, 0.5f, 0, 1}, &Material::emissionColor},
                 {"_TintColor", {0, 1, 1, 0.25f}, &Material::tintColor}};
    for (const Case& c : cases) {
        Material& m = material("/B");
        EXPECT_TRUE(m.hasProperty(c.property));
        m.setColor(c.property, c.value);
        EXPECT_TRUE(same(m.*(c.field), c.value)) << c.property;
        EXPECT_TRUE(same(m.getColor(c.property), c.value)) << c.property;
    }
}

TEST_F(MaterialProperties, TheTintsAlphaMakesTheObjectSeeThrough) {
    // The scene's "#ff000080" ends in alpha 0x80, which is 128 / 255, about 0.502 and so below 1.
    EXPECT_TRUE(material("/A").transparent()) << "the scene's tint has alpha 0.5";
    Material& b = material("/B");
    EXPECT_FALSE(b.transparent());
    b.setColor("_TintColor", {1, 1, 1, 0.5f});
    EXPECT_TRUE(b.transparent());
    // Full alpha makes the object opaque again: transparency follows the current tint and does not
    // stick once set.
    b.setColor("_TintColor", {1, 1, 1, 1});
    EXPECT_FALSE(b.transparent());
}

TEST_F(MaterialProperties, TheMainTexturesOffsetAndScaleAreSetByName) {
    Material& a = material("/A");
    // Read before anything is set, so the 2 and 3 can only come from the scene's textureScale.
    EXPECT_EQ(a.getTextureScale("_MainTex"), Vec2(2, 3));
    a.setTextureOffset("_MainTex", {0.5f, 0.25f});
    a.setTextureScale("_MainTex", {4, 4});
    EXPECT_EQ(a.textureOffset, Vec2(0.5f, 0.25f));
    EXPECT_EQ(a.textureScale, Vec2(4, 4));
}

TEST_F(MaterialProperties, UnknownNamesAreLoggedAndChangeNothing) {
    Material& b = material("/B");
    // A copy, not a reference: a reference would change along with b, and the comparisons below
    // could never fail.
    const Material before = b;
    b.setColor("_Colour", {0, 0, 0, 1});
    b.setTextureOffset("_BumpMap", {1, 1});
    EXPECT_FALSE(b.hasProperty("_Colour"));
    EXPECT_TRUE(same(b.color, before.color));
    EXPECT_EQ(b.textureOffset, before.textureOffset);
    EXPECT_TRUE(Log::contains("Material has no colour property \"_Colour\""));
    EXPECT_TRUE(Log::contains("Material has no texture property \"_BumpMap\""));
}

TEST_F(MaterialProperties, EveryRendererHasItsOwnMaterial) {
    GameObject* copy = World::instantiate(*at("/B"));
    ASSERT_NE(copy, nullptr);
    copy->getComponent<MeshRenderer>()->material().setColor("_Color", {1, 0, 0, 1});
    // The scene gives B no colour, so white is the default. Red here would mean that the copy
    // shares its material with the original.
    EXPECT_TRUE(same(material("/B").color, {1, 1, 1, 1})) << "the original keeps its colour";
}

} // namespace
