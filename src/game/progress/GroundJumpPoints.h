#pragma once
// Counts a vehicle's time in the air, in frames. It sits on a trigger volume of the vehicle
// that touches the ground while the vehicle stands on it; ground is any collider of an object
// tagged "Untagged". Every frame off the ground adds 1 to `point` (the log gets the count);
// from 80 frames on the jump label shows "Jump 80+", "Jump 81+", ... When the trigger touches
// anything after more than 250 frames in the air, the log gets "goodJump" and the count, and
// the best-jump window opens; while that window shows, the count is held at 0 and the label
// is off. Jumps pay nothing.
//
// The ground is counted per collider: leaving one road piece while still on the next is not
// leaving the ground.
#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace citydrive {

class GroundJumpPoints : public Component {
public:
    CITYDRIVE_COMPONENT(GroundJumpPoints);
    bool ground = false;
    int point = 0;
    Ref<RichText> jumpTextPoint;
    Ref<GameObject> bestJumpWindow;

    static constexpr int kLabelFrames = 80;
    static constexpr int kBestJumpFrames = 250; // more than this opens the window

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(TypeBuilder<GroundJumpPoints>& t);

protected:
    void update() override;
    void onDisable() override;

private:
    int touching_ = 0; // ground colliders inside the trigger
};

} // namespace citydrive
