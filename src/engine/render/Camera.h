#pragma once
// A perspective camera looking along its object's forward (+Z) with +Y up. The camera the
// game is seen through is the first live one on an object tagged "MainCamera".
// Screen points are in pixels from the bottom-left corner of the screen.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    CITYDRIVE_COMPONENT(Camera);
    float fieldOfView = 60;    // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;             // among several live cameras, the highest is drawn last

    // The camera of an object tagged "MainCamera", or nullptr.
    static Camera* main();
    // The same, without walking the scene while `last` (the one found before) is still a live
    // main camera: for callers that ask every physics step. `last` is updated.
    static Camera* main(Ref<Camera>& last);
    static const std::vector<Camera*>& all();

    // World to eye space: x right, y up, z forward (depth in metres).
    Mat4 viewMatrix() const;
    // Eye to clip space for an aspect ratio (OpenGL clip depth -1..1).
    Mat4 projectionMatrix(float aspect) const;

    // Pixels from the bottom-left of a screen of the given size; z is the depth in metres in
    // front of the camera (negative behind it). Default screen: the one the driver reported.
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 worldToScreenPoint(const Vec3& world, const Vec2& screen) const;
    // The ray from the near plane through a screen point.
    Ray screenPointToRay(const Vec2& pixel) const;
    Ray screenPointToRay(const Vec2& pixel, const Vec2& screen) const;

    static void describe(TypeBuilder<Camera>& t);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace citydrive
