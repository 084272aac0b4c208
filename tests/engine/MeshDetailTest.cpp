// Coarser meshes for objects drawn far away: what each shape gives at each detail, and the
// size on the picture at which each quality level asks for them.
#include <gtest/gtest.h>

#include <limits>

#include "engine/Application.h"
#include "engine/render/Mesh.h"

using namespace citydrive;

namespace {

bool within(const MeshData& inner, const MeshData& outer) {
    const Vec3 slack(1e-4f);
    return glm::all(glm::greaterThanEqual(inner.boundsMin, outer.boundsMin - slack)) &&
           glm::all(glm::lessThanEqual(inner.boundsMax, outer.boundsMax + slack));
}

TEST(MeshDetail, RoundShapesAndCarBodiesGetCoarserTheOthersStayWhole) {
    const struct {
        const char* mesh;
        MeshParams params;
        bool coarser;
    } cases[] = {
        {"sphere", {}, true},
        {"cylinder", {}, true},
        {"capsule", {{0.6f, 1.8f, 0.6f}}, true},
        {"wheel", {{0.3f, 0.7f, 0}}, true},
        {"car_body", {{1.8f, 1.4f, 4.2f}}, true},
        {"box", {}, false},
        {"building", {{12, 20, 12}}, false},
        {"road_straight", {{12, 0.5f, 28}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh);
        EXPECT_EQ(MeshLibrary::hasCoarserDetail(c.mesh), c.coarser);
        const MeshPtr full = MeshLibrary::build(c.mesh, c.params);
        const MeshPtr half = MeshLibrary::build(c.mesh, c.params, 1);
        const MeshPtr least = MeshLibrary::build(c.mesh, c.params, 2);
        ASSERT_TRUE(full && half && least);
        if (!c.coarser) {
            EXPECT_EQ(half, full);
            EXPECT_EQ(least, full);
            continue;
        }
        EXPECT_LE(half->triangleCount() * 2, full->triangleCount() + 8) << "about half the triangles or fewer";
        EXPECT_LE(least->triangleCount(), half->triangleCount());
        EXPECT_GT(least->triangleCount(), 0u);
        EXPECT_TRUE(within(*half, *full));
        EXPECT_TRUE(within(*least, *full));
        // The same detail is the same cached mesh; the full one is still the shared model.
        EXPECT_EQ(MeshLibrary::build(c.mesh, c.params, 1), half);
        EXPECT_EQ(MeshLibrary::build(c.mesh, c.params, 0), full);
    }
}

TEST(MeshDetail, ARoundShapeKeepsEnoughSegmentsToReadAsRound) {
    // 16 segments: 8, then 6; a shape of few segments already is not made coarser than that.
    auto tris = [](int segments, int detail) {
        MeshParams p;
        p.segments = segments;
        return MeshLibrary::build("cylinder", p, detail)->triangleCount();
    };
    // A cylinder of n segments: n side quads and two caps of n triangles, 4n in all.
    EXPECT_EQ(tris(16, 0), 64u);
    EXPECT_EQ(tris(16, 1), 32u);
    EXPECT_EQ(tris(16, 2), 24u);
    EXPECT_EQ(tris(8, 1), 32u);
    EXPECT_EQ(tris(6, 2), 24u);
    EXPECT_EQ(MeshLibrary::build("cylinder", MeshParams{{1, 1, 1}, 6}, 2),
              MeshLibrary::build("cylinder", MeshParams{{1, 1, 1}, 6}));
    // Out of range details are the nearest known one.
    EXPECT_EQ(tris(16, 7), 24u);
    EXPECT_EQ(tris(16, -1), 64u);
}

TEST(MeshDetail, EachLevelAsksForCoarserMeshesBySizeOnThePicture) {
    const int levels = static_cast<int>(QualitySettings::names().size());
    for (int level = 0; level < levels; ++level) {
        const QualityLevel& q = QualitySettings::of(level);
        SCOPED_TRACE(q.name);
        const float full = q.fullDetailPixels;
        const struct {
            float pixels;
            int detail;
        } cases[] = {
            {full * 10, 0},
            {full, 0},
            {full * 0.99f, 1},
            {full / 4, 1},
            {full / 4 * 0.99f, 2},
            {q.smallestPixels, 2},
            {q.smallestPixels * 0.99f, -1},
            {0, -1},
            {-5, -1},
        };
        for (const auto& c : cases) EXPECT_EQ(q.detailFor(c.pixels), c.detail) << c.pixels << " pixels";
        EXPECT_EQ(q.detailFor(std::numeric_limits<float>::quiet_NaN()), -1);
        EXPECT_GT(full / 4, q.smallestPixels) << "every detail is drawn at some size";
        if (level + 1 < levels) {
            // A level above keeps full detail for smaller objects and draws smaller ones.
            EXPECT_LT(full, QualitySettings::of(level + 1).fullDetailPixels);
            EXPECT_GT(q.smallestPixels, QualitySettings::of(level + 1).smallestPixels);
        }
    }
    // High and Ultra never drop what is a pixel across.
    EXPECT_LE(QualitySettings::of(levels - 2).smallestPixels, 1.0f);
}

} // namespace
