#pragma once
// Objects' own meshes bent during a frame (dents) are finished once per frame, in the dents'
// place of the frame systems' order (FrameLoop.h): after everything has moved and before the
// frame is drawn. Finishing a mesh commits it (EditableMesh::commit: normals, bounds,
// revision), then tells whoever follows the object's mesh (the physics module rebuilds the
// object's mesh colliders from it). However many hits bent a mesh in a frame, it is finished
// once. The system joins the frame loop the first time a mesh is bent.
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/Object.h"

namespace citydrive {

class MeshRenderer;

class MeshEdits : public FrameSystem {
public:
    MeshEdits() : FrameSystem(SystemOrder::Dents) {}

    // The renderer's own mesh was changed (setPosition) this frame.
    static void changed(MeshRenderer& renderer);
    // Finishes every changed mesh now (the frame does it at its place).
    static void finishAll();

    // Called with each renderer whose own mesh a commit changed, after the commit.
    using Listener = void (*)(MeshRenderer&);
    static void addListener(Listener listener);

    void afterLateUpdate(float dt) override;
    void sceneChanged() override;
};

} // namespace citydrive
