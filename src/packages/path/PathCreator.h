#pragma once
// A path of the bezier path package placed in a scene: its anchors (and their bank angles) in
// the object's space, open or closed. The queries answer in the world, following the object
// as it is placed now. The curve is measured when first asked for and again after the anchors
// change (setAnchors).
//
// Scene fields: anchors (list of points), bankDegrees (list of angles), closed.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "packages/path/BezierPath.h"

namespace citydrive {

class PathCreator : public Component {
public:
    CITYDRIVE_COMPONENT(PathCreator);
    std::vector<Vec3> anchors;
    std::vector<float> bankDegrees;
    bool closed = true;

    void setAnchors(std::vector<Vec3> points, bool closedPath);
    // The curve in the object's space.
    const BezierPath& path() const;

    float length() const;
    Vec3 pointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Quat rotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

    static void describe(TypeBuilder<PathCreator>& t);

private:
    mutable std::optional<BezierPath> path_;
};

} // namespace citydrive
