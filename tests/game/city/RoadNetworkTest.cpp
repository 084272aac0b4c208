#include <gtest/gtest.h>

#include <limits>

#include "game/city/RoadNetwork.h"

namespace citydrive {
namespace {

// Two blocks of roads, the west side longer than the rest:
//   3(0,150) --- 4(100,100) --- 5(200,100)
//   |            |               |
//   0(0,0) ----- 1(100,0) ----- 2(200,0)        6(400,0) -- 7(400,100), apart
RoadNetwork smallTown() {
    RoadNetwork n;
    const std::string err = n.build({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {0, 0, 150}, {100, 0, 100}, {200, 0, 100}, {400, 0, 0},
                                     {400, 0, 100}},
                                    {{0, 1}, {1, 2}, {0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 5}, {6, 7}});
    EXPECT_EQ(err, "");
    return n;
}

TEST(RoadNetworkTest, ShortestNodePaths) {
    const RoadNetwork n = smallTown();
    struct Case {
        int from, to;
        std::vector<int> path;
    };
    const Case cases[] = {
        {0, 0, {0}},
        {0, 2, {0, 1, 2}},
        {0, 4, {0, 1, 4}},    // 200 m, not 262 by the west side
        {3, 5, {3, 4, 5}},    // 212 m, not 450
        {5, 3, {5, 4, 3}},
        {0, 6, {}},           // not connected
        {0, 9, {}},           // no such node
    };
    for (const Case& c : cases) {
        EXPECT_EQ(n.shortestNodePath(c.from, c.to), c.path) << c.from << "->" << c.to;
    }
}

TEST(RoadNetworkTest, NearestPointIsOnTheClosestEdge) {
    const RoadNetwork n = smallTown();
    const RoadPlace p = n.nearest({150, 0, 7});
    EXPECT_NEAR(p.point.x, 150, 1e-4);
    EXPECT_NEAR(p.point.z, 0, 1e-4);
    EXPECT_NEAR(p.distance, 7, 1e-4);
    const RoadPlace corner = n.nearest({-20, 0, -20});
    EXPECT_NEAR(glm::length(corner.point - Vec3(0, 0, 0)), 0, 1e-4);
}

TEST(RoadNetworkTest, RouteFollowsTheRoadsAndPrefersAheadToTurningRound) {
    const RoadNetwork n = smallTown();
    // From the middle of 0-1 to the middle of 4-5: along 0-1, up 1-4, along 4-5.
    const auto r = n.route({50, 0, 2}, {150, 0, 98});
    ASSERT_EQ(r.size(), 4u);
    EXPECT_NEAR(glm::length(r[0] - Vec3(50, 0, 0)), 0, 1e-3);
    EXPECT_NEAR(glm::length(r[1] - Vec3(100, 0, 0)), 0, 1e-3);
    EXPECT_NEAR(glm::length(r[2] - Vec3(100, 0, 100)), 0, 1e-3);
    EXPECT_NEAR(glm::length(r[3] - Vec3(150, 0, 100)), 0, 1e-3);

    // A target 20 m behind on the same road: straight back without a heading, but a car
    // heading away goes round the block rather than turning round on the spot.
    const Vec3 from{60, 0, 0}, to{40, 0, 0};
    EXPECT_EQ(n.route(from, to).size(), 2u);
    const Vec3 east{1, 0, 0};
    const auto round = n.route(from, to, &east, 500);
    ASSERT_GE(round.size(), 4u);
    EXPECT_NEAR(round[1].x, 100, 1e-3);
    // With a small penalty turning round wins again.
    EXPECT_EQ(n.route(from, to, &east, 10).size(), 2u);

    // A target behind, beyond the node behind: driving on to the node ahead and back along
    // the same road is turning round at that node, not a way round. A car 30 m short of node 1
    // turns round here (the penalty is less than the block) or goes round the block (more).
    const Vec3 near1{70, 0, 0}, past{-5, 0, 20}; // past: on 0-3, 20 m up from node 0
    const auto back = n.route(near1, past, &east, 80);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_NEAR(glm::length(back[1] - Vec3(0, 0, 0)), 0, 1e-3) << "went on to " << back[1].x << ", " << back[1].z;
    const auto roundBlock = n.route(near1, past, &east, 1000);
    ASSERT_EQ(roundBlock.size(), 5u);
    EXPECT_NEAR(glm::length(roundBlock[1] - Vec3(100, 0, 0)), 0, 1e-3);
    EXPECT_NEAR(glm::length(roundBlock[2] - Vec3(100, 0, 100)), 0, 1e-3);
    EXPECT_NEAR(glm::length(roundBlock[3] - Vec3(0, 0, 150)), 0, 1e-3);

    // Disconnected: nothing.
    EXPECT_TRUE(n.route({50, 0, 0}, {403, 0, 50}).empty());
}

// Points no road can be near (the autopilot asked to drive to 2e19 or 1e30, not a number): no
// route, no nearest road, and nothing read outside the network.
TEST(RoadNetworkTest, PointsTheWorldCannotHoldHaveNoRoute) {
    const RoadNetwork n = smallTown();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vec3 inTown{50, 0, 10};
    const Vec3 cases[] = {{2e19f, 0, 0}, {1e30f, 0, 1e30f}, {nan, 0, 0}, {0, 0, -inf}, {3e38f, 0, 3e38f}};
    for (const Vec3& far : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{far.x, far.y, far.z}));
        EXPECT_EQ(n.nearest(far).edge, -1);
        EXPECT_TRUE(n.route(inTown, far).empty());
        EXPECT_TRUE(n.route(far, inTown).empty());
        const Vec3 heading{1, 0, 0};
        EXPECT_TRUE(n.route(far, far, &heading).empty());
        // A broken heading or penalty only loses the preference, not the route.
        EXPECT_FALSE(n.route(inTown, {190, 0, 90}, &far).empty());
        EXPECT_FALSE(n.route(inTown, {190, 0, 90}, &heading, far.x).empty());
    }
}

TEST(RoadNetworkTest, BrokenGraphsAreRefusedWithTheEdgeNamed) {
    struct Case {
        std::vector<Vec3> nodes;
        std::vector<RoadEdge> edges;
        const char* says;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {10, 0, 0}}, {{0, 2}}, "edge 0 (0 to 2) names a node that does not exist"},
        {{{0, 0, 0}, {10, 0, 0}}, {{0, 1}, {1, -1}}, "edge 1 (1 to -1) names a node"},
        {{{0, 0, 0}, {10, 0, 0}}, {{1, 1}}, "joins a node to itself"},
        {{{0, 0, 0}, {0, 0, 0}}, {{0, 1}}, "has no length"},
        {{{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}}, {{0, 1}}, "node 1: (nan, 0, 0) is not made of"},
        {{{0, 0, 0}, {2e19f, 0, 0}}, {{0, 1}}, "node 1: (2e+19, 0, 0) is beyond the world"},
    };
    for (const Case& c : cases) {
        RoadNetwork n;
        const std::string err = n.build(c.nodes, c.edges);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_TRUE(n.empty());
        EXPECT_TRUE(n.route({0, 0, 0}, {10, 0, 0}).empty());
    }
}

} // namespace
} // namespace citydrive
