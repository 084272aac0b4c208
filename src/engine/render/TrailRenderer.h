#pragma once
// A ribbon laid behind a moving object (skid marks, nitrous streaks): a point is added each
// time the object has moved `minVertexDistance`, and points older than `time` seconds of game
// time are dropped. Width and colour blend from the head (start) to the tail (end).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

struct TrailPoint {
    Vec3 position{0, 0, 0};
    double time = 0; // game time it was laid
};

class TrailRenderer : public Component {
public:
    CITYDRIVE_COMPONENT(TrailRenderer);
    float time = 1;
    float startWidth = 0.5f;
    float endWidth = 0;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void clear();
    // Oldest first; the last point follows the object while it emits.
    const std::vector<TrailPoint>& points() const { return points_; }
    // 0 at the head, 1 at the tail (by age).
    float ageFraction(const TrailPoint& p) const;

    void simulate();

    static const std::vector<TrailRenderer*>& all();

    static void describe(TypeBuilder<TrailRenderer>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<TrailPoint> points_;
    bool headLive_ = false; // the last point is the moving head, not yet laid
};

} // namespace citydrive
