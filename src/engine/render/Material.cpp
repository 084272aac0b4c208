/*
 * Gives access to a material's colours and texture placement by property name. Colour calls share
 * one name lookup, colorSlot, while the texture calls compare the name themselves. A name that
 * matches nothing ends in a logged warning, after which setters change nothing and getters return
 * a default value. hasProperty repeats the accepted names, so a new property has to be added there
 * as well as in its accessor.
 */
#include "engine/render/Material.h"

#include <string>

#include "engine/Log.h"

namespace citydrive {
namespace {
Color* colorSlot(Material& m, std::string_view p) {
    if (p == "_Color") return &m.color;
    if (p == "_EmissionColor") return &m.emissionColor;
    if (p == "_TintColor") return &m.tintColor;
    return nullptr;
}
void unknown(std::string_view kind, std::string_view p) {
    Log::warning("Material has no " + std::string(kind) + " property \"" + std::string(p) + "\"");
}
} // namespace

void Material::setColor(std::string_view p, const Color& c) {
    if (Color* slot = colorSlot(*this, p)) *slot = c;
    else unknown("colour", p);
}

Color Material::getColor(std::string_view p) const {
    // The cast lets the const getter reuse the setter's lookup; the slot is only read here, so the
    // material stays unchanged.
    if (const Color* slot = colorSlot(const_cast<Material&>(*this), p)) return *slot;
    unknown("colour", p);
    return Color{};
}

void Material::setTextureOffset(std::string_view p, const Vec2& v) {
    if (p == "_MainTex") textureOffset = v;
    else unknown("texture", p);
}

Vec2 Material::getTextureOffset(std::string_view p) const {
    if (p == "_MainTex") return textureOffset;
    unknown("texture", p);
    return Vec2(0);
}

void Material::setTextureScale(std::string_view p, const Vec2& v) {
    if (p == "_MainTex") textureScale = v;
    else unknown("texture", p);
}

Vec2 Material::getTextureScale(std::string_view p) const {
    if (p == "_MainTex") return textureScale;
    // The fallback is 1 rather than 0, because a zero scale would collapse the texture to a single
    // texel.
    unknown("texture", p);
    return Vec2(1);
}

bool Material::hasProperty(std::string_view p) const {
    return p == "_Color" || p == "_EmissionColor" || p == "_TintColor" || p == "_MainTex";
}

} // namespace citydrive
