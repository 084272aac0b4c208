// Fuzz target: the road router. The input chooses the graph (the City's real road graph from
// assets/roads/City.json, or a small graph of its own with any coordinates and any node
// indices) and the points asked about
// (any floats: NaN, infinities, 2e19...). The graph is built, then asked for the nearest road
// point, the shortest node path and a route with and without a heading.
#include "FuzzSupport.h"
#include "engine/Assets.h"
#include "game/city/RoadGraph.h"
#include "game/city/RoadNetwork.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace citydrive;

namespace {

// Reads the input front to back; past its end every value is zero.
class Bytes {
public:
    Bytes(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
    std::uint8_t byte() { return i_ < n_ ? d_[i_++] : 0; }
    float number() {
        std::uint8_t b[4] = {byte(), byte(), byte(), byte()};
        float f;
        std::memcpy(&f, b, 4);
        return f;
    }
    Vec3 point() {
        const float x = number(), y = number(), z = number();
        return {x, y, z};
    }

private:
    const std::uint8_t* d_;
    std::size_t n_;
    std::size_t i_ = 0;
};

struct Graph {
    std::vector<Vec3> nodes;
    std::vector<RoadEdge> edges;
};

const Graph& cityGraph() {
    static const Graph g = [] {
        Graph out;
        const auto text = Assets::readText(Assets::root() / "roads" / "City.json");
        RoadNetwork city;
        if (!text || !RoadGraph::parse(*text, city).empty()) return out;
        out.nodes = city.nodes();
        out.edges = city.edges();
        return out;
    }();
    return g;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bringUp();
    Bytes in(data, size);
    Graph graph;
    const std::uint8_t mode = in.byte();
    if ((mode & 1) == 0) {
        graph = cityGraph();
    } else {
        const int nodes = in.byte() % 32;
        for (int i = 0; i < nodes; ++i) graph.nodes.push_back(in.point());
        const int edges = in.byte() % 48;
        for (int i = 0; i < edges; ++i) {
            // Indices a little past the nodes, and negative ones, are part of what is tried.
            const int from = static_cast<int>(in.byte() % 40) - 2;
            const int to = static_cast<int>(in.byte() % 40) - 2;
            graph.edges.push_back({from, to});
        }
    }
    RoadNetwork network;
    network.build(graph.nodes, graph.edges);
    const Vec3 from = in.point();
    const Vec3 to = in.point();
    const Vec3 heading = in.point();
    const float penalty = in.number();
    static_cast<void>(network.nearest(from));
    const int a = static_cast<int>(in.byte()) - 2;
    const int b = static_cast<int>(in.byte()) - 2;
    if (!network.empty() && a >= 0 && b >= 0 && a < static_cast<int>(network.nodes().size()) &&
        b < static_cast<int>(network.nodes().size()))
        static_cast<void>(network.shortestNodePath(a, b));
    static_cast<void>(network.route(from, to));
    static_cast<void>(network.route(from, to, &heading, penalty));
    return 0;
}
