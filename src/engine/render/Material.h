#pragma once
// The look of one renderer: base colour, a generated texture by name with offset and scale,
// emission and a tint (whose alpha makes the object see-through). Game code changes it by
// property name, as the shaders name them:
//   "_Color", "_EmissionColor", "_TintColor"   colours
//   "_MainTex"                                 texture offset / scale
// Every renderer holds its own material, so a change never reaches another object.
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/render/ResourceNames.h"

namespace citydrive {

struct Material {
    Color color{1, 1, 1, 1};
    // "" uses the mesh's own texture (a building's windows) or none.
    TextureName texture;
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};
    Color emissionColor{0, 0, 0, 1};
    Color tintColor{1, 1, 1, 1};

    // Unknown property names are logged and ignored (the game goes on).
    void setColor(std::string_view property, const Color& c);
    Color getColor(std::string_view property) const;
    void setTextureOffset(std::string_view property, const Vec2& offset);
    Vec2 getTextureOffset(std::string_view property) const;
    void setTextureScale(std::string_view property, const Vec2& scale);
    Vec2 getTextureScale(std::string_view property) const;
    bool hasProperty(std::string_view property) const;

    // Final alpha below 1 draws the object blended, after the opaque ones.
    bool transparent() const { return color.a * tintColor.a < 0.999f; }
};

} // namespace citydrive
