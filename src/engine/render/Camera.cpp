/*
 * Converts between world space and screen pixels for a perspective camera, and finds the live
 * camera tagged MainCamera. A point goes through the view and projection matrices to pixels; the
 * way back builds a ray from the tangent of the half angle, with no matrix inverse. Both
 * directions share the same field of view limits and aspect rule, so they agree for points in
 * front of the camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/render/LiveList.h"
#include "engine/ui/Canvas.h"

namespace citydrive {
namespace {
// A screen without height counts as square, which avoids a division by zero.
float aspectOf(const Vec2& screen) { return screen.y > 0 ? screen.x / screen.y : 1.0f; }
float nearOf(const Camera& c) { return std::max(1e-4f, c.nearClipPlane); }
} // namespace

const std::vector<Camera*>& Camera::all() { return LiveList<Camera>::items(); }
void Camera::onEnable() { LiveList<Camera>::add(this); }
void Camera::onDisable() { LiveList<Camera>::remove(this); }

Camera* Camera::main() {
    for (GameObject* o : World::findGameObjectsWithTag("MainCamera"))
        if (auto* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

Camera* Camera::main(Ref<Camera>& last) {
    // The tag and active state are tested on each call, since either may have changed since the
    // camera was stored.
    if (Camera* c = last.get(); c && c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
    Camera* c = main();
    // A failed search stores null, so the next call searches again.
    last = c;
    return c;
}

Mat4 Camera::viewMatrix() const {
    // Position and rotation only: a scaled camera object must not squash the picture.
    const Mat4 world = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    const float n = nearOf(*this);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.3003.
    const float f = std::max(n * 1.001f, farClipPlane);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad;
    // Eye space looks down +Z, so the left-handed form.
    return glm::perspectiveLH_NO(fov, aspect, n, f);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const { return worldToScreenPoint(world, Canvas::screenSize()); }

Vec3 Camera::worldToScreenPoint(const Vec3& world, const Vec2& screen) const {
    const Vec4 eye = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix(aspectOf(screen)) * eye;
    // Behind the camera w is negative; dividing by |w| would mirror the point, dividing by w
    // keeps the convention that the caller checks z < 0.
    const float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return Vec3((ndc.x + 1) * 0.5f * screen.x, (ndc.y + 1) * 0.5f * screen.y, eye.z);
}

Ray Camera::screenPointToRay(const Vec2& pixel) const { return screenPointToRay(pixel, Canvas::screenSize()); }

Ray Camera::screenPointToRay(const Vec2& pixel, const Vec2& screen) const {
    // Same limits as in projectionMatrix; at 180 degrees the tangent would blow up.
    const float t = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad * 0.5f);
    const Vec2 ndc(screen.x > 0 ? pixel.x / screen.x * 2 - 1 : 0, screen.y > 0 ? pixel.y / screen.y * 2 - 1 : 0);
    // With 60 degrees, t is about 0.577, so the top centre pixel gives (0, 0.577, 1).
    const Vec3 eyeDir(ndc.x * t * aspectOf(screen), ndc.y * t, 1);
    const Quat rot = transform().rotation();
    Ray r;
    // Depth is still 1 here, so scaling by the near distance lands on the near plane; a normalised
    // direction would fall short off centre.
    r.origin = transform().position() + rot * (eyeDir * nearOf(*this));
    r.direction = glm::normalize(rot * eyeDir);
    return r;
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth);
}

} // namespace citydrive
