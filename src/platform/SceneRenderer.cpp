#include "platform/SceneRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "platform/GeneratedImages.h"
#include "platform/GlUtil.h"
#include "platform/SceneShaders.h"

namespace citydrive {
namespace {
// Floats per instance: model matrix 16, colour 4, emission 3, shadow flag 1, tint 4, texture
// offset 2 and texture scale 2. They reach the shaders as eight vec4 attributes, 4 to 11.
constexpr int kInstanceFloats = 32;
// Floats per vertex: position 3, normal 3, uv 2, colour 4.
constexpr int kVertexFloats = 12;

// n has unit length, so dot(n, p) + d is the distance of p from the plane, positive on the inner
// side.
struct Plane {
    Vec3 n;
    float d;
};

// The six planes of a view-projection's frustum (pointing inwards).
std::array<Plane, 6> frustumPlanes(const Mat4& m) {
    // glm stores columns, so the transpose makes the matrix's rows available as t[0] to t[3]. A
    // point is inside when -w <= x <= w, and likewise for y and z, which gives one plane for row 3
    // plus and one for row 3 minus each of the other rows.
    const Mat4 t = glm::transpose(m);
    const Vec4 rows[4] = {t[0], t[1], t[2], t[3]};
    std::array<Vec4, 6> p = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                             rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    std::array<Plane, 6> out;
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length turns d into world units; without it sphereVisible could
        // not compare the result with a radius.
        const float len = glm::length(Vec3(p[i]));
        out[i] = {Vec3(p[i]) / len, p[i].w / len};
    }
    return out;
}

// Rejects a sphere only when it lies wholly behind one plane. At a distance of -3 a radius of 2 is
// culled and a radius of 4 is kept. A sphere just outside a corner of the frustum can still pass,
// which costs a draw but loses nothing visible.
bool sphereVisible(const std::array<Plane, 6>& planes, const Vec3& c, float r) {
    for (const Plane& p : planes)
        if (glm::dot(p.n, c) + p.d < -r) return false;
    return true;
}

// Ground planes and flat road pieces lie on what they would shade: drawing them into the
// shadow map only costs fill (the whole map, for a city's ground).
bool flatOnTheGround(std::string_view mesh) {
    return mesh == "plane" || mesh == "road_straight" || mesh == "road_crossing" || mesh == "road_curve";
}

void putColor(float* out, const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// These helpers set a uniform of the program in use, and prog serves only to look up the name, so
// glUseProgram(prog) has to come first. A name the program does not have gives location -1, which
// OpenGL ignores silently.
void setVec3(GLuint prog, const char* name, const Vec3& v) { glUniform3f(glGetUniformLocation(prog, name), v.x, v.y, v.z); }
// k scales the three channels, as for a sun colour times its intensity; alpha is not sent.
void setColor3(GLuint prog, const char* name, const Color& c, float k = 1) {
    glUniform3f(glGetUniformLocation(prog, name), c.r * k, c.g * k, c.b * k);
}
void setMat4(GLuint prog, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(prog, name), 1, GL_FALSE, glm::value_ptr(m));
}
} // namespace

struct SceneRenderer::Batch {
    GpuMesh* mesh;
    GLuint texture;
    bool transparent;
    std::vector<std::pair<float, const Drawable*>> items; // distance, what
};

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    // Never initialised: there is no GL context to free anything in.
    if (!initialised_) return;
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [k, m] : ownMeshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t);
    GLuint buffers[] = {instanceVbo_, billboardVbo_};
    glDeleteBuffers(2, buffers);
    GLuint vaos[] = {emptyVao_, billboardVao_};
    glDeleteVertexArrays(2, vaos);
    glDeleteSamplers(2, textureSamplers_);
    for (ShadowMap* m : {&staticShadows_, &shadows_}) {
        glDeleteFramebuffers(1, &m->fbo);
        glDeleteTextures(1, &m->texture);
    }
    glDeleteFramebuffers(1, &scaled_.fbo);
    glDeleteTextures(1, &scaled_.color);
    glDeleteRenderbuffers(1, &scaled_.depth);
    for (auto& [k, p] : lit_)
        if (p) glDeleteProgram(p);
    for (GLuint p : {depth_, sky_, billboard_, scaleUp_})
        if (p) glDeleteProgram(p);
}

