// An object's own editable mesh: made from the shared model, changed vertex by vertex, each
// commit bringing normals, bounds, revision and the changed range up to date (and a commit
// with nothing moved changing nothing), and the grid finding the vertices near a point; a
// light below zero drawn as no light.
#include "engine/render/EditableMesh.h"

#include "engine/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Builds flat grids, moves some of their vertices and compares what the mesh then reports with
// values known by hand or worked out afresh from the triangles. Moves stay pending until a commit,
// which returns whether anything changed, and the changed range is handed out once, so a test
// takes it before the moves it means to measure. The last two tests load small scenes instead, for
// a renderer's own copy of its model and for the intensity a light is drawn with.
class EditableMeshTest : public WorldTest {};

// Vertices lie row by row with x running fastest, (n + 1) * (n + 1) of them: grid(10) has 121, and
// the one at (x, z) has index z * 11 + x. The tests work out indices from this order.
MeshData grid(int n) {
    // An n x n grid of quads on y = 0 (vertices shared), 1 m apart.
    MeshData m;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            m.positions.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
            m.normals.emplace_back(0, 1, 0);
            m.uvs.emplace_back(0, 0);
            m.colors.emplace_back(1, 1, 1, 1);
        }
    const auto at = [n](int x, int z) { return static_cast<std::uint32_t>(z * (n + 1) + x); };
    // Both triangles of a quad are wound so that cross(b - a, c - a) points up, in line with the
    // normals set above; the other winding would turn every recomputed normal down.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            m.indices.insert(m.indices.end(),
                             {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    m.boundsMin = Vec3(0);
    m.boundsMax = Vec3(static_cast<float>(n), 0, static_cast<float>(n));
    return m;
}

TEST_F(EditableMeshTest, ACommitRecomputesNormalsBoundsRevisionAndTheChangedRange) {
    EditableMesh mesh(grid(10));
    EXPECT_EQ(mesh.revision(), 1u);
    EXPECT_FALSE(mesh.commit()) << "nothing moved";
    EXPECT_EQ(mesh.revision(), 1u);
    // Column 5 of row 5, with 11 vertices to a row: index 60, well inside the grid, so that it has
    // neighbours on all sides.
    const std::size_t middle = 5 * 11 + 5;
    mesh.setPosition(middle, Vec3(5, -1, 5));
    mesh.setPosition(middle + 1, Vec3(6, 0, 5)); // where it already is: no change
    EXPECT_TRUE(mesh.pending());
    EXPECT_TRUE(mesh.commit());
    EXPECT_EQ(mesh.revision(), 2u);
    EXPECT_EQ(mesh.stats().moved, 1u);
    EXPECT_EQ(mesh.data().boundsMin, Vec3(0, -1, 0));
    EXPECT_EQ(mesh.data().boundsMax, Vec3(10, 0, 10));
    // The pushed-down vertex keeps facing up (its faces tilt symmetrically); its neighbours lean.
    EXPECT_NEAR(mesh.normal(middle).y, 1, 1e-5f);
    // The ground rises eastwards from the dip at x = 5 to this vertex at x = 6, so its normal tips
    // back west, to negative x.
    const Vec3 east = mesh.normal(middle + 1);
    EXPECT_LT(east.y, 0.999f);
    EXPECT_LT(east.x, 0) << "leaning towards the dip";
    EXPECT_EQ(mesh.normal(0), Vec3(0, 1, 0)) << "far away: untouched";
    // The range covers the moved vertex and every neighbour whose normal changed.
    const EditableMesh::Range r = mesh.takeChangedRange();
    // Indices one row apart differ by 11, so the range has to reach back to 49 at least. Its end
    // is one past the last index: 72 takes in 71, the neighbour one row on.
    EXPECT_LE(r.begin, middle - 11);
    EXPECT_GE(r.end, middle + 12);
    EXPECT_LT(r.end - r.begin, 40u);
    EXPECT_TRUE(mesh.takeChangedRange().empty()) << "taken";
    // Pulling the low vertex back up shrinks the bounds again.
    mesh.setPosition(middle, Vec3(5, 0, 5));
    mesh.commit();
    EXPECT_EQ(mesh.data().boundsMin, Vec3(0, 0, 0));
}

