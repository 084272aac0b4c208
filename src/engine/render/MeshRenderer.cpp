#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/LiveList.h"

namespace citydrive {

const std::vector<MeshRenderer*>& MeshRenderer::all() { return LiveList<MeshRenderer>::items(); }
void MeshRenderer::onEnable() { LiveList<MeshRenderer>::add(this); }
void MeshRenderer::onDisable() { LiveList<MeshRenderer>::remove(this); }

void MeshRenderer::start() {
    // Names set in code are not checked by the scene loader: say so once instead of drawing nothing silently.
    if (!MeshLibrary::exists(mesh)) Log::warning("MeshRenderer on " + gameObject().path() + ": no mesh named \"" + mesh + "\"");
}

} // namespace citydrive
