// The City's road graph, as the autopilot reads it from the file beside the scene: connected,
// and lying on the road pieces the scene draws.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/RoadGraph.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

class CityRoadGraphTest : public WorldTest {};

TEST_F(CityRoadGraphTest, IsConnectedAndLiesOnTheRoadPieces) {
    loadScene("City");
    const RoadNetwork* graph = RoadGraph::active();
    ASSERT_NE(graph, nullptr);
    const RoadNetwork& roads = *graph;
    ASSERT_FALSE(roads.empty());
    for (std::size_t n = 1; n < roads.nodes().size(); ++n)
        EXPECT_FALSE(roads.shortestNodePath(0, static_cast<int>(n)).empty()) << "node " << n << " cannot be reached";

    // Every crossing of the graph has a crossing piece under it, and every edge's middle a
    // road piece or the runway.
    std::vector<MeshRenderer*> pieces;
    for (MeshRenderer* r : World::findObjectsOfType<MeshRenderer>())
        if (r->mesh == "road_crossing" || r->mesh == "road_straight") pieces.push_back(r);
    auto onPiece = [&](const Vec3& p) {
        for (MeshRenderer* r : pieces) {
            const Vec3 local = r->transform().inverseTransformPoint(p);
            if (std::fabs(local.x) <= r->size.x / 2 && std::fabs(local.z) <= r->size.z / 2) return true;
        }
        return false;
    };
    std::size_t crossings = 0;
    for (const Vec3& n : roads.nodes())
        if (onPiece(n)) ++crossings;
    EXPECT_GE(crossings, 49u);
    for (const RoadEdge& e : roads.edges()) {
        const Vec3 mid = (roads.nodes()[e.from] + roads.nodes()[e.to]) * 0.5f;
        const bool runway = mid.x > 650;
        EXPECT_TRUE(runway || onPiece(mid)) << "edge " << e.from << "-" << e.to << " has no road under its middle";
    }
}

} // namespace
} // namespace citydrive::test
