// A scene's road graph comes from the road file beside it (assets/roads/<scene>.json), never
// from the scene itself; a broken file is reported with its path and the entry at fault; the
// City's graph is connected and lies on the road pieces the scene draws.
#include <gmock/gmock.h>

#include <cmath>
#include <fstream>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/city/RoadGraph.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

using ::testing::HasSubstr;

class RoadGraphTest : public WorldTest {};

TEST_F(RoadGraphTest, TheCitysRoadsComeFromTheFileBesideItsSceneAndOtherScenesHaveNone) {
    // No scene is loaded in this test: the graph is looked up by the scene's name alone.
    const RoadNetwork* city = RoadGraph::forScene("City");
    ASSERT_NE(city, nullptr);
    EXPECT_FALSE(city->empty());
    // Home, where story mission 1 starts, is on the roads.
    EXPECT_LT(city->nearest(Vec3(-250, 0, -200)).distance, 60.0f);
    EXPECT_EQ(RoadGraph::forScene("MainMenu"), nullptr);
    EXPECT_EQ(RoadGraph::forScene("../scenes/City"), nullptr); // a name, never a path
    // Having no road file is an ordinary case, so the two lookups above must return null without
    // logging. Only a file that exists and is broken earns a message.
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(RoadGraphTest, TheCitysRoadGraphIsConnectedAndLiesOnTheRoadPieces) {
    loadScene("City");
    const RoadNetwork* graph = RoadGraph::active();
    ASSERT_NE(graph, nullptr);
    const RoadNetwork& roads = *graph;
    ASSERT_FALSE(roads.empty());
    // Edges can be driven both ways, so reaching every node from node 0 is enough to show that the
    // graph is in one piece. An empty path means unreachable.
    for (std::size_t n = 1; n < roads.nodes().size(); ++n)
        EXPECT_FALSE(roads.shortestNodePath(0, static_cast<int>(n)).empty()) << "node " << n << " cannot be reached";

    // Every crossing of the graph has a crossing piece under it, and every edge's middle a
    // road piece or the runway.
    std::vector<MeshRenderer*> pieces;
    for (MeshRenderer* r : World::findObjectsOfType<MeshRenderer>())
        if (r->mesh == "road_crossing" || r->mesh == "road_straight") pieces.push_back(r);
    // The point is taken into the piece's own space, so a turned piece needs no special case.
    // Height is ignored and the border counts as inside: with a size.x of 12, local x may run from
    // -6 to 6.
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
    // A node off the pieces is not a failure in itself; the test only asks that at least 49 nodes
    // lie on one.
    EXPECT_GE(crossings, 49u);
    for (const RoadEdge& e : roads.edges()) {
        const Vec3 mid = (roads.nodes()[e.from] + roads.nodes()[e.to]) * 0.5f;
        // The runway is told by position alone. An edge from x = 600 to x = 720 has its middle at
        // 660 and passes without a piece under it.
        const bool runway = mid.x > 650;
        EXPECT_TRUE(runway || onPiece(mid)) << "edge " << e.from << "-" << e.to << " has no road under its middle";
    }
}

// The error is matched as a part of the message, so a case may give just the words that matter to
// it.
struct BrokenRoads {
    const char* name;
    const char* text;
    const char* error;
};

TEST_F(RoadGraphTest, ABrokenRoadFileNamesWhatIsWrong) {
    // Entries are counted from zero, and some cases put a good entry before the bad one to prove
    // that the index is right: in MissingNode the first edge is fine, so the message must name
    // edges[1]. HugeNumber is valid JSON, but 1e300 does not fit in a float.
    const BrokenRoads cases[] = {
        {"NotJson", "{nodes", "not valid JSON"},
        {"NoNodes", R"({"edges": []})", "\"nodes\" must be a list of [x, y, z] points"},
        {"NoEdges", R"({"nodes": []})", "\"edges\" must be a list of [from, to] pairs"},
        {"ShortNode", R"({"nodes": [[0, 0, 0], [1, 2]], "edges": []})", "nodes[1] must be [x, y, z]"},
        {"WordInNode", R"({"nodes": [[0, "up", 0]], "edges": []})", "nodes[0] must be [x, y, z]"},
        {"HugeNumber", R"({"nodes": [[1e300, 0, 0]], "edges": []})", "nodes[0] must be [x, y, z] (finite numbers)"},
        {"EdgeOfOne", R"({"nodes": [[0, 0, 0], [0, 0, 5]], "edges": [[0]]})", "edges[0] must be [from, to]"},
        {"MissingNode", R"({"nodes": [[0, 0, 0], [0, 0, 5]], "edges": [[0, 1], [1, 7]]})",
         "edges[1] names a node that does not exist (there are 2)"},
        {"NegativeNode", R"({"nodes": [[0, 0, 0]], "edges": [[-1, 0]]})", "edges[0] names a node that does not exist"},
        {"Loop", R"({"nodes": [[0, 0, 0], [0, 0, 5]], "edges": [[1, 1]]})", "joins a node to itself"},
        {"NoLength", R"({"nodes": [[0, 0, 0], [0, 0, 0]], "edges": [[0, 1]]})", "has no length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoadNetwork network;
        EXPECT_THAT(RoadGraph::parse(c.text, network), HasSubstr(c.error));
        // Nothing read before the fault may stay behind. In MissingNode both nodes and the first
        // edge were good, yet the network must come back empty.
        EXPECT_TRUE(network.empty());
    }
    // The counterpart to the table: a file of the same shape without a fault is accepted, so the
    // refusals above come from the faults themselves.
    RoadNetwork good;
    EXPECT_EQ(RoadGraph::parse(R"({"nodes": [[0, 0, 0], [0, 0, 5]], "edges": [[0, 1]]})", good), "");
    EXPECT_EQ(good.edges().size(), 1u);
}

TEST_F(RoadGraphTest, ABrokenFileIsLoggedOnceWithItsPathAndLeavesTheSceneWithoutRoads) {
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "roads");
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before forScene reads it.
    std::ofstream(assets.path() / "roads" / "Town.json") << R"({"nodes": [[0, 0, 0]], "edges": [[0, 3]]})";
    const auto before = Assets::root();
    Assets::setRoot(assets.path());
    const RoadNetwork* first = RoadGraph::forScene("Town");
    // The second lookup must give the same null without reporting again; the count of one log line
    // below checks that.
    const RoadNetwork* second = RoadGraph::forScene("Town");
    // The root goes back before any assertion, so that a fatal one cannot leave later tests
    // reading from the temporary folder.
    Assets::setRoot(before);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    ASSERT_EQ(Log::count("Town.json"), 1u);
    EXPECT_TRUE(Log::contains((assets.path() / "roads" / "Town.json").string() +
                              ": edges[0] names a node that does not exist (there are 1); Town has no roads "
                              "(no traffic, no autopilot)"));
}

TEST_F(RoadGraphTest, RoadsProvidedForAFixtureSceneAreItsActiveRoads) {
    loadSceneText(R"({"objects": []})", "Yard");
    EXPECT_EQ(RoadGraph::active(), nullptr);
    // The scene is already loaded when its roads are provided, so active() has to pick them up
    // without a reload.
    ASSERT_EQ(RoadGraph::provide("Yard", {{0, 0, 0}, {0, 0, 50}}, {{0, 1}}), "");
    ASSERT_NE(RoadGraph::active(), nullptr);
    EXPECT_EQ(RoadGraph::active()->edges().size(), 1u);
    // A refused graph also takes away the good one provided before it; the scene does not fall
    // back to its earlier roads.
    EXPECT_THAT(RoadGraph::provide("Yard", {{0, 0, 0}}, {{0, 0}}), HasSubstr("joins a node to itself"));
    EXPECT_EQ(RoadGraph::active(), nullptr);
}

} // namespace
} // namespace citydrive::test