bool SceneRenderer::init() {
    initialised_ = true;
    // Only the lit path the current level draws with is built now (a software driver takes
    // tens of milliseconds a program); another level's is built when it is first drawn.
    const QualityLevel& q = QualitySettings::current();
    const bool lit = litProgram(q) != 0;
    depth_ = buildProgram("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment);
    sky_ = buildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    billboard_ = buildProgram("billboard", shaders::kBillboardVertex, shaders::kBillboardFragment);
    if (!lit || !depth_ || !sky_ || !billboard_) return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardVbo_);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

GLuint SceneRenderer::litProgram(const QualityLevel& q) {
    const int samples = q.shadowSamples >= 4 ? 4 : q.shadowSamples >= 2 ? 2 : 1;
    const auto lights = q.pointLights <= 0      ? shaders::PointLights::None
                        : q.pointLightsPerVertex ? shaders::PointLights::PerVertex
                                                 : shaders::PointLights::PerPixel;
    const int key = samples | (static_cast<int>(lights) << 3);
    if (auto it = lit_.find(key); it != lit_.end()) return it->second;
    const std::string vertex = shaders::litVertex(lights == shaders::PointLights::PerVertex);
    const std::string fragment = shaders::litFragment(samples, lights);
    const GLuint p = buildProgram("lit", vertex.c_str(), fragment.c_str());
    lit_[key] = p;
    return p;
}

namespace {
// The bound 2D texture is read with linear filtering, clamped at its edges (render targets and
// shadow maps).
void filterLinearClamped() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
} // namespace

bool SceneRenderer::ensureShadowMap(ShadowMap& m, int size) {
    if (!shadowMapsWork_) return false;
    if (m.size == size && m.fbo) return true;
    if (!m.texture) glGenTextures(1, &m.texture);
    glBindTexture(GL_TEXTURE_2D, m.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    filterLinearClamped();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!m.fbo) glGenFramebuffers(1, &m.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        Log::warning("renderer: no shadow map on this GPU; drawing without sun shadows");
        shadowMapsWork_ = false;
        return false;
    }
    m.size = size;
    return true;
}

bool SceneRenderer::ensureTarget(Target& t, int width, int height) {
    if (t.fbo && t.width == width && t.height == height) return true;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    filterLinearClamped();
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    t.width = complete ? width : 0;
    t.height = complete ? height : 0;
    return complete;
}

void SceneRenderer::sceneChanged() {
    settingsRead_ = false;
    rendererMeshes_.clear();
    freeSlots_.clear();
    kept_.valid = false;
}

SceneRenderer::RendererMesh& SceneRenderer::known(MeshRenderer& r) {
    // The object's slot says where its entry is; a slot that is not its own (handed out by
    // another renderer, copied with the object, or cleared) gets it a new entry.
    if (r.drawSlot > 0 && r.drawSlot <= rendererMeshes_.size()) {
        RendererMesh& k = rendererMeshes_[r.drawSlot - 1];
        if (k.renderer.get() == &r) return k;
    }
    if (freeSlots_.empty()) {
        rendererMeshes_.emplace_back();
        r.drawSlot = static_cast<std::uint32_t>(rendererMeshes_.size());
    } else {
        r.drawSlot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    RendererMesh& k = rendererMeshes_[r.drawSlot - 1];
    k = RendererMesh{};
    k.renderer = &r;
    return k;
}

SceneRenderer::GpuMesh* SceneRenderer::meshOf(MeshRenderer& r, RendererMesh& known) {
    if (const auto& own = r.ownMeshShared()) {
        // A bent copy: checked every frame, uploaded again only when it changed.
        known.own = own.get();
        known.mesh = ownGpuMesh(own);
        return known.mesh;
    }
    MeshParams p = r.params();
    const bool unit = MeshLibrary::scalesByInstance(r.mesh);
    if (unit) p.size = Vec3(1);
    if (known.mesh && !known.own && known.params == p && known.name == r.mesh) return known.mesh;
    known.name = r.mesh;
    known.params = p;
    known.own = nullptr;
    known.mesh = gpuMesh(MeshLibrary::build(r.mesh, p));
    known.coarse = {};
    known.hasCoarse = MeshLibrary::hasCoarserDetail(r.mesh);
    return known.mesh;
}

SceneRenderer::GpuMesh* SceneRenderer::meshAt(const Drawable& d, int detail) {
    RendererMesh& k = *d.known;
    if (detail <= 0 || !k.hasCoarse || k.own) return d.mesh;
    GpuMesh*& coarse = k.coarse[static_cast<std::size_t>(std::min(detail, 2) - 1)];
    if (!coarse) coarse = gpuMesh(MeshLibrary::build(k.name, k.params, detail));
    return coarse ? coarse : d.mesh;
}

namespace {
// Frames a caster stands still (its pose, mesh and caster state unchanged) before its shadow
// is kept with the scenery's: a car waiting at a crossing is not worth drawing the kept map
// again for, a prop come to rest is.
constexpr int kStillFrames = 45;
// The kept map is drawn again at most this often for casters that came to rest.
constexpr long kKeptRedrawGap = 30;
} // namespace

void SceneRenderer::gather(const Vec3& eye, float drawDistance) {
    const auto& all = MeshRenderer::all();
    // Renderers come and go; the entries of the departed are handed out again, gathered now
    // and then rather than tracking each (one the kept shadows held is missed by the count
    // below).
    if (freeSlots_.empty() && rendererMeshes_.size() > 2 * all.size() + 64) {
        for (std::size_t i = 0; i < rendererMeshes_.size(); ++i)
            if (!rendererMeshes_[i].renderer.get()) {
                rendererMeshes_[i] = RendererMesh{};
                freeSlots_.push_back(static_cast<std::uint32_t>(i + 1));
            }
    }
    forgetDepartedOwnMeshes();
    drawables_.clear();
    drawables_.reserve(all.size());
    std::size_t keptSeen = 0;
    for (MeshRenderer* r : all) {
        RendererMesh& k = known(*r);
        GpuMesh* g = meshOf(*r, k);
        if (!g) continue;
        // Moved, reshaped (a dent in its own copy) or no longer casting: out of the kept shadows
        // until it rests again.
        const unsigned long version = r->transform().version();
        const std::uint64_t shape = k.own ? k.own->revision() : 0;
        const bool caster = r->castShadows && !r->material().transparent() && !flatOnTheGround(r->mesh);
        if (version != k.version || shape != k.shapeRevision || caster != k.caster) {
            k.version = version;
            k.shapeRevision = shape;
            k.caster = caster;
            k.stillFrames = 0;
            if (k.inStaticShadows) kept_.valid = false;
        } else if (k.stillFrames < kStillFrames) {
            if (++k.stillFrames == kStillFrames && caster) promotionsWaiting_ = true;
        }
        if (k.inStaticShadows) ++keptSeen;
        // Most of a city stands still: its placement is worked out again only when it moved,
        // was resized or changed its mesh.
        if (k.placedVersion != version || k.placedSize != r->size || k.placedMesh != g) {
            Mat4 m = r->transform().localToWorld();
            // Own copies have their size built in.
            if (MeshLibrary::scalesByInstance(r->mesh) && !r->ownMeshIfAny()) m = glm::scale(m, r->size);
            k.model = m;
            k.centre = Vec3(m * Vec4((g->source->boundsMin + g->source->boundsMax) * 0.5f, 1));
            k.radius = glm::length(Vec3(m * Vec4((g->source->boundsMax - g->source->boundsMin) * 0.5f, 0)));
            k.placedVersion = version;
            k.placedSize = r->size;
            k.placedMesh = g;
        }
        // Past the draw distance it is neither drawn nor casts (the shadows reach less far).
        if (glm::length(k.centre - eye) - k.radius > drawDistance) continue;
        drawables_.push_back({&k, r, g, k.model, k.centre, k.radius, caster, caster && k.stillFrames >= kStillFrames});
    }
    // A caster the kept map holds has gone (hidden, destroyed): draw the map again.
    if (keptSeen != kept_.casters) kept_.valid = false;
}

namespace {
// Vertices [begin, end) of a mesh as the vertex buffer holds them.
void interleave(const MeshData& mesh, std::size_t begin, std::size_t end, std::vector<float>& v) {
    v.clear();
    v.reserve((end - begin) * kVertexFloats);
    for (std::size_t i = begin; i < end; ++i) {
        const Vec3 p = mesh.positions[i], n = mesh.normals[i];
        const Vec2 uv = mesh.uvs[i];
        const Vec4 c = mesh.colors[i];
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y, c.z, c.w});
    }
}
} // namespace

