#pragma once
// Switches on the objects of the stored game mode ("Mode": 1 story, 2 checkpoint race, 3 free
// ride) when the scene wakes, and switches off those of the other modes. With no mode stored
// (0) or any other value, every listed object is switched off.
#include <vector>

#include "engine/Component.h"

namespace citydrive {

class ModeObjects : public Component {
public:
    CITYDRIVE_COMPONENT(ModeObjects);
    std::vector<Ref<GameObject>> storyObjects;
    std::vector<Ref<GameObject>> checkpointObjects;
    std::vector<Ref<GameObject>> freeRideObjects;

    // Applies a mode now (also bound for buttons and tests).
    void ApplyMode(int mode);

    static void describe(TypeBuilder<ModeObjects>& t);

protected:
    void awake() override;
};

} // namespace citydrive
