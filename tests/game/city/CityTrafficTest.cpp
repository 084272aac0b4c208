// The City's traffic over ten minutes of game time: every car stays on the roads, no two cars
// ever overlap, and none stops for good (each one drives on within every minute).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/city/RoadGraph.h"
#include "game/city/Traffic.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Whether two cars' footprints (rectangles on the ground) overlap: separating axes.
bool overlap(const Traffic::Car& a, const Traffic::Car& b) {
    // Works on the ground plane: a Vec2's y holds world z, and r is f turned by a right angle. The
    // corners are written in order round the rectangle, so neighbours in the array share a side.
    // The edge loop below depends on that order.
    const auto corners = [](const Traffic::Car& c, Vec2 out[4]) {
        const Vec2 f(c.forward.x, c.forward.z), r(f.y, -f.x), p(c.position.x, c.position.z);
        const float hl = Traffic::kCarLength / 2, hw = Traffic::kCarWidth / 2;
        out[0] = p + f * hl + r * hw, out[1] = p + f * hl - r * hw, out[2] = p - f * hl - r * hw, out[3] = p - f * hl + r * hw;
    };
    Vec2 ca[4], cb[4];
    corners(a, ca);
    corners(b, cb);
    // The first two edges of a rectangle give both of its side directions, since opposite sides
    // are parallel. Two edges from each car make the four axes that have to be tried.
    for (const Vec2* poly : {ca, cb})
        for (int e = 0; e < 2; ++e) {
            const Vec2 edge = poly[e + 1] - poly[e];
            // The axis is not normalised. Both cars' projections are scaled by the same length, so
            // comparing them still gives the right answer.
            const Vec2 axis(-edge.y, edge.x);
            float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
            for (int k = 0; k < 4; ++k) {
                amin = std::min(amin, glm::dot(ca[k], axis)), amax = std::max(amax, glm::dot(ca[k], axis));
                bmin = std::min(bmin, glm::dot(cb[k], axis)), bmax = std::max(bmax, glm::dot(cb[k], axis));
            }
            // One axis with a gap proves the cars apart. Touching counts as apart: spans 0 to 4
            // and 4 to 8 do not overlap.
            if (amax <= bmin || bmax <= amin) return false;
        }
    return true;
}

class CityTraffic : public WorldTest {};

TEST_F(CityTraffic, TenMinutesOnTheCitysRoadsWithoutLeavingThemOverlappingOrStoppingForGood) {
    Prefs::setInt("Mode", 3); // free ride: no mission objects in the way
    loadScene("City");
    const Traffic* traffic = World::findObjectOfType<Traffic>();
    ASSERT_NE(traffic, nullptr);
    const RoadNetwork* roads = RoadGraph::active();
    ASSERT_NE(roads, nullptr);
    ASSERT_EQ(traffic->cars().size(), 20u);
    const std::size_t n = traffic->cars().size();
    std::vector<double> minuteStart(n, 0);
    int checks = 0, overlaps = 0, offRoad = 0, stopped = 0;
    // The minute marks count from the clock as it stands after loading, while the loop ends on the
    // absolute clock.
    double nextMinute = Time::time() + 60;
    for (int minuteSample = 0; Time::time() < 600;) {
        stepSeconds(0.5);
        ++checks;
        const auto& cars = traffic->cars();
        for (std::size_t i = 0; i < n; ++i) {
            const Traffic::Car& c = cars[i];
            // Fatal, unlike the checks further down, because c.object is dereferenced for the
            // height check.
            ASSERT_TRUE(c.object && c.object->activeInHierarchy()) << i;
            ASSERT_FALSE(c.knocked) << "nothing hits them here";
            // On the road: within half a road's width of a centre line.
            const float off = roads->nearest(c.position).distance;
            if (off > 6.0f) {
                ++offRoad;
                ADD_FAILURE() << "car " << i << " at " << c.position.x << ", " << c.position.z << " is " << off
                              << " m off the centre line at " << Time::time();
            }
            // Accepts heights from -0.02 to 0.08.
            EXPECT_NEAR(c.object->transform().position().y, 0.03f, 0.05f) << i;
            // Starting at i + 1 compares each pair once: 190 pairs for 20 cars.
            for (std::size_t k = i + 1; k < n; ++k)
                if (overlap(c, cars[k])) {
                    ++overlaps;
                    ADD_FAILURE() << "cars " << i << " and " << k << " overlap at " << Time::time();
                }
        }
        if (Time::time() >= nextMinute) {
            for (std::size_t i = 0; i < n; ++i) {
                // Waiting at a signal is fine as long as the car covers 5 m somewhere within the
                // minute.
                if (cars[i].travelled - minuteStart[i] < 5) {
                    ++stopped;
                    ADD_FAILURE() << "car " << i << " drove " << cars[i].travelled - minuteStart[i] << " m in minute "
                                  << minuteSample + 1;
                }
                minuteStart[i] = cars[i].travelled;
            }
            ++minuteSample;
            nextMinute += 60;
        }
        // Gives up after more than 20 problems, so that one stuck car does not print a failure
        // every half second to the end.
        if (overlaps + offRoad + stopped > 20) break;
    }
    // 600 s in steps of 0.5 s make 1200 checks; one fewer is allowed for time already on the clock
    // when the loop starts. Breaking out early falls short here too.
    EXPECT_GE(checks, 1199);
    double total = 0;
    // The limit of 18 km/h is 5 m/s, which is 3000 m for each car in 600 s, or 60000 m for the 20
    // together.
    for (const auto& c : traffic->cars()) total += c.travelled;
    // Town speeds with crossings and signals: on average a good way over 20 km/h.
    EXPECT_GT(total / n / 600 * 3.6, 18) << "mean km/h";
    EXPECT_EQ(traffic->respawns(), 0) << "none was held up so long that it had to be put back";
    std::printf("traffic: %.1f km/h on average, %d put back\n", total / n / 600 * 3.6, traffic->respawns());
}

} // namespace
