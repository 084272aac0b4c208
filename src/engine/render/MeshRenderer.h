#pragma once
// Draws a procedural mesh (see Mesh.h) with the object's own material. Scene fields:
//   mesh, size, segments, radius, angle       which mesh (MeshLibrary)
//   color, texture, textureOffset, textureScale, emissionColor, tintColor   its material
//   castShadows, receiveShadows
#include <string>
#include <vector>

#include "engine/Component.h"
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

    static void describe(TypeBuilder<MeshRenderer>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
};

} // namespace citydrive
