#pragma once
// The drivable roads as a graph: nodes are road centre-line points (crossings, bends, road
// ends), edges the straight centre-line pieces between them, driven both ways. Answers the
// two questions the autopilot asks: where on the roads is a point, and which way along the
// roads is shortest from one point to another.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace citydrive {

struct RoadEdge {
    int from = 0;
    int to = 0;
};

// A point on an edge: `t` 0 at the edge's `from` node, 1 at its `to` node.
struct RoadPlace {
    int edge = -1;
    float t = 0;
    Vec3 point{0, 0, 0};
    float distance = 0; // from the asked point, on the ground plane
};

class RoadNetwork {
public:
    // Takes the graph; returns "" or what is wrong with it (a node the world cannot hold, an
    // edge naming a missing node, a loop edge, an edge of no length). A network that failed
    // keeps no edges.
    std::string build(std::vector<Vec3> nodes, std::vector<RoadEdge> edges);

    const std::vector<Vec3>& nodes() const { return nodes_; }
    const std::vector<RoadEdge>& edges() const { return edges_; }
    bool empty() const { return edges_.empty(); }

    // The nearest point on any edge, measured on the ground plane (x, z). edge -1 when empty,
    // or when p is not a point the world can hold (see WorldBounds).
    RoadPlace nearest(const Vec3& p) const;

    // The shortest node path (node indices, both ends included); empty when not connected.
    std::vector<int> shortestNodePath(int from, int to) const;

    // The way along the roads from `from` to `to`: a polyline that starts at the road point
    // nearest `from`, follows centre lines and ends at the road point nearest `to`. With a
    // `heading` (the driver's forward, ground plane), turning round costs `uTurnPenalty`
    // metres, so a route ahead is preferred to one behind. Empty when not connected, or when
    // either point is not one the world can hold.
    std::vector<Vec3> route(const Vec3& from, const Vec3& to, const Vec3* heading = nullptr,
                            float uTurnPenalty = 80) const;

private:
    struct Link {
        int node;
        float length;
        int edge;
    };
    // Distances from several start nodes with start costs (Dijkstra); fills `previous`. The
    // edge `skipEdge` is not travelled (-1: every edge is).
    std::vector<float> distances(const std::vector<std::pair<int, float>>& starts, std::vector<int>& previous,
                                 int skipEdge = -1) const;

    std::vector<Vec3> nodes_;
    std::vector<RoadEdge> edges_;
    std::vector<std::vector<Link>> links_;
};

} // namespace citydrive
