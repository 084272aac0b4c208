#pragma once
// A breakable prop with health: every collision that begins while its health is above 0 sends
// the named message "GetBulletDamage" with a damage of 40 to its own object and then to each
// ancestor in turn (whoever offers that operation takes it; nobody need). Taking damage at
// health 0 or below replaces the object by a copy of destroyed_ob at its place and destroys
// it: with health 100 it breaks on the third contact (100, 60, 20, -20).
//
// It breaks once: however many contacts or shots reach it in the step it breaks in (its
// destruction waits for the frame's end), only one broken copy is made.
#include "engine/Component.h"
#include "engine/TemplateRef.h"

namespace citydrive {

class BreakObject : public Component {
public:
    CITYDRIVE_COMPONENT(BreakObject);
    float health = 100;
    TemplateRef destroyed_ob;

    static constexpr float kContactDamage = 40;

    void GetBulletDamage(float damage);
    bool broken() const { return broken_; }

    static void describe(TypeBuilder<BreakObject>& t);

    void onCollisionEnter(const Collision& collision) override;

private:
    bool broken_ = false;
};

} // namespace citydrive
