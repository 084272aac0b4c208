/*
 * Swaps a crate for its burst copy on the first "car" collider to enter. The flag is set before
 * anything is created, so a further entry before the crate is gone returns at once.
 */
#include "game/props/Box.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

namespace citydrive {

void Box::onTriggerEnter(Collider& other) {
    if (burst_ || !other.compareTag("car")) return;
    burst_ = true;
    // The copy takes its place from this object's transform, so it is made before the destroy
    // call.
    if (const GameObject* pieces = destoryBox.prototype())
        World::instantiate(*pieces, transform().position(), transform().rotation());
    else if (!destoryBox.empty())
        Log::warning("Box on " + gameObject().path() + ": no burst crate \"" + destoryBox.name + "\"");
    World::destroy(&gameObject());
}

void Box::describe(TypeBuilder<Box>& t) { t.field("destoryBox", &Box::destoryBox); }

} // namespace citydrive
