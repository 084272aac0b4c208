#pragma once
// Draws a procedural mesh (see Mesh.h) with the object's own material. Scene fields:
//   mesh, size, segments, radius, angle       which mesh (MeshLibrary)
//   color, texture, textureOffset, textureScale, emissionColor, tintColor   its material
//   castShadows, receiveShadows
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace citydrive {

// The material is a private base so that its fields are this component's fields by name
// (scene files and template overrides write "MeshRenderer.color") while game code reaches
// it through material().
class MeshRenderer : public Component, private Material {
public:
    CITYDRIVE_COMPONENT(MeshRenderer);
    MeshName mesh = "box";
    Vec3 size{1, 1, 1};
    int segments = 16;
    float radius = 10;
    float angle = 90;
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own material (never shared with another object).
    Material& material() { return *this; }
    const Material& material() const { return *this; }
    MeshParams params() const { return MeshParams{size, segments, radius, angle}; }
    // The mesh for the current name and parameters (nullptr for an unknown name).
    MeshPtr meshData() const { return MeshLibrary::build(mesh, params()); }

    static const std::vector<MeshRenderer*>& all();

    static void describe(TypeBuilder<MeshRenderer>& t) {
        t.field("mesh", &MeshRenderer::mesh)
            .field("size", &MeshRenderer::size)
            .field("segments", &MeshRenderer::segments)
            .field("radius", &MeshRenderer::radius)
            .field("angle", &MeshRenderer::angle)
            .field("color", static_cast<Color MeshRenderer::*>(&Material::color))
            .field("texture", static_cast<TextureName MeshRenderer::*>(&Material::texture))
            .field("textureOffset", static_cast<Vec2 MeshRenderer::*>(&Material::textureOffset))
            .field("textureScale", static_cast<Vec2 MeshRenderer::*>(&Material::textureScale))
            .field("emissionColor", static_cast<Color MeshRenderer::*>(&Material::emissionColor))
            .field("tintColor", static_cast<Color MeshRenderer::*>(&Material::tintColor))
            .field("castShadows", &MeshRenderer::castShadows)
            .field("receiveShadows", &MeshRenderer::receiveShadows);
    }

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
};

} // namespace citydrive
