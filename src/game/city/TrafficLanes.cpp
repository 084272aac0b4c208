/*
 * Turns the road graph into the paths traffic follows. The build runs in passes: it keeps the
 * edges inside the area, lays two lanes on each, then joins arriving lanes to leaving ones with
 * turns. Lanes and turns refer to each other by index into two vectors, so an index holds only
 * until the next build. A LanePath maps a distance driven to a point and a direction, and a car
 * runs along lane, turn and next lane by that distance alone.
 */
#include "game/city/TrafficLanes.h"

#include <algorithm>
#include <cmath>

namespace citydrive {
namespace {
constexpr int kTurnPoints = 14;

Vec2 flat(const Vec3& v) { return Vec2(v.x, v.z); }
// Heading along +z (0, 0, 1) gives +x (1, 0, 0). The opposite heading gives the opposite side,
// which keeps a road's two lanes apart.
Vec3 rightOf(const Vec3& dir) { return Vec3(dir.z, 0, -dir.x); }

bool inArea(const Vec3& p, const Vec2& lo, const Vec2& hi) { return p.x >= lo.x && p.x <= hi.x && p.z >= lo.y && p.z <= hi.y; }

// Where the line through a along da meets the line through b along db (ground plane); false
// when they are (nearly) parallel.
bool meet(const Vec3& a, const Vec3& da, const Vec3& b, const Vec3& db, Vec3& out) {
    // The cross product of the two directions, near zero when they are parallel. Opposite
    // directions count as parallel too.
    const float det = da.x * db.z - da.z * db.x;
    if (std::abs(det) < 1e-4f) return false;
    const Vec2 d = flat(b) - flat(a);
    const float t = (d.x * db.z - d.y * db.x) / det;
    out = a + da * t;
    return true;
}
} // namespace

LanePath::LanePath(std::vector<Vec3> points) : points_(std::move(points)) {
    along_.assign(points_.size(), 0);
    // Lengths are measured on the ground plane, so a slope adds nothing to the distance.
    for (std::size_t i = 1; i < points_.size(); ++i)
        along_[i] = along_[i - 1] + glm::length(flat(points_[i] - points_[i - 1]));
}

std::size_t LanePath::segmentAt(float s) const {
    // The first point beyond s ends the segment, so the one before it starts it. With points at 0,
    // 10 and 25, s = 10 gives segment 1; s = 25 finds no point beyond and is clamped back to
    // segment 1, so that i + 1 stays a valid index.
    const auto it = std::upper_bound(along_.begin(), along_.end(), s);
    const std::size_t i = static_cast<std::size_t>(it - along_.begin());
    return std::clamp<std::size_t>(i == 0 ? 0 : i - 1, 0, points_.size() >= 2 ? points_.size() - 2 : 0);
}

Vec3 LanePath::pointAt(float s) const {
    if (points_.empty()) return Vec3(0);
    if (points_.size() == 1) return points_.front();
    const std::size_t i = segmentAt(s);
    const float span = along_[i + 1] - along_[i];
    // Distances before the start or past the end stay on the end points, and two coinciding points
    // do not divide by zero.
    const float t = span > 0 ? std::clamp((s - along_[i]) / span, 0.0f, 1.0f) : 0.0f;
    return points_[i] + (points_[i + 1] - points_[i]) * t;
}

Vec3 LanePath::directionAt(float s) const {
    if (points_.size() < 2) return Vec3(0, 0, 1);
    const Vec3 d = points_[segmentAt(s) + 1] - points_[segmentAt(s)];
    const Vec2 f = flat(d);
    return glm::length(f) > 1e-6f ? glm::normalize(Vec3(f.x, 0, f.y)) : Vec3(0, 0, 1);
}

void TrafficLanes::build(const RoadNetwork& roads, const Vec2& areaMin, const Vec2& areaMax, float laneOffset,
                         float stopBack) {
    lanes_.clear();
    turns_.clear();
    nodes_ = roads.nodes();
    // Counts kept edges only: a four-road crossing with one road leading out of the area has
    // degree 3 and is not signalled.
    degree_.assign(nodes_.size(), 0);
    std::vector<RoadEdge> kept;
    for (const RoadEdge& e : roads.edges())
        if (inArea(nodes_[e.from], areaMin, areaMax) && inArea(nodes_[e.to], areaMin, areaMax)) {
            kept.push_back(e);
            ++degree_[e.from];
            ++degree_[e.to];
        }
    // One lane each way per road piece.
    std::vector<std::vector<int>> leaving(nodes_.size()), arriving(nodes_.size());
    for (const RoadEdge& e : kept)
        for (int way = 0; way < 2; ++way) {
            TrafficLane lane;
            lane.from = way == 0 ? e.from : e.to;
            lane.to = way == 0 ? e.to : e.from;
            const Vec3 a = nodes_[lane.from], b = nodes_[lane.to];
            Vec3 dir = b - a;
            dir.y = 0;
            const float len = glm::length(dir);
            dir /= len;
            lane.axis = std::abs(dir.x) > std::abs(dir.z) ? RoadAxis::EastWest : RoadAxis::NorthSouth;
            // On short roads the stop lines move closer to the crossings so that the lane keeps at
            // least 40% of the road. With a stopBack of 9.5, a 20 m road uses 6 m at each end and
            // keeps an 8 m lane.
            const float back = std::min(stopBack, len * 0.3f);
            const Vec3 side = rightOf(dir) * laneOffset;
            lane.path = LanePath({a + dir * back + side, b - dir * back + side});
            const int index = static_cast<int>(lanes_.size());
            leaving[lane.from].push_back(index);
            arriving[lane.to].push_back(index);
            lanes_.push_back(std::move(lane));
        }
    // The ways on at each crossing.
    for (std::size_t node = 0; node < nodes_.size(); ++node)
        for (int in : arriving[node])
            for (int out : leaving[node]) {
                // These references stay valid because all lanes were added in the pass before;
                // adding a lane in this loop could move them.
                const TrafficLane& li = lanes_[static_cast<std::size_t>(in)];
                const TrafficLane& lo = lanes_[static_cast<std::size_t>(out)];
                if (lo.to == li.from && leaving[node].size() > 1) continue; // no turning back but at a dead end
                TrafficTurn turn;
                turn.node = static_cast<int>(node);
                turn.fromLane = in;
                turn.toLane = out;
                const Vec3 p0 = li.path.points().back(), p3 = lo.path.points().front();
                const Vec3 d0 = li.path.directionAt(li.path.length()), d1 = lo.path.directionAt(0);
                Vec3 corner;
                turn.straight = glm::dot(d0, d1) > 0.99f;
                std::vector<Vec3> pts;
                // Turning back at a dead end also lands here, its lanes being parallel: the path
                // goes straight across, 5.6 m for a laneOffset of 2.8, while turn.straight stays
                // false.
                if (turn.straight || !meet(p0, d0, p3, d1, corner)) {
                    pts = {p0, p3};
                } else {
                    // A quadratic curve with its corner where the two lanes' lines meet.
                    for (int k = 0; k <= kTurnPoints; ++k) {
                        const float t = static_cast<float>(k) / kTurnPoints, u = 1 - t;
                        // The weights sum to 1. Halfway, at k = 7, the point is a quarter p0, half
                        // corner and a quarter p3. The curve touches both lanes' lines at its
                        // ends, so a car's heading does not jump there.
                        pts.push_back(p0 * (u * u) + corner * (2 * u * t) + p3 * (t * t));
                    }
                }
                turn.path = LanePath(std::move(pts));
                // The size before the push is the new turn's index, so this must come before
                // turns_ grows.
                lanes_[static_cast<std::size_t>(in)].turns.push_back(static_cast<int>(turns_.size()));
                turns_.push_back(std::move(turn));
            }
}

} // namespace citydrive
