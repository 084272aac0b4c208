// World-to-screen projection and screen-point rays of the camera against hand-computed
// cases: pixels from the bottom-left, depth in metres, rays that land back on their pixel.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class CameraProjection : public WorldTest {
protected:
    // A 90 degree camera on a 200x100 screen: tan(45) = 1, aspect 2, so a point at depth d
    // reaches the screen's right edge at x = 2d and its top edge at y = d.
    Camera* camera(const Vec3& position, const Vec3& euler) {
        GameObject* o = World::createObject("Camera");
        o->transform().setPosition(position);
        o->transform().setEulerAngles(euler);
        auto* c = o->addComponent<Camera>();
        c->fieldOfView = 90;
        c->nearClipPlane = 0.5f;
        c->farClipPlane = 500;
        return c;
    }
    const Vec2 screen{200, 100};
};

void expectNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

TEST_F(CameraProjection, WorldPointsLandOnHandComputedPixels) {
    struct Case {
        const char* what;
        Vec3 cameraPos, cameraEuler, world, pixel; // pixel.z: depth in front of the camera
    } cases[] = {
        {"straight ahead is the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {100, 50, 10}},
        {"half way to the right edge", {0, 0, 0}, {0, 0, 0}, {10, 0, 10}, {150, 50, 10}},
        {"half way to the top edge", {0, 0, 0}, {0, 0, 0}, {0, 5, 10}, {100, 75, 10}},
        {"bottom-left corner is pixel 0,0", {0, 0, 0}, {0, 0, 0}, {-20, -10, 10}, {0, 0, 10}},
        {"camera moved: relative position counts", {1, 2, 3}, {0, 0, 0}, {11, 2, 13}, {150, 50, 10}},
        {"turned right 90 degrees looks along +X", {0, 0, 0}, {0, 90, 0}, {8, 0, 0}, {100, 50, 8}},
        {"turned right: +Z is now to the left", {0, 0, 0}, {0, 90, 0}, {8, 0, 8}, {50, 50, 8}},
        {"pitched down 90 degrees looks at the ground", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {100, 50, 10}},
    };
    for (const Case& c : cases) {
        Camera* cam = camera(c.cameraPos, c.cameraEuler);
        expectNear(cam->worldToScreenPoint(c.world, screen), c.pixel, c.what);
    }
}

TEST_F(CameraProjection, PointsBehindTheCameraHaveNegativeDepth) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(cam->worldToScreenPoint({0, 0, -5}, screen).z, -5, 1e-4f);
    EXPECT_GT(cam->worldToScreenPoint({0, 0, 0.01f}, screen).z, 0);
}

TEST_F(CameraProjection, ScreenRaysStartOnTheNearPlaneAndPointThroughThePixel) {
    struct Case {
        const char* what;
        Vec2 pixel;
        Vec3 direction; // before normalising, eye space (x right, y up, z forward)
    } cases[] = {
        {"centre", {100, 50}, {0, 0, 1}},
        {"right edge middle", {200, 50}, {2, 0, 1}},
        {"top edge middle", {100, 100}, {0, 1, 1}},
        {"bottom-left corner", {0, 0}, {-2, -1, 1}},
    };
    Camera* cam = camera({0, 0, 0}, {0, 0, 0});
    for (const Case& c : cases) {
        const Ray r = cam->screenPointToRay(c.pixel, screen);
        expectNear(r.direction, glm::normalize(c.direction), c.what);
        // The origin lies on the near plane (z = 0.5) along the same line.
        expectNear(r.origin, c.direction * 0.5f, c.what);
    }
}

TEST_F(CameraProjection, RaysAndProjectionAgreeForAMovedAndTurnedCamera) {
    Camera* cam = camera({3, 7, -4}, {25, -40, 0});
    for (const Vec2 pixel : {Vec2(17, 83), Vec2(150, 20), Vec2(100, 50), Vec2(199, 1)}) {
        const Ray r = cam->screenPointToRay(pixel, screen);
        for (float d : {1.0f, 30.0f, 200.0f}) {
            const Vec3 back = cam->worldToScreenPoint(r.point(d), screen);
            EXPECT_NEAR(back.x, pixel.x, 2e-2f);
            EXPECT_NEAR(back.y, pixel.y, 2e-2f);
            EXPECT_GT(back.z, 0);
        }
    }
}

TEST_F(CameraProjection, OnlyACameraTaggedMainCameraIsTheMainCamera) {
    Camera* plain = camera({0, 0, 0}, {0, 0, 0});
    World::runPendingStarts();
    EXPECT_EQ(Camera::main(), nullptr);
    plain->gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), plain);
    plain->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