void SceneRenderer::upload(GpuMesh& g, const MeshData& mesh, GLenum usage) {
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    std::vector<float> v;
    interleave(mesh, 0, mesh.positions.size(), v);
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), usage);
    const GLsizei stride = kVertexFloats * sizeof(float);
    const int sizes[] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 4; a < 12; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    countUpload();
}

SceneRenderer::GpuMesh* SceneRenderer::gpuMesh(const MeshPtr& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) return &it->second;
    GpuMesh g;
    g.source = mesh;
    upload(g, *mesh, GL_STATIC_DRAW);
    return &meshes_.emplace(mesh.get(), g).first->second;
}

SceneRenderer::GpuMesh* SceneRenderer::ownGpuMesh(const std::shared_ptr<EditableMesh>& own) {
    const MeshData& mesh = own->data();
    if (mesh.indices.empty()) return nullptr;
    auto it = ownMeshes_.find(own.get());
    if (it == ownMeshes_.end()) {
        GpuMesh g;
        g.source = own->shared();
        g.own = own;
        g.revision = own->revision();
        own->takeChangedRange(); // all of it goes up now
        upload(g, mesh, GL_DYNAMIC_DRAW);
        return &ownMeshes_.emplace(own.get(), g).first->second;
    }
    GpuMesh& g = it->second;
    if (g.revision != own->revision()) {
        // Only the vertices that changed since the last upload.
        const EditableMesh::Range r = own->takeChangedRange();
        const std::size_t begin = r.empty() ? 0 : r.begin, end = r.empty() ? mesh.positions.size() : r.end;
        std::vector<float> v;
        interleave(mesh, begin, end, v);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(begin * kVertexFloats * sizeof(float)),
                        static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data());
        g.revision = own->revision();
        countUpload();
    }
    return &g;
}

