#include "game/city/RoadNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/WorldBounds.h"

namespace citydrive {
namespace {

Vec2 flat(const Vec3& v) { return Vec2(v.x, v.z); }

// Closest point of segment ab to p on the ground plane, as the parameter along ab.
float closestT(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec2 ab = flat(b) - flat(a);
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0) return 0;
    return std::clamp(glm::dot(flat(p) - flat(a), ab) / len2, 0.0f, 1.0f);
}

void pushPoint(std::vector<Vec3>& line, const Vec3& p) {
    if (line.empty() || glm::length(line.back() - p) > 1e-3f) line.push_back(p);
}

} // namespace

std::string RoadNetwork::build(std::vector<Vec3> nodes, std::vector<RoadEdge> edges) {
    nodes_.clear();
    edges_.clear();
    links_.clear();
    const int n = static_cast<int>(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!WorldBounds::representable(nodes[i]))
            return "node " + std::to_string(i) + ": " + WorldBounds::refusal(nodes[i]);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const RoadEdge& e = edges[i];
        const std::string which = "edge " + std::to_string(i) + " (" + std::to_string(e.from) + " to " +
                                  std::to_string(e.to) + ")";
        if (e.from < 0 || e.from >= n || e.to < 0 || e.to >= n)
            return which + " names a node that does not exist (there are " + std::to_string(n) + ")";
        if (e.from == e.to) return which + " joins a node to itself";
        if (glm::length(nodes[e.from] - nodes[e.to]) < 1e-3f) return which + " has no length";
    }
    nodes_ = std::move(nodes);
    edges_ = std::move(edges);
    links_.assign(nodes_.size(), {});
    for (std::size_t i = 0; i < edges_.size(); ++i) {
        const RoadEdge& e = edges_[i];
        const float len = glm::length(nodes_[e.to] - nodes_[e.from]);
        links_[e.from].push_back({e.to, len, static_cast<int>(i)});
        links_[e.to].push_back({e.from, len, static_cast<int>(i)});
    }
    return "";
}

RoadPlace RoadNetwork::nearest(const Vec3& p) const {
    RoadPlace best;
    best.distance = std::numeric_limits<float>::infinity();
    // A point the world cannot hold is near no road (its distances would not be numbers).
    if (!WorldBounds::representable(p)) return best;
    for (std::size_t i = 0; i < edges_.size(); ++i) {
        const Vec3& a = nodes_[edges_[i].from];
        const Vec3& b = nodes_[edges_[i].to];
        const float t = closestT(a, b, p);
        const Vec3 q = a + (b - a) * t;
        const float d = glm::length(flat(q) - flat(p));
        if (d < best.distance) best = RoadPlace{static_cast<int>(i), t, q, d};
    }
    return best;
}

std::vector<float> RoadNetwork::distances(const std::vector<std::pair<int, float>>& starts, std::vector<int>& previous,
                                          int skipEdge) const {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> dist(nodes_.size(), inf);
    previous.assign(nodes_.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (auto [node, cost] : starts)
        if (cost < dist[node]) {
            dist[node] = cost;
            open.push({cost, node});
        }
    while (!open.empty()) {
        auto [d, u] = open.top();
        open.pop();
        if (d > dist[u]) continue;
        for (const Link& l : links_[u])
            if (l.edge != skipEdge && d + l.length < dist[l.node]) {
                dist[l.node] = d + l.length;
                previous[l.node] = u;
                open.push({dist[l.node], l.node});
            }
    }
    return dist;
}

std::vector<int> RoadNetwork::shortestNodePath(int from, int to) const {
    const int n = static_cast<int>(nodes_.size());
    if (from < 0 || to < 0 || from >= n || to >= n) return {};
    std::vector<int> previous;
    const auto dist = distances({{from, 0.0f}}, previous);
    if (!std::isfinite(dist[to])) return {};
    std::vector<int> path;
    for (int v = to; v != -1; v = previous[v]) path.push_back(v);
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<Vec3> RoadNetwork::route(const Vec3& from, const Vec3& to, const Vec3* heading, float uTurnPenalty) const {
    if (edges_.empty()) return {};
    const RoadPlace a = nearest(from);
    const RoadPlace b = nearest(to);
    if (a.edge < 0 || b.edge < 0) return {};
    if (heading && !WorldBounds::representable(*heading)) heading = nullptr;
    if (!std::isfinite(uTurnPenalty)) uTurnPenalty = 0;
    const RoadEdge& ea = edges_[a.edge];
    const RoadEdge& eb = edges_[b.edge];

    // Leaving towards a node behind the driver means turning round first.
    auto startCost = [&](int node) {
        float cost = glm::length(nodes_[node] - a.point);
        if (heading) {
            const Vec2 towards = flat(nodes_[node]) - flat(a.point);
            if (glm::dot(towards, flat(*heading)) < 0) cost += uTurnPenalty;
        }
        return cost;
    };

    // Both ends of the start edge are reached from the start point itself, so the search
    // leaves that edge out: out to the node ahead and back along the same road is turning
    // round at that node, which must pay the penalty like turning round here.
    std::vector<int> previous;
    const auto dist = distances({{ea.from, startCost(ea.from)}, {ea.to, startCost(ea.to)}}, previous, a.edge);
    float bestCost = std::numeric_limits<float>::infinity();
    int bestEnd = -1;
    for (int end : {eb.from, eb.to}) {
        float c = dist[end] + glm::length(b.point - nodes_[end]);
        // Out to an end of the shared edge and straight back along it is turning round too.
        if (heading && a.edge == b.edge && previous[end] == -1) c += uTurnPenalty;
        if (c < bestCost) {
            bestCost = c;
            bestEnd = end;
        }
    }
    if (a.edge == b.edge) {
        // Straight along the shared edge, unless that means turning round and going round is shorter.
        float direct = glm::length(b.point - a.point);
        if (heading && glm::dot(flat(b.point) - flat(a.point), flat(*heading)) < 0) direct += uTurnPenalty;
        if (direct <= bestCost) {
            std::vector<Vec3> line;
            pushPoint(line, a.point);
            pushPoint(line, b.point);
            return line;
        }
    }
    if (bestEnd < 0 || !std::isfinite(bestCost)) return {};
    std::vector<int> path;
    for (int v = bestEnd; v != -1; v = previous[v]) path.push_back(v);
    std::reverse(path.begin(), path.end());
    std::vector<Vec3> line;
    pushPoint(line, a.point);
    for (int v : path) pushPoint(line, nodes_[v]);
    pushPoint(line, b.point);
    return line;
}

} // namespace citydrive
