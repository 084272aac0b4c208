/*
 * Turns contacts and shots into one health count and swaps the prop for its broken copy when that
 * runs out. A contact does not lower health itself: it sends a message by name, which comes back
 * to GetBulletDamage through the operation registered in describe, so the two name strings must
 * match.
 */
#include "game/props/BreakObject.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Messages.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"

namespace citydrive {

void BreakObject::onCollisionEnter(const Collision&) {
    // This stops contacts only: a direct GetBulletDamage(10) still breaks a prop whose health
    // starts at 0.
    if (health <= 0 || broken_) return;
    Messages::sendUpwards(gameObject(), "GetBulletDamage", Messages::floatArg(kContactDamage));
}

void BreakObject::GetBulletDamage(float damage) {
    if (broken_) return;
    health -= damage;
    if (health > 0) return;
    broken_ = true;
    if (const GameObject* broken = destroyed_ob.prototype())
        World::instantiate(*broken, transform().position(), transform().rotation());
    else if (!destroyed_ob.empty())
        Log::warning("BreakObject on " + gameObject().path() + ": no broken version \"" + destroyed_ob.name + "\"");
    World::destroy(&gameObject());
}

void BreakObject::describe(TypeBuilder<BreakObject>& t) {
    t.field("health", &BreakObject::health)
        .field("destroyed_ob", &BreakObject::destroyed_ob)
        .op("GetBulletDamage", &BreakObject::GetBulletDamage);
}

} // namespace citydrive
