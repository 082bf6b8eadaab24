// A linked GLSL program built from two sources.
#pragma once

#include <string>

#include "gl.h"

namespace engine {

class GlProgram {
public:
    // Compiles and links; throws std::runtime_error carrying the driver's log and `name`.
    // Needs a current GL context, and the program must be destroyed while it is still current.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(id_); }
    // -1 for a uniform the compiler removed; GL ignores writes to -1.
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace engine
