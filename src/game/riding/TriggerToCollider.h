#pragma once
// On a trigger collider of a rider's body part (or of a bike without a ragdoll rider): touching
// anything not tagged `dontCollideWithTag` ("Player") crashes the bike. Only solid colliders
// count, and never those of the rider's own bike or figure (the rider sits on his bike, his
// parts touch each other). Without a RagdollManager on the rider the collider turns solid for
// the length of each such touch instead of the figure turning into a ragdoll.
#include "engine/Component.h"

#include <string>

namespace citydrive {

class BikeController;
class Collider;
class RagdollManager;

class TriggerToCollider : public Component {
public:
    CITYDRIVE_COMPONENT(TriggerToCollider);
    std::string dontCollideWithTag = "Player";
    std::string dontCollideWithTag2 = "Banner"; // kept for scenes; not read
    Ref<BikeController> rbScript;
    Ref<RagdollManager> ragdollManager;
    Ref<Collider> theCollider;

    static void describe(TypeBuilder<TriggerToCollider>& t);

protected:
    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    // A part of the rider's own bike (its body or anything below the bike's object).
    bool ownBike(const Collider& other) const;
};

} // namespace citydrive
