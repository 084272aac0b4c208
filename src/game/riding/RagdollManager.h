#pragma once
// On a bike's rider figure: while riding the figure is posed (its rigid bodies kinematic, its
// colliders triggers, its IK chains posing the limbs); while the bike is crashed it is a
// ragdoll (bodies simulated, colliders solid, chains idle), its parts held together by their
// joints. Every frame:
//   crashed flag set   chains stop, colliders solid, bodies simulated; the first body of the
//                      list takes the bike's velocity, once per crash, and pulls the others
//                      along by their joints
//   resetRider set     the crashed flag cleared, chains posing, the figure put back in the
//                      pose it had at scene start (on the bike), colliders triggers, bodies
//                      kinematic again; resetRider cleared
// Both can run in one frame, the crash first. A figure shown again (the hero gets back on)
// while its bike is not crashed sits on it posed, however it was when it was hidden.
#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace citydrive {

class BikeController;
class Collider;
class IKChain;
class Rigidbody;

class RagdollManager : public Component {
public:
    CITYDRIVE_COMPONENT(RagdollManager);
    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<Rigidbody>> rbs;
    std::vector<Ref<IKChain>> ikScripts;
    Ref<BikeController> rbScript;
    Ref<Rigidbody> bikeRB;
    bool velocitySet = false;
    bool resetRider = false;

    // Whether the figure is a ragdoll now.
    bool ragdoll() const { return ragdoll_; }

    static void describe(TypeBuilder<RagdollManager>& t);

protected:
    void start() override;
    void onEnable() override;
    void update() override;

private:
    void setPosed(bool posed);
    void restorePose();
    struct Pose {
        Ref<Transform> part;
        Vec3 position;
        Quat rotation;
    };
    // Every part of the figure where it sat at scene start, in its parent's space.
    std::vector<Pose> rest_;
    bool ragdoll_ = false;
    bool collected_ = false;
};

} // namespace citydrive
