/*
 * Polls one key each frame and, on a press, clones a template at a random point and schedules the
 * clone's removal.
 */
#include "game/props/Test.h"

#include "engine/Random.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "packages/input/TouchInput.h"

namespace citydrive {

void Test::update() {
    if (!TouchInput::getKeyDown(KeyCode::Space)) return;
    const GameObject* original = testObject.get();
    if (!original) return;
    // Separate declarators are evaluated left to right, so the draws always come in the order x,
    // y, z.
    const int x = Random::range(-20, 20), y = Random::range(-15, 15), z = Random::range(0, 30);
    GameObject* copy = World::instantiate(*original, Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)),
                                          math::identity());
    World::destroy(copy, kLifetime);
}

void Test::describe(TypeBuilder<Test>& t) { t.field("testObject", &Test::testObject); }

} // namespace citydrive
