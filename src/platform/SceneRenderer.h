#pragma once
// Draws the scene model (engine/render) with OpenGL: the sky, instanced meshes grouped by
// mesh, texture and transparency (draw calls stay few as the city grows), the sun with a
// shadow map, point lights, distance fog, particles and trails, seen through the main camera.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/EditableMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

namespace citydrive {

class Camera;
class MeshRenderer;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context. False when the shaders cannot be built (logged).
    bool init();
    // Draws into the bound framebuffer of the given size in pixels.
    void draw(int width, int height);
    // Re-reads the active scene's settings (and logs what is wrong in them once).
    void sceneChanged();

    // Objects drawn in the last frame (after culling).
    int lastDrawnObjects() const { return drawnObjects_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        MeshPtr source;
        // An object's own (bent) mesh: the copy and the revision of it that was uploaded.
        std::shared_ptr<EditableMesh> own;
        std::uint64_t revision = 0;
    };
    struct Batch;
    // A live renderer's mesh and placement for this frame, gathered once for both passes.
    struct Drawable {
        MeshRenderer* renderer;
        GpuMesh* mesh;
        Mat4 model;
        Vec3 centre;
        float radius;
    };
    // The mesh a renderer drew with last, kept while its name and parameters stay the same.
    struct RendererMesh {
        std::string name;
        MeshParams params;
        GpuMesh* mesh = nullptr;
        const EditableMesh* own = nullptr;
    };

    void gather();
    GpuMesh* meshOf(MeshRenderer& r);

    GpuMesh* gpuMesh(const MeshPtr& mesh);
    GpuMesh* ownGpuMesh(const std::shared_ptr<EditableMesh>& own);
    void upload(GpuMesh& g, const MeshData& mesh, GLenum usage);
    void forgetDepartedOwnMeshes();
    GLuint texture(const std::string& name);
    void bindInstances(GpuMesh& mesh, std::size_t firstInstance);
    void drawShadows(const Vec3& focus, float radius, const RenderSettings& s, Mat4& shadowMatrix);
    void drawSky(const Mat4& viewProj, const RenderSettings& s);
    void drawBillboards(const Mat4& viewProj, const Camera& cam);

    GLuint lit_ = 0, depth_ = 0, sky_ = 0, billboard_ = 0;
    GLuint emptyVao_ = 0, instanceVbo_ = 0, billboardVao_ = 0, billboardVbo_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 1024;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::unordered_map<const EditableMesh*, GpuMesh> ownMeshes_;
    std::map<std::string, GLuint> textures_;
    std::vector<Drawable> drawables_;
    std::unordered_map<const MeshRenderer*, RendererMesh> rendererMeshes_;
    std::vector<float> instanceData_;
    std::vector<float> billboardData_;
    RenderSettings settings_;
    bool settingsRead_ = false;
    bool initialised_ = false;
    int drawnObjects_ = 0;
};

} // namespace citydrive
