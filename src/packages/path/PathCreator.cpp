/*
 * Answers path queries in world space: a world distance is scaled down to the object's own space,
 * looked up on the cached BezierPath, and the result carried back through the transform.
 */
#include "packages/path/PathCreator.h"

#include "engine/Transform.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

void PathCreator::setAnchors(std::vector<Vec3> points, bool closedPath) {
    anchors = std::move(points);
    closed = closedPath;
    path_.reset();
}

const BezierPath& PathCreator::path() const {
    // Built on the first query and kept until setAnchors drops it; writing the public fields
    // directly does not rebuild it.
    if (!path_) path_.emplace(anchors, closed, bankDegrees);
    return *path_;
}

float PathCreator::length() const {
    // Measured in the object's space: a scaled object's path is longer in the world.
    const Vec3 s = transform().lossyScale();
    const float k = (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.0f;
    return path().length() * k;
}

Vec3 PathCreator::pointAtDistance(float distance, EndOfPathInstruction end) const {
    const Vec3 s = transform().lossyScale();
    const float k = (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.0f;
    // At scale (2, 2, 2) a world distance of 10 is 5 along the local curve. A zero scale asks for
    // distance 0, which avoids the division.
    return transform().transformPoint(path().pointAtDistance(k > 0 ? distance / k : 0.0f, end));
}

Quat PathCreator::rotationAtDistance(float distance, EndOfPathInstruction end) const {
    const Vec3 s = transform().lossyScale();
    const float k = (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.0f;
    return transform().rotation() * path().rotationAtDistance(k > 0 ? distance / k : 0.0f, end);
}

void PathCreator::describe(TypeBuilder<PathCreator>& t) {
    t.field("anchors", &PathCreator::anchors).field("bankDegrees", &PathCreator::bankDegrees).field("closed", &PathCreator::closed);
}

} // namespace citydrive
