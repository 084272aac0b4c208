#pragma once
// Draws the scene model (engine/render) with OpenGL: the sky, instanced meshes grouped by
// mesh, texture and transparency (draw calls stay few as the city grows), the sun with a
// shadow map, point lights, distance fog, particles and trails, seen through the main camera.
// What it draws follows the current graphics quality level (engine QualitySettings): the
// scene is drawn at the level's render scale into an offscreen picture and scaled up to the
// target; sun shadows of the scenery that stands still are drawn once into a map of their own
// and kept while nothing of it moves and the camera stays within the map's cell, the moving
// casters drawn over a copy of it each frame.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/render/EditableMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

namespace citydrive {

class Camera;
class MeshRenderer;
struct QualityLevel;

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
    // Times the kept shadows of the still scenery were drawn since init (benchmarks, tests).
    int keptShadowRedraws() const { return keptRedraws_; }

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
    struct RendererMesh;
    struct Drawable {
        RendererMesh* known;
        MeshRenderer* renderer;
        GpuMesh* mesh;
        Mat4 model;
        Vec3 centre;
        float radius;
        bool caster;      // draws into the sun's shadow map
        bool stillCaster; // and has stood still long enough to be kept there
    };
    // The mesh a renderer drew with last, kept while its name and parameters stay the same.
    struct RendererMesh {
        Ref<MeshRenderer> renderer; // the one this entry is about (an address may be reused)
        std::string name;
        MeshParams params;
        GpuMesh* mesh = nullptr;
        // Its coarser versions for drawing far away (MeshLibrary detail 1, 2), made when first
        // drawn; none for an own copy, or for a mesh that has no coarser version.
        std::array<GpuMesh*, 2> coarse{};
        bool hasCoarse = false;
        const EditableMesh* own = nullptr;
        // The placement last worked out, kept while the pose, size and mesh stay the same.
        unsigned long placedVersion = ~0ul;
        Vec3 placedSize{0};
        const GpuMesh* placedMesh = nullptr;
        Mat4 model{1};
        Vec3 centre{0};
        float radius = 0;
        // For the kept shadows: the pose and caster state last seen, the frames it has stood
        // still since, and whether the kept map holds it.
        unsigned long version = 0;
        std::uint64_t shapeRevision = 0; // of its own bent copy (a dent), 0 without one
        bool caster = false;
        int stillFrames = 0;
        bool inStaticShadows = false;
    };
    // An offscreen picture (colour and depth) the scene is drawn into below full size.
    // A picture the scene draws into below full size: a colour texture (stretched over the
    // screen by a draw of our own, not a blit: a software driver compiles its blit shader on
    // the first frame, which cost a window's start tens of ms) and a depth buffer.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    // A shadow map: a depth texture and the framebuffer that draws into it.
    struct ShadowMap {
        GLuint fbo = 0, texture = 0;
        int size = 0;
    };

    void gather(const Vec3& eye, float drawDistance);
    RendererMesh& known(MeshRenderer& r);
    GpuMesh* meshOf(MeshRenderer& r, RendererMesh& known);
    bool ensureTarget(Target& t, int width, int height);
    bool ensureShadowMap(ShadowMap& m, int size);
    // The mesh to draw a drawable with at a mesh detail (QualityLevel::detailFor).
    GpuMesh* meshAt(const Drawable& d, int detail);
    // Casters `texelsPerMetre` apart in the map draw at the detail their size in texels asks.
    void drawCasters(const std::vector<const Drawable*>& casters, const Mat4& shadowMatrix, float texelsPerMetre);
    GLuint litProgram(const QualityLevel& quality);
    void drawScene(int width, int height, const QualityLevel& quality, GLuint target);

    GpuMesh* gpuMesh(const MeshPtr& mesh);
    GpuMesh* ownGpuMesh(const std::shared_ptr<EditableMesh>& own);
    void upload(GpuMesh& g, const MeshData& mesh, GLenum usage);
    void forgetDepartedOwnMeshes();
    GLuint texture(const std::string& name);
    void bindInstances(GpuMesh& mesh, std::size_t firstInstance);
    // Draws (or keeps) the sun's shadow maps; returns the one to sample.
    GLuint drawShadows(const Vec3& focus, float radius, const RenderSettings& s, Mat4& shadowMatrix);
    void drawSky(const Mat4& viewProj, const RenderSettings& s);
    void drawBillboards(const Mat4& viewProj, const Camera& cam);

    std::map<int, GLuint> lit_; // by path (shadow samples, how point lights), built when first used
    GLuint depth_ = 0, sky_ = 0, billboard_ = 0, scaleUp_ = 0;
    // How the scene's textures are read, by whether mip levels are blended (QualityLevel).
    GLuint textureSamplers_[2] = {0, 0};
    GLuint emptyVao_ = 0, instanceVbo_ = 0, billboardVao_ = 0, billboardVbo_ = 0;
    Target scaled_;
    ShadowMap staticShadows_, shadows_;
    bool shadowMapsWork_ = true;
    // What the kept map was drawn for: the light's cell and direction, its size and reach.
    struct KeptShadows {
        bool valid = false;
        glm::ivec3 cell{0};
        Vec3 sun{0};
        int size = 0;
        float radius = 0;
        std::size_t casters = 0; // static casters it holds
        long drawnFrame = -1000;
    } kept_;
    long frame_ = 0;
    bool promotionsWaiting_ = false;
    int keptRedraws_ = 0;
    // A rectangle of shadow-map texels [x0, x1) x [y0, y1); empty when x0 >= x1.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // Where the per-frame map differs from the kept one (the moving casters it last held): the
    // next frame copies the kept map back over this and over where the casters are now.
    TexelRect movingShadows_;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::unordered_map<const EditableMesh*, GpuMesh> ownMeshes_;
    std::map<std::string, GLuint> textures_;
    std::vector<Drawable> drawables_;
    // By the renderers' drawSlot - 1 (a deque: entries stay put while new ones are added in a
    // frame's gather); the slots of departed renderers, to hand out again.
    std::deque<RendererMesh> rendererMeshes_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<float> instanceData_;
    std::vector<float> billboardData_;
    RenderSettings settings_;
    bool settingsRead_ = false;
    bool initialised_ = false;
    int drawnObjects_ = 0;
};

} // namespace citydrive