void SceneRenderer::forgetDepartedOwnMeshes() {
    // A copy only this renderer still holds belongs to an object that is gone.
    for (auto it = ownMeshes_.begin(); it != ownMeshes_.end();) {
        if (it->second.own.use_count() > 1) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        for (RendererMesh& known : rendererMeshes_)
            if (known.own == it->first) {
                const Ref<MeshRenderer> renderer = known.renderer;
                known = RendererMesh{};
                known.renderer = renderer;
            }
        it = ownMeshes_.erase(it);
    }
}

GLuint SceneRenderer::texture(const std::string& name) {
    // Looked up for every drawn object every frame: no copy of the name.
    static const std::string kWhite = "white";
    const std::string& key = name.empty() ? kWhite : name;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    Image2D img = makeTexture(key, textureSize(key));
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The mipmaps are made here rather than by glGenerateMipmap: a software driver builds
    // and compiles a blit shader for that, which cost a window's first frame tens of ms.
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     img.rgba.data());
        if (img.width == 1 && img.height == 1) break;
        img = img.halved();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    textures_[key] = t;
    return t;
}

// first counts instances, not bytes. For first = 10 and a = 2 the offset is (10 * 32 + 2 * 4) * 4
// = 1312 bytes. The mesh's vertex array stays bound for the draw call that follows.
void SceneRenderer::bindInstances(GpuMesh& mesh, std::size_t first) {
    // GL 3.3 has no base instance: point the per-instance attributes at this batch's slice.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (GLuint a = 0; a < 8; ++a)
        glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>((first * kInstanceFloats + a * 4) * sizeof(float)));
}

// Draws one triangle without vertex buffers. Depth writes are off, so the sky hides nothing drawn
// later. On return the sky program is still in use, culling is off and the depth test is on;
// blending is as it was.
void SceneRenderer::drawSky(const Mat4& viewProj, const RenderSettings& s) {
    glUseProgram(sky_);
    setMat4(sky_, "uInvViewProj", glm::inverse(viewProj));
    setColor3(sky_, "uSkyTop", s.skyTop);
    setColor3(sky_, "uSkyHorizon", s.skyHorizon);
    setColor3(sky_, "uSkyGround", s.skyGround);
    setVec3(sky_, "uSunDir", s.sunDirection);
    setColor3(sky_, "uSunColor", s.sunColor, s.sunIntensity);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // A core profile draws nothing without a vertex array object, even when no attribute is read.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    countDraw(1, 1);
    glDepthMask(GL_TRUE);
    if (blend) glEnable(GL_BLEND);
}

