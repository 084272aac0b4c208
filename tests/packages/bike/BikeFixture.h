#pragma once
// A bike template (motorbike or bicycle) on a wide flat mesh ground, ridden through a BikeInput
// that the test sets, stepped in game time.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/BikeInput.h"
#include "support/TestWorld.h"

namespace citydrive::test {

inline float headingOf(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * math::kRad2Deg;
}

inline float wrap180(float a) { return std::fmod(a + 540.0f, 360.0f) - 180.0f; }

class BikeRide : public WorldTest {
protected:
    // Loads the ground and the template at `height` above it and lets it settle for a second.
    void ride(const char* templateName, float height = 0.05f) {
        static const char* kFlatGround = R"({"objects": [
          {"name": "Ground", "components": [{"type": "MeshCollider", "mesh": "plane", "size": [3000, 1, 3000]}]},
          {"template": "%s", "name": "Bike", "position": [0, %g, 0]}
        ]})";
        char scene[512];
        std::snprintf(scene, sizeof scene, kFlatGround, templateName, static_cast<double>(height));
        loadSceneText(scene);
        GameObject* g = at("/Bike");
        ASSERT_NE(g, nullptr);
        bike = g->getComponent<BikeController>();
        rb = g->getComponent<Rigidbody>();
        ASSERT_TRUE(bike && rb);
        input = g->addComponent<BikeInput>();
        bike->inputs = input;
        if (height < 1) stepSeconds(1.0); // settle on the suspension
    }
    // Starts rolling straight ahead at `speed` m/s.
    void launch(float speed) { rb->setVelocity(bike->transform().forward() * speed); }
    // Throttle towards a speed, as a rider would.
    void holdSpeed(float target) { input->vInput = std::clamp((target - bike->currentSpeed) * 0.5f, 0.0f, 1.0f); }
    float maxSlip(int wheel) const {
        WheelHit hit;
        return bike->wheel(wheel)->getGroundHit(hit) ? hit.forwardSlip : 0.0f;
    }
    void clearInputs() {
        input->hzInput = input->vInput = input->leanInput = input->wheelieInput = input->frontBreakInput = 0;
    }

    BikeController* bike = nullptr;
    BikeInput* input = nullptr;
    Rigidbody* rb = nullptr;
};

} // namespace citydrive::test
