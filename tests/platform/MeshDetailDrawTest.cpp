// The renderer draws a round object with fewer triangles the smaller it is on the picture, and
// not at all once it is less than a pixel or so across; a dented object (its own copy) keeps
// its full mesh. Skipped where no window can be opened (run under xvfb-run), and in the
// sanitizer build.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/World.h"
#include "engine/render/MeshEdits.h"
#include "engine/render/MeshRenderer.h"
#include "platform/PlatformDriver.h"
#include "DrawTest.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

constexpr int kWidth = 320, kHeight = 200;

class MeshDetailDraw : public DrawTest {
protected:
    MeshDetailDraw() : DrawTest(kWidth, kHeight) {}
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped()) return;
        // High: full render scale, so pixels on the picture are the window's.
        QualitySettings::setLevel(3);
        ASSERT_EQ(QualitySettings::current().name, "High");
        loadSceneText(R"({"scene": "Detail", "settings": {"shadows": false}, "objects": [
            {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "farClipPlane": 5000}]},
            {"name": "Ball", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]}]})");
    }
    // The ball `distance` metres in front of the camera: the triangles and meshes drawn.
    std::pair<int, int> drawnAt(float distance) {
        at("/Ball")->transform().setPosition({0, 0, distance});
        session->frame(1.0f / 60);
        return {session->lastFrame().triangles, session->lastFrame().objects};
    }
    // The ball's diameter in pixels at a distance (its bounding sphere, as the renderer takes it).
    static float pixelsAt(float distance) {
        const float radius = 0.5f * std::sqrt(3.0f), focal = 1.0f / std::tan(glm::radians(30.0f));
        return 2 * radius * focal * static_cast<float>(kHeight) * 0.5f / distance;
    }
    static float distanceFor(float pixels) { return pixelsAt(1) / pixels; }
};

TEST_F(MeshDetailDraw, AFarBallIsDrawnWithFewerTrianglesAndATinyOneNotAtAll) {
    const QualityLevel& q = QualitySettings::current();
    const auto near = drawnAt(distanceFor(q.fullDetailPixels * 1.2f));
    const auto middle = drawnAt(distanceFor(q.fullDetailPixels * 0.5f));
    const auto far = drawnAt(distanceFor(q.fullDetailPixels * 0.15f));
    const auto tiny = drawnAt(distanceFor(q.smallestPixels * 0.5f));
    EXPECT_EQ(near.second, 1);
    EXPECT_EQ(middle.second, 1);
    EXPECT_EQ(far.second, 1);
    EXPECT_EQ(tiny.second, 0) << "less than a pixel across";
    const int sky = tiny.first; // what is drawn without the ball
    const int full = static_cast<int>(MeshLibrary::build("sphere", {})->triangleCount());
    EXPECT_EQ(near.first - sky, full);
    EXPECT_EQ(middle.first - sky, static_cast<int>(MeshLibrary::build("sphere", {}, 1)->triangleCount()));
    EXPECT_EQ(far.first - sky, static_cast<int>(MeshLibrary::build("sphere", {}, 2)->triangleCount()));
    EXPECT_LT(far.first, middle.first);
    EXPECT_LT(middle.first, near.first);
    // Coming back near draws the full mesh again.
    EXPECT_EQ(drawnAt(distanceFor(q.fullDetailPixels * 2)).first - sky, full);
}

TEST_F(MeshDetailDraw, ADentedBallKeepsItsOwnMeshFarAway) {
    MeshRenderer& r = *at("/Ball")->getComponent<MeshRenderer>();
    EditableMesh& own = *r.ownMesh();
    own.setPosition(0, own.position(0) * 0.9f);
    MeshEdits::changed(r);
    const int sky = drawnAt(distanceFor(QualitySettings::current().smallestPixels * 0.5f)).first;
    const auto far = drawnAt(distanceFor(QualitySettings::current().fullDetailPixels * 0.15f));
    EXPECT_EQ(far.second, 1);
    EXPECT_EQ(far.first - sky, static_cast<int>(own.data().triangleCount()));
}

// The renderer keeps what it worked out for each object in a slot the object carries: a copy
// made with the slot of its original, objects gone and newcomers taking their slots each draw
// their own mesh.
TEST_F(MeshDetailDraw, CopiesAndNewcomersDrawTheirOwnMeshes) {
    const float near = distanceFor(QualitySettings::current().fullDetailPixels * 2);
    const int sky = drawnAt(distanceFor(QualitySettings::current().smallestPixels * 0.5f)).first;
    const int sphere = static_cast<int>(MeshLibrary::build("sphere", {})->triangleCount());
    const int box = static_cast<int>(MeshLibrary::build("box", {})->triangleCount());
    ASSERT_EQ(drawnAt(near).first - sky, sphere);
    GameObject* copy = World::instantiate(*at("/Ball"), {0.5f, 0, near}, Quat(1, 0, 0, 0));
    copy->getComponent<MeshRenderer>()->mesh = "box";
    auto both = drawnAt(near);
    EXPECT_EQ(both.second, 2);
    EXPECT_EQ(both.first - sky, sphere + box) << "the copy draws its own mesh";
    // Many come and go (their slots are handed out again), then a few newcomers.
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> crowd;
        for (int i = 0; i < 60; ++i)
            crowd.push_back(World::instantiate(*copy, {0, 0.01f * static_cast<float>(i), near}, Quat(1, 0, 0, 0)));
        const auto many = drawnAt(near);
        EXPECT_EQ(many.second, 62);
        EXPECT_EQ(many.first - sky, sphere + 61 * box);
        for (GameObject* o : crowd) World::destroyImmediate(o);
    }
    World::destroyImmediate(at("/Ball"));
    GameObject* ball = World::instantiate(*copy, {-0.5f, 0, near}, Quat(1, 0, 0, 0));
    ball->getComponent<MeshRenderer>()->mesh = "sphere";
    session->frame(1.0f / 60);
    EXPECT_EQ(session->lastFrame().objects, 2);
    EXPECT_EQ(session->lastFrame().triangles - sky, sphere + box);
}

} // namespace
