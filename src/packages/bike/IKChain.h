#pragma once
// A two-bone limb of a rider (upper arm, forearm, hand; thigh, shin, foot) posed every late
// frame step so that its end reaches `target` (a handlebar grip, a foot peg), bending towards
// `pole` (or the way it already bends). Only rotations change, so bone lengths are kept.
// While `crashed` is set the chain stops posing its limb (the ragdoll has it).
#include "engine/Component.h"

namespace citydrive {

class IKChain : public Component {
public:
    CITYDRIVE_COMPONENT(IKChain);
    Ref<Transform> upper;   // empty: this object
    Ref<Transform> lower;
    Ref<Transform> end;
    Ref<Transform> target;
    Ref<Transform> pole;
    float weight = 1;       // 0 leaves the limb as it is, 1 reaches the target
    bool crashed = false;

    // One solve now (the late step calls it).
    void solve();

    static void describe(TypeBuilder<IKChain>& t);

protected:
    void lateUpdate() override;
};

} // namespace citydrive
