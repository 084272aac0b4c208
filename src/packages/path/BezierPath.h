#pragma once
// The bezier path package: a smooth curve through anchor points, and the two queries the game
// makes of it, the point and the rotation at a distance along it.
//
// Between each two anchors runs a cubic Bézier segment whose handles are set from the
// neighbouring anchors (each anchor's tangent points from the anchor before it to the one after
// it, the handles a third of the way to the neighbours), so the curve passes through every
// anchor without a kink. A closed path runs on from the last anchor back to the first. Each
// anchor may carry a bank angle (degrees about the direction of travel, positive rolling
// right), eased along the curve between anchors.
//
// The curve is measured once, into points a short way apart along it; queries interpolate
// between those points. A distance beyond either end is brought back by the end-of-path rule:
// Loop wraps it around to the start (a closed path is seamless), Reverse runs back and forth,
// Stop holds the end.
#include <vector>

#include "engine/Math.h"

namespace citydrive {

enum class EndOfPathInstruction { Loop, Reverse, Stop };

class BezierPath {
public:
    BezierPath() = default;
    // Fewer than two anchors make an empty path (every query answers the one anchor, or the
    // origin). `bankDegrees` may be shorter than the anchors (the rest are 0).
    BezierPath(std::vector<Vec3> anchors, bool closed, std::vector<float> bankDegrees = {});

    bool closed() const { return closed_; }
    const std::vector<Vec3>& anchors() const { return anchors_; }
    // Length along the curve, world units (the closing segment included when closed).
    float length() const { return along_.empty() ? 0.0f : along_.back(); }

    Vec3 pointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Unit direction of travel at a distance.
    Vec3 directionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Facing along the path (+Z of the rotation on the direction of travel) and upright along
    // its normal: the world's up turned square to the direction, then banked.
    Quat rotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

    // The segment's Bézier control points (anchor, handle, handle, anchor) for a segment index.
    void segment(std::size_t index, Vec3 out[4]) const;
    std::size_t segmentCount() const;

private:
    struct Sample {
        std::size_t at;
        float t;
    };
    float wrap(float distance, EndOfPathInstruction end) const;
    Sample sampleAt(float distance) const;

    std::vector<Vec3> anchors_;
    std::vector<float> bank_;
    bool closed_ = false;
    // The measured curve: points, unit tangents, bank, and the distance to each point.
    std::vector<Vec3> points_, tangents_;
    std::vector<float> banks_, along_;
};

} // namespace citydrive
