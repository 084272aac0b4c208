/*
 * Builds shader programs from source text and holds the draw counters. buildProgram compiles both
 * stages through compile, links them and hands the caller a program to own, or 0 after logging the
 * reason.
 */
#include "platform/GlUtil.h"

#include <vector>

#include "engine/Log.h"

namespace citydrive {
namespace {
GLuint compile(const char* label, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zero byte keeps the text terminated even when the driver reports a log length
        // of 0.
        std::vector<char> log(static_cast<std::size_t>(len) + 1, 0);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::error(std::string("shader ") + label + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GLuint buildProgram(const char* label, const char* vs, const char* fs) {
    GLuint v = compile(label, GL_VERTEX_SHADER, vs), f = compile(label, GL_FRAGMENT_SHADER, fs);
    // Both stages are compiled before this test, so errors in both get logged; the one that did
    // compile is deleted here.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is merely marked for deletion, so the program keeps working and the
    // shaders go with it.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len) + 1, 0);
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::error(std::string("shader ") + label + " does not link: " + log.data());
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

DrawStats& drawStats() {
    static DrawStats s;
    return s;
}

} // namespace citydrive
