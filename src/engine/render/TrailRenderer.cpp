/*
 * Keeps a time-ordered list of points behind a moving object. While headLive_ is set, the last
 * point is a head that simulate moves to the object on each step, and the points before it stay
 * fixed. Each step first drops expired points from the front, then moves the head and fixes it in
 * place once it is far enough from the previous point.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/render/LiveList.h"
#include "engine/render/RenderSimulation.h"

namespace citydrive {

const std::vector<TrailRenderer*>& TrailRenderer::all() { return LiveList<TrailRenderer>::items(); }

void TrailRenderer::onEnable() {
    LiveList<TrailRenderer>::add(this);
    TrailSimulation::ensureRunning();
}

void TrailRenderer::onDisable() { LiveList<TrailRenderer>::remove(this); }

void TrailRenderer::clear() {
    points_.clear();
    headLive_ = false;
}

float TrailRenderer::ageFraction(const TrailPoint& p) const {
    // Avoids dividing by zero. With time 2, a point laid 0.5 seconds ago gives 0.25.
    if (time <= 0) return 1;
    return std::clamp(static_cast<float>((Time::time() - p.time) / time), 0.0f, 1.0f);
}

void TrailRenderer::simulate() {
    const double now = Time::time();
    // Drop expired points (never the moving head).
    const std::size_t keepFrom = headLive_ && !points_.empty() ? points_.size() - 1 : points_.size();
    std::size_t expired = 0;
    while (expired < keepFrom && now - points_[expired].time > time) ++expired;
    points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));
    if (!emitting) {
        if (headLive_) headLive_ = false; // the head stays where the object stopped emitting
        return;
    }
    const Vec3 here = transform().position();
    if (!headLive_) {
        // The first of the pair is the fixed start and the second becomes the moving head.
        points_.push_back({here, now});
        points_.push_back({here, now});
        headLive_ = true;
        return;
    }
    // The distance test below reads the second-last point, so the head's previous position is
    // reused as a laid one.
    if (points_.size() < 2) points_.insert(points_.begin(), points_.back()); // every laid point expired
    TrailPoint& head = points_.back();
    head.position = here;
    head.time = now;
    const TrailPoint& laid = points_[points_.size() - 2];
    // Adding a point fixes the current head and starts a new one on the same spot. The 0.001 floor
    // stops a resting object from adding points at every step when minVertexDistance is 0.
    if (glm::length(here - laid.position) >= std::max(0.001f, minVertexDistance)) points_.push_back({here, now});
}

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .op("Clear", &TrailRenderer::clear);
}

} // namespace citydrive