TEST_F(EditableMeshTest, TheGridVisitsEveryVertexInTheBoxAndFewOthers) {
    EditableMesh mesh(grid(100));
    // The half-metre edges keep the box clear of the vertices: x = 41, 42, 43 and z = 61, 62 lie
    // inside, 3 * 2 = 6 of them.
    const Vec3 lo(40.5f, -1, 60.5f), hi(43.5f, 1, 62.5f);
    std::set<std::size_t> visited;
    // The visit may also hand out vertices outside the box, so the test asks that none inside is
    // missed and that the total stays small, not that the two sets are equal.
    mesh.forEachVertexIn(lo, hi, [&](std::size_t i) { visited.insert(i); });
    std::size_t inside = 0;
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        const Vec3 p = mesh.position(i);
        if (p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z) {
            ++inside;
            EXPECT_TRUE(visited.count(i)) << i;
        }
    }
    EXPECT_EQ(inside, 6u);
    EXPECT_LT(visited.size(), 200u) << "out of " << mesh.vertexCount();
    // After vertices moved (less than half a cell) they are still found where they now are.
    for (std::size_t i : visited) mesh.setPosition(i, mesh.position(i) + Vec3(0.3f, 0, 0));
    mesh.commit();
    std::set<std::size_t> again;
    mesh.forEachVertexIn(lo + Vec3(0.3f, 0, 0), hi + Vec3(0.3f, 0, 0), [&](std::size_t i) { again.insert(i); });
    // Only the vertices moved above are looked for; the box moved 0.3 m with them, so the one now
    // at x = 41.3 lies inside 40.8 to 43.8.
    for (std::size_t i : visited) {
        const Vec3 p = mesh.position(i);
        if (p.x >= lo.x + 0.3f && p.x <= hi.x + 0.3f && p.z >= lo.z && p.z <= hi.z) {
            EXPECT_TRUE(again.count(i)) << i;
        }
    }
    std::size_t none = 0;
    // A box wholly off the mesh must find nothing, rather than fall back on the cells at the edge.
    mesh.forEachVertexIn(Vec3(500), Vec3(600), [&](std::size_t) { ++none; });
    EXPECT_EQ(none, 0u);
}

// The normals of every vertex worked out afresh, the plain way: the sum of its faces' cross
// products, made unit length.
std::vector<Vec3> freshNormals(const MeshData& m) {
    std::vector<Vec3> n(m.positions.size(), Vec3(0));
    for (std::size_t k = 0; k + 2 < m.indices.size(); k += 3) {
        const Vec3 a = m.positions[m.indices[k]], b = m.positions[m.indices[k + 1]], c = m.positions[m.indices[k + 2]];
        // Left at its full length, which is twice the triangle's area, so larger faces weigh more
        // in the sum.
        const Vec3 f = glm::cross(b - a, c - a);
        for (int j = 0; j < 3; ++j) n[m.indices[k + j]] += f;
    }
    // A vertex without faces, or whose faces cancel out, has no direction to normalise and gets
    // straight up instead of a division by zero.
    for (Vec3& v : n) v = glm::length(v) > 1e-12f ? glm::normalize(v) : Vec3(0, 1, 0);
    return n;
}