void SceneRenderer::drawCasters(const std::vector<const Drawable*>& casters, const Mat4& shadowMatrix,
                                float texelsPerMetre) {
    // Casters grouped by mesh only.
    const QualityLevel& quality = QualitySettings::current();
    std::map<GpuMesh*, std::vector<const Mat4*>> byMesh;
    for (const Drawable* d : casters) {
        const int detail = quality.detailFor(2 * d->radius * texelsPerMetre);
        if (detail >= 0) byMesh[meshAt(*d, detail)].push_back(&d->model);
    }
    instanceData_.clear();
    for (auto& [g, list] : byMesh)
        for (const Mat4* m : list) {
            instanceData_.insert(instanceData_.end(), glm::value_ptr(*m), glm::value_ptr(*m) + 16);
            instanceData_.resize(instanceData_.size() + (kInstanceFloats - 16), 0.0f);
        }
    if (instanceData_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);
    glUseProgram(depth_);
    setMat4(depth_, "uViewProj", shadowMatrix);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    std::size_t first = 0;
    for (auto& [g, list] : byMesh) {
        bindInstances(*g, first);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(list.size()));
        countDraw(static_cast<int>(list.size()), g->indexCount / 3);
        first += list.size();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

GLuint SceneRenderer::drawShadows(const Vec3& focus, float radius, const RenderSettings& s, Mat4& shadowMatrix) {
    const int size = QualitySettings::current().shadowMapSize;
    if (!ensureShadowMap(staticShadows_, size) || !ensureShadowMap(shadows_, size)) return 0;
    const Vec3 dir = s.sunDirection;
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The map covers a little more than the camera needs, centred on a grid of cells in the
    // light's own axes: while the camera stays in one cell the light's view is the same, and
    // the kept map of the still scenery stays good.
    const float cellSize = radius * 0.25f, half = radius + cellSize;
    const Mat4 axes = glm::lookAt(Vec3(0), dir, up);
    const Vec3 inLight = Vec3(axes * Vec4(focus, 1));
    const glm::ivec3 cell(static_cast<int>(std::floor(inLight.x / cellSize + 0.5f)),
                          static_cast<int>(std::floor(inLight.y / cellSize + 0.5f)),
                          static_cast<int>(std::floor(inLight.z / cellSize + 0.5f)));
    const Vec3 centre = Vec3(glm::inverse(axes) * Vec4(Vec3(cell) * cellSize, 1));
    const Mat4 view = glm::lookAt(centre - dir * half * 2.0f, centre, up);
    const Mat4 proj = glm::ortho(-half, half, -half, half, 0.1f, half * 4.0f);
    shadowMatrix = proj * view;
    const auto planes = frustumPlanes(shadowMatrix);
    const float texelsPerMetre = static_cast<float>(size) / (2 * half);

    std::vector<const Drawable*> still, moving;
    for (const Drawable& d : drawables_) {
        if (!d.caster || !sphereVisible(planes, d.centre, d.radius)) continue;
        (d.stillCaster ? still : moving).push_back(&d);
    }
    // The interface pass leaves depth testing off; without it nothing reaches the map.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, size, size);
    // Casters that came to rest join the kept map, at most every kKeptRedrawGap frames.
    const bool promote = promotionsWaiting_ && frame_ - kept_.drawnFrame >= kKeptRedrawGap;
    if (!kept_.valid || promote || kept_.cell != cell || kept_.sun != dir || kept_.size != size || kept_.radius != radius) {
        glBindFramebuffer(GL_FRAMEBUFFER, staticShadows_.fbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(still, shadowMatrix, texelsPerMetre);
        for (RendererMesh& k : rendererMeshes_) k.inStaticShadows = false;
        for (const Drawable* d : still) d->known->inStaticShadows = true;
        kept_ = KeptShadows{true, cell, dir, size, radius, still.size(), frame_};
        movingShadows_ = TexelRect{0, 0, size, size}; // the per-frame map is stale everywhere
        promotionsWaiting_ = false;
        ++keptRedraws_;
    } else {
        // Still casters outside the kept map's view were not drawn into it: none can be there
        // (the view is the same), so those in it are exactly the ones it holds.
        for (const Drawable* d : still)
            if (!d->known->inStaticShadows) moving.push_back(d);
    }
    if (moving.empty()) return staticShadows_.texture;
    // The moving casters over a copy of the kept map, copied only where they are now and where
    // they were last (the rest of the per-frame map still equals the kept one). The light's
    // view is orthographic: a caster's shadow texels lie within its sphere's square.
    TexelRect now{size, size, 0, 0};
    for (const Drawable* d : moving) {
        const Vec4 p = shadowMatrix * Vec4(d->centre, 1);
        const float cx = (p.x * 0.5f + 0.5f) * static_cast<float>(size);
        const float cy = (p.y * 0.5f + 0.5f) * static_cast<float>(size);
        const float r = d->radius * texelsPerMetre + 2; // a texel or two of filtering and rounding
        now.x0 = std::min(now.x0, static_cast<int>(std::floor(cx - r)));
        now.y0 = std::min(now.y0, static_cast<int>(std::floor(cy - r)));
        now.x1 = std::max(now.x1, static_cast<int>(std::ceil(cx + r)));
        now.y1 = std::max(now.y1, static_cast<int>(std::ceil(cy + r)));
    }
    now = TexelRect{std::max(now.x0, 0), std::max(now.y0, 0), std::min(now.x1, size), std::min(now.y1, size)};
    TexelRect copy = now;
    if (!movingShadows_.empty())
        copy = copy.empty() ? movingShadows_
                            : TexelRect{std::min(copy.x0, movingShadows_.x0), std::min(copy.y0, movingShadows_.y0),
                                        std::max(copy.x1, movingShadows_.x1), std::max(copy.y1, movingShadows_.y1)};
    if (!copy.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, staticShadows_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadows_.fbo);
        glBlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
    }
    movingShadows_ = now;
    glBindFramebuffer(GL_FRAMEBUFFER, shadows_.fbo);
    drawCasters(moving, shadowMatrix, texelsPerMetre);
    return shadows_.texture;
}

// Builds particles and trails as triangles in world space and draws them in one call. draw() runs
// this last, with the depth test still on, so opaque meshes hide what lies behind them.
void SceneRenderer::drawBillboards(const Mat4& viewProj, const Camera& cam) {
    billboardData_.clear();
    const Quat rot = cam.transform().rotation();
    const Vec3 right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0), eye = cam.transform().position();
    auto vertex = [&](const Vec3& p, float u, float v, const Color& c) {
        billboardData_.insert(billboardData_.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    };
    for (ParticleSystem* ps : ParticleSystem::all())
        for (const Particle& p : ps->particles()) {
            // The quad is spanned by the camera's own right and up vectors, so it faces the view
            // from wherever the camera stands. a, b, cc and d are its corners, starting at the
            // lower left.
            const float h = ps->sizeOf(p) * 0.5f;
            const Color c = ps->colorOf(p);
            const Vec3 a = p.position - right * h - up * h, b = p.position + right * h - up * h;
            const Vec3 cc = p.position + right * h + up * h, d = p.position - right * h + up * h;
            vertex(a, 0, 0, c), vertex(b, 1, 0, c), vertex(cc, 1, 1, c);
            vertex(a, 0, 0, c), vertex(cc, 1, 1, c), vertex(d, 0, 1, c);
        }
    for (TrailRenderer* tr : TrailRenderer::all()) {
        const auto& pts = tr->points();
        // A ribbon needs two points for its first segment.
        if (pts.size() < 2) continue;
        auto colorAt = [&](float f) {
            return Color{math::lerp(tr->startColor.r, tr->endColor.r, f), math::lerp(tr->startColor.g, tr->endColor.g, f),
                         math::lerp(tr->startColor.b, tr->endColor.b, f), math::lerp(tr->startColor.a, tr->endColor.a, f)};
        };
        std::vector<std::pair<Vec3, Vec3>> edges; // left, right per point
        std::vector<Color> colors;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            // The direction at a point comes from its two neighbours, and at either end from the
            // one there is. Points at x = 0, 1 and 3 give the middle one a tangent of 3 along x.
            const Vec3 prev = pts[i == 0 ? 0 : i - 1].position, next = pts[i + 1 < pts.size() ? i + 1 : i].position;
            Vec3 tangent = next - prev;
            // Points in the same place give a zero vector, and normalising that would put NaN into
            // the vertices.
            if (glm::length(tangent) < 1e-5f) tangent = Vec3(0, 0, 1);
            // Perpendicular to both the trail and the line to the eye, so the ribbon turns its
            // flat side to the camera. Looking straight along the trail makes the cross product
            // vanish, hence the fallback to the x axis.
            Vec3 side = glm::cross(glm::normalize(tangent), eye - pts[i].position);
            side = glm::length(side) > 1e-5f ? glm::normalize(side) : Vec3(1, 0, 0);
            // Tail is the oldest point: fraction by age, 0 at the head.
            const float f = tr->ageFraction(pts[i]);
            // Half the width goes to each side: from 0.4 at the start to 0 at the end, f = 0.5
            // gives 0.1.
            const float w = math::lerp(tr->startWidth, tr->endWidth, f) * 0.5f;
            edges.emplace_back(pts[i].position - side * w, pts[i].position + side * w);
            colors.push_back(colorAt(f));
        }
        // Each pair of neighbouring points makes two triangles, so n points give n - 1 segments.
        // The uv stays at the middle of the 0 to 1 range that particles span.
        for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
            vertex(edges[i].first, 0.5f, 0.5f, colors[i]), vertex(edges[i].second, 0.5f, 0.5f, colors[i]);
            vertex(edges[i + 1].second, 0.5f, 0.5f, colors[i + 1]);
            vertex(edges[i].first, 0.5f, 0.5f, colors[i]), vertex(edges[i + 1].second, 0.5f, 0.5f, colors[i + 1]);
            vertex(edges[i + 1].first, 0.5f, 0.5f, colors[i + 1]);
        }
    }
    if (billboardData_.empty()) return;
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboardData_.size() * sizeof(float)), billboardData_.data(),
                 GL_STREAM_DRAW);
    glUseProgram(billboard_);
    setMat4(billboard_, "uViewProj", viewProj);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Billboards are tested against depth but do not write it, so one does not cut holes into
    // another behind it.
    glDepthMask(GL_FALSE);
    // One particle is 54 floats: 6 vertices of 9, or 2 triangles.
    const auto count = static_cast<GLsizei>(billboardData_.size() / 9);
    glDrawArrays(GL_TRIANGLES, 0, count);
    countDraw(1, count / 3);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::draw(int width, int height) {
    ++frame_;
    const QualityLevel& quality = QualitySettings::current();
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // Below full size the scene goes to an offscreen picture, scaled up into the target; the
    // interface is drawn after this, into the target at its own size.
    const auto [w, h] = quality.sceneSize(width, height);
    const bool smaller = width > 0 && height > 0 && (w < width || h < height);
    if (smaller && !scaleUp_) scaleUp_ = buildProgram("scale up", shaders::kScaleUpVertex, shaders::kScaleUpFragment);
    const bool scaled = smaller && scaleUp_ && ensureTarget(scaled_, w, h);
    if (!scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        drawScene(width, height, quality, static_cast<GLuint>(target));
        return;
    }
    drawScene(w, h, quality, scaled_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(scaleUp_);
    glUniform1i(glGetUniformLocation(scaleUp_, "uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scaled_.color);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    // The interface draws over the scaled-up picture, depth test off; clear the depth anyway
    // for anything after it that tests.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::drawScene(int width, int height, const QualityLevel& quality, GLuint target) {
    if (!settingsRead_) {
        std::vector<std::string> problems;
        settings_ = RenderSettings::fromJson(World::activeScene().settings(), problems);
        for (const auto& p : problems) Log::warning("scene \"" + World::activeScene().name() + "\": " + p);
        settingsRead_ = true;
    }
    const RenderSettings s = settings_.withLiveSun();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    Camera* cam = Camera::main();
    // Without a camera only the interface shows, over black.
    const Color clear = cam ? s.fogColor : Color{0, 0, 0, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawnObjects_ = 0;
    if (!cam || width <= 0 || height <= 0) return;

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 view = cam->viewMatrix();
    const Mat4 viewProj = cam->projectionMatrix(aspect) * view;
    const Vec3 eye = cam->transform().position();
    const Vec3 forward = cam->transform().forward();

    gather(eye, quality.drawDistance);
    Mat4 shadowMatrix(1);
    const float shadowDistance = std::min(s.shadowDistance, quality.shadowDistance);
    GLuint shadowMap = 0;
    if (s.shadows && quality.shadowMapSize > 0 && shadowDistance > 0) {
        shadowMap = drawShadows(eye + forward * (shadowDistance * 0.45f), shadowDistance * 0.55f, s, shadowMatrix);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
    }
    const bool shadows = shadowMap != 0;

    // Gather visible renderers into batches of one mesh, texture and transparency, each at
    // the detail its size on the picture asks for (a far prop is a few pixels across).
    const auto planes = frustumPlanes(viewProj);
    const float pixelsPerRadius = cam->projectionMatrix(aspect)[1][1] * static_cast<float>(height);
    std::map<std::tuple<GpuMesh*, GLuint, bool>, Batch> batches;
    for (const Drawable& dr : drawables_) {
        if (!sphereVisible(planes, dr.centre, dr.radius)) continue;
        const float distance = glm::length(dr.centre - eye);
        const int detail = distance > dr.radius ? quality.detailFor(dr.radius * pixelsPerRadius / distance) : 0;
        if (detail < 0) continue;
        GpuMesh* g = meshAt(dr, detail);
        const Material& mat = dr.renderer->material();
        const std::string& texName =
            mat.texture.empty() ? g->source->defaultTexture : static_cast<const std::string&>(mat.texture);
        const bool transparent = mat.transparent();
        const GLuint tex = texture(texName);
        Batch& b = batches[{g, tex, transparent}];
        b.mesh = g;
        b.texture = tex;
        b.transparent = transparent;
        b.items.emplace_back(distance, &dr);
        ++drawnObjects_;
    }

    // Opaque batches first, near to far so that the depth test spares the software
    // rasteriser most hidden pixels; then see-through ones far to near.
    std::vector<Batch*> order;
    for (auto& [k, b] : batches) {
        if (b.transparent)
            std::sort(b.items.begin(), b.items.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        else
            std::sort(b.items.begin(), b.items.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        order.push_back(&b);
    }
    std::stable_sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) {
        if (a->transparent != b->transparent) return !a->transparent;
        return !a->transparent && a->items.front().first < b->items.front().first;
    });
    instanceData_.resize(static_cast<std::size_t>(drawnObjects_) * kInstanceFloats);
    float* d = instanceData_.data();
    for (Batch* b : order)
        for (const auto& [distance, dr] : b->items) {
            const Material& mat = dr->renderer->material();
            std::copy(glm::value_ptr(dr->model), glm::value_ptr(dr->model) + 16, d);
            putColor(&d[16], mat.color);
            putColor(&d[20], mat.emissionColor);
            d[23] = dr->renderer->receiveShadows ? 1.0f : 0.0f;
            putColor(&d[24], mat.tintColor);
            d[28] = mat.textureOffset.x;
            d[29] = mat.textureOffset.y;
            d[30] = mat.textureScale.x;
            d[31] = mat.textureScale.y;
            d += kInstanceFloats;
        }
    if (!instanceData_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                     GL_STREAM_DRAW);
    }
    const GLuint lit = litProgram(quality);
    glUseProgram(lit);
    setMat4(lit, "uViewProj", viewProj);
    setMat4(lit, "uShadowMatrix", shadowMatrix);
    glUniform1f(glGetUniformLocation(lit, "uShadowsOn"), shadows ? 1.0f : 0.0f);
    setVec3(lit, "uSunDir", s.sunDirection);
    setColor3(lit, "uSunColor", s.sunColor, s.sunIntensity);
    setColor3(lit, "uAmbient", s.ambient);
    setColor3(lit, "uSkyTop", s.skyTop);
    setColor3(lit, "uSkyGround", s.skyGround);
    setColor3(lit, "uFogColor", s.fogColor);
    glUniform1f(glGetUniformLocation(lit, "uFogDensity"), s.fogDensity);
    setVec3(lit, "uCameraPos", eye);
    // The nearest point lights to the camera.
    std::vector<Light*> points;
    for (Light* l : Light::all())
        if (l->type == LightType::Point && l->drawnIntensity() > 0 && l->range > 0) points.push_back(l);
    std::sort(points.begin(), points.end(), [&](Light* a, Light* b) {
        return glm::length(a->transform().position() - eye) < glm::length(b->transform().position() - eye);
    });
    const int pointCount = std::min({static_cast<int>(points.size()), shaders::kMaxPointLights, quality.pointLights});
    std::vector<float> posRange, colors;
    for (int i = 0; i < pointCount; ++i) {
        const Vec3 p = points[static_cast<std::size_t>(i)]->transform().position();
        const Light& l = *points[static_cast<std::size_t>(i)];
        posRange.insert(posRange.end(), {p.x, p.y, p.z, l.range});
        const float k = l.drawnIntensity();
        colors.insert(colors.end(), {l.color.r * k, l.color.g * k, l.color.b * k});
    }
    glUniform1i(glGetUniformLocation(lit, "uPointCount"), pointCount);
    if (pointCount > 0) {
        glUniform4fv(glGetUniformLocation(lit, "uPointPosRange"), pointCount, posRange.data());
        glUniform3fv(glGetUniformLocation(lit, "uPointColor"), pointCount, colors.data());
    }
    // The level says how the scene's textures are filtered; the sampler overrides what each
    // texture says until the scene is drawn.
    GLuint& sampler = textureSamplers_[quality.blendMipLevels ? 1 : 0];
    if (!sampler) {
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                            quality.blendMipLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glBindSampler(0, sampler);
    glUniform1i(glGetUniformLocation(lit, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(lit, "uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    // Without a map of its own the sampler reads one that is there (shadows are off).
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap : staticShadows_.texture);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind counter-clockwise about their outward normals in a +Z-forward,
    // +Y-up world; seen through the camera that is clockwise on screen.
    glFrontFace(GL_CW);
    std::size_t first = 0;
    bool skyDrawn = false;
    for (Batch* b : order) {
        if (b->transparent && !skyDrawn) {
            // The sky fills only what the opaque meshes left uncovered, and lies behind
            // everything see-through.
            drawSky(viewProj, s);
            skyDrawn = true;
            glUseProgram(lit);
            glEnable(GL_CULL_FACE);
        }
        if (b->transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        glBindTexture(GL_TEXTURE_2D, b->texture);
        bindInstances(*b->mesh, first);
        const auto n = static_cast<GLsizei>(b->items.size());
        glDrawElementsInstanced(GL_TRIANGLES, b->mesh->indexCount, GL_UNSIGNED_INT, nullptr, n);
        countDraw(n, b->mesh->indexCount / 3);
        first += b->items.size();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (!skyDrawn) drawSky(viewProj, s);
    glBindSampler(0, 0);
    if (quality.particles) drawBillboards(viewProj, *cam);
    glBindVertexArray(0);
}

} // namespace citydrive
