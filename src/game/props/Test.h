#pragma once
// A spawner for trying an object out: each time the space key goes down (the touch-input
// package's key query) a copy of testObject is dropped at a random whole-numbered point,
// x from -20 to 19, y from -15 to 14, z from 0 to 29, unrotated, and removed 5 seconds of
// game time later. Without a template nothing is dropped.
#include "engine/Component.h"

namespace citydrive {

class Test : public Component {
public:
    CITYDRIVE_COMPONENT(Test);
    Ref<GameObject> testObject;

    static constexpr float kLifetime = 5;

    static void describe(TypeBuilder<Test>& t);

protected:
    void update() override;
};

} // namespace citydrive
