#pragma once
// The lanes the city's traffic drives, made from the road graph (RoadNetwork): every road piece
// inside the traffic's area carries one lane each way, `laneOffset` to the right of its centre
// line (cars keep right), from the stop line behind one crossing to the stop line before the
// next (`stopBack` from the crossing's centre). At a crossing each lane joins every lane leaving
// it except the one straight back, by a turn: a curve from the stop line into the new lane
// (straight on, right or left across the crossing).
//
// A crossing where four roads meet is signalled: its approaches along the north-south road and
// along the east-west road get green in turn (TrafficLight.h). Any crossing is taken by one lane
// at a time (Traffic.h decides who).
#include <vector>

#include "engine/Math.h"
#include "game/city/RoadNetwork.h"

namespace citydrive {

// A polyline measured along its length.
class LanePath {
public:
    LanePath() = default;
    explicit LanePath(std::vector<Vec3> points);
    float length() const { return along_.empty() ? 0.0f : along_.back(); }
    Vec3 pointAt(float s) const;
    // Unit direction of travel at s (on the ground plane).
    Vec3 directionAt(float s) const;
    const std::vector<Vec3>& points() const { return points_; }

private:
    std::size_t segmentAt(float s) const;
    std::vector<Vec3> points_;
    std::vector<float> along_;
};

enum class RoadAxis { NorthSouth = 0, EastWest = 1 };

struct TrafficLane {
    int from = -1;        // road graph nodes
    int to = -1;
    RoadAxis axis = RoadAxis::NorthSouth;
    LanePath path;        // stop line to stop line
    std::vector<int> turns; // into TrafficLanes::turns(), the ways on from its end
};

struct TrafficTurn {
    int node = -1;        // the crossing it runs through
    int fromLane = -1;
    int toLane = -1;
    LanePath path;        // from the stop line of fromLane to the start of toLane
    bool straight = false;
};

class TrafficLanes {
public:
    // Lanes of the edges whose two ends lie in [areaMin, areaMax] (x, z); empty when none.
    void build(const RoadNetwork& roads, const Vec2& areaMin, const Vec2& areaMax, float laneOffset, float stopBack);

    const std::vector<TrafficLane>& lanes() const { return lanes_; }
    const std::vector<TrafficTurn>& turns() const { return turns_; }
    bool empty() const { return lanes_.empty(); }
    // Where four roads meet: signalled.
    bool signalled(int node) const { return node >= 0 && node < static_cast<int>(degree_.size()) && degree_[node] >= 4; }
    const Vec3& nodePosition(int node) const { return nodes_[static_cast<std::size_t>(node)]; }
    std::size_t nodeCount() const { return nodes_.size(); }

private:
    std::vector<Vec3> nodes_;
    std::vector<int> degree_;
    std::vector<TrafficLane> lanes_;
    std::vector<TrafficTurn> turns_;
};

} // namespace citydrive
