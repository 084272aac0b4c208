#pragma once
// GLSL sources of the 3D renderer (OpenGL 3.3 core).
#include <string>

namespace citydrive::shaders {
extern const char* const kLitVertex;
// The lit meshes' fragment shader: soft (four-sample) or hard (one-sample) sun shadows, with
// the point lights or without them (the cheap path of the low quality level).
std::string litFragment(bool softShadows, bool pointLights);
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
constexpr int kMaxPointLights = 4;
} // namespace citydrive::shaders
