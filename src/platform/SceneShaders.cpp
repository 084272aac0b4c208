#include "platform/SceneShaders.h"

#include <string>

namespace citydrive::shaders {

// Instanced lit meshes. Per instance: model matrix, colour, emission (a: receives shadows),
// tint, texture offset (xy) and scale (zw). Vertex colour alpha says how much the material
// colour paints the vertex (fixed parts such as glass and road paint keep their colour).
// The lit vertex shader's body; litVertex() puts the version and its switch in front:
// VERTEX_POINT_LIGHTS lights each vertex by the lamps (the fragments blend it) instead of
// each pixel, for the level a software rasteriser draws at.
const char* const kLitVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iTint;
layout(location = 11) in vec4 iUv;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vAlbedo;
out vec4 vEmission;
out vec4 vShadowPos;
#if VERTEX_POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
out vec3 vPointLight;
#endif
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // The inverse transpose of a rotation-and-scale matrix, without inverting per vertex.
    mat3 r = mat3(m);
    vec3 s2 = vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]));
    vNormal = r * (aNormal / max(s2, vec3(1e-8)));
    vUv = aUv * iUv.zw + iUv.xy;
    vec3 paint = mix(vec3(1.0), iColor.rgb, aColor.a);
    vAlbedo = vec4(aColor.rgb * paint * iTint.rgb, iColor.a * iTint.a);
    vEmission = iEmission;
    vShadowPos = uShadowMatrix * w;
    gl_Position = uViewProj * w;
#if VERTEX_POINT_LIGHTS
    vec3 n = normalize(vNormal);
    vPointLight = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - w.xyz;
        float dist = length(d);
        float att = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
        vPointLight += uPointColor[i] * att * att * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
#endif
}
)";

std::string litVertex(bool pointLightsPerVertex) {
    return std::string("#version 330 core\n#define VERTEX_POINT_LIGHTS ") + (pointLightsPerVertex ? "1" : "0") + "\n" +
           kLitVertexBody;
}

// The lit fragment shader's body; litFragment() puts the version and the path's switches in
// front: SHADOW_SAMPLES (filtered shadow samples a pixel: 4, 2 or 1) and POINT_LIGHTS (the lamps'
// lights per pixel: 1, from the vertices: 2, or none: 0, the cheap path).
const char* const kLitFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vAlbedo;
in vec4 vEmission;
in vec4 vShadowPos;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowsOn;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyGround;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPos;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
#if POINT_LIGHTS == 2
in vec3 vPointLight;
#endif
out vec4 fragColor;

float sunShadow(vec3 n) {
    if (uShadowsOn < 0.5 || vEmission.a < 0.5) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, -uSunDir), 0.0, 1.0);
    float bias = 0.0008 + 0.0025 * slope;
#if SHADOW_SAMPLES >= 4
    // Four linear-filtered comparisons half a texel apart: a soft 3x3 tent, not stair steps.
    vec2 texel = 0.5 / vec2(textureSize(uShadowMap, 0));
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(texel.x, -texel.y), p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-texel.x, texel.y), p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(texel.x, texel.y), p.z - bias));
    return lit * 0.25;
#elif SHADOW_SAMPLES == 2
    // Two of the four, on one diagonal or the other in a checkerboard of pixels: nearly the
    // same soft edge at half the samples.
    vec2 texel = 0.5 / vec2(textureSize(uShadowMap, 0));
    float flip = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0) * 2.0 - 1.0;
    vec2 offset = vec2(texel.x, texel.y * flip);
    float lit = texture(uShadowMap, vec3(p.xy - offset, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + offset, p.z - bias));
    return lit * 0.5;
#else
    // One linear-filtered comparison: a 2x2 blend of the map's texels.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
#endif
}

void main() {
    vec4 tex = texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -uSunDir), 0.0);
    vec3 sky = mix(uSkyGround, uSkyTop, n.y * 0.5 + 0.5);
    vec3 light = uAmbient * (0.65 + 0.35 * n.y) + sky * 0.15;
    if (ndl > 0.0) light += uSunColor * ndl * sunShadow(n);
#if POINT_LIGHTS == 2
    light += vPointLight;
#elif POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorld;
        float dist = length(d);
        float att = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
        light += uPointColor[i] * att * att * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
#endif
    vec3 color = vAlbedo.rgb * tex.rgb * light + vEmission.rgb * tex.a;
    float dist = length(vWorld - uCameraPos);
    float fd = uFogDensity * dist;
    float fog = exp(-fd * fd);
    fragColor = vec4(mix(uFogColor, color, fog), vAlbedo.a);
}
)";

std::string litFragment(int shadowSamples, PointLights pointLights) {
    return std::string("#version 330 core\n#define SHADOW_SAMPLES ") + std::to_string(shadowSamples) + "\n#define POINT_LIGHTS " +
           std::to_string(static_cast<int>(pointLights)) + "\n" + kLitFragmentBody;
}

// Must place vertices exactly as kLitVertex does; a change to the transform in one alone would
// pull shadows away from their objects. For the stored depths to line up, uViewProj here has to be
// the matrix the lit pass receives as uShadowMatrix.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// Empty because the rasteriser writes depth by itself. No texture is read, so transparent texels
// cast the same shadow as solid ones.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Full-screen sky: a gradient from the ground colour through the horizon to the top, with a
// sun disc.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and subtracts to get the view ray; the divisions
// by w are needed under perspective. Both gradients start at uSkyHorizon, so no seam shows at h =
// 0. Below it the ground colour is complete at h = -0.25. The power 600 makes the tight disc, the
// power 12 the wide glow.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(clamp(h, 0.0, 1.0), 0.6))
                      : mix(uSkyHorizon, uSkyGround, clamp(-h * 4.0, 0.0, 1.0));
    float sun = max(dot(dir, -uSunDir), 0.0);
    c += uSunColor * (pow(sun, 600.0) * 1.5 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

// Particles and trails: camera-facing quads built on the CPU; uv (0.5, 0.5) everywhere draws
// a solid ribbon, uv spanning 0..1 a soft round puff.
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// At uv (0.5, 0.5) r is 0 and alpha stays whole; a puff is solid up to r = 0.55 and gone at 1.0,
// before the quad's corners at about 1.41. The colour is not multiplied by alpha, so blending must
// do that.
const char* const kBillboardFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The 3D scene drawn below full size, stretched over the whole target by one triangle.
const char* const kScaleUpVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kScaleUpFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

// Interface quads. aShape = (half width, half height, corner radius, mode) in pixels;
// mode 0: picture from the atlas (rounded by the radius), 1: distance-field text.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For text, fwidth keeps the edge about 1.5 pixels wide at any scale, and the 1e-4 floor keeps the
// two smoothstep limits apart where the field is flat. For pictures, vLocal is measured from the
// quad's centre: with half size 50 by 20 and radius 8, the edge point (50, 0) gives distance 0 and
// alpha 0.5, while the corner (50, 20) gives about 3.3 and alpha 0. Radius 0 skips this and leaves
// square edges.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec4 t = texture(uAtlas, vUv);
    if (vShape.w > 0.5) {
        float d = t.a;
        float w = max(fwidth(d), 1e-4) * 0.75;
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
        return;
    }
    float alpha = 1.0;
    if (vShape.z > 0.0) {
        vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        alpha = clamp(0.5 - dist, 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb * t.rgb, vColor.a * t.a * alpha);
}
)";

} // namespace citydrive::shaders
