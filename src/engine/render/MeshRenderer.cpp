#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/render/LiveList.h"

namespace citydrive {

const std::vector<MeshRenderer*>& MeshRenderer::all() { return LiveList<MeshRenderer>::items(); }
void MeshRenderer::onEnable() { LiveList<MeshRenderer>::add(this); }
void MeshRenderer::onDisable() { LiveList<MeshRenderer>::remove(this); }

void MeshRenderer::start() {
    // Names set in code are not checked by the scene loader: say so once instead of drawing nothing silently.
    if (!MeshLibrary::exists(mesh))
        Log::warning("MeshRenderer on " + gameObject().path() + ": no mesh named \"" + mesh + "\"");
}

EditableMesh* MeshRenderer::ownMesh() {
    if (!own_) {
        // The real size is built in: the copy is drawn as it is, not scaled per instance.
        const MeshPtr model = MeshLibrary::build(mesh, params());
        if (!model) return nullptr;
        own_ = std::make_shared<EditableMesh>(*model);
    }
    return own_.get();
}

EditableMesh& MeshRenderer::setOwnMesh(const MeshData& data) {
    own_ = std::make_shared<EditableMesh>(data);
    return *own_;
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    // The material fields belong to the private base, so their member pointers have type
    // Material::*. The casts turn them into MeshRenderer::* pointers, which is allowed here
    // because a member function can access the private base.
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

} // namespace citydrive
