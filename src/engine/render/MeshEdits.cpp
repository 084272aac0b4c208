#include "engine/render/MeshEdits.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"

namespace citydrive {
namespace {
struct EditState {
    std::vector<Ref<MeshRenderer>> changed;
    std::vector<MeshEdits::Listener> listeners;
};
EditState& state() {
    static EditState s;
    return s;
}
MeshEdits& instance() {
    static MeshEdits system;
    return system;
}
} // namespace

void MeshEdits::changed(MeshRenderer& renderer) {
    FrameLoop::addSystem(&instance()); // no-op when already there
    auto& list = state().changed;
    if (std::find(list.begin(), list.end(), &renderer) == list.end()) list.emplace_back(&renderer);
}

void MeshEdits::finishAll() {
    // Listeners may bend meshes again (they should not): those wait for the next frame.
    std::vector<Ref<MeshRenderer>> batch;
    batch.swap(state().changed);
    for (const Ref<MeshRenderer>& ref : batch) {
        MeshRenderer* r = ref.get();
        if (!r || !r->ownMeshIfAny()) continue;
        if (!r->ownMeshIfAny()->commit()) continue;
        for (Listener l : state().listeners) l(*r);
    }
}

void MeshEdits::addListener(Listener listener) {
    auto& l = state().listeners;
    if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

void MeshEdits::afterLateUpdate(float) { finishAll(); }

// The old scene's objects are gone: nothing of theirs is left to finish.
void MeshEdits::sceneChanged() { state().changed.clear(); }

} // namespace citydrive
