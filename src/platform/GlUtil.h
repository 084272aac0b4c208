#pragma once
// Small OpenGL helpers shared by the renderers: shader programs, counted draw calls.
#include <epoxy/gl.h>

#include <string>

namespace citydrive {

// Compiles and links a program; on failure logs the compiler's message (naming `label`)
// and returns 0.
GLuint buildProgram(const char* label, const char* vertexSource, const char* fragmentSource);

// Draw calls issued since the last reset (figures for benchmarks and the debug overlay).
struct DrawStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
    int meshUploads = 0; // vertex buffers filled: new meshes, and own copies that changed
};
DrawStats& drawStats();

inline void countDraw(int instances, int triangles) {
    auto& s = drawStats();
    ++s.drawCalls;
    s.instances += instances;
    s.triangles += triangles * instances;
}
inline void countUpload() { ++drawStats().meshUploads; }

} // namespace citydrive