// Runs the same checks over several ways of moving vertices, because a commit may rewrite every
// normal or just those around the moved vertices, and both must give the same result. Each case
// has a new grid of 61 * 61 = 3721 vertices; the expected normals come from freshNormals on the
// committed positions, the expected range from a copy taken before the moves.
TEST_F(EditableMeshTest, HoweverVerticesMoveACommitLeavesTheNormalsBoundsAndRangeOfAFreshStart) {
    // A bump: the lift of a vertex at (x, z), smooth so that the normals lean every way.
    const auto lift = [](const Vec3& p) { return 0.4f * std::sin(p.x * 0.7f) * std::cos(p.z * 0.45f) + 0.02f * p.x; };
    // Picks the corner with x and z from 0 to 5, 36 vertices of 3721. The bumps change y alone, so
    // a vertex stays in or out of the corner however often it is bumped.
    const auto near = [](const Vec3& p) { return p.x < 6 && p.z < 6; };
    const auto bump = [&](const Vec3& p) { return Vec3(p.x, p.y + lift(p), p.z); };
    const auto bumpNear = [&](const Vec3& p) { return near(p) ? bump(p) : p; };
    // Wide enough for the whole grid at any height it reaches before a pass: the lift is at most
    // 0.4 + 0.02 * 60 = 1.6, well within 5.
    const Vec3 all(-1, -5, -1), allHi(61, 5, 61);
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; the bumps and the
        // box reach them as arguments.
        void (*moves)(EditableMesh&, decltype(bump)&, decltype(bumpNear)&, const Vec3&, const Vec3&);
        bool everyNormal; // recomputed over every triangle (else only around the moved ones)
    } cases[] = {
        {"a few one by one",
         [](EditableMesh& m, auto&, auto& bn, const Vec3&, const Vec3&) {
             // Every vertex is set, but those outside the corner get the position they already
             // have, which does not count as a move.
             for (std::size_t i = 0; i < m.vertexCount(); ++i) m.setPosition(i, bn(m.position(i)));
         },
         false},
        {"every vertex one by one",
         [](EditableMesh& m, auto& b, auto&, const Vec3&, const Vec3&) {
             for (std::size_t i = 0; i < m.vertexCount(); ++i) m.setPosition(i, b(m.position(i)));
         },
         true},
        {"every vertex in one pass",
         [](EditableMesh& m, auto& b, auto&, const Vec3& lo, const Vec3& hi) { m.moveVerticesIn(lo, hi, b); }, true},
        {"every vertex in one pass, all off the old bounds",
         [](EditableMesh& m, auto&, auto&, const Vec3& lo, const Vec3& hi) {
             // The lowest corner moves inwards too (x from 0 to 1.5), so stretching the old bounds
             // would not do: they have to be worked out again. A plain shift leaves the normals'
             // directions alone, yet all are still rewritten.
             m.moveVerticesIn(lo, hi, [](const Vec3& p) { return p + Vec3(1.5f, 1, 2); });
         },
         true},
        {"a few in a pass over the whole mesh",
         [](EditableMesh& m, auto&, auto& bn, const Vec3& lo, const Vec3& hi) { m.moveVerticesIn(lo, hi, bn); }, false},
        {"a few through the grid",
         [](EditableMesh& m, auto&, auto& bn, const Vec3&, const Vec3&) {
             // The box reaches past the corner, so vertices at x = 6 are visited too, but bn hands
             // them back where they were.
             m.moveVerticesIn(Vec3(-1, -5, -1), Vec3(7, 5, 7), bn);
         },
         false},
        {"one by one, then a pass over everything, then one by one again",
         [](EditableMesh& m, auto& b, auto& bn, const Vec3& lo, const Vec3& hi) {
             for (std::size_t i = 0; i < m.vertexCount(); ++i) m.setPosition(i, bn(m.position(i)));
             m.moveVerticesIn(lo, hi, b);
             // The lift at (0, 0) is 0, so this vertex still stands at 0.1 from the first bend and
             // ends at -1.9, the lowest point of the mesh. A single move after a full pass must
             // therefore still reach the bounds.
             m.setPosition(0, m.position(0) + Vec3(0, -2, 0));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditableMesh mesh(grid(60));
        // A first bend over everything, so that the case starts from leaning normals.
        mesh.moveVerticesIn(all, allHi, [](const Vec3& p) { return p + Vec3(0, 0.1f * std::cos(p.x + p.z), 0); });
        mesh.commit();
        // Takes the first bend's range and clears its counts, so that what is read below belongs
        // to the case alone.
        mesh.takeChangedRange();
        mesh.resetStats();
        // A copy, not a reference: the commit changes the mesh's data, and the old values are
        // needed for comparison.
        const MeshData before = mesh.data();
        c.moves(mesh, bump, bumpNear, all, allHi);
        ASSERT_TRUE(mesh.pending());
        ASSERT_TRUE(mesh.commit());
        const MeshData& m = mesh.data();
        const std::vector<Vec3> fresh = freshNormals(m);
        const EditableMesh::Range range = mesh.takeChangedRange();
        Vec3 lo = m.positions.front(), hi = lo;
        std::size_t changed = 0;
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            lo = glm::min(lo, m.positions[i]), hi = glm::max(hi, m.positions[i]);
            ASSERT_NEAR(glm::length(m.normals[i] - fresh[i]), 0, 2e-6f) << "vertex " << i;
            // Compared exactly, unlike the normals above: even a difference in the last bit has to
            // lie inside the range.
            if (m.positions[i] != before.positions[i] || m.normals[i] != before.normals[i]) {
                ++changed;
                ASSERT_TRUE(i >= range.begin && i < range.end) << "vertex " << i << " changed outside the range";
            }
        }
        EXPECT_GT(changed, 0u);
        EXPECT_EQ(m.boundsMin, lo);
        EXPECT_EQ(m.boundsMax, hi);
        // Compares two truths: a case marked false fails if all 3721 normals were written, just as
        // one marked true fails if fewer were.
        EXPECT_EQ(mesh.stats().normalsWritten == mesh.vertexCount(), c.everyNormal) << mesh.stats().normalsWritten;
        EXPECT_FALSE(mesh.pending());
    }
}

