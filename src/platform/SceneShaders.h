#pragma once
// GLSL sources of the 3D renderer (OpenGL 3.3 core).
#include <string>

namespace citydrive::shaders {
// How the lit meshes take the point lights: not at all (the cheap path of the low quality
// level), at each pixel, or at each vertex (blended across the triangle).
enum class PointLights { None = 0, PerPixel = 1, PerVertex = 2 };
// The lit meshes' vertex shader, lighting each vertex by the point lights or not.
std::string litVertex(bool pointLightsPerVertex);
// The lit meshes' fragment shader: soft (four-sample) or hard (one-sample) sun shadows, with
// the point lights as said.
std::string litFragment(int shadowSamples, PointLights pointLights);
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
// The scene drawn below full size, stretched over the screen with linear filtering.
extern const char* const kScaleUpVertex;
extern const char* const kScaleUpFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
constexpr int kMaxPointLights = 4;
} // namespace citydrive::shaders
