/*
 * Finds operations by name in the components' type info and runs them under the guard, on one
 * object or up its parents.
 */
#include "engine/Messages.h"

#include "engine/GameObject.h"
#include "engine/Guard.h"

namespace citydrive {

int Messages::send(GameObject& object, std::string_view operation, const OpArg& arg) {
    if (!object.activeInHierarchy()) return 0;
    const Ref<GameObject> alive(&object);
    int received = 0;
    // By index: a receiver may add or remove components (or destroy its object at the frame's end).
    for (std::size_t i = 0; alive && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        const OpInfo* op = c->typeInfo() ? c->typeInfo()->op(operation) : nullptr;
        // An operation of the right name but another argument kind is skipped, not converted.
        if (!op || op->arg != arg.kind) continue;
        // Counted before the call, so a receiver that throws still counts.
        ++received;
        guarded(c, operation, [&] { op->call(*c, arg); });
    }
    return received;
}

int Messages::sendUpwards(GameObject& object, std::string_view operation, const OpArg& arg) {
    int received = 0;
    Ref<Transform> at(&object.transform());
    while (Transform* t = at.get()) {
        // Read before sending: a receiver that reparents this object does not change the route.
        Transform* parent = t->parent();
        // An inactive object adds 0 and the walk still goes on to its parent.
        received += send(t->gameObject(), operation, arg);
        at = parent;
    }
    return received;
}

} // namespace citydrive
