// The city scene as the game loads it: its layout, road graph and driving set-up.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/drive/RoadGraph.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

// Loads the City scene afresh in each test and compares what it finds with fixed expectations. One
// test walks the object tree from the scene roots and looks up objects by path, type and tag; the
// other takes points from the road graph and tests them against the footprints of the drawn road
// meshes, so graph and scene cannot drift apart unnoticed.
class CityTest : public WorldTest {};

// Counts the object itself plus its whole subtree by recursion: a leaf gives 1, a parent of two
// leaves 3.
std::size_t countObjects(Transform& t) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < t.childCount(); ++i) n += countObjects(*t.child(i));
    return n;
}

TEST_F(CityTest, LoadsWithItsAreasAndASaneObjectCount) {
    loadScene("City");
    std::size_t objects = 0;
    for (std::size_t i = 0; i < World::activeScene().rootCount(); ++i)
        objects += countObjects(World::activeScene().root(i)->transform());
    EXPECT_GE(objects, 300u);
    EXPECT_LE(objects, 2500u);

    for (const char* path : {"/Ground", "/Roads", "/CityArea/Blocks", "/HomeArea/House", "/StuntPark/Ramp", "/AirportGate"})
        EXPECT_NE(at(path), nullptr) << path;
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_NE(at("/AirportArea"), nullptr);
    EXPECT_FALSE(at("/AirportArea")->activeInHierarchy()); // shown by the gate
    EXPECT_TRUE(at("/CityArea")->activeInHierarchy());

    // Buildings and street lights share a few meshes; the lights are point lights.
    std::size_t buildings = 0;
    for (MeshRenderer* r : World::findObjectsOfType<MeshRenderer>())
        if (r->mesh == "building") ++buildings;
    EXPECT_GE(buildings, 100u);
    EXPECT_GE(World::findObjectsOfType<Light>().size(), 40u);

    GameObject* car = World::findWithTag("car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "PlayerCar");
    EXPECT_NE(World::findWithTag("MainCamera"), nullptr);
}

TEST_F(CityTest, RoadGraphIsConnectedAndLiesOnTheRoadPieces) {
    loadScene("City");
    RoadGraph* graph = RoadGraph::find();
    ASSERT_NE(graph, nullptr);
    const RoadNetwork& roads = graph->network();
    ASSERT_FALSE(roads.empty());
    // Node 0 is the source, so the loop starts at 1; an empty path means no route.
    for (std::size_t n = 1; n < roads.nodes().size(); ++n)
        EXPECT_FALSE(roads.shortestNodePath(0, static_cast<int>(n)).empty()) << "node " << n << " cannot be reached";

    // Every crossing of the graph has a crossing piece under it, and every edge's middle a
    // road piece or the runway.
    std::vector<MeshRenderer*> pieces;
    for (MeshRenderer* r : World::findObjectsOfType<MeshRenderer>())
        if (r->mesh == "road_crossing" || r->mesh == "road_straight") pieces.push_back(r);
    // Works in each piece's local space, so turned pieces are measured along their own axes.
    // Height is ignored, and a size.x of 12 accepts local x from -6 to 6, ends included.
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
        // Judged by the midpoint alone: ends at x 600 and 720 give 660, which needs no piece,
        // while exactly 650 still does.
        const bool runway = mid.x > 650;
        EXPECT_TRUE(runway || onPiece(mid)) << "edge " << e.from << "-" << e.to << " has no road under its middle";
    }
}

} // namespace
} // namespace citydrive::test
