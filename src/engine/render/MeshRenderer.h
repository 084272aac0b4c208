#pragma once
// Draws a procedural mesh (see Mesh.h) with the object's own material. Scene fields:
//   mesh, size, segments, radius, angle       which mesh (MeshLibrary)
//   color, texture, textureOffset, textureScale, emissionColor, tintColor   its material
//   castShadows, receiveShadows
// An object whose mesh is bent (a dent) draws its own copy of it from then on (ownMesh): the
// copy has the renderer's size built in, and changing the mesh name or parameters afterwards
// does not replace it.
#include "engine/Component.h"
#include "engine/render/EditableMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // Where the renderer that draws this object keeps what it worked out for it (its mesh,
    // placement and shadow state): a number the renderer hands out, 0 until then. Not a scene
    // field; the renderer checks that the slot it finds is this object's.
    std::uint32_t drawSlot = 0;

    // This renderer's own material (never shared with another object).
    Material& material() { return *this; }
    const Material& material() const { return *this; }
    MeshParams params() const { return MeshParams{size, segments, radius, angle}; }
    // The mesh drawn: the object's own copy once it has one, else the shared model for the
    // current name and parameters (nullptr for an unknown name).
    MeshPtr meshData() const { return own_ ? own_->shared() : MeshLibrary::build(mesh, params()); }

    // This object's own copy of its mesh, made from the model on the first call (nullptr for
    // an unknown mesh name). Objects built from the same model keep drawing the model.
    EditableMesh* ownMesh();
    EditableMesh* ownMeshIfAny() const { return own_.get(); }
    // Gives the object its own copy of a mesh built in code (replacing any copy it had).
    EditableMesh& setOwnMesh(const MeshData& mesh);
    // The same, shared with the renderer that draws it (which lets it go with the object).
    const std::shared_ptr<EditableMesh>& ownMeshShared() const { return own_; }

    static const std::vector<MeshRenderer*>& all();

    static void describe(TypeBuilder<MeshRenderer>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;

private:
    std::shared_ptr<EditableMesh> own_;
};

} // namespace citydrive
