/*
 * Copies the target's position at start and in every late update, leaving this object's rotation
 * and scale alone.
 */
#include "game/props/FollowPosition.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

void FollowPosition::follow() {
    if (const Transform* t = target.get()) transform().setPosition(t->position());
}

void FollowPosition::describe(TypeBuilder<FollowPosition>& t) { t.field("target", &FollowPosition::target); }

} // namespace citydrive
