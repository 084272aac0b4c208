#pragma once
// GLSL sources of the 3D renderer (OpenGL 3.3 core).
namespace citydrive::shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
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
