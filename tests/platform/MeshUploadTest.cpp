// The renderer and objects' own meshes: a bent copy is uploaded again only in a frame after it
// changed (the revision it drew differs), and then only once however many hits bent it; other
// objects of the same model keep their shared buffer; a copy whose object is gone is let go.
// Skipped where no window can be opened (run under xvfb-run), and in the sanitizer build.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshEdits.h"
#include "platform/PlatformDriver.h"
#include "DrawTest.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class MeshUpload : public DrawTest {
protected:
    MeshUpload() : DrawTest(320, 200) {}
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped()) return;
        loadSceneText(R"({"scene": "Garage", "objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -8], "components": [{"type": "Camera"}]},
            {"name": "Red", "position": [-2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "car_body"}]},
            {"name": "Blue", "position": [2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "car_body"}]}]})");
        session->frame(1.0f / 60);
    }
    // A dent as a game component makes one: a few vertices of the object's own copy pushed in.
    static void bend(const char* path, std::size_t first, std::size_t count) {
        MeshRenderer& r = *at(path)->getComponent<MeshRenderer>();
        EditableMesh& own = *r.ownMesh();
        for (std::size_t i = first; i < first + count; ++i) own.setPosition(i, own.position(i) * 0.95f);
        MeshEdits::changed(r);
    }
    int uploadsOver(int frames) {
        int n = 0;
        for (int i = 0; i < frames; ++i) {
            session->frame(1.0f / 60);
            n += session->lastFrame().meshUploads;
        }
        return n;
    }
};

TEST_F(MeshUpload, ABentMeshIsUploadedAgainOnlyAfterItChanged) {
    EXPECT_EQ(uploadsOver(10), 0) << "both cars drawn from one buffer, nothing changes";
    bend("/Red", 0, 4);
    bend("/Red", 20, 4);
    EXPECT_EQ(uploadsOver(1), 1) << "its own copy goes up once for both hits";
    EXPECT_EQ(uploadsOver(10), 0) << "and not again while it stays as it is";
    bend("/Red", 8, 2);
    EXPECT_EQ(uploadsOver(1), 1);
    MeshEdits::changed(*at("/Red")->getComponent<MeshRenderer>()); // said changed, but nothing moved
    EXPECT_EQ(uploadsOver(5), 0);
    EXPECT_EQ(at("/Blue")->getComponent<MeshRenderer>()->ownMeshIfAny(), nullptr);
    World::destroy(at("/Red"));
    EXPECT_EQ(uploadsOver(5), 0);
}

} // namespace
