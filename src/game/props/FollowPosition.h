#pragma once
// Stands where its target stands, every frame after everything has moved: a stand-in that
// lets something which looks for a container's children (the car marker looks for the
// chosen car among its target's children) find objects that live elsewhere in the scene.
// Without a target it stays where it is.
#include "engine/Component.h"

namespace citydrive {

class FollowPosition : public Component {
public:
    CITYDRIVE_COMPONENT(FollowPosition);
    Ref<Transform> target;

    static void describe(TypeBuilder<FollowPosition>& t);

protected:
    void start() override { follow(); }
    void lateUpdate() override { follow(); }

private:
    void follow();
};

} // namespace citydrive