TEST_F(EditableMeshTest, ARenderersOwnCopyHasItsSizeBuiltInAndLeavesTheModelAlone) {
    loadSceneText(
        R"({"scene": "S", "objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "box", "size": [2, 4, 6]}]}]})");
    step(1);
    MeshRenderer& r = *at("/A")->getComponent<MeshRenderer>();
    // Fetched before ownMesh(), because from then on meshData() gives the renderer's own copy.
    const MeshPtr model = r.meshData();
    EditableMesh* own = r.ownMesh();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(r.ownMesh(), own) << "made once";
    // Half of the size 2, 4, 6, as the box is centred on its origin.
    EXPECT_EQ(own->data().boundsMax, Vec3(1, 2, 3));
    own->setPosition(0, Vec3(9, 9, 9));
    EXPECT_NE(r.meshData()->positions[0], model->positions[0]);
    // Building the box again with the same parameters still gives the old corner, so the move did
    // not reach the shared model.
    EXPECT_EQ(MeshLibrary::build("box", r.params())->positions[0], model->positions[0]);
}

TEST_F(EditableMeshTest, ALightAtOrBelowZeroIsDrawnAsNoLight) {
    loadSceneText(R"({"scene": "S", "objects": [
        {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "lightType": 0, "intensity": -3}]},
        {"name": "Lamp", "components": [{"type": "Light", "intensity": -5}]}]})");
    step(1);
    const Light& lamp = *at("/Lamp")->getComponent<Light>();
    EXPECT_EQ(lamp.intensity, -5) << "kept as set";
    EXPECT_EQ(lamp.drawnIntensity(), 0);
    EXPECT_EQ(RenderSettings{}.withLiveSun().sunIntensity, 0);
    // Set on the live component with no frame in between: withLiveSun() reads the light at each
    // call, and a positive value passes through unchanged.
    at("/Sun")->getComponent<Light>()->intensity = 1.5f;
    EXPECT_EQ(RenderSettings{}.withLiveSun().sunIntensity, 1.5f);
}

} // namespace
